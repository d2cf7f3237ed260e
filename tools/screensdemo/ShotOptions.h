#pragma once
// What every screen photographer takes on its command line, and the headless app it opens from it:
//   [--out-dir DIR] [--size W H] [--safe X Y W H]
// The safe area is in pixels with the origin at the bottom left; without one it is the whole screen.
#include "engine/app/App.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "view/kit/Ui.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace Brimwell::Tools {

struct ShotOptions {
    std::string outDir;
    int width = 1080;
    int height = 1920;
    Engine::Rect safe{};
};

// False, with the usage or the error written under the program's name, for arguments it cannot use.
inline bool ParseShotArguments(int argc, char** argv, const std::string& program, ShotOptions& options) {
    bool safeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out-dir" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (a == "--size" && i + 2 < argc) {
            options.width = std::atoi(argv[++i]);
            options.height = std::atoi(argv[++i]);
        } else if (a == "--safe" && i + 4 < argc) {
            options.safe = {static_cast<float>(std::atof(argv[i + 1])), static_cast<float>(std::atof(argv[i + 2])),
                            static_cast<float>(std::atof(argv[i + 3])), static_cast<float>(std::atof(argv[i + 4]))};
            safeGiven = true;
            i += 4;
        } else {
            std::cerr << "usage: " << program << " [--out-dir DIR] [--size W H] [--safe X Y W H]\n";
            return false;
        }
    }
    if (options.width < 64 || options.height < 64) {
        std::cerr << program << ": the size must be at least 64 x 64\n";
        return false;
    }
    if (!safeGiven) options.safe = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
    return true;
}

// A headless app of the shot's size and safe area, without vertical sync.
inline Engine::AppOptions ShotApp(const ShotOptions& options) {
    Engine::AppOptions app;
    app.display.width = options.width;
    app.display.height = options.height;
    app.display.vsync = false;
    app.screenWidth = options.width;
    app.screenHeight = options.height;
    app.safeArea = options.safe;
    return app;
}

// A black bar over the strip above the safe area, as a notch would cover it.
inline void DrawNotch(Engine::Canvas& canvas, const ShotOptions& options) {
    const float unitsPerPixel = 1.0f / canvas.ScaleFactor();
    const float topInset = (static_cast<float>(options.height) - options.safe.YMax()) * unitsPerPixel;
    if (topInset <= 0) return;
    Engine::UiImage& notch =
        View::Ui::AddImage("Notch", &canvas.Object(), nullptr, View::Ui::Top, {0, -topInset * 0.4f}, Engine::Vec2{300, topInset * 0.8f});
    notch.color = Engine::Color::Black();
}

}  // namespace Brimwell::Tools
