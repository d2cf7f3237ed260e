#include "view/screens/HomeScreen.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void HomeScreen::Build() {}

}  // namespace Brimwell::View
