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

bool HeadlessDriver::Back() {
    app_.InjectBack();
    return Step();
}

}  // namespace Brimwell::Engine
