#pragma once
// One painted motif on a bottle look. Lengths are sprite pixels: X from the bottle's centre line
// (positive to the right), Y above the bottle's bottom, or relative to the interior top when FromTop
// is set, so the ornament follows the neck as the capacity grows.
#include "engine/core/Math.h"
#include "view/art/Motif.h"

namespace Brimwell::View {

struct BottleOrnament {
    View::Motif Motif = View::Motif::Drop;
    float X = 0;
    float Y = 0;
    bool FromTop = true;
    float Size = 40;
    float Rotation = 0;   // degrees
    bool Mirror = false;  // a second copy is drawn flipped at -X
    Engine::Color Color = Engine::Color::White();
    float Outline = 4;    // ink outline width, pixels
    float Gloss = 1;
    float Shadow = 1;     // drop shadow strength, 0 none
    float InkMix = 0;     // how much ink colour is mixed into the motif colour
};

}  // namespace Brimwell::View
