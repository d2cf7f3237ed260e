#pragma once
// A graphic that supplies its own triangles: derive and fill them in FillMesh, in the node's frame.
// FillMesh runs again only after MarkDirty (or when the rectangle's size changed), so a graphic that
// changes seldom does not rebuild every frame. The texture feeds "_MainTex"; none draws plain white.
#include "engine/core/Color32.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace Brimwell::Engine {

class MeshGraphic : public Graphic {
public:
    std::shared_ptr<Texture> texture;

    void MarkDirty() { dirty_ = true; }

    void Populate(UiGeometry& out) const final;
    std::shared_ptr<Texture> MainTexture() const override { return texture; }

    // Appends a vertex whose colour is kept at 8 bits a channel (Color32), for meshes whose colours must
    // come out byte-exact.
    static void AddVertex(UiGeometry& out, Vec2 position, Color32 color, Vec2 uv) {
        out.vertices.push_back({{position.x, position.y, 0}, color.ToColor(), uv});
    }

protected:
    // `rect` is the node's rectangle; vertex colours are used as given (`color` is for the subclass).
    virtual void FillMesh(UiGeometry& out, const Rect& rect) const = 0;

private:
    mutable UiGeometry cache_;
    mutable Rect builtFor_{};
    mutable bool dirty_ = true;
};

}  // namespace Brimwell::Engine
