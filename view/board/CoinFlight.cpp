/*
 * Flies a batch of coins with one routine that places every coin from a shared clock, each coin
 * starting a fixed delay after the one before. The first arrival starts the counter's swell as a
 * separate routine on the host, so the flight does not wait for it. Coins, host and counter are
 * held through Refs, because any of them may be destroyed while the routine is suspended. The
 * caller's list mirrors the coins still alive, and Clear uses it to tidy up after a flight that
 * was stopped.
 */
#include "view/board/CoinFlight.h"

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brimwell::View {

using Engine::Vec3;

namespace {

struct Coin {
    Engine::Ref<Engine::SceneObject> object;
    Vec3 offset;
};

void Forget(std::vector<Engine::SceneObject*>* flying, Engine::SceneObject* object) {
    if (flying) std::erase(*flying, object);
}

}  // namespace

// The list behind flying is used again after the last frame, so it must outlive the routine. With
// a count of 0 nothing is drawn, yet the routine still runs for about half a second.
Engine::Routine CoinFlight::Run(Engine::Component* host, const ArtCatalog& art, Engine::SceneObject* layer, Vec3 start,
                                Engine::RectNode* target, int count, std::vector<Engine::SceneObject*>* flying) {
    const Engine::Ref<Engine::Component> owner(host);
    const Engine::Ref<Engine::RectNode> counter(target);
    Vec3 end = start + Vec3{0, 900, 0};
    if (target && layer) {
        // The end point is converted into the layer's frame once, so a counter that moves during
        // the flight is not followed.
        const Vec3 world = target->LocalToWorld({});
        const auto* layerRect = layer->Get<Engine::RectNode>();
        end = layerRect ? layerRect->WorldToLocal(world) : layer->Transform().WorldToLocal(world);
    }
    std::vector<Coin> coins;
    coins.reserve(static_cast<std::size_t>(std::max(count, 0)));
    const Engine::Vec2 size = Ui::NativeSize(art.coin) * 0.8f;
    for (int i = 0; i < count; ++i) {
        Engine::UiImage& image = Ui::AddImage("FlyingCoin", layer, art.coin, {0.5f, 0.5f}, {0, 0}, size, false);
        Engine::SceneObject& object = image.Object();
        object.Transform().SetLocalPosition(start);
        coins.push_back({&object, {Engine::Random::Range(-70.0f, 70.0f), Engine::Random::Range(-40.0f, 40.0f), 0}});
        if (flying) flying->push_back(&object);
    }
    bool bumped = false;
    float time = 0;
    // The last coin leaves after count - 1 delays: five coins take 4 * 0.06 + 0.55 = 0.79 s.
    const float total = static_cast<float>(count - 1) * Stagger + Each;
    // The first pass adds no time, so the coins are posed at time 0 before the first wait.
    for (bool first = true;; first = false) {
        if (!first) time += Engine::Time::UnscaledDeltaTime();
        if (time >= total + 0.01f) break;
        for (std::size_t i = 0; i < coins.size(); ++i) {
            Engine::SceneObject* object = coins[i].object.Get();
            if (!object) continue;
            // Clamping holds a waiting coin at the start. Coin 2 leaves at 0.12 s and is half way
            // (a = 0.5) at 0.395 s.
            const float a = std::clamp((time - Stagger * static_cast<float>(i)) / Each, 0.0f, 1.0f);
            const float b = Ease::InOutCubic(a);
            // The coin drifts out to its offset during the first quarter of its flight.
            const Vec3 from = start + coins[i].offset * std::min(4 * a, 1.0f);
            // At b = 1 the from terms cancel, so every coin lands exactly on end whatever its
            // offset. The arc follows a, not b, and is zero at both ends.
            object->Transform().SetLocalPosition(from + (end - from) * b +
                                                 Vec3{0, ArcHeight * std::sin(std::numbers::pi_v<float> * a), 0});
            const float scale = 1 - (1 - ArrivalScale) * b;
            object->Transform().SetLocalScale({scale, scale, scale});
            // An arrived coin is only hidden here; all are destroyed together after the loop.
            object->SetActive(a < 1);
            if (a >= 1 && !bumped && counter) {
                bumped = true;
                if (owner && owner->IsActiveAndEnabled()) owner->StartRoutine(Bump(counter.Get()));
            }
        }
        co_await Engine::NextFrame{};
    }
    for (Coin& coin : coins) {
        Engine::SceneObject* object = coin.object.Get();
        if (!object) continue;
        Forget(flying, object);
        object->Destroy();
    }
}

Engine::Routine CoinFlight::Bump(Engine::RectNode* target) {
    const Engine::Ref<Engine::RectNode> counter(target);
    // Capturing the Ref by reference works because this routine's frame stays alive while it
    // awaits the tween.
    co_await Tween::Run(SwellTime, Ease::Linear, [&](float t) {
        if (!counter) return;
        const float s = 1 + Swell * std::sin(std::numbers::pi_v<float> * t);
        counter->Transform().SetLocalScale({s, s, s});
    });
    if (counter) counter->Transform().SetLocalScale({1, 1, 1});
}

// This stops no routine: a Bump still running would set the scale again on its next step, so stop
// it first.
void CoinFlight::Clear(std::vector<Engine::SceneObject*>& flying, Engine::RectNode* target) {
    for (Engine::SceneObject* object : flying)
        if (object && !object->IsDestroyed()) object->Destroy();
    flying.clear();
    if (target) target->Transform().SetLocalScale({1, 1, 1});
}

}  // namespace Brimwell::View
