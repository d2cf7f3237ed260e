#include "view/screens/StageMapScreen.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void StageMapScreen::Build() {}

}  // namespace Brimwell::View
