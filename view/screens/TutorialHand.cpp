#include "view/screens/TutorialHand.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void TutorialHand::Build() {}

}  // namespace Brimwell::View
