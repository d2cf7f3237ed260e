#pragma once
// The part of the desktop a window may use (the primary display less panels and docks), asked of the
// video system before any window exists, so a program can size its first window to fit. Main thread
// only, before App::Open.
namespace Brimwell::Engine {

struct DesktopArea {
    int width = 0;
    int height = 0;
};

// False when the video system cannot start or reports no display (the area is then left as it was).
bool UsableDesktopArea(DesktopArea& area);

}  // namespace Brimwell::Engine
