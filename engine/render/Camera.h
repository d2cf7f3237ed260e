#pragma once
// An orthographic camera looking down the view axis from its object's position (rotation is not
// used: the game never turns its camera). It shows `halfHeight` world units above and below its
// centre and as much sideways as the aspect allows. Screen points are pixels, origin bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace Brimwell::Engine {

class RenderTarget;

class Camera : public Component {
public:
    bool orthographic = true;  // the only projection this engine draws
    float halfHeight = 5.0f;   // half the visible height in world units
    Color clearColor = Color::Black();
    // Draws into this target instead of the window; its size is then the camera's pixel size.
    std::shared_ptr<RenderTarget> target;

    // The pixel size drawn to: the target's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;
    // Pixel width / pixel height (1 when the height is 0).
    float Aspect() const;
    // World units per pixel.
    float UnitsPerPixel() const;

    // Pixel (x, y) to the world; z is the distance in front of the camera, added to its z.
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;
    // World to clip space.
    Mat4 ViewProjection() const;

    // The first active and enabled camera of the current scene that draws to the screen (has no
    // target), else the first with one; null when there is none.
    static Camera* Main();
};

}  // namespace Brimwell::Engine
