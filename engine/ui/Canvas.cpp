/*
 * Places an interface tree in front of its camera and draws it as one layer of the scene renderer.
 * While enabled, a canvas holds a registered callback; for a matching camera that callback first
 * runs Place, which sets the root's position and scale and marks the layout stale when the size
 * changed, and then DrawTree. Drawing has two passes: BuildTree walks the hierarchy and collects
 * geometry with its clip and alpha, then the glyph atlas is uploaded and the collected draws are
 * submitted. The frame buffers are shared by all canvases and refilled for each one.
 */
#include "engine/ui/Canvas.h"

#include "core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Brimwell::Engine {

namespace {

// No clip yet means the whole of `b`. Example: {0, 0, 100, 100} with {60, 20, 80, 50} gives {60,
// 20, 40, 50}. Rectangles that don't meet give a width or height of 0, never a negative one, and
// BuildTree prunes on that.
std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a) return b;
    const int x0 = std::max(a->x, b.x);
    const int y0 = std::max(a->y, b.y);
    const int x1 = std::min(a->x + a->width, b.x + b.width);
    const int y1 = std::min(a->y + a->height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct Built {
    const Graphic* graphic;
    std::optional<PixelRect> clip;
    // An index into Frame::geometry rather than a pointer, because that vector can grow, and move
    // its elements, while the tree is still being walked.
    std::size_t geometry;
};

struct Frame {
    std::vector<Built> draws;
    std::vector<UiGeometry> geometry;  // kept between frames for their capacity
};

// Builds every visible graphic's geometry in drawing order (hierarchy order, later siblings on top).
void BuildTree(const SceneObject& object, float alpha, std::optional<PixelRect> clip, Frame& frame) {
    if (!object.IsActiveSelf() || object.IsDestroyed()) return;
    // `alpha` and `clip` are passed by value, so a change here reaches this object and its subtree
    // but not its siblings. Nested groups at 0.5 and 0.5 draw at 0.25.
    if (const CanvasGroup* group = object.Get<CanvasGroup>(); group && group->IsEnabled()) alpha *= group->alpha;
    if (const RectMask* mask = object.Get<RectMask>(); mask && mask->IsEnabled()) {
        clip = Intersect(clip, mask->ScreenRect());
        // Everything below is clipped away.
        if (clip->width <= 0 || clip->height <= 0) return;
    }
    if (alpha > 0.0f) {
        object.ForEach<Graphic>([&](const Graphic& graphic) {
            if (!graphic.IsEnabled()) return;
            // The slot follows the number of draws, not of graphics: one that yields no indices
            // adds no draw, and the next graphic builds into the same slot. A slot can still hold
            // older geometry, so BuildGeometry has to replace it, not append.
            const std::size_t slot = frame.draws.size();
            if (frame.geometry.size() <= slot) frame.geometry.emplace_back();
            graphic.BuildGeometry(frame.geometry[slot], alpha);
            if (frame.geometry[slot].indices.empty()) return;
            frame.draws.push_back({&graphic, clip, slot});
        });
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) BuildTree(object.Child(i), alpha, clip, frame);
}

void DrawTree(const SceneObject& object) {
    // Allocated once and never deleted, so its buffers keep their capacity and no destructor runs
    // at exit.
    static Frame* const frame = new Frame();
    frame->draws.clear();
    BuildTree(object, 1.0f, std::nullopt, *frame);
    // Glyphs first placed while building go up in one upload per page, before anything draws.
    GlyphAtlas::Shared().Upload();
    for (const Built& built : frame->draws) {
        // Set for every draw, also when there is no clip, so that the previous graphic's rectangle
        // does not carry over.
        Graphics::SetClipRect(built.clip);
        built.graphic->Submit(frame->geometry[built.geometry]);
    }
}

}  // namespace

float Canvas::ReferenceScaleFactor(float pixelWidth, float pixelHeight) {
    // The smaller ratio wins so that the whole reference fits: 540 x 1920 gives min(0.5, 1) = 0.5.
    // The floor keeps the result above 0, as SetScaleFactor demands, even for a screen of size 0.
    return std::max(0.01f, std::min(pixelWidth / ReferenceWidth, pixelHeight / ReferenceHeight));
}

void Canvas::OnCreate() {
    Object().GetOrAdd<RectNode>();
    // Which canvas the nodes below belong to, and which one sizes them, may have changed.
    RectNode::MarkSubtreeStale(Object());
}

void Canvas::OnDestroyed() { RectNode::MarkSubtreeStale(Object()); }

void Canvas::OnEnabled() { Register(); }

void Canvas::OnDisabled() { Unregister(); }

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    // The order is handed over only when the layer is added, so a registered canvas has to be
    // added again. An unregistered one passes the new order at its next Register.
    if (layer_ != 0) {
        Unregister();
        Register();
    }
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too. Size divides by this factor; the
    // next Place notices the changed size and marks the layout stale.
    if (!(factor > 0.0f) || !std::isfinite(factor))
        throw ArgumentOutOfRangeError("factor", "The scale factor must be a finite number above 0.");
    scaleFactor_ = factor;
}

Camera* Canvas::RenderCamera() const {
    if (Camera* camera = worldCamera.Get()) return camera;
    // As the display does: the first camera that draws to the screen rather than into a target.
    if (const Scene* scene = Scene::Current()) {
        for (Camera* camera : scene->FindAll<Camera>())
            if (!camera->target) return camera;
    }
    return nullptr;
}

Rect Canvas::PixelRect() const {
    if (const Camera* camera = RenderCamera())
        return {0, 0, static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vec2 Canvas::Size() const {
    const Engine::Rect pixels = PixelRect();
    return {pixels.width / scaleFactor_, pixels.height / scaleFactor_};
}

RectNode& Canvas::Node() const { return Object().GetOrAdd<RectNode>(); }

bool Canvas::Place() {
    const Camera* camera = RenderCamera();
    Vec3 position;
    float unit;
    if (camera != nullptr) {
        const Vec3 eye = camera->Transform().Position();
        position = {eye.x, eye.y, eye.z + planeDistance};
        // World units per canvas unit: at 0.01 world units per pixel and a scale factor of 2, one
        // canvas unit is 0.02 world units.
        unit = camera->UnitsPerPixel() * scaleFactor_;
    } else {
        // No camera: world units are screen pixels.
        const Engine::Rect pixels = PixelRect();
        position = {pixels.width / 2, pixels.height / 2, 0};
        unit = scaleFactor_;
    }
    Engine::Transform& t = Transform();
    t.SetRotation(Quat::Identity());
    t.SetPosition(position);
    Vec3 parentScale = Vec3::One();
    if (const Engine::Transform* parent = t.Parent()) parentScale = parent->LossyScale();
    // Divides out the parent's scale so that the canvas ends up at `unit` in the world: 0.02 under
    // a parent scaled by 2 needs a local 0.01. A parent scale of 0 can't be divided out and leaves
    // `unit` as it is.
    const auto axis = [&](float p) { return p != 0.0f ? unit / p : unit; };
    t.SetLocalScale({axis(parentScale.x), axis(parentScale.y), 1.0f});
    const Vec2 size = Size();
    // Moving the canvas alone does not stale the layout; only a new size does, whether from the
    // pixel size or the scale factor.
    if (size == placedSize_) return false;
    placedSize_ = size;
    // The root node is sized here: it and what is laid out inside it are stale.
    if (const RectNode* node = Object().Get<RectNode>()) {
        node->MarkStale();
        RectNode::MarkChildrenStale(Object());
    }
    return true;
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    if (const Camera* camera = RenderCamera()) return camera->ScreenToWorld({screen.x, screen.y, planeDistance});
    return {screen.x, screen.y, 0};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (const Camera* camera = RenderCamera()) return camera->WorldToScreen(world).XY();
    return world.XY();
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // Goes on to the top instead of stopping at the first canvas, so the last one found is the
    // outermost.
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (Canvas* c = o->Get<Canvas>()) found = c;
    }
    return found;
}

void Canvas::Register() {
    // A `layer_` of 0 means not registered, which makes repeated calls harmless. The callback
    // captures `this`, so the layer must be removed before the canvas goes away.
    if (layer_ != 0) return;
    layer_ = SceneRenderer::AddLayer(sortingOrder_, [this](const Camera& camera) {
        // A canvas nested in another one registers as well but draws nothing here; its graphics
        // are drawn by the root's walk.
        if (IsDestroyed() || !IsActiveAndEnabled() || RootOf(Object()) != this) return;
        // Layers are shared by every scene; a canvas shows only in its own scene's cameras.
        if (&camera.OwnerScene() != &OwnerScene()) return;
        // Cameras that bake into targets of their own never show the interface unless chosen for it.
        if (const Camera* own = worldCamera.Get()) {
            if (own != &camera) return;
        } else if (camera.target) {
            return;
        }
        // Place must run before the tree is built, since geometry and masks depend on the current
        // scale. The view-projection and the clip are put back afterwards so that later layers do
        // not inherit this canvas's state.
        const Mat4 saved = Graphics::ViewProjection();
        Place();
        DrawTree(Object());
        Graphics::SetClipRect(std::nullopt);
        Graphics::SetViewProjection(saved);
    });
}

void Canvas::Unregister() {
    if (layer_ == 0) return;
    SceneRenderer::RemoveLayer(layer_);
    layer_ = 0;
}

}  // namespace Brimwell::Engine
