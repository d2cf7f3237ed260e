/*
 * Each pass measures the camera or the screen in pixels, derives one factor from the tighter axis
 * and hands it to the canvas.
 */
#include "view/kit/ReferenceScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "view/kit/Approximately.h"

#include <algorithm>

namespace Brimwell::View {

void ReferenceScaler::OnCreate() { Object().GetOrAdd<Engine::Canvas>(); }

float ReferenceScaler::ScaleFor(float pixelWidth, float pixelHeight) {
    // The smaller ratio wins, so neither axis overflows: 1440 x 1920 gives min(1.3333, 1) = 1. The
    // lower bound keeps the factor above zero when a side measures 0.
    return std::max(0.01f, std::min(pixelWidth / Reference.x, pixelHeight / Reference.y));
}

void ReferenceScaler::Apply() {
    if (!canvas_) canvas_ = Object().Get<Engine::Canvas>();
    Engine::Canvas* canvas = canvas_.Get();
    if (!canvas) return;
    float width = static_cast<float>(Engine::Screen::Width());
    float height = static_cast<float>(Engine::Screen::Height());
    if (const Engine::Camera* camera = canvas->worldCamera.Get()) {
        width = static_cast<float>(camera->PixelWidth());
        height = static_cast<float>(camera->PixelHeight());
    }
    const float scale = ScaleFor(width, height);
    if (!Approximately(scale, canvas->ScaleFactor())) canvas->SetScaleFactor(scale);
}

}  // namespace Brimwell::View
