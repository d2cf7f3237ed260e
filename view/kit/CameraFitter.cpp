/*
 * Makes sure a camera exists, then sets its half height from its aspect at the start and whenever
 * the late pass finds that aspect changed.
 */
#include "view/kit/CameraFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "view/kit/Approximately.h"

#include <algorithm>

namespace Brimwell::View {

void CameraFitter::OnCreate() { Object().GetOrAdd<Engine::Camera>(); }

float CameraFitter::HalfHeightFor(float aspect) {
    // Aspect 0.5 needs 6.75 / 0.5 = 13.5 units of height and gives 6.75; aspect 1 needs only 6.75,
    // so 12 wins and gives 6.
    return std::max(ReferenceHeight, ReferenceWidth / std::max(aspect, 0.01f)) * 0.5f;
}

void CameraFitter::Apply() {
    if (!view_) view_ = Object().Get<Engine::Camera>();
    Engine::Camera* camera = view_.Get();
    if (!camera) return;
    appliedAspect_ = camera->Aspect();
    camera->orthographic = true;
    camera->halfHeight = HalfHeightFor(appliedAspect_);
}

void CameraFitter::OnLateFrame() {
    if (!view_) view_ = Object().Get<Engine::Camera>();
    if (Engine::Camera* camera = view_.Get(); camera && !Approximately(camera->Aspect(), appliedAspect_)) Apply();
}

}  // namespace Brimwell::View
