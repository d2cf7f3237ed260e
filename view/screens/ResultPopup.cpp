#include "view/screens/ResultPopup.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void ResultPopup::Build() {}

}  // namespace Brimwell::View
