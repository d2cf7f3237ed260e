/*
 * Assembles the object graph that the flow tests share and turns short test calls into taps on the
 * running play. The constructor wires the services around one store, wallet and analytics sink,
 * clears the traces of its own start-up and then creates the flow from the pointers of Services().
 * BootAndStart must run before Pour or PlayStoredSolution, which both take the current session
 * from the flow and tap on it, so the flow sees pours just as in real play. Advertisement requests
 * end in ScriptedAdService, where their callbacks wait for the test.
 */
#include "tests/game/flow/FlowHarness.h"

#include "game/cosmetics/CosmeticCatalog.h"
#include "game/progression/WorldCatalog.h"
#include "puzzle/SolutionCodec.h"
#include "tests/fixtures/StageFixtures.h"

#include <gtest/gtest.h>

namespace Brimwell::Testing {

void ScriptedAdService::ShowRewarded(std::string_view placement, Ads::AdCallback completed)
{
    // Throws before anything is recorded, so a failed show leaves neither a placement nor a
    // callback to answer.
    if (throwOnShow) throw std::runtime_error("network down");
    rewardedPlacements.emplace_back(placement);
    // Kept rather than run: the answer comes only when the test asks for it, and since answering
    // does not remove the entry, the same callback can be answered twice.
    rewardedAnswers.push_back(std::move(completed));
}

void ScriptedAdService::ShowInterstitial(Ads::AdCallback closed)
{
    if (throwOnShow) throw std::runtime_error("network down");
    interstitialAnswers.push_back(std::move(closed));
}

namespace {

std::vector<std::shared_ptr<const Puzzle::StageDefinition>> TestStages()
{
    std::vector<std::shared_ptr<const Puzzle::StageDefinition>> stages;
    for (auto& named : Fixtures::AllStages()) stages.push_back(std::make_shared<Puzzle::StageDefinition>(named.stage));

    Puzzle::StageDefinition malformed = Fixtures::PlainStage();
    malformed.id = MalformedStageId;
    // The '#' stands where the other entries have colour digits, so the stage can be looked up by
    // id but not built.
    malformed.layout = "01#,120,201,,";
    stages.push_back(std::make_shared<Puzzle::StageDefinition>(malformed));

    // Two full bottles of mixed colours and nowhere to pour.
    Puzzle::StageDefinition stuck = Fixtures::PlainStage();
    stuck.id = StuckStageId;
    // At capacity 2 both \"01\" and \"10\" are full, and no third bottle exists.
    stuck.capacity = 2;
    stuck.colorCount = 2;
    stuck.containerCount = 2;
    stuck.layout = "01,10";
    stuck.solution = "";
    stuck.minimumMoves = 0;
    stages.push_back(std::make_shared<Puzzle::StageDefinition>(stuck));

    for (int id = StuckStageId + 1; id <= 40; ++id) {
        Puzzle::StageDefinition copy = Fixtures::PlainStage();
        copy.id = id;
        stages.push_back(std::make_shared<Puzzle::StageDefinition>(copy));
    }
    return stages;
}

Save::PlayerData StartingData(int highestUnlocked)
{
    Save::PlayerData data;
    data.coins = 200;
    data.highestUnlockedStage = highestUnlocked;
    return data;
}

}  // namespace

// Members are initialised in the order the header declares them, not in the order of this list.
// The fixture must therefore stay declared before `store`, and each shared service before the
// reference bound to it. `sharedStore` is built from an empty owner, so releasing it deletes
// nothing.
FlowHarness::FlowHarness(int highestUnlocked)
    : storeFixture(Core::DateTime(2024, 3, 10, 9, 30, 0), StartingData(highestUnlocked)),
      store(*storeFixture.store),
      sharedStore(std::shared_ptr<void>(), &store),
      stages(std::make_shared<Progression::ListStageRepository>(TestStages())),
      progression(store, stages, Progression::WorldCatalog(Progression::WorldCatalog::CreateDefaultWorlds())),
      streak(store, storeFixture.clock),
      sharedWallet(std::make_shared<Economy::Wallet>(store)),
      wallet(*sharedWallet),
      sharedAnalytics(std::make_shared<Analytics::RecordingAnalyticsService>()),
      analytics(*sharedAnalytics),
      cosmetics(std::make_shared<Cosmetics::CosmeticService>(
          std::make_shared<Cosmetics::CosmeticCatalog>(Cosmetics::CosmeticCatalog::CreateDefaultItems(1000)), sharedStore,
          sharedWallet, sharedAnalytics)),
      achievements(Achievements::AchievementDefinition::CreateDefaults(), sharedStore, sharedWallet, cosmetics,
                   [repository = stages](std::int32_t id) {
                       // The capture holds its own share of the repository; an id without a stage
                       // counts as having no special rules.
                       const auto stage = repository->Get(id);
                       return stage ? stage->specialRules : Puzzle::StageRuleFlags::None;
                   }),
      sharedHints(std::make_shared<Gameplay::HintService>()),
      hints(*sharedHints),
      sharedAds(std::make_shared<ScriptedAdService>()),
      ads(*sharedAds),
      assistance(nullptr, sharedWallet, sharedAds, sharedAnalytics, sharedHints, sharedStore),
      interstitials(&interstitialConfig, store, storeFixture.clock),
      back(states)
{
    // The design service repaired the new record (default designs owned); start clean all the same.
    store.SaveNow();
    // Cleared after the save above, so that this write does not show up in a test's record.
    storeFixture.saves->saved.clear();
    analytics.Clear();
    // Created last because Services() hands out addresses of the other members. Together with the
    // captured `this` below, that ties the flow to this object, so the harness must stay where it
    // was built.
    flow = std::make_unique<Core::GameFlow>(Services());
    flow->Log = [this](const std::string& message) { log.push_back(message); };
}

// The pointers own nothing. Each call returns a new bundle, so a test can null one entry without
// touching the harness's flow.
Core::GameFlowServices FlowHarness::Services()
{
    Core::GameFlowServices services;
    services.Session = &sessionConfig;
    services.Stars = &starConfig;
    services.Economy = &economyConfig;
    services.Store = &store;
    services.Progression = &progression;
    services.Streak = &streak;
    services.Wallet = &wallet;
    services.Cosmetics = cosmetics.get();
    services.Achievements = &achievements;
    services.Hints = &hints;
    services.Assistance = &assistance;
    services.Interstitials = &interstitials;
    services.Ads = &ads;
    services.Analytics = &analytics;
    services.States = &states;
    services.Back = &back;
    return services;
}

std::vector<std::string> FlowHarness::EventNames() const
{
    std::vector<std::string> names;
    for (const auto& event : analytics.Events()) names.push_back(event.first);
    return names;
}

Gameplay::PuzzleSession& FlowHarness::BootAndStart(int stageId)
{
    flow->Boot();
    // Non-fatal checks, because ASSERT macros need a function that returns void.
    EXPECT_TRUE(flow->StartStage(stageId, false));
    EXPECT_NE(flow->Session(), nullptr);
    return *flow->Session();
}

// The first tap selects the source and the second pours. A failed ASSERT leaves only this
// function, not the calling test.
void FlowHarness::Pour(int from, int to)
{
    const auto play = flow->Session();
    ASSERT_NE(play, nullptr);
    play->Tap(from);
    ASSERT_EQ(play->Tap(to), Gameplay::TapResult::Poured) << from << " -> " << to;
}

void FlowHarness::PlayStoredSolution()
{
    // This copy keeps the solved play alive if a completion handler replaces the flow's session
    // during the last pour.
    const auto play = flow->Session();
    ASSERT_NE(play, nullptr);
    for (const Puzzle::Move move : Puzzle::SolutionCodec::Parse(play->Stage().solution)) {
        // The flow may have moved on (the result screen) once the last pour solved the board.
        Pour(move.From, move.To);
    }
}

}  // namespace Brimwell::Testing
