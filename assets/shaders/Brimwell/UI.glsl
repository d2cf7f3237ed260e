// The default interface shader (images, raw images, labels): texture times the vertex colour, written as
// premultiplied colour. Straight texels are multiplied here, after filtering, premultiplied ones (render
// targets, glyph coverage) are used as they are; the tint is straight and multiplied here too. Colours
// are used as given, in gamma space.
#pass 0
#blend premultiplied
#vertex
#include "Brimwell/Parts/PremultipliedTintVertex.glsli"
#fragment
#include "Brimwell/Parts/TintedTextureFragment.glsli"
