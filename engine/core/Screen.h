#pragma once
// The display the game draws on: its size in pixels and the safe area (pixels, origin bottom-left).
// The app sets the size from the window or the virtual display of a headless run; tests may set both.
// Main thread only.
#include "engine/core/Math.h"

namespace Brimwell::Engine {

class Screen {
public:
    static int Width() noexcept;
    static int Height() noexcept;
    static void SetSize(int width, int height) noexcept;
    // The whole screen unless an inset safe area was set.
    static Rect SafeArea() noexcept;
    static void SetSafeArea(Rect area) noexcept;
    static void ClearSafeArea() noexcept;
};

}  // namespace Brimwell::Engine
