#pragma once
// The style choices of a bottle look. The values travel to the skin shader as floats, so they are
// fixed: append, never renumber.
namespace Brimwell::View {

// The pattern inside the glass.
enum class GlassFill { None = 0, Motifs = 1, Dots = 2, Stripes = 3, Marble = 4, Galaxy = 5, Bubbles = 6, Waves = 7, MotifBands = 8 };
// The band that outlines the glass.
enum class WallStyle { Flat = 0, Gradient = 1, Metal = 2, Stripes = 3, Rainbow = 4, Neon = 5 };
// The lip at the mouth.
enum class RimStyle { Pill = 0, Thick = 1, Beads = 2, Crown = 3, Double = 4, Scallop = 5 };
// The band below the rim.
enum class CollarStyle { None = 0, Band = 1, Studs = 2, Rope = 3, Double = 4 };
// What the bottle stands on.
enum class BaseStyle { None = 0, Cup = 1, Stand = 2 };

}  // namespace Brimwell::View
