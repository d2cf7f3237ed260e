#include "view/screens/SettingsPopup.h"

namespace Brimwell::View {

// Empty until the screen is built; it exists so the view root can create and wire it.
void SettingsPopup::Build() {}

}  // namespace Brimwell::View
