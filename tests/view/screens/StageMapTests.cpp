// The stage map over the thousand stages the game ships: its geometry, the window of pooled nodes it
// binds as it scrolls, the current stage's glow and pulse, and what a tap or a drag on a node does.
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/config/GameConfig.h"
#include "game/progression/ListStageRepository.h"
#include "game/session/PuzzleSession.h"
#include "host/StageDatabaseJson.h"
#include "puzzle/StageRuleFlags.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/StageMapScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Brimwell;
using namespace Brimwell::View;
using Core::GameState;
using View::Testing::HarnessOptions;
using View::Testing::ScreenHarness;

namespace {

std::shared_ptr<const Progression::IStageRepository> CommittedStages() {
    static const auto stages = std::make_shared<const Runtime::StageDatabase>(
        Runtime::StageDatabaseJson::Load(std::string(BRIMWELL_SOURCE_DIR) + "/assets/stages/stages.json"));
    return stages;
}

// The map as the view root stands it up, over its own services on the committed stages, in the
// StageSelection state.
struct MapStage {
    explicit MapStage(HarnessOptions options = {}, std::optional<Core::GameConfig> config = std::nullopt,
                      std::shared_ptr<const Progression::IStageRepository> stages = CommittedStages())
        : h(std::move(options)) {
        services = std::make_shared<Core::GameServices>(std::move(config), std::move(stages), own.Platform());
        services->Flow().Boot();
        services->States().TryTransition(GameState::StageSelection);
        Engine::RectNode& node = Ui::Fill("Map", &h.SafeArea());
        map = &node.Object().Add<StageMapScreen>();
        map->Setup(h.art, services);
    }

    void Unlock(int highest) { services->Store().Data().highestUnlockedStage = highest; }

    // Shown, and the frame after, when the scroll to the current stage has happened.
    void Show() {
        map->SetVisible(true);
        h.Frame(2);
    }

    Engine::Vec2 ScreenCentreOf(int stageId) const {
        Engine::Vec2 centre{-1, -1};
        if (Engine::Button* button = map->NodeButton(stageId)) button->Object().Get<Engine::RectNode>()->ScreenCenter(centre);
        return centre;
    }

    // The active path dots' content y.
    std::vector<float> DotHeights() const {
        std::vector<float> heights;
        for (Engine::SceneObject* child : map->Content()->Object().Children()) {
            if (child->Name() == "Dot" && child->IsActiveSelf()) heights.push_back(child->Get<Engine::RectNode>()->AnchoredPosition().y);
        }
        return heights;
    }

    int DotsBetween(float low, float high) const {
        const auto heights = DotHeights();
        return static_cast<int>(std::count_if(heights.begin(), heights.end(), [&](float y) { return y > low && y < high; }));
    }

    ScreenHarness h;
    Brimwell::Testing::ServicesFixture own;
    std::shared_ptr<Core::GameServices> services;
    StageMapScreen* map = nullptr;
};

float ZAngle(const Engine::Transform& t) {
    const Engine::Quat q = t.LocalRotation();
    return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
}

Engine::UiImage& ImageOf(Engine::Button& button) { return *button.Object().Get<Engine::UiImage>(); }

Engine::SceneObject* Child(Engine::Button& button, const char* name) {
    for (Engine::SceneObject* child : button.Object().Children()) {
        if (child->Name() == name) return child;
    }
    return nullptr;
}

}  // namespace

TEST(StageMap, GeometryOfTheDefaultWorlds) {
    MapStage s;
    const StageMapScreen& m = *s.map;
    EXPECT_EQ(m.StageCount(), 1000);
    EXPECT_EQ(m.NodeY(1), 400);
    EXPECT_EQ(m.NodeY(2), 590);
    EXPECT_EQ(m.NodeY(100), 19210);
    EXPECT_EQ(m.NodeY(101), 19650);  // 440 above stage 100: the banner's room
    EXPECT_EQ(StageMapScreen::NodeX(1), 0);
    EXPECT_NEAR(StageMapScreen::NodeX(2), 158.3f, 0.05f);
    const auto& worlds = s.services->Progression().Worlds();
    // Banners stand halfway between two worlds' nodes (19210 and 19650), clear of both and their stars.
    EXPECT_EQ(StageMapScreen::BannerY(worlds.Get(1), 1), 180);
    EXPECT_EQ(StageMapScreen::BannerY(worlds.Get(2), 2), 19430);
    EXPECT_EQ(StageMapScreen::BannerY(nullptr, 2), 19430);  // an absent world stands for stages 101-200
    EXPECT_EQ(m.ContentHeight(), 192720);
    EXPECT_EQ(m.WorldCount(), 10);

    // The first stage whose node is at y or above, on and just past the boundaries.
    const std::pair<float, int> cases[] = {
        {-5000, 1}, {0, 1}, {400, 1}, {400.5f, 2}, {590, 2}, {19210, 100}, {19210.5f, 101}, {19650, 101},
        {m.NodeY(1000), 1000}, {m.NodeY(1000) + 1, 1000}, {1e9f, 1000},
    };
    for (const auto& [y, stage] : cases) EXPECT_EQ(m.StageAt(y), stage) << y;
}

TEST(StageMap, WorldsComeFromTheConfigurationElseHundredsCountedInWholeNumbers) {
    // The first world ends at 50; nothing is configured beyond 120.
    Core::GameConfig config = Core::GameConfig::CreateDefault();
    config.worlds = {{1, "w1", "", "", 1, 50}, {2, "w2", "", "", 51, 120}};
    MapStage s({}, config);
    const StageMapScreen& m = *s.map;
    EXPECT_EQ(m.WorldOf(50), 1);
    EXPECT_EQ(m.WorldOf(51), 2);
    EXPECT_EQ(m.NodeY(51) - m.NodeY(50), 440);
    EXPECT_EQ(StageMapScreen::BannerY(s.services->Progression().Worlds().Get(2), 2), m.NodeY(51) - 220);
    // Stages beyond every world: (id - 1) / 100 + 1 in whole numbers, so 150 is in world 2, not 2.49.
    EXPECT_EQ(m.WorldOf(150), 2);
    EXPECT_EQ(m.NodeY(150), 149 * 190 + 2 * 250 + 150);
    EXPECT_EQ(m.WorldOf(200), 2);
    EXPECT_EQ(m.WorldOf(201), 3);
    EXPECT_EQ(m.WorldCount(), 10);

    // The path breaks where the configured world does.
    s.Unlock(52);
    s.Show();
    ASSERT_LE(s.map->ShownFirst(), 49);
    EXPECT_EQ(s.DotsBetween(m.NodeY(50), m.NodeY(51)), 0);
    EXPECT_EQ(s.DotsBetween(m.NodeY(49), m.NodeY(50)), 2);
}

TEST(StageMap, OpensWithTheCurrentStageAtFourTenthsOfTheViewportGlowingAndPulsing) {
    MapStage s;
    s.Unlock(250);
    // Building makes no node, dot or banner: the first window does.
    EXPECT_EQ(s.map->NodePoolSize() + s.map->DotPoolSize() + s.map->BannerPoolSize(), 0u);
    s.Show();
    const StageMapScreen& m = *s.map;
    const float h = m.Viewport()->Size().y;
    EXPECT_EQ(h, 1920 - StageMapScreen::TopBar);
    EXPECT_NEAR(m.Content()->AnchoredPosition().y, -(m.NodeY(250) - 0.4f * h), 0.01f);
    // On the screen, too: the viewport's bottom edge is the screen's.
    EXPECT_NEAR(s.ScreenCentreOf(250).y, 0.4f * h, 0.5f);
    // Nine stages in view and two beyond each edge, out of a thousand.
    EXPECT_GE(m.NodePoolSize(), 12u);
    EXPECT_LE(m.NodePoolSize(), 15u);
    EXPECT_LE(m.ShownLast() - m.ShownFirst() + 1, 15);

    ASSERT_NE(m.CurrentNode(), nullptr);
    EXPECT_EQ(m.CurrentNode()->StageId, 250);
    Engine::Button& current = *m.CurrentNode()->Button;
    EXPECT_EQ(ImageOf(current).sprite, s.h.art->currentNode);
    EXPECT_EQ(m.CurrentNode()->Number->FontSize(), 62);
    EXPECT_EQ(m.CurrentNode()->Number->text, PersianNumbers::Format(250));
    ASSERT_TRUE(m.Glow()->Object().IsActiveSelf());
    EXPECT_EQ(m.Glow()->AnchoredPosition(), m.CurrentNode()->Root->AnchoredPosition());
    EXPECT_EQ(m.Glow()->Object().SiblingIndex(), 0u);

    float smallest = 10, largest = 0, glowSmallest = 10, glowLargest = 0;
    for (int i = 0; i < 120; ++i) {
        s.h.Frame();
        const Engine::Vec3 k = current.Transform().LocalScale();
        EXPECT_EQ(k.x, k.y);
        EXPECT_EQ(k.z, 1);
        smallest = std::min(smallest, k.x);
        largest = std::max(largest, k.x);
        const float g = m.Glow()->Transform().LocalScale().x;
        glowSmallest = std::min(glowSmallest, g);
        glowLargest = std::max(glowLargest, g);
    }
    EXPECT_NEAR(smallest, 0.94f, 0.005f);
    EXPECT_NEAR(largest, 1.06f, 0.005f);
    EXPECT_NEAR(glowSmallest, 1.15f, 0.01f);
    EXPECT_NEAR(glowLargest, 1.35f, 0.01f);
}

TEST(StageMap, NodesShowLockedUnlockedCompletedAndMoveLimitedStages) {
    MapStage s;
    auto& progression = s.services->Progression();
    const int stars[] = {3, 2, 1, 2, 3};
    for (int id = 1; id <= 5; ++id) progression.RecordCompletion(id, stars[id - 1], 10);
    s.Unlock(8);
    s.Show();
    const StageMapScreen& m = *s.map;
    const auto& art = *s.h.art;
    // Stage 2 at 0.4 of the viewport would need a negative scroll: the map stays at the bottom.
    s.map->ScrollTo(2);
    EXPECT_EQ(m.Content()->AnchoredPosition().y, 0);
    ASSERT_EQ(m.ShownFirst(), 1);
    ASSERT_GE(m.ShownLast(), 9);

    // Completed with two stars: the first two full, the right one first, the middle one lower.
    Engine::Button& two = *m.NodeButton(2);
    EXPECT_EQ(ImageOf(two).sprite, art.doneNode);
    const float h = two.Object().Get<Engine::RectNode>()->Size().y;
    const Engine::Vec2 places[] = {{44, -h / 2 + 6}, {0, -h / 2 - 2}, {-44, -h / 2 + 6}};
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject* star = Child(two, ("Star" + std::to_string(i)).c_str());
        ASSERT_NE(star, nullptr);
        EXPECT_TRUE(star->IsActiveSelf());
        EXPECT_EQ(star->Get<Engine::UiImage>()->sprite, i < 2 ? art.starSmall : art.starSmallEmpty) << i;
        EXPECT_EQ(star->Get<Engine::RectNode>()->AnchoredPosition(), places[i]) << i;
    }

    // Unlocked, not completed, not the current stage: the plain node, the plain size, no stars, no glow.
    Engine::Button& seven = *m.NodeButton(7);
    EXPECT_EQ(ImageOf(seven).sprite, art.doneNode);
    EXPECT_TRUE(Child(seven, "Number")->IsActiveSelf());
    EXPECT_EQ(Child(seven, "Number")->Get<Engine::Label>()->FontSize(), 54);
    EXPECT_FALSE(Child(seven, "Star0")->IsActiveSelf());
    ASSERT_NE(m.CurrentNode(), nullptr);
    EXPECT_EQ(m.CurrentNode()->StageId, 8);
    EXPECT_NE(m.Glow()->AnchoredPosition(), seven.Object().Get<Engine::RectNode>()->AnchoredPosition());

    // Locked: the lock, and neither number nor stars nor badge.
    Engine::Button& locked = *m.NodeButton(9);
    EXPECT_EQ(ImageOf(locked).sprite, art.lockedNode);
    EXPECT_EQ(locked.Object().Get<Engine::RectNode>()->Size(), Ui::NativeSize(art.lockedNode));
    for (const char* part : {"Number", "Star0", "Star1", "Star2", "Challenge"}) EXPECT_FALSE(Child(locked, part)->IsActiveSelf()) << part;

    // The move-limit badge on every unlocked stage with a limit, around the first such stage.
    int limited = 0;
    for (int id = 1; id <= 1000 && limited == 0; ++id) {
        if (Puzzle::HasFlag(progression.Stages().Get(id)->specialRules, Puzzle::StageRuleFlags::MoveLimit)) limited = id;
    }
    ASSERT_GT(limited, 0);
    s.Unlock(limited + 1);
    s.map->ScrollTo(limited);
    int badges = 0;
    for (int id = m.ShownFirst(); id <= m.ShownLast(); ++id) {
        Engine::Button* node = m.NodeButton(id);
        ASSERT_NE(node, nullptr) << id;
        const bool expected = id <= limited + 1 &&
                              Puzzle::HasFlag(progression.Stages().Get(id)->specialRules, Puzzle::StageRuleFlags::MoveLimit);
        EXPECT_EQ(Child(*node, "Challenge")->IsActiveSelf(), expected) << id;
        badges += expected ? 1 : 0;
    }
    EXPECT_GE(badges, 1);
}

TEST(StageMap, TheMapsEndsStopTheScroll) {
    MapStage s;
    s.Unlock(1000);
    s.Show();
    const StageMapScreen& m = *s.map;
    const float h = m.Viewport()->Size().y;
    EXPECT_NEAR(m.Content()->AnchoredPosition().y, -(m.ContentHeight() - h), 0.01f);
    EXPECT_EQ(m.ShownLast(), 1000);
    EXPECT_EQ(m.CurrentNode()->StageId, 1000);
    // Banners for the worlds in view only: world 10's, 125 below stage 901, is far below.
    for (Engine::SceneObject* child : m.Content()->Object().Children()) {
        if (child->Name() == "Banner") {
            EXPECT_FALSE(child->IsActiveSelf());
        }
    }

    s.map->ScrollTo(1);
    EXPECT_EQ(m.Content()->AnchoredPosition().y, 0);
    EXPECT_EQ(m.ShownFirst(), 1);
    EXPECT_EQ(m.CurrentNode(), nullptr);  // stage 1000 is far out of the window: no glow, no pulse
    EXPECT_FALSE(m.Glow()->Object().IsActiveSelf());
    // World 1's banner, with its name.
    Engine::SceneObject* banner = nullptr;
    for (Engine::SceneObject* child : m.Content()->Object().Children()) {
        if (child->Name() == "Banner" && child->IsActiveSelf()) banner = child;
    }
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Get<Engine::RectNode>()->AnchoredPosition().y, 180);
    EXPECT_EQ(banner->Children()[0]->Get<Engine::UiImage>()->sprite, s.h.art->WorldName(1));

    // A one-pixel scroll that leaves the window as it was binds nothing again.
    Engine::Label& number = *m.NodeButton(3)->Object().Children()[0]->Get<Engine::Label>();
    number.text = "untouched";
    s.map->Content()->SetAnchoredPosition({0, -1});
    s.h.Frame();
    EXPECT_EQ(m.ShownFirst(), 1);
    EXPECT_EQ(number.text, "untouched");
}

TEST(StageMap, ADragMovesTheWindowWithinThePoolsAndNeverJoinsTwoWorlds) {
    MapStage s;
    s.Unlock(116);
    s.Show();
    StageMapScreen& m = *s.map;
    const int firstBefore = m.ShownFirst();
    ASSERT_GT(firstBefore, 103);

    // Press on a node and drag the map up by 2000 px: lower stages come into view.
    const Engine::Vec2 start = s.ScreenCentreOf(116);
    ASSERT_GT(start.y, 0);
    std::size_t widest = m.NodePoolSize();
    const auto watch = [&] {
        widest = std::max(widest, static_cast<std::size_t>(m.ShownLast() - m.ShownFirst() + 1));
        EXPECT_EQ(m.NodePoolSize(), widest);
    };
    s.h.ui.Down(start);
    for (int step = 1; step <= 40; ++step) {
        s.h.ui.MoveTo({start.x, start.y + 50.0f * static_cast<float>(step)});
        watch();
    }
    s.h.ui.Up({start.x, start.y + 2000});
    EXPECT_GT(m.Scroll()->Velocity().y, 0);  // the release leaves it coasting
    for (int i = 0; i < 240 && m.Scroll()->Velocity() != Engine::Vec2{}; ++i) {
        s.h.Frame();
        watch();
    }
    EXPECT_EQ(m.Scroll()->Velocity(), Engine::Vec2{});

    // The drag started on stage 116's node but started nothing.
    EXPECT_EQ(s.services->States().Current(), GameState::StageSelection);
    EXPECT_EQ(s.services->Flow().Session(), nullptr);
    EXPECT_LT(m.ShownFirst(), firstBefore - 8);
    ASSERT_LE(m.ShownFirst(), 99);
    ASSERT_GE(m.ShownLast(), 101);
    EXPECT_EQ(s.DotsBetween(m.NodeY(100), m.NodeY(101)), 0);
    EXPECT_EQ(s.DotsBetween(m.NodeY(99), m.NodeY(100)), 2);
    EXPECT_EQ(s.DotsBetween(m.NodeY(101), m.NodeY(102)), 2);
    EXPECT_EQ(m.CurrentNode(), nullptr);

    // Back up and down again: the pools are as large as the widest window and stay so.
    const std::size_t nodes = m.NodePoolSize(), dots = m.DotPoolSize(), banners = m.BannerPoolSize();
    for (const int target : {116, 101, 300, 99, 1, 116}) {
        m.ScrollTo(target);
        s.h.Frame();
        EXPECT_EQ(m.NodePoolSize(), nodes) << target;
        EXPECT_LE(m.DotPoolSize(), std::max<std::size_t>(dots, 2 * (nodes - 1))) << target;
        EXPECT_LE(m.BannerPoolSize(), std::max<std::size_t>(banners, 1)) << target;
    }
    std::size_t activeNodes = 0;
    for (Engine::SceneObject* child : m.Content()->Object().Children()) activeNodes += child->Name() == "Node" && child->IsActiveSelf();
    EXPECT_EQ(activeNodes, static_cast<std::size_t>(m.ShownLast() - m.ShownFirst() + 1));
}

TEST(StageMap, ALockedNodeWobblesAndAnUnlockedOneStartsItsStage) {
    MapStage s;
    s.Unlock(116);
    s.Show();
    StageMapScreen& m = *s.map;
    Engine::Button& locked = *m.NodeButton(117);
    s.h.TapPixel(s.ScreenCentreOf(117));
    float most = 0;
    for (int i = 0; i < 20; ++i) {
        s.h.Frame();
        most = std::max(most, std::fabs(ZAngle(locked.Transform())));
    }
    EXPECT_GT(most, 3.0f);
    EXPECT_LE(most, StageMapScreen::WobbleDegrees);
    s.h.Seconds(0.4f);
    EXPECT_EQ(ZAngle(locked.Transform()), 0.0f);
    EXPECT_EQ(s.services->States().Current(), GameState::StageSelection);
    EXPECT_EQ(s.services->Flow().Session(), nullptr);
    EXPECT_EQ(s.services->Progression().HighestUnlockedStage(), 116);

    // A wobble cut short by a rebind to another stage leaves that view straight.
    s.h.TapPixel(s.ScreenCentreOf(117));
    s.h.Frame(3);
    ASSERT_NE(ZAngle(locked.Transform()), 0.0f);
    m.ScrollTo(400);
    s.h.Frame(5);
    for (int id = m.ShownFirst(); id <= m.ShownLast(); ++id) EXPECT_EQ(ZAngle(m.NodeButton(id)->Transform()), 0.0f) << id;
    m.ScrollTo(116);
    s.h.Frame();

    s.h.TapPixel(s.ScreenCentreOf(114));
    EXPECT_EQ(s.services->States().Current(), GameState::Playing);
    ASSERT_NE(s.services->Flow().Session(), nullptr);
    EXPECT_EQ(s.services->Flow().Session()->Stage().id, 114);
}

TEST(StageMap, TheHomeButtonAndTheCoinPill) {
    MapStage s;
    s.Show();
    const auto balance = s.services->Wallet().Balance();
    EXPECT_EQ(s.map->CoinsText(), PersianNumbers::FormatGrouped(balance));
    s.services->Wallet().Add(1234, "test");
    EXPECT_EQ(s.map->CoinsText(), PersianNumbers::FormatGrouped(balance + 1234));
    // Hidden, it stops following the wallet; shown again, it reads it afresh.
    s.map->SetVisible(false);
    s.services->Wallet().Add(1, "test");
    EXPECT_EQ(s.map->CoinsText(), PersianNumbers::FormatGrouped(balance + 1234));
    s.Show();
    EXPECT_EQ(s.map->CoinsText(), PersianNumbers::FormatGrouped(balance + 1235));

    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Map/Home"));
    EXPECT_EQ(s.services->States().Current(), GameState::Home);
}

TEST(StageMap, AnEmptyStageListShowsNothingAndScrollsNowhere) {
    MapStage s({}, std::nullopt, std::make_shared<Progression::ListStageRepository>(
                                     std::vector<std::shared_ptr<const Puzzle::StageDefinition>>{}));
    s.Show();
    s.map->ScrollTo(5);
    s.h.Frame();
    EXPECT_EQ(s.map->NodePoolSize(), 0u);
    EXPECT_EQ(s.map->DotPoolSize(), 0u);
    EXPECT_EQ(s.map->BannerPoolSize(), 0u);
    EXPECT_EQ(s.map->Content()->AnchoredPosition().y, 0);
    EXPECT_EQ(s.map->ContentHeight(), 660);
}

TEST(StageMap, ATallerScreenWithANotchBindsItsTallerViewport) {
    HarnessOptions options;
    options.width = 1080;
    options.height = 2400;
    options.safeArea = Engine::Rect{0, 0, 1080, 2300};
    MapStage s(std::move(options));
    s.Unlock(500);
    s.Show();
    const StageMapScreen& m = *s.map;
    const float h = m.Viewport()->Size().y;
    EXPECT_EQ(h, 2300 - StageMapScreen::TopBar);
    EXPECT_NEAR(s.ScreenCentreOf(500).y, 0.4f * h, 0.5f);
    EXPECT_EQ(m.NodePoolSize(), static_cast<std::size_t>(m.ShownLast() - m.ShownFirst() + 1));
    EXPECT_LE(m.NodePoolSize(), 17u);
}
