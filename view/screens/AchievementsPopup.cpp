#include "view/screens/AchievementsPopup.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void AchievementsPopup::Build() {}

}  // namespace Brimwell::View
