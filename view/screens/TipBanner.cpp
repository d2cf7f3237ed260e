#include "view/screens/TipBanner.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void TipBanner::Build() {}

}  // namespace Brimwell::View
