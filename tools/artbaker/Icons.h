#pragma once
// The glyph-like icons drawn on buttons and badges, as shapes. Each fits a square of side `s` centred
// on `c`; callers colour and outline them.
#include "tools/artbaker/Raster.h"

namespace Brimwell::ArtBaker::Icons {

Shape House(P c, float s);
Shape Gear(P c, float s);
Shape Map(P c, float s);
Shape Gift(P c, float s);
Shape Trophy(P c, float s);
Shape Palette(P c, float s);
// Where the palette's paint wells sit, as fractions of `s` from `c`.
inline constexpr P PaletteWells[] = {{-0.24f, 0.11f}, {-0.03f, 0.24f}, {0.19f, 0.2f}, {0.28f, 0.0f}};
Shape Cross(P c, float s);
Shape ArrowRight(P c, float s);
Shape Play(P c, float s);
Shape ChevronsLeft(P c, float s);
Shape Undo(P c, float s);
Shape Restart(P c, float s);
Shape Bulb(P c, float s);
Shape Bottle(P c, float s);
Shape Plus(P c, float s);
Shape Check(P c, float s);
Shape Door(P c, float s);
Shape Screen(P c, float s);   // a screen with a play mark cut out: watch a film
Shape Flag(P c, float s);
Shape Flame(P c, float s);
Shape Diamond(P c, float s);
Shape Stopwatch(P c, float s);
Shape Speaker(P c, float s);
Shape Note(P c, float s);
Shape Vibrate(P c, float s);
Shape Padlock(P c, float s);
Shape Heart(P c, float s);
Shape Drop(P c, float s);
Shape Pour(P c, float s);     // a tilted bottle over another: moves

}  // namespace Brimwell::ArtBaker::Icons
