/*
 * Turns the screen's safe rectangle into anchor fractions and remembers the inputs it used, so
 * that the late pass can tell when to redo the work.
 */
#include "view/kit/SafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectNode.h"

namespace Brimwell::View {

void SafeArea::OnCreate() { Object().GetOrAdd<Engine::RectNode>(); }

void SafeArea::Apply() {
    applied_ = Engine::Screen::SafeArea();
    width_ = Engine::Screen::Width();
    height_ = Engine::Screen::Height();
    // The inputs are stored before this exit, so a minimised window is not retried every frame,
    // and the divisions below never see zero.
    if (width_ < 1 || height_ < 1) return;
    Engine::RectNode* node = Object().Get<Engine::RectNode>();
    if (!node) return;
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // On a 1000 x 2000 screen, a full-width safe area from y 100, 1800 high, gives anchors (0,
    // 0.05) and (1, 0.95).
    node->SetAnchors({applied_.x / w, applied_.y / h}, {(applied_.x + applied_.width) / w, (applied_.y + applied_.height) / h});
    node->SetOffsetMin({0, 0});
    node->SetOffsetMax({0, 0});
}

void SafeArea::OnLateFrame() {
    if (Engine::Screen::SafeArea() != applied_ || Engine::Screen::Width() != width_ || Engine::Screen::Height() != height_) Apply();
}

}  // namespace Brimwell::View
