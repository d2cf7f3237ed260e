#include "view/screens/ShopPopup.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void ShopPopup::Build() {}

}  // namespace Brimwell::View
