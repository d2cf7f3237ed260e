/*
 * Checks how the router turns play events, coin gains and assists into feedback cues. A recorder
 * subscribes to the router and keeps the cues in order, while the tests drive a stage through the
 * flow, the wallet or the assistance service. The parameterised tests run once for each owner of
 * the timing: the router itself, or a presentation that times some of the cues. The remaining
 * tests cover which play the router follows, when it lets go, and how it works with parts left
 * out.
 */
#include "game/feedback/FeedbackRouter.h"

#include "core/Errors.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

using Testing::ServicesFixture;

// The handler captures this recorder's address, so a recorder must not be copied or moved while
// the router can still raise cues. It hears only what happens after its construction, which is why
// tests start their stage first.
struct CueRecorder {
    std::vector<FeedbackCue> cues;
    explicit CueRecorder(FeedbackRouter& router)
    {
        router.Cue.Add([this](FeedbackCue cue) { cues.push_back(cue); });
    }
    long Count(FeedbackCue cue) const { return std::count(cues.begin(), cues.end(), cue); }
};

// The parameter is true when the presentation times cues.
class FeedbackRouterTest : public ::testing::TestWithParam<bool> {
protected:
    // The declaration order matters: the services are built from the fixture and the router
    // belongs to the services, so members are set up in that order and destroyed in reverse.
    ServicesFixture fixture;
    std::unique_ptr<GameServices> services = fixture.Build();
    FeedbackRouter& router = services->Feedback();

    Gameplay::PuzzleSession& StartStage(std::int32_t stageId)
    {
        // A fatal assertion is not allowed in a function that returns a value. Callers must
        // therefore pass a stage that can start, because the session is dereferenced either way.
        EXPECT_TRUE(services->Flow().StartStage(stageId, false));
        return *services->Flow().Session();
    }
    void SetUp() override { services->Flow().Boot(); }
};

TEST(FeedbackRouterStaticTest, StageRewardSourcesAreTheAnimatedOnes)
{
    // "stage_complete" has to match exactly, while "achievement_" is matched as a prefix, even
    // with nothing after it. Case counts in both.
    const std::vector<std::pair<std::string, bool>> cases{
        {"stage_complete", true},  {"achievement_first_steps", true}, {"achievement_", true},
        {"stage_complete_x", false}, {"Stage_complete", false},       {"daily_reward", false},
        {"stage_bonus_ad", false}, {"xachievement_a", false},         {"", false},
    };
    for (const auto& [source, expected] : cases) EXPECT_EQ(FeedbackRouter::IsStageReward(source), expected) << source;
}

TEST(FeedbackRouterStaticTest, RequiresTheFlow)
{
    try {
        // All three arguments are null, yet the error names the flow, the one the router cannot
        // work without.
        FeedbackRouter router(nullptr, nullptr, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "flow");
    }
}

// Plain tap-level moments: the ones the board view never times stay with the router in both modes.
TEST_P(FeedbackRouterTest, PlayEventsBecomeCues)
{
    const bool presentation = GetParam();
    router.SetPresentationTimesCues(presentation);
    auto& play = StartStage(1);  // «012,120,201,,»
    CueRecorder recorder(router);

    play.Tap(0);  // select
    play.Tap(0);  // deselect: nothing
    play.Tap(0);
    play.Tap(3);  // pours the 2 on top of container 0
    play.Tap(1);
    play.Tap(3);  // 0 onto 2: refused, and the tapped bottle becomes the selection
    play.Undo();
    ASSERT_TRUE(play.AddExtraBottle());

    // These are the first and third taps; the deselecting tap between them adds nothing. The pour
    // follows them only when the router times cues, and the rest is the same in both modes.
    std::vector<FeedbackCue> expected{FeedbackCue::Select, FeedbackCue::Select};
    if (!presentation) expected.push_back(FeedbackCue::Pour);
    // The refused pour gives two cues, InvalidMove and then Select, because container 3 becomes
    // the new selection.
    expected.insert(expected.end(), {FeedbackCue::Select, FeedbackCue::InvalidMove, FeedbackCue::Select,
                                     FeedbackCue::Undo, FeedbackCue::ExtraBottle});
    EXPECT_EQ(recorder.cues, expected);
}

// A whole clear: pours, completed bottles, the solved stage and its coins belong to the presentation
// when it times cues, and to the router otherwise.
TEST_P(FeedbackRouterTest, SolvingAStage)
{
    const bool presentation = GetParam();
    router.SetPresentationTimesCues(presentation);
    auto& play = StartStage(1);
    int completed = 0;
    // Counting completed bottles from the play's own event keeps the expected number of cues right
    // whatever the stored solution looks like.
    play.ContainerCompleted.Add([&](int, int) { ++completed; });
    CueRecorder recorder(router);

    Testing::PlayStoredSolution(services->Flow().Session());
    ASSERT_TRUE(play.IsSolved());
    // A new player starts with 200 coins, so a higher balance proves that the clear was paid
    // before its cues are counted.
    ASSERT_GT(services->Wallet().Balance(), 200);

    const int pours = play.MoveCount();
    // The solution is played by tapping, so each pour begins with one selection, and selections
    // cue in both modes.
    EXPECT_EQ(recorder.Count(FeedbackCue::Select), pours);
    EXPECT_EQ(recorder.Count(FeedbackCue::Pour), presentation ? 0 : pours);
    // A pour that completes a bottle cues as CorrectPour as well as Pour, which is why the pour
    // count above is not reduced.
    EXPECT_EQ(recorder.Count(FeedbackCue::CorrectPour), presentation ? 0 : completed);
    EXPECT_EQ(recorder.Count(FeedbackCue::StageComplete), presentation ? 0 : 1);
    // The completion reward, and any achievement paid with it.
    if (presentation) {
        EXPECT_EQ(recorder.Count(FeedbackCue::Coin), 0);
    } else {
        EXPECT_GE(recorder.Count(FeedbackCue::Coin), 1);
        // The coins are paid before the stage's own cue, so StageComplete comes last.
        EXPECT_EQ(recorder.cues.back(), FeedbackCue::StageComplete);
    }
}

TEST_P(FeedbackRouterTest, CoinsGainedCueUnlessThePresentationAnimatesThem)
{
    const bool presentation = GetParam();
    router.SetPresentationTimesCues(presentation);
    CueRecorder recorder(router);
    auto& wallet = services->Wallet();

    wallet.Add(10, "stage_complete");
    wallet.Add(10, "achievement_first_stage");
    // Splits the two gains that a presentation animates from the two that it does not. The total
    // is 2 + 2 cues when the router times them and 0 + 2 otherwise.
    const auto animated = recorder.cues.size();
    wallet.Add(100, "daily_reward");
    wallet.Add(20, "stage_bonus_ad");
    ASSERT_TRUE(wallet.TrySpend(50, "assist_Hint"));

    EXPECT_EQ(animated, presentation ? 0u : 2u);
    EXPECT_EQ(recorder.cues.size(), animated + 2) << "spending raises nothing";
    EXPECT_EQ(recorder.Count(FeedbackCue::Coin), static_cast<long>(recorder.cues.size()));
}

TEST_P(FeedbackRouterTest, AnAdditionTheCapSwallowsRaisesNothing)
{
    router.SetPresentationTimesCues(GetParam());
    // Writing to the record directly skips the wallet, so reaching the cap raises no event of its
    // own.
    services->Store().Data().coins = Economy::Wallet::MaxBalance;
    CueRecorder recorder(router);

    // The cue follows the real change of the balance and not the amount asked for: 5 coins on a
    // full wallet change nothing.
    services->Wallet().Add(5, "daily_reward");

    EXPECT_EQ(services->Wallet().Balance(), Economy::Wallet::MaxBalance);
    EXPECT_TRUE(recorder.cues.empty());
}

// Readable names replace the bare 0 and 1 in the test report.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutPresentation, FeedbackRouterTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "PresentationTimesCues" : "RouterTimesCues"; });

TEST(FeedbackRouterFollowTest, FollowsOnePlayAtATime)
{
    ServicesFixture fixture;
    auto services = fixture.Build();
    auto& router = services->Feedback();
    services->Flow().Boot();
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    // Holding the shared pointer keeps this play alive after the router has let go of it, so it
    // can still be tapped below.
    const auto first = services->Flow().Session();
    ASSERT_EQ(router.Session(), first);
    CueRecorder recorder(router);

    // A play the router does not follow leaves it where it is.
    auto stranger = std::make_shared<Gameplay::PuzzleSession>(fixture.stages->Get(1));
    router.Detach(stranger);
    router.Detach(nullptr);
    EXPECT_EQ(router.Session(), first);
    // This leaves container 0 selected in the stranger, which is why the next tap on it deselects
    // and raises no cue.
    stranger->Tap(0);
    EXPECT_TRUE(recorder.cues.empty());

    // Attaching again releases the first play without a Detach.
    router.Attach(stranger);
    first->Tap(0);
    EXPECT_TRUE(recorder.cues.empty());
    stranger->Tap(0);  // deselects
    stranger->Tap(1);
    EXPECT_EQ(recorder.cues, std::vector<FeedbackCue>{FeedbackCue::Select});

    router.Detach(stranger);
    // Container 1 is still selected, so a followed play would cue the refusal here. The unchanged
    // count shows that the play was released.
    stranger->Tap(2);  // an illegal pour onto a full bottle
    EXPECT_EQ(router.Session(), nullptr);
    EXPECT_EQ(recorder.cues.size(), 1u);
}

TEST(FeedbackRouterFollowTest, LeavingAStageReleasesItsPlay)
{
    ServicesFixture fixture;
    auto services = fixture.Build();
    services->Flow().Boot();
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    const auto play = services->Flow().Session();
    CueRecorder recorder(services->Feedback());

    services->Flow().ExitStage(GameState::Home);

    EXPECT_EQ(services->Feedback().Session(), nullptr);
    play->Tap(0);
    EXPECT_TRUE(recorder.cues.empty());
}

TEST(FeedbackRouterFollowTest, WithoutWalletOrAssistsOnlyTheirCuesAreMissing)
{
    ServicesFixture fixture;
    auto services = fixture.Build();
    // Enough for the hint bought below, so the missing cue is not explained by a purchase that
    // could not be paid.
    services->Store().Data().coins = 1000;
    // Declared outside the block because the handler refers to it and it is read after the router
    // is gone.
    std::vector<FeedbackCue> cues;
    {
        // Built before the stage starts, so the router has to pick up the new session from the
        // flow by itself.
        FeedbackRouter router(&services->Flow(), nullptr, nullptr);
        router.Cue.Add([&](FeedbackCue cue) { cues.push_back(cue); });
        services->Flow().Boot();
        ASSERT_TRUE(services->Flow().StartStage(1, false));
        ASSERT_EQ(router.Session(), services->Flow().Session());

        services->Wallet().Add(10, "daily_reward");
        services->Assistance().BuyHint(services->Flow().Session(), Economy::AssistPayment::Coins, nullptr);
        EXPECT_TRUE(cues.empty());
        services->Flow().Session()->Tap(0);
        EXPECT_EQ(cues, std::vector<FeedbackCue>{FeedbackCue::Select});
    }
    // Gone: nothing it subscribed to reaches it any more.
    services->Flow().Session()->Tap(0);
    services->Flow().ExitStage(GameState::Home);
    EXPECT_EQ(cues.size(), 1u);
}

TEST(FeedbackRouterFollowTest, NobodyListeningIsHarmless)
{
    ServicesFixture fixture;
    auto services = fixture.Build();
    services->Flow().Boot();
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    auto& play = *services->Flow().Session();
    // A direct cue and a full solve both pass through the router with no handler added.
    services->Feedback().Emit(FeedbackCue::Tap);
    Testing::PlayStoredSolution(services->Flow().Session());
    EXPECT_TRUE(play.IsSolved());
}

}  // namespace
}  // namespace Brimwell::Core

namespace Brimwell::Core {
namespace {

using Economy::AssistPayment;

// Each assist cues once: the hint itself, the reward of an advertisement, coins that bought moves;
// undo and the extra bottle cue through their play events.
TEST(FeedbackRouterAssistTest, EachAssistCuesOnce)
{
    struct Case {
        std::string name;
        std::int32_t stageId;
        // Each case gets the service and the running play, and makes its one purchase. An
        // advertised hint cues twice, the reward first and then the hint, while extra moves give a
        // single RewardGranted however they are paid.
        std::function<void(Economy::AssistanceService&, const std::shared_ptr<Gameplay::PuzzleSession>&)> buy;
        std::vector<FeedbackCue> expected;
    };
    const std::vector<Case> cases{
        {"hint for coins", 1, [](auto& a, const auto& s) { a.BuyHint(s, AssistPayment::Coins, nullptr); },
         {FeedbackCue::Hint}},
        {"hint for an advertisement", 1,
         [](auto& a, const auto& s) { a.BuyHint(s, AssistPayment::RewardedAd, nullptr); },
         {FeedbackCue::RewardGranted, FeedbackCue::Hint}},
        {"moves for coins", 9, [](auto& a, const auto& s) { a.BuyExtraMoves(s, AssistPayment::Coins, nullptr); },
         {FeedbackCue::RewardGranted}},
        {"moves for an advertisement", 9,
         [](auto& a, const auto& s) { a.BuyExtraMoves(s, AssistPayment::RewardedAd, nullptr); },
         {FeedbackCue::RewardGranted}},
        {"bottle for coins", 1, [](auto& a, const auto& s) { a.BuyExtraBottle(s, AssistPayment::Coins, nullptr); },
         {FeedbackCue::ExtraBottle}},
        {"undo for coins", 1,
         [](auto& a, const auto& s) {
             // The undo needs a move to take back. Moving without taps raises Pour but no Select,
             // so Pour stands alone before Undo in the expected cues.
             s->TryMove(0, 3);
             a.BuyUndo(s, AssistPayment::Coins, nullptr);
         },
         {FeedbackCue::Pour, FeedbackCue::Undo}},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps coins, cues and play state from leaking into the
        // next.
        ServicesFixture fixture;
        auto services = fixture.Build();
        // Stage 9 has to be unlocked before the flow will start it.
        services->Store().Data().highestUnlockedStage = 10;
        // Covers the dearest assist, the extra bottle at 250 coins.
        services->Store().Data().coins = 1000;
        services->Flow().Boot();
        ASSERT_TRUE(services->Flow().StartStage(c.stageId, false)) << c.name;
        CueRecorder recorder(services->Feedback());

        c.buy(services->Assistance(), services->Flow().Session());

        EXPECT_EQ(recorder.cues, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace Brimwell::Core
