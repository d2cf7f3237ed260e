#include "view/screens/DailyRewardPopup.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void DailyRewardPopup::Build() {}

}  // namespace Brimwell::View
