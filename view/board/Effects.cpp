/*
 * Builds all the sprites of an effect up front, then hands them to a routine on the host that
 * moves and fades them each frame. Ownership travels in a Flight, moved from the calling function
 * into the routine's frame, and its destructor removes the sprites however the routine ends. The
 * host is checked before the first sprite is made, so a refused effect creates nothing. Speeds and
 * gravity are multiplied by the same scale, so a larger effect keeps the shape and timing of a
 * smaller one.
 */
#include "view/board/Effects.h"

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalog.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Brimwell::View {

using Engine::Color;
using Engine::Random;
using Engine::Ref;
using Engine::SpriteDrawer;
using Engine::Vec3;

namespace {

// One flying sprite and its motion.
struct Particle {
    Ref<SpriteDrawer> drawer;
    Vec3 velocity;
    float spin = 0;  // degrees per second
    // Base scale, read only by BurstRoutine; shards keep the scale set when they are made.
    float size = 1;
};

// The sprites of one effect. Whenever the effect ends - its time is up, its routine is stopped, its host
// is destroyed - the frame holding this goes and takes every sprite still alive with it.
struct Flight {
    std::vector<Particle> particles;
    Ref<SpriteDrawer> ring;

    Flight() = default;
    // The source must end up owning nothing, since its destructor still runs. The vector is
    // emptied by the move; the ring is reset explicitly.
    Flight(Flight&& other) noexcept : particles(std::move(other.particles)), ring(std::move(other.ring)) { other.ring.Reset(); }
    // Assigning over a Flight would have to destroy the sprites it already holds, so it is ruled
    // out.
    Flight& operator=(Flight&&) = delete;
    Flight(const Flight&) = delete;
    ~Flight() {
        for (Particle& p : particles) DestroyOf(p.drawer);
        DestroyOf(ring);
    }

    static void DestroyOf(Ref<SpriteDrawer>& drawer) {
        // The sprite may already be gone, for example together with its parent. The whole object
        // is destroyed, not just the drawer.
        if (SpriteDrawer* d = drawer.Get(); d && !d->Object().IsDestroyed()) d->Object().Destroy();
        drawer.Reset();
    }
};

bool CanRun(const Engine::Component* host) { return host && !host->IsDestroyed() && host->IsActiveAndEnabled(); }

void Move(Particle& p, float dt, float gravity) {
    SpriteDrawer* d = p.drawer.Get();
    if (!d) return;
    // Velocity changes before position: with gravity 7 and dt 0.1, an upward speed of 3 becomes
    // 2.3 and the sprite rises 0.23.
    p.velocity.y -= dt * gravity;
    Engine::Transform& t = d->Transform();
    t.SetPosition(t.Position() + p.velocity * dt);
    t.RotateAboutViewAxis(dt * p.spin);
}

Engine::Routine BurstRoutine(Flight flight, float scale) {
    float time = 0;
    for (;;) {
        const float u = time / Effects::BurstSeconds;
        const float dt = Engine::Time::UnscaledDeltaTime();
        // Opaque for the first 55% of the time, then a linear fade: u = 0.775 gives 0.5.
        const float alpha = u < 0.55f ? 1.0f : std::clamp(1.0f - (u - 0.55f) / 0.45f, 0.0f, 1.0f);
        const float sizeFactor = 1.0f - 0.4f * u;
        for (Particle& p : flight.particles) {
            Move(p, dt, 7.0f * scale);
            if (SpriteDrawer* d = p.drawer.Get()) {
                d->Transform().SetLocalScale(Vec3::One() * (p.size * sizeFactor));
                d->color.a = alpha;
            }
        }
        if (SpriteDrawer* ring = flight.ring.Get()) {
            // The ring runs 1.6 times as fast as the sparkles, so it is full size and fully faded
            // at u = 0.625, or 0.5 s. Growth is a cubic ease-out: at u = 0.3125, r is 0.5, e is
            // 0.875 and the scale about 2.06.
            const float r = std::min(1.6f * u, 1.0f);
            const float e = std::clamp(1.0f - (1.0f - r) * (1.0f - r) * (1.0f - r), 0.0f, 1.0f);
            ring->Transform().SetLocalScale(Vec3::One() * ((0.4f + 1.9f * e) * scale));
            ring->color.a = std::clamp((1.0f - 1.6f * u) * 0.9f, 0.0f, 1.0f);
        }
        co_await Engine::NextFrame{};
        time += Engine::Time::UnscaledDeltaTime();
        if (time >= Effects::BurstSeconds) co_return;
    }
}

Engine::Routine ShatterRoutine(Flight flight, float scale) {
    float time = 0;
    for (;;) {
        const float h = time / Effects::ShatterSeconds;
        const float dt = Engine::Time::UnscaledDeltaTime();
        // No clamp is needed, because the loop returns before h can reach 1. At h = 0.8 alpha is
        // 0.5.
        const float alpha = h < 0.6f ? 1.0f : 1.0f - (h - 0.6f) / 0.4f;
        for (Particle& p : flight.particles) {
            Move(p, dt, 9.0f * scale);
            if (SpriteDrawer* d = p.drawer.Get()) d->color = {1, 1, 1, alpha};
        }
        co_await Engine::NextFrame{};
        time += Engine::Time::UnscaledDeltaTime();
        if (time >= Effects::ShatterSeconds) co_return;
    }
}

}  // namespace

Color Effects::WithAlpha(Color color, float alpha) {
    color.a = std::clamp(alpha, 0.0f, 1.0f);
    return color;
}

SpriteDrawer& Effects::Make(const ArtCatalog& art, Engine::SceneObject* parent, const std::shared_ptr<Engine::Sprite>& sprite,
                            Vec3 position) {
    const std::string name = sprite ? sprite->name : std::string("Effect");
    Engine::SceneObject& object = parent ? parent->CreateChild(name) : Engine::Scene::Current()->CreateObject(name);
    // Set after parenting and in world space, so the parent's own placement does not shift the
    // sprite.
    object.Transform().SetPosition(position);
    SpriteDrawer& drawer = object.Add<SpriteDrawer>();
    drawer.sprite = sprite;
    drawer.order = Order;
    if (art.spriteMaterial) drawer.material = art.spriteMaterial;
    return drawer;
}

void Effects::Burst(Engine::Component* host, const ArtCatalog& art, Engine::SceneObject* parent, Vec3 position, Color color,
                    float scale) {
    if (!CanRun(host) || !art.fxSparkle) return;
    // Each channel moves 55% of the way to 1: 0.2 becomes 0.64.
    const Color light{color.r + (1 - color.r) * 0.55f, color.g + (1 - color.g) * 0.55f, color.b + (1 - color.b) * 0.55f,
                      color.a + (1 - color.a) * 0.55f};
    Flight flight;
    flight.particles.reserve(Sparkles);
    for (int i = 0; i < Sparkles; ++i) {
        SpriteDrawer& d = Make(art, parent, art.fxSparkle, position);
        // Each sparkle gets a random spot within its own twelfth of the fan, which avoids clumps
        // and gaps. For i = 3 and a random value of 0.5, f is about 0.29 and the angle about 61
        // degrees; the whole fan spans 20 to 160.
        const float f = std::clamp((Random::Value() + static_cast<float>(i)) / static_cast<float>(Sparkles), 0.0f, 1.0f);
        const float angle = (20.0f + 140.0f * f) * Engine::DegToRad;
        const float speed = Random::Range(1.8f, 3.4f);
        Particle p;
        p.drawer = &d;
        p.velocity = Vec3{std::cos(angle), std::sin(angle), 0} * (speed * scale);
        p.spin = Random::Range(-360.0f, 360.0f);
        p.size = Random::Range(0.45f, 0.95f) * scale;
        d.color = i % 2 == 0 ? Color::White() : light;
        flight.particles.push_back(std::move(p));
    }
    if (art.fxRing) {
        SpriteDrawer& ring = Make(art, parent, art.fxRing, position);
        ring.color = {light.r, light.g, light.b, 0.9f};
        flight.ring = &ring;
    }
    // The move leaves the local Flight empty, so its destructor at the end of this function
    // destroys nothing.
    host->StartRoutine(BurstRoutine(std::move(flight), scale));
}

void Effects::Shatter(Engine::Component* host, const ArtCatalog& art, Engine::SceneObject* parent, Vec3 position, float scale) {
    if (!CanRun(host) || !art.iceShard) return;
    Flight flight;
    flight.particles.reserve(Shards);
    for (int i = 0; i < Shards; ++i) {
        const Vec3 at = position + Vec3{Random::Range(-0.4f, 0.4f) * scale, Random::Range(-1.2f, 1.2f) * scale, 0};
        SpriteDrawer& d = Make(art, parent, art.iceShard, at);
        const float angle = Random::Range(0.0f, 2.0f * Engine::Pi);
        const float speed = Random::Range(1.5f, 3.2f);
        Particle p;
        p.drawer = &d;
        // The absolute sine turns downward angles upward, and 0.8 is the least upward speed at
        // scale 1. An angle of 270 degrees at speed 2 gives y = 2.8.
        p.velocity = {std::cos(angle) * speed * scale, 0.8f * scale + speed * scale * std::abs(std::sin(angle)), 0};
        p.spin = Random::Range(-540.0f, 540.0f);
        // Set once here, as ShatterRoutine changes only position, rotation and alpha.
        d.Transform().SetLocalScale(Vec3::One() * (Random::Range(0.6f, 1.2f) * scale));
        flight.particles.push_back(std::move(p));
    }
    host->StartRoutine(ShatterRoutine(std::move(flight), scale));
}

}  // namespace Brimwell::View
