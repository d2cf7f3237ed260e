#pragma once
// The root of an interface tree. The canvas sits in front of its camera (camera space) at the plane
// distance and is scaled so that one canvas unit covers `ScaleFactor()` screen pixels; its root
// rectangle is therefore the camera's pixel size divided by the scale factor (1080 x 2400 units on a
// 1080 x 2400 screen at factor 1), and the anchors of the nodes below decide what goes where. World
// points of the interface are world points of the camera, so world sprites and interface nodes convert
// into each other through the ordinary transforms.
//
// Drawing: while active and enabled, the canvas is one layer of the scene renderer at its sorting
// order (below 0: behind the world sprites; 0 and above: in front). Its graphics draw in hierarchy
// order (later siblings on top), clipped by rect masks and faded by canvas groups. Only its own camera
// (or, without one, the main camera) draws it.
//
// Needs a RectNode on the same object (added when missing). Canvases below another canvas are not
// supported; a canvas component there is ignored and its node lays out like any other.
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Brimwell::Engine {

class Camera;
class RectNode;

class Canvas : public Component {
public:
    // The reference the interface is laid out for.
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    // max(0.01, min(width / 1080, height / 1920)): the factor that fits the reference into a screen.
    static float ReferenceScaleFactor(float pixelWidth, float pixelHeight);

    // The camera that shows the canvas; none means the main camera.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    // Place among the scene's layers: below 0 behind the world, otherwise in front.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // Texture pixels per canvas unit of a sprite with 100 pixels per unit; sets the 9-slice border scale.
    float referencePixelsPerUnit = 100.0f;

    float ScaleFactor() const { return scaleFactor_; }
    // Throws ArgumentOutOfRangeError for a factor that is not above 0 (or not finite).
    void SetScaleFactor(float factor);

    // The camera used for drawing and conversions: worldCamera, else the first active camera of the
    // current scene that draws to the screen (may be null: then world units are screen pixels).
    Camera* RenderCamera() const;
    // The pixel rectangle the canvas covers: (0, 0, camera pixel width, height), the screen's without
    // a camera.
    Engine::Rect PixelRect() const;
    // The root rectangle's size in canvas units: pixel size / scale factor.
    Vec2 Size() const;
    RectNode& Node() const;

    // Screen pixels (origin bottom-left) to world points on the canvas plane, and back.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;

    // The topmost canvas above the object (itself included), or null.
    static Canvas* RootOf(const SceneObject& object);

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class RectNode;
    // Puts the canvas object in front of the camera at the current scale. True when the root
    // rectangle's size changed since the last placement: the nodes it sizes were marked stale.
    bool Place();
    void Register();
    void Unregister();

    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    std::uint64_t layer_ = 0;
    Vec2 placedSize_{};
};

// Marks a canvas whose graphics take pointer hits; the event system raycasts only such canvases.
class GraphicRaycaster : public Component {};

}  // namespace Brimwell::Engine
