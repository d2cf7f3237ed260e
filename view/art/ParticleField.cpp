/*
 * Moves a look's particles over the design canvas and turns them into quads for a target
 * rectangle. Show seeds the generator and spawns the population, Update advances it by a limited
 * step, and Sprites reads it without changing it. A particle that leaves its range is replaced in
 * its own slot, so the count stays as Show made it. Random values are drawn in a fixed order, so
 * adding, removing or moving a draw in Spawn changes how a look comes out. Snapshot uses the same
 * spawning with a generator of its own and touches no field.
 */
#include "view/art/ParticleField.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {
namespace {

using Engine::Vec2;

constexpr float Pi = 3.1415927f;
constexpr float Width = BackgroundLook::DesignWidth;
constexpr float Height = BackgroundLook::DesignHeight;

float U(SubtractiveRandom& rng) { return static_cast<float>(rng.NextUnit()); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Sines of the running clock: the argument is formed in double precision.
float Wave(double argument) { return static_cast<float>(std::sin(argument)); }

// Rise and fall fade out near the band's edges, never below 0.2 inside it.
float EdgeFade(const BackdropParticle& p) {
    const Vec2 band = p.Spec->Band;
    // At 32 units inside the nearer edge this gives 32 / 160 + 0.2 = 0.4, and from 128 units
    // inwards it gives 1. Outside the band it falls on, reaching 0 at 32 units past the edge.
    return Clamp01(std::min(p.Position.y - band.x, band.y - p.Position.y) / 160 + 0.2f);
}

}  // namespace

Engine::Vec4 DesignWindow(float width, float height) {
    // The ratio and the comparison stay in single precision: the design canvas's own 1080/2400 is then
    // just below 0.45 and shows the whole canvas.
    const float a = width / std::max(height, 1.0f);
    // A 960 x 2400 target has a = 0.4, so the window is 960 wide and starts at x = 60.
    if (a < 0.45f) return {(Width - Height * a) / 2, 0, Height * a, Height};
    // A 1080 x 1920 target has a = 0.5625, so the window is 1920 high and starts at y = 240.
    return {0, (Height - Width / a) / 2, Width, Width / a};
}

ParticleField::ParticleField() = default;

// Units go in turn to two running hashes, h1 first, which are joined at the end. The arithmetic is
// unsigned, so overflow wraps by rule. For "a", h1 becomes (5381 x 33) xor 97 = 177604 and h2
// stays 5381. A change here reseeds the looks and so rearranges their particles.
std::int32_t ParticleField::IdHash(std::string_view id) {
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    bool first = true;
    const auto mix = [&](std::uint32_t unit) {
        std::uint32_t& h = first ? h1 : h2;
        h = (h * 33u) ^ unit;
        first = !first;
    };
    for (const char32_t c : Utf8::Decode(id)) {
        // Text after a null character does not count towards the hash.
        if (c == 0) break;
        if (c < 0x10000) {
            mix(static_cast<std::uint32_t>(c));
        } else {
            // A code point above 0xFFFF is mixed as its two surrogates: 0x1F600 gives 0xD83D, then
            // 0xDE00.
            const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000u;
            mix(0xD800u + (v >> 10));
            mix(0xDC00u + (v & 0x3FFu));
        }
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

float ParticleField::Range(Vec2 range, SubtractiveRandom& rng) { return range.x + (range.y - range.x) * Clamp01(U(rng)); }

BackdropParticle ParticleField::Spawn(const ParticleSpec& spec, bool anywhere) { return Spawn(spec, anywhere, rng_); }

// Both x and y are drawn even when the switch below replaces one of them, so the number of draws
// does not depend on `anywhere`. The particle keeps a pointer to `spec`, which must therefore
// outlive it.
BackdropParticle ParticleField::Spawn(const ParticleSpec& spec, bool anywhere, SubtractiveRandom& rng) {
    BackdropParticle p;
    p.Spec = &spec;
    float x = U(rng) * Width;
    float y = Range(spec.Band, rng);
    p.Size = Range(spec.Size, rng);
    // Entering particles start wholly outside the edge, so they do not pop into view. Twinkle,
    // Wander and Shoot have no entry edge and keep the random place.
    if (!anywhere) {
        switch (spec.Motion) {
            case ParticleMotion::Drift: x = -2 * p.Size; break;
            case ParticleMotion::Fall: y = spec.Band.y + p.Size; break;
            case ParticleMotion::Rise: y = spec.Band.x - p.Size; break;
            default: break;
        }
    }
    p.Speed = Range(spec.Speed, rng);
    p.Alpha = Range(spec.Alpha, rng);
    p.Phase = U(rng) * Pi * 2;
    p.Rotation = U(rng) * 360;
    p.Spin = spec.Spin * (2 * U(rng) - 1);
    // The draw is taken even for an empty colour list, which then gives white.
    const int pick = rng.NextBelow(static_cast<std::int32_t>(spec.Colors.size()));
    p.Color = spec.Colors.empty() ? Engine::Color::White() : spec.Colors[static_cast<std::size_t>(pick)];
    const bool shoot = spec.Motion == ParticleMotion::Shoot;
    p.Life = shoot ? ShootLife : 0;
    p.Age = shoot ? -(5.5f * Clamp01(U(rng)) + 1.5f) : 0;  // a wait of 1.5 to 7 s
    const bool upright = spec.Motion == ParticleMotion::Rise || spec.Motion == ParticleMotion::Fall ||
                         spec.Motion == ParticleMotion::Twinkle;
    // Without spin these motions stand upright. The rotation was drawn all the same, which keeps
    // the later draws in step.
    if (upright && !(spec.Spin > 0)) p.Rotation = 0;
    p.Position = p.Origin = {x, y};
    return p;
}

void ParticleField::Show(const BackgroundLook* look) {
    look_ = look;
    particles_.clear();
    // Seeding comes before the spawning, so showing a look again gives the same starting
    // population.
    rng_ = SubtractiveRandom(look ? IdHash(look->Id) : 5);
    if (look) {
        for (const ParticleSpec& spec : look->Particles)
            for (int i = 0; i < spec.Count; ++i) particles_.push_back(Spawn(spec, true, rng_));
    }
    lastTime_ = -1;
}

bool ParticleField::Update(double now) {
    if (particles_.empty()) return false;
    // After a 3 s pause the travel is still only 0.1 s worth, while the sway follows `now`
    // directly and picks up at its current phase.
    const float dt = lastTime_ < 0 ? 0.0f : static_cast<float>(std::min(now - lastTime_, 0.1));
    lastTime_ = now;
    for (BackdropParticle& p : particles_) Advance(p, now, dt);
    return true;
}

// `spec` refers to the emitter and not to the particle, so it stays valid when `p` is overwritten
// by a new spawn.
void ParticleField::Advance(BackdropParticle& p, double t, float dt) {
    const ParticleSpec& spec = *p.Spec;
    const Vec2 band = spec.Band;
    p.Rotation += dt * p.Spin;
    switch (spec.Motion) {
        case ParticleMotion::Rise: {
            const float s = Wave(0.9 * t + p.Phase);
            // Only Origin.y is carried forward. Origin.x stays free of sway, so the sideways
            // offset never adds up from frame to frame.
            p.Position = {p.Origin.x + spec.Sway * s, p.Origin.y + dt * p.Speed};
            if (p.Position.y > band.y + p.Size)
                p = Spawn(spec, false);  // back in below the band
            else
                p.Origin.y = p.Position.y;
            break;
        }
        case ParticleMotion::Fall: {
            const float s = Wave(1.3 * t + p.Phase);
            const float y = p.Origin.y - dt * p.Speed;
            if (y < band.x - p.Size) {
                p = Spawn(spec, false);  // back in above the band
            } else {
                p.Origin.y = y;
                p.Position = {p.Origin.x + spec.Sway * s, y};
            }
            break;
        }
        case ParticleMotion::Twinkle: break;  // only the rotation changes; the pulsing is drawn
        case ParticleMotion::Wander: {
            // A wanderer never leaves the canvas width or its band: it comes back on the other side.
            const float d = dt * p.Speed;
            float x = p.Origin.x + d * static_cast<float>(std::cos(0.7 * t + p.Phase));
            // Wraps around the width: -10 becomes 1070 and 1090 becomes 10. The clamp catches what
            // rounding leaves just outside.
            x = std::clamp(x - std::floor(x / Width) * Width, 0.0f, Width);
            // At least 1, so a band of no height does not lead to a division by zero below.
            const float w = std::max(band.y - band.x, 1.0f);
            float v = p.Origin.y + d * Wave(0.9 * t + 1.3f * p.Phase) - band.x;
            v = std::clamp(v - w * std::floor(v / w), 0.0f, w);
            // The wandering is itself the path, so the anchor moves along with the drawn position.
            p.Position = p.Origin = {x, band.x + v};
            break;
        }
        case ParticleMotion::Drift: {
            const float s = Wave(0.4 * t + p.Phase);
            p.Position = {p.Origin.x + dt * p.Speed, p.Origin.y + spec.Sway * s};
            // Mirrors the entry at -2 x Size: a particle of size 40 enters at -80 and leaves
            // beyond 1160.
            if (p.Position.x > 2 * p.Size + Width)
                p = Spawn(spec, false);  // back in at the left edge
            else
                p.Origin.x = p.Position.x;
            break;
        }
        case ParticleMotion::Shoot: {
            const float a = p.Age + dt;
            if (a > p.Life) {
                // The new streak gets a negative age and so waits again before it moves.
                p = Spawn(spec, true);
                // The next streak starts in the upper half of the band.
                const float y = band.x + (band.y - band.x) * Clamp01(0.5f * U(rng_) + 0.5f);
                // Keeps the x just drawn and replaces only the height.
                p.Position = p.Origin = {p.Position.x, y};
            } else {
                p.Age = a;
                // Worked out from the start point and the whole age, not step by step. At speed
                // 1000 and age 0.4 the streak is 300 left of and 180 below its origin.
                if (a > 0) p.Position = p.Origin + Vec2{-0.75f, -0.45f} * (a * p.Speed);
            }
            break;
        }
    }
}

// Quads are appended to `out`, which is not cleared here.
void ParticleField::Sprites(Engine::Rect rect, double now, std::vector<ParticleSprite>& out) const {
    if (particles_.empty()) return;
    const Engine::Vec4 view = DesignWindow(rect.width, rect.height);
    // One scale serves both axes, because the window has the proportions of the rectangle.
    const float scale = rect.width / view.z;
    for (const BackdropParticle& p : particles_) {
        float f = 1;
        float k = 1;
        float degrees = p.Rotation;
        switch (p.Spec->Motion) {
            case ParticleMotion::Rise:
            case ParticleMotion::Fall: f = EdgeFade(p); break;
            case ParticleMotion::Twinkle: {
                const float pulse = 0.5f * Wave(2.2 * now + 3.0f * p.Phase) + 0.5f;
                // Squaring keeps the particle dim for longer: half a pulse gives a quarter of the
                // opacity.
                f = pulse * pulse;
                break;
            }
            case ParticleMotion::Wander: f = 0.55f * std::fabs(Wave(1.4 * now + p.Phase)) + 0.45f; break;
            case ParticleMotion::Drift: break;
            case ParticleMotion::Shoot:
                if (p.Age < 0 || p.Age > p.Life) continue;  // waiting
                // Fades in from 0, peaks at half the life (0.55 s) and fades out again.
                f = static_cast<float>(std::sin(static_cast<double>(Pi * Clamp01(p.Age / p.Life))));
                k = 5;
                degrees = ShootAngle;
                break;
        }
        const float opacity = p.Alpha * f;
        if (opacity <= 0.003f) continue;
        const float h = scale * p.Size * 0.5f;
        ParticleSprite sprite;
        sprite.Center = {rect.x + scale * (p.Position.x - view.x), rect.y + scale * (p.Position.y - view.y)};
        sprite.Half = {h, k * h};
        sprite.Degrees = degrees;
        sprite.Motif = p.Spec->Motif;
        sprite.Color = p.Color;
        sprite.Color.a *= opacity;
        out.push_back(sprite);
    }
}

std::vector<ParticleStill> ParticleField::Snapshot(const BackgroundLook* look) {
    std::vector<ParticleStill> stills;
    if (!look) return stills;
    SubtractiveRandom rng(IdHash(look->Id));
    for (const ParticleSpec& spec : look->Particles) {
        // Skipped without a draw, whereas Show does draw for these emitters. Emitters listed after
        // a Shoot one therefore get other values here than in the live field.
        if (spec.Motion == ParticleMotion::Shoot) continue;
        for (int i = 0; i < spec.Count; ++i) {
            const BackdropParticle p = Spawn(spec, true, rng);
            float factor = 1;
            // There is no clock in a still, so fixed factors stand in for the pulsing. EdgeFade
            // needs only the position and works as in the live field.
            switch (spec.Motion) {
                case ParticleMotion::Twinkle: factor = 0.6f; break;
                case ParticleMotion::Wander: factor = 0.8f; break;
                case ParticleMotion::Rise:
                case ParticleMotion::Fall: factor = EdgeFade(p); break;
                default: break;
            }
            ParticleStill still;
            still.Position = p.Position;
            still.Size = p.Size;
            still.Rotation = p.Rotation;
            still.Motif = spec.Motif;
            still.Color = p.Color;
            still.Color.a *= p.Alpha * factor;
            stills.push_back(still);
        }
    }
    return stills;
}

}  // namespace Brimwell::View
