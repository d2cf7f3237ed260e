#pragma once
// Something an interface node draws: a mesh in the node's own frame (the rectangle's pivot at the
// origin), tinted by `color`, faded by the canvas groups above it and clipped by the rect masks above
// it. The canvas draws graphics in hierarchy order; within one object in the order they were added.
//
// Geometry is built when the canvas draws, from the values as they stand then; a subclass fills it in
// Populate. Mesh effects on the same object (outline, shadow) then rework it in the order they were
// added, so an effect added later also copies what an earlier one made.
//
// `raycastTarget` decides whether the graphic takes pointer hits; its colour plays no part, so a fully
// transparent graphic still catches presses.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brimwell::Engine {

class Canvas;
class Material;
class RectNode;
class Texture;

// Triangles under construction, in a node's own frame.
struct UiGeometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Where the texture changes part way (a label whose glyphs sit on two atlas pages): from index
    // `firstIndex` on, `texture` is drawn instead of MainTexture(). Empty for one texture.
    struct TextureRun {
        std::size_t firstIndex = 0;
        std::shared_ptr<Texture> texture;
    };
    std::vector<TextureRun> runs;

    void Clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
    }
    // An axis-aligned quad from (x0, y0) to (x1, y1) with UVs from (u0, v0) to (u1, v1). Quads of no
    // area add nothing.
    void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);
};

class MeshEffect : public Component {
public:
    // Reworks the geometry the graphic on the same object built.
    virtual void ModifyMesh(UiGeometry& geometry) const = 0;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Null: the interface's default material ("Brimwell/UI": texture times vertex colour, premultiplied).
    std::shared_ptr<Material> material;

    RectNode& Node() const;
    // The canvas this graphic is drawn by, or null when it is under none.
    Canvas* OwnerCanvas() const;

    // Fills the geometry (colours before any fading), in the node's frame.
    virtual void Populate(UiGeometry& out) const = 0;
    // The texture fed to the material's "_MainTex"; null draws with plain white.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    // Builds the geometry with effects and group alpha applied; what Draw would submit.
    void BuildGeometry(UiGeometry& out, float groupAlpha = 1.0f) const;
    // Draws under the current projection and clip; false when nothing was drawn.
    bool Draw(float groupAlpha) const;
    // Draws geometry built by BuildGeometry (the canvas builds every graphic first, then draws).
    bool Submit(const UiGeometry& geometry) const;

    static const std::shared_ptr<Material>& DefaultMaterial();

protected:
    void OnCreate() override;
};

}  // namespace Brimwell::Engine
