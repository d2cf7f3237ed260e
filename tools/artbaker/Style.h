#pragma once
// The house look shared by every picture: one dark violet ink for outlines, glossy bodies lit from
// above, a soft violet drop shadow, white icons. Interface pieces are drawn on canvases with room
// for their outline and shadow.
#include "tools/artbaker/Raster.h"

namespace Brimwell::ArtBaker::Style {

inline const Rgba Ink = Hex("#2B1060");       // outlines; the kit's label outline
inline const Rgba InkSoft = Hex("#3B1F7A");
inline const Rgba Shadow{0.10f, 0.03f, 0.25f, 0.45f};
inline const Rgba White = Hex("#FFFFFF");

inline const Rgba Green = Hex("#39C84A");
inline const Rgba Blue = Hex("#2F86FF");
inline const Rgba Orange = Hex("#FF9A1F");
inline const Rgba Yellow = Hex("#FFC928");
inline const Rgba Red = Hex("#F0404E");
inline const Rgba Violet = Hex("#8A4DFF");
inline const Rgba Cyan = Hex("#1FC8E8");
inline const Rgba Pink = Hex("#FF5FB2");
inline const Rgba Grey = Hex("#9AA0B8");
inline const Rgba Gold = Hex("#FFC21F");

// A glossy body of the given shape on the canvas: drop shadow, ink outline, a darker lip at the
// bottom, a face lit from the top and a gloss over its upper half.
void GlossyBody(Canvas& canvas, const Shape& body, Rgba base, float outline = 5.0f, float lip = 7.0f);
// A white icon with a thin outline in a darker shade of the body under it and a small drop.
void WhiteIcon(Canvas& canvas, const Shape& icon, Rgba under);
// A coloured icon with an ink outline, lit from the top.
void InkedIcon(Canvas& canvas, const Shape& icon, Rgba colour, float outline = 4.0f);

// Ready-made buttons: a disc or a rounded bar of the given colour with an icon drawn on it.
Canvas RoundButton(int size, Rgba base, const std::function<Shape(P, float)>& icon);
Canvas WideButton(int width, int height, Rgba base, const std::function<Shape(P, float)>& icon);

// A gold coin lit from the top, centred at c.
void Coin(Canvas& canvas, P c, float radius);
// A five-point star; `empty` gives the dim socket it sits in before it is earned.
void StarPicture(Canvas& canvas, P c, float radius, bool empty);

}  // namespace Brimwell::ArtBaker::Style
