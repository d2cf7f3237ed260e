#pragma once
// Whether a screen point lies over an interface element, so a tap there is not also a tap on the
// board behind it. Only elements that take pointer hits count (button images, dimmers, images built
// with raycast on); labels never do.
//
// Main thread only; reuses one hit list and is not re-entrant.
#include "engine/core/Math.h"

namespace Brimwell::View {

struct UiRaycast {
    // False without a current event system. screenPosition is in pixels, origin bottom-left.
    static bool IsOverUi(Engine::Vec2 screenPosition);
};

}  // namespace Brimwell::View
