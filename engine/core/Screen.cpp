/*
 * Keeps the screen size and an optional safe area in one process-wide state that the Screen calls
 * share.
 */
#include "engine/core/Screen.h"

#include <optional>

namespace Brimwell::Engine {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    std::optional<Rect> safeArea;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() noexcept { return State().width; }
int Screen::Height() noexcept { return State().height; }

void Screen::SetSize(int width, int height) noexcept {
    // Negative sizes become 0: SetSize(-5, 800) stores 0 by 800.
    State().width = width < 0 ? 0 : width;
    State().height = height < 0 ? 0 : height;
}

Rect Screen::SafeArea() noexcept {
    const ScreenState& s = State();
    // Built from the current size on each call, so it follows SetSize until an area is set.
    return s.safeArea ? *s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSafeArea(Rect area) noexcept { State().safeArea = area; }
void Screen::ClearSafeArea() noexcept { State().safeArea.reset(); }

}  // namespace Brimwell::Engine
