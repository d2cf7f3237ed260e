#include "view/board/CoinFlight.h"

#include "../kit/KitScene.h"
#include "BottleScene.h"
#include "engine/core/Random.h"
#include "engine/ui/RectNode.h"
#include "view/kit/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Brimwell::View::Testing {
namespace {

using Engine::Vec3;

// A component to run the flight and the counter's swell on.
class Host final : public Engine::Component {};

struct FlightScene {
    KitScene ui;
    Host& host = ui.Root().Add<Host>();
    Engine::RectNode& counter = Ui::Place(Ui::Node("Counter", &ui.Root()), Ui::Center, {300, 800}, {200, 80});
    std::vector<Engine::SceneObject*> flying;
    int Coins() const {
        int n = 0;
        for (Engine::SceneObject* child : ui.Root().Children())
            if (!child->IsDestroyed() && child->Name() == "FlyingCoin") ++n;
        return n;
    }
    Engine::RoutineHandle Start(int count, Engine::RectNode* target) {
        return host.StartRoutine(CoinFlight::Run(&host, *GameArt(), &ui.Root(), {0, -200, 0}, target, count, &flying));
    }
    // Frames until the flight's routine ends; answers the seconds it ran.
    float RunToEnd(Engine::RoutineHandle flight) {
        int frames = 0;
        while (host.IsRoutineRunning(flight) && frames < 600) {
            ui.Frame();
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
};

TEST(CoinFlight, OneCoinEndsAfterItsFlightTenAfterTheirStagger) {
    struct Case {
        int count;
        float seconds;
    };
    for (const Case c : {Case{1, 0.56f}, Case{10, 1.10f}, Case{0, 0.5f}}) {
        SCOPED_TRACE(c.count);
        FlightScene s;
        const auto flight = s.Start(c.count, &s.counter);
        EXPECT_EQ(s.Coins(), c.count);
        EXPECT_EQ(static_cast<int>(s.flying.size()), c.count);
        EXPECT_NEAR(s.RunToEnd(flight), c.seconds, 1.0f / 60 + 1e-4f);
        EXPECT_EQ(s.Coins(), 0);
        EXPECT_TRUE(s.flying.empty());
    }
}

TEST(CoinFlight, TheCounterSwellsOnceToItsPeak) {
    FlightScene s;
    const auto flight = s.Start(10, &s.counter);
    float peak = 1;
    int peaks = 0;
    float last = 1;
    bool rising = false;
    while (s.host.IsRoutineRunning(flight) || s.counter.Transform().LocalScale().x != 1) {
        s.ui.Frame();
        const float scale = s.counter.Transform().LocalScale().x;
        if (scale > last) rising = true;
        if (scale < last && rising) {
            ++peaks;
            rising = false;
        }
        peak = std::max(peak, scale);
        last = scale;
    }
    EXPECT_EQ(peaks, 1);
    EXPECT_NEAR(peak, 1.14f, 0.002f);
    EXPECT_EQ(s.counter.Transform().LocalScale().x, 1);
}

TEST(CoinFlight, AtMidFlightACoinArcsHighAboveItsLineAndHasShrunk) {
    FlightScene s;
    Engine::Random::Seed(7);
    s.Start(1, nullptr);
    Engine::SceneObject* coin = s.flying.at(0);
    // Without a counter the coin rises 900 units; half way (a = 0.5) its eased progress is 0.5 too.
    const float frames = 0.275f * 60;
    s.ui.Frame(static_cast<int>(frames));
    s.ui.Frame();
    const float a = (std::floor(frames) + 1) / 60 / CoinFlight::Each;
    const float b = a < 0.5f ? 4 * a * a * a : 1 - std::pow(2 - 2 * a, 3.0f) / 2;
    const Vec3 p = coin->Transform().LocalPosition();
    // Along the line from the spread start to the end, plus the arc.
    // The line runs from the spread start (within 40 units of the start, weighted by 1 - b) to the end.
    const float lineY = -200 + b * 900;
    EXPECT_NEAR(p.y - lineY, 180 * std::sin(3.14159265f * a), 40 * (1 - b) + 0.01f);
    EXPECT_GT(p.y - lineY, 150);
    EXPECT_NEAR(coin->Transform().LocalScale().x, 1 - 0.3f * b, 1e-4f);
    EXPECT_NEAR(coin->Transform().LocalScale().x, 0.85f, 0.015f);
}

TEST(CoinFlight, ClearRemovesEveryCoinAndRestoresTheCounter) {
    FlightScene s;
    const auto flight = s.Start(10, &s.counter);
    s.ui.Frame(5);
    s.counter.Transform().SetLocalScale({1.1f, 1.1f, 1.1f});
    CoinFlight::Clear(s.flying, &s.counter);
    EXPECT_EQ(s.Coins(), 0);
    EXPECT_TRUE(s.flying.empty());
    EXPECT_EQ(s.counter.Transform().LocalScale().x, 1);
    // The running flight skips the coins that are gone and still ends on time.
    EXPECT_NEAR(s.RunToEnd(flight), 1.10f - 5.0f / 60, 1.0f / 60 + 1e-4f);
}

}  // namespace
}  // namespace Brimwell::View::Testing
