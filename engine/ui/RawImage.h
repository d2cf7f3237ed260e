#pragma once
// A texture (render targets included) drawn over its node's rectangle through a UV rectangle, tinted
// by the colour; white without a texture.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Brimwell::Engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in UV units (origin bottom-left).
    Rect uvRect{0, 0, 1, 1};

    void Populate(UiGeometry& out) const override;
    std::shared_ptr<Texture> MainTexture() const override { return texture; }
};

}  // namespace Brimwell::Engine
