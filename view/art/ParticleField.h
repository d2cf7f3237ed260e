#pragma once
// The moving part of a background: the particles of a look's emitters, spawned in a fixed population
// from a generator seeded with the look's id and moved on unscaled time. It knows nothing of drawing:
// it yields, for a rectangle and a moment, the tinted, rotated motif quads to draw (the particle graphic
// turns them into a mesh), and for shop thumbnails a still frame of the same spawning rules.
//
// Positions are design units of the look's 1080 x 2400 canvas, y upward; a rectangle shows the centred
// window of that canvas that covers it (DesignWindow), the same crop as the baked picture, so the
// particles line up with it. Time is kept in double precision: in single precision the sway would step
// visibly once the game has run for a few hours.
//
// The field holds a plain reference to the look it shows and to its emitters; the look (owned by the
// catalog) must outlive the field or the next Show. Main thread only.
#include "engine/core/Math.h"
#include "view/art/BackgroundLook.h"
#include "view/art/Motif.h"
#include "view/art/ParticleEmitter.h"
#include "view/art/SubtractiveRandom.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Brimwell::View {

// One live particle.
struct BackdropParticle {
    const ParticleSpec* Spec = nullptr;  // the emitter it belongs to
    Engine::Vec2 Position;               // where it is drawn
    Engine::Vec2 Origin;                 // the anchor the motion advances; the sway is added on top
    float Size = 0;                      // edge length (a shooting star is drawn 5 times longer than wide)
    float Speed = 0;
    float Alpha = 0;
    float Phase = 0;                     // radians, desynchronises sway and pulsing
    float Rotation = 0;                  // degrees
    float Spin = 0;                      // degrees per second
    float Life = 0;                      // 1.1 s for a shooting star, else 0
    float Age = 0;                       // negative while a shooting star waits
    Engine::Color Color;
};

// One particle of a still frame.
struct ParticleStill {
    Engine::Vec2 Position;
    float Size = 0;
    float Rotation = 0;
    View::Motif Motif = View::Motif::Drop;
    Engine::Color Color;
};

// One quad to draw, in the rectangle's units.
struct ParticleSprite {
    Engine::Vec2 Center;
    Engine::Vec2 Half;  // half width, half height before rotation
    float Degrees = 0;
    View::Motif Motif = View::Motif::Drop;
    Engine::Color Color;
};

// The window (x, y, width, height) of the design canvas that a width x height target shows: the full
// height with the sides cut when the target is narrower than 0.45, else the full width.
Engine::Vec4 DesignWindow(float width, float height);

class ParticleField {
public:
    static constexpr float ShootLife = 1.1f;
    static constexpr float ShootAngle = -59.03624f;  // degrees: the long axis along (0.75, 0.45)

    ParticleField();

    // Restarts the population from the look's emitters, with a generator seeded from its id (5 for no
    // look); the next Update advances nothing.
    void Show(const BackgroundLook* look);
    const BackgroundLook* Look() const { return look_; }
    int Count() const { return static_cast<int>(particles_.size()); }
    const std::vector<BackdropParticle>& Particles() const { return particles_; }

    // Moves every particle to the moment `now` (seconds): by nothing on the first update after Show,
    // else by at most 0.1 s. False, and nothing changes, while the population is empty.
    bool Update(double now);
    // The quads of the visible particles on the rectangle `rect` at the moment `now`, in drawing order.
    void Sprites(Engine::Rect rect, double now, std::vector<ParticleSprite>& out) const;

    // A fresh particle of `spec` from the field's generator.
    BackdropParticle Spawn(const ParticleSpec& spec, bool anywhere);
    // A fresh particle: anywhere in the band, or entering at the edge its motion comes in from.
    static BackdropParticle Spawn(const ParticleSpec& spec, bool anywhere, SubtractiveRandom& rng);
    // low + (high - low) x clamp01(u), one draw.
    static float Range(Engine::Vec2 range, SubtractiveRandom& rng);
    // A still frame of the look's particles for baking (no shooting stars); empty for no look.
    static std::vector<ParticleStill> Snapshot(const BackgroundLook* look);
    // The 32-bit hash of an id's UTF-16 code units that seeds a look's particles.
    static std::int32_t IdHash(std::string_view id);

private:
    void Advance(BackdropParticle& p, double now, float dt);

    std::vector<BackdropParticle> particles_;
    const BackgroundLook* look_ = nullptr;
    SubtractiveRandom rng_{5};
    double lastTime_ = -1;
};

}  // namespace Brimwell::View
