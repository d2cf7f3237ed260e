#pragma once
// The animated effects of a bottle look: a shine sweep, twinkling glints and a pulsing halo. The
// board's skin effects and the shop's preview read it; a look without one shows no effects.
#include "engine/core/Math.h"

#include <vector>

namespace Brimwell::View {

struct BottleFx {
    float Shimmer = 0;  // sweep strength; 0 no sweep
    Engine::Color ShimmerColor = Engine::Color::White();
    float ShimmerPeriod = 3.4f;  // seconds
    float Hue = 0;
    int Sparkles = 0;  // number of glints
    // Glint i takes colour i modulo the count; an empty list draws white glints.
    std::vector<Engine::Color> SparkleColors{Engine::Color::White()};
    float Glow = 0;  // halo strength and peak alpha; 0 no halo
    Engine::Color GlowColor = Engine::Color::White();
    float Pulse = 0.2f;  // share of the halo's alpha that breathes

    // The colour of glint i (white when the list is empty).
    Engine::Color SparkleColor(int i) const {
        if (SparkleColors.empty() || i < 0) return Engine::Color::White();
        return SparkleColors[static_cast<std::size_t>(i) % SparkleColors.size()];
    }
};

}  // namespace Brimwell::View
