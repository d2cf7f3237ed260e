/*
 * Converts between pixels, world units and clip space from three inputs: the object's position,
 * halfHeight and the pixel size of the target or screen. Nothing is cached, so a resize or a
 * change of target counts from the next call. ScreenToWorld and WorldToScreen undo each other
 * while the pixel size and halfHeight are above zero.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"

namespace Brimwell::Engine {

int Camera::PixelWidth() const { return target ? target->Width() : Screen::Width(); }

int Camera::PixelHeight() const { return target ? target->Height() : Screen::Height(); }

float Camera::Aspect() const {
    const int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::UnitsPerPixel() const {
    const int h = PixelHeight();
    // halfHeight 5 over 1000 pixels gives 10 / 1000 = 0.01 units.
    return h > 0 ? 2.0f * halfHeight / static_cast<float>(h) : 0.0f;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const Vec3 centre = Transform().Position();
    const float w = static_cast<float>(PixelWidth());
    const float h = static_cast<float>(PixelHeight());
    const float halfWidth = halfHeight * Aspect();
    // Pixels 0 to w become -1 to 1 around the centre. At 800 by 400 with halfHeight 5, halfWidth
    // is 10, so pixel 600 lies 0.5 * 10 = 5 units to the right.
    const float x = w > 0 ? centre.x + (screen.x / w * 2.0f - 1.0f) * halfWidth : centre.x;
    const float y = h > 0 ? centre.y + (screen.y / h * 2.0f - 1.0f) * halfHeight : centre.y;
    return {x, y, centre.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 centre = Transform().Position();
    const float w = static_cast<float>(PixelWidth());
    const float h = static_cast<float>(PixelHeight());
    const float halfWidth = halfHeight * Aspect();
    // The way back: 5 units right of the centre gives (0.5 + 1) * 0.5 * 800 = pixel 600.
    const float x = halfWidth != 0 ? ((world.x - centre.x) / halfWidth + 1.0f) * 0.5f * w : 0.0f;
    const float y = halfHeight != 0 ? ((world.y - centre.y) / halfHeight + 1.0f) * 0.5f * h : 0.0f;
    return {x, y, world.z - centre.z};
}

Mat4 Camera::ViewProjection() const {
    const Vec3 centre = Transform().Position();
    const float halfWidth = halfHeight * Aspect();
    return OrthographicProjection(centre.x - halfWidth, centre.x + halfWidth, centre.y - halfHeight, centre.y + halfHeight);
}

Camera* Camera::Main() {
    const Scene* scene = Scene::Current();
    if (scene == nullptr) return nullptr;
    // Cameras drawing into targets of their own (thumbnails) are not the one the player looks through.
    const std::vector<Camera*> cameras = scene->FindAll<Camera>();
    for (Camera* camera : cameras) {
        if (!camera->target) return camera;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace Brimwell::Engine
