#pragma once
// One particle emitter of a background look: what it draws, how its particles move, and the ranges
// each particle's size, speed and opacity are drawn from. Positions are design units of the look's
// 1080 x 2400 canvas, y upward. A plain record: the look that holds it owns it.
#include "engine/core/Math.h"
#include "view/art/Motif.h"
#include "view/art/ParticleMotion.h"

#include <vector>

namespace Brimwell::View {

struct ParticleSpec {
    View::Motif Motif = View::Motif::Drop;
    ParticleMotion Motion = ParticleMotion::Rise;
    int Count = 20;
    Engine::Vec2 Size{20, 40};    // smallest, largest edge length
    Engine::Vec2 Speed{30, 60};   // design units per second
    Engine::Vec2 Alpha{0.4f, 0.8f};
    // Each particle takes one at random. An empty list draws white.
    std::vector<Engine::Color> Colors{Engine::Color::White()};
    float Sway = 20;              // sideways sway amplitude
    float Spin = 40;              // turning rates lie between -Spin and +Spin degrees per second
    Engine::Vec2 Band{0, 2400};   // (fromY, toY): the height band the particles live in
};

}  // namespace Brimwell::View
