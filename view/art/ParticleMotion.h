#pragma once
// How the particles of one emitter move (the backdrop particle layer gives each its path).
namespace Brimwell::View {

enum class ParticleMotion { Rise = 0, Fall = 1, Twinkle = 2, Wander = 3, Drift = 4, Shoot = 5 };

}  // namespace Brimwell::View
