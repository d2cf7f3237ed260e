/*
 * Scripts an App frame by frame: each gesture injects input, then calls Step to run the frame that
 * takes it in. The constructor forces headless mode and opens the app; if opening fails, the first
 * Step of one or more frames returns false, just as it does after a quit.
 */
#include "engine/app/HeadlessDriver.h"

namespace Brimwell::Engine {

AppOptions HeadlessDriver::Headless(AppOptions options) {
    options.display.headless = true;
    return options;
}

HeadlessDriver::HeadlessDriver(AppOptions options, IDisplay* display) : app_(Headless(std::move(options)), display) {
    app_.Open();
}

bool HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!app_.IsOpen() || app_.QuitRequested()) return false;
        app_.Frame();
    }
    return app_.IsOpen() && !app_.QuitRequested();
}

bool HeadlessDriver::Tap(Vec2 pixel) {
    app_.InjectPointerDown(pixel);
    if (!Step()) return false;
    app_.InjectPointerUp(pixel);
    return Step();
}

bool HeadlessDriver::Drag(Vec2 from, Vec2 to, int steps) {
    steps = steps < 1 ? 1 : steps;
    app_.InjectPointerDown(from);
    if (!Step()) return false;
    for (int i = 1; i <= steps; ++i) {
        // Reaches 1 on the last step, so the pointer arrives before it is released: x from 0 to
        // 100 in 4 steps visits 25, 50, 75 and 100.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        app_.InjectPointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        if (!Step()) return false;
    }
    app_.InjectPointerUp(to);
    return Step();
}

bool HeadlessDriver::Back() {
    app_.InjectBack();
    return Step();
}

}  // namespace Brimwell::Engine
