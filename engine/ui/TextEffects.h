#pragma once
// Copies of a graphic's geometry drawn behind it in another colour: a shadow is one copy moved by
// `distance`, an outline four copies at (+-x, +-y). A copy's alpha is the effect colour's alpha times
// the graphic's own, so fading the text fades its effects. Effects apply in the order they were added
// to the object: a shadow added after an outline also shadows the outline.
#include "engine/ui/Graphic.h"

namespace Brimwell::Engine {

class Shadow : public MeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 distance{1, -1};

    void ModifyMesh(UiGeometry& geometry) const override;
};

class Outline : public MeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 distance{1, -1};

    void ModifyMesh(UiGeometry& geometry) const override;
};

}  // namespace Brimwell::Engine
