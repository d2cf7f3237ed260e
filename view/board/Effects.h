#pragma once
// Short-lived sprite particles thrown into the world: a sparkle burst with an expanding ring (a bottle
// completed, a bomb exploding or flung away, a lock opening) and a spray of ice shards (ice breaking).
// Each call makes its own objects under the given parent, animates them with simple ballistic motion as
// a routine on `host`, and destroys them at its end - or earlier, when the routine is stopped or its host
// destroyed, so nothing stays frozen on screen. Effects keep no state between calls; their scatter comes
// from the process-wide random source and the unscaled frame time.
#include "engine/core/Math.h"

#include <memory>

namespace Brimwell::Engine {
class Component;
class SceneObject;
class Sprite;
class SpriteDrawer;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;

struct Effects {
    // Sorting order of every effect sprite, above every bottle part.
    static constexpr int Order = 20;
    static constexpr int Sparkles = 12;
    static constexpr int Shards = 14;
    static constexpr float BurstSeconds = 0.8f;
    static constexpr float ShatterSeconds = 0.7f;

    // Twelve sparkles fanned upwards, white alternating with `color` lightened, and a ring when the art
    // has fxRing; `position` is a world position, `scale` scales sizes, speeds and gravity. Nothing
    // happens without an active and enabled host or without an fxSparkle sprite.
    static void Burst(Engine::Component* host, const ArtCatalog& art, Engine::SceneObject* parent, Engine::Vec3 position,
                      Engine::Color color, float scale);
    // Fourteen ice shards spread along a bottle's height, thrown upwards; the same guards with iceShard.
    static void Shatter(Engine::Component* host, const ArtCatalog& art, Engine::SceneObject* parent, Engine::Vec3 position,
                        float scale);
    // A new object named after the sprite under `parent` (a scene root when null), at the world position,
    // drawing the sprite at Order with the art's spriteMaterial when it has one.
    static Engine::SpriteDrawer& Make(const ArtCatalog& art, Engine::SceneObject* parent,
                                      const std::shared_ptr<Engine::Sprite>& sprite, Engine::Vec3 position);
    // The colour with its alpha replaced by alpha clamped to [0, 1].
    static Engine::Color WithAlpha(Engine::Color color, float alpha);
};

}  // namespace Brimwell::View
