#pragma once
// A sprite drawn over its node's rectangle, tinted by the colour; without a sprite, a rectangle of solid
// colour.
//   Simple  the sprite stretched over the rectangle;
//   Sliced  9-slice: the borders keep their size (border pixels x reference pixels per unit / the
//           sprite's pixels per unit, in canvas units) and the middle stretches; borders that do not
//           fit the rectangle shrink in proportion. A sprite without a border draws as Simple;
//   Filled  horizontal fill: only the `fillAmount` fraction of the rectangle on the `fillOrigin` side
//           is drawn, with the sprite cropped to match (not squashed).
// Named UiImage to keep it apart from the render layer's Image (pixels in memory).
#include "engine/ui/Graphic.h"

#include <memory>

namespace Brimwell::Engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left, Right };

class UiImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    // 0..1; values outside are clamped when drawing.
    float fillAmount = 1.0f;

    void Populate(UiGeometry& out) const override;
    std::shared_ptr<Texture> MainTexture() const override;
};

}  // namespace Brimwell::Engine
