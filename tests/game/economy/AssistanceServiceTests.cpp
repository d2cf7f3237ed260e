/*
 * Checks the service that sells undos, hints, extra bottles and extra moves for coins or a
 * rewarded advertisement. Requests run against real puzzle sessions, while a scripted
 * advertisement network decides when and how often it answers and a counting hint service shows
 * when a hint was computed. AssistFixture ties these to the shared player record and logs grants,
 * coin changes and usage events. Most tests check both sides of a request: the status that was
 * reported, and that session, coins, statistics and events changed exactly when it was Granted.
 */
#include "game/economy/AssistanceService.h"

#include "core/Errors.h"
#include "game/ads/NullAdService.h"
#include "tests/game/cosmetics/PlayerFixture.h"
#include "tests/game/session/SessionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace Brimwell::Economy {
namespace {

using Gameplay::HintKind;
using Gameplay::HintResult;
using Gameplay::PuzzleSession;
using Gameplay::SessionConfig;
using Gameplay::Testing::MakeSession;
using Gameplay::Testing::StageSketch;
using ::testing::ElementsAre;

// An advertisement network a test steers: what it offers, and how it answers a show (a list of answers
// given at once, held back until Answer, or an error).
class ScriptedAdService final : public Ads::IAdService {
public:
    bool available = true;
    // Given one after another within a single show. Two entries imitate a network that calls back
    // twice, and an empty list one that never answers.
    std::vector<bool> answers{true};
    bool holdAnswer = false;
    bool throwOnShow = false;
    // Placements whose availability was queried, kept apart from those shown, so a test can prove
    // that a disabled advertisement was not even asked about.
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    // The latest held answer only, since a second show overwrites it. Tests with overlapping shows
    // use allHeld instead.
    Ads::AdCallback held;
    std::vector<Ads::AdCallback> allHeld; // every held answer, oldest first

    bool IsRewardedAvailable(std::string_view placement) override
    {
        asked.emplace_back(placement);
        return available;
    }
    bool IsInterstitialAvailable() override { return false; }
    void ShowRewarded(std::string_view placement, Ads::AdCallback completed) override
    {
        // Recorded before the throw and the hold, so a show that fails or stays open still counts
        // as requested.
        shown.emplace_back(placement);
        // Takes precedence over holdAnswer and answers: the callback is neither called nor kept.
        if (throwOnShow) throw std::runtime_error("network down");
        if (holdAnswer) {
            held = completed;
            allHeld.push_back(completed);
            return;
        }
        for (const bool answer : answers) completed(answer);
    }
    void ShowInterstitial(Ads::AdCallback closed) override { closed(false); }

    // Needs a show that was held before. The callback is not cleared afterwards, so calling this
    // again repeats the answer.
    void Answer(bool success) { held(success); }
};

// Counts how often a hint is computed.
class CountingHints final : public Gameplay::HintService {
public:
    int computed = 0;
    HintResult Compute(const Gameplay::HintRequest& request, CancellationToken stop) override
    {
        // Counted on entry and then passed to the real computation, so the hints in these tests
        // are genuine advice for the board.
        ++computed;
        return HintService::Compute(request, stop);
    }
};

// Two mixed full bottles and two empty ones; solved by 02 13 30 21.
StageSketch ShuttleStage()
{
    StageSketch s;
    s.capacity = 4;
    // Commas separate the bottles, and the two empty parts at the end are the empty ones. Moves 02
    // and 13 park one pair each in the empty bottles, then 30 and 21 bring the pairs of equal
    // colour together.
    s.layout = "0011,1100,,";
    return s;
}

// The base is built first, so wallet, analytics and store exist when assists is initialised. The
// listeners capture this, so a fixture must stay where it was built: a copy would go on filling
// the lists of the first one.
struct AssistFixture : TestSupport::PlayerFixture {
    explicit AssistFixture(AssistanceConfig assistConfig = {})
        : config(assistConfig),
          ads(std::make_shared<ScriptedAdService>()),
          hints(std::make_shared<CountingHints>()),
          assists(&config, wallet, ads, analytics, hints, store)
    {
        // Added in the constructor body, when granted and coins exist. Both are declared after
        // assists and so are not yet built in the initialiser list.
        assists.Granted.Add([this](AssistType type, AssistPayment payment) { granted.emplace_back(type, payment); });
        wallet->BalanceChanged.Add([this](std::int64_t from, std::int64_t to, const std::string& source) {
            coins.emplace_back(from, to, source);
        });
    }

    // Runs a Buy operation and answers the status it reported, none when it reported nothing (yet).
    template <typename Buy>
    std::optional<AssistStatus> Status(Buy buy)
    {
        // The callback refers to this local, so the operation must answer before Status returns or
        // not at all. Tests that hold an advertisement open keep their own status variable
        // instead.
        std::optional<AssistStatus> status;
        buy([&status](AssistStatus s) {
            // A second report fails the test, because a screen would react twice to one purchase.
            EXPECT_FALSE(status.has_value()) << "reported twice";
            status = s;
        });
        return status;
    }

    // The "payment" of every "<assist>_used" event, as "event:payment".
    std::vector<std::string> Uses() const
    {
        std::vector<std::string> uses;
        for (const auto& [name, parameters] : analytics->Events()) {
            // Matches by suffix, so one helper covers the four assists and passes over the
            // advertisement events.
            if (!name.ends_with("_used")) continue;
            EXPECT_THAT(parameters.Keys(), ElementsAre("stage_id", "payment"));
            uses.push_back(name + ":" + parameters.Find("payment")->AsText());
        }
        return uses;
    }

    // Declared before assists, which is given its address. It therefore exists before the service
    // and outlives it.
    AssistanceConfig config;
    std::shared_ptr<ScriptedAdService> ads;
    std::shared_ptr<CountingHints> hints;
    AssistanceService assists;
    std::vector<std::pair<AssistType, AssistPayment>> granted;
    // Holds payments and refunds alike, since both pass through BalanceChanged. An empty list
    // proves that no coin moved, which an unchanged balance alone would not.
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> coins;
};

using CoinEvent = std::tuple<std::int64_t, std::int64_t, std::string>;

TEST(AssistanceService, ConstructorNamesTheMissingCollaborator)
{
    TestSupport::PlayerFixture f;
    auto hints = std::make_shared<Gameplay::HintService>();
    const auto nameOf = [](auto make) {
        try {
            make();
        } catch (const ArgumentNullError& error) {
            return error.ParamName();
        }
        return std::string("none");
    };
    // A null configuration is accepted, so the wallet is the first to be named.
    EXPECT_EQ(nameOf([&] { AssistanceService(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }), "wallet");
    // Advertisements and analytics are null here too, yet hints is named: those two are optional.
    EXPECT_EQ(nameOf([&] { AssistanceService(nullptr, f.wallet, nullptr, nullptr, nullptr, nullptr); }), "hints");
    EXPECT_EQ(nameOf([&] { AssistanceService(nullptr, f.wallet, nullptr, nullptr, hints, nullptr); }), "store");

    // A null configuration falls back to the default prices and counts.
    AssistanceService defaults(nullptr, f.wallet, nullptr, nullptr, hints, f.store);
    EXPECT_EQ(defaults.Config().extraBottleCoinCost, 250);
    EXPECT_EQ(defaults.Config().extraMovesCount, 5);
    try {
        defaults.RequestUndo(nullptr);
        FAIL();
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "session");
    }
    // The session is checked before any payment. This throws instead of reporting a status,
    // because a missing session is a caller's mistake and not a refusal.
    EXPECT_THROW(defaults.BuyHint(nullptr, AssistPayment::Coins, nullptr), ArgumentNullError);
}

TEST(AssistanceService, ConfigurationAndPlacementsByType)
{
    AssistanceConfig config;
    // Four different prices, so a type mapped to the wrong field shows up as a wrong number.
    config.undoCoinCost = 1;
    config.hintCoinCost = 2;
    config.extraBottleCoinCost = 3;
    config.extraMovesCoinCost = 4;
    config.hintAdEnabled = false;
    // A value outside the enum is treated as an extra bottle: price 3, advertisement allowed and
    // placement extra_bottle.
    const auto outside = static_cast<AssistType>(9);
    struct Case {
        AssistType type;
        std::int32_t cost;
        bool ad;
        std::string_view placement;
    };
    for (const Case c : {Case{AssistType::Undo, 1, true, "undo"}, Case{AssistType::Hint, 2, false, "hint"},
                         Case{AssistType::ExtraBottle, 3, true, "extra_bottle"},
                         Case{AssistType::ExtraMoves, 4, true, "extra_moves"}, Case{outside, 3, true, "extra_bottle"}}) {
        EXPECT_EQ(config.CoinCost(c.type), c.cost);
        EXPECT_EQ(config.AdEnabled(c.type), c.ad);
        EXPECT_EQ(AssistanceService::Placement(c.type), c.placement);
    }
}

TEST(AssistanceService, OffersOnAFreshStage)
{
    AssistFixture f;
    const auto session = MakeSession(ShuttleStage());
    // Leaves the store clean, so that the dirty check below can show that reading an offer writes
    // nothing.
    f.store->SaveNow();
    const Save::PlayerData before = f.Data();

    const AssistOffer undo = f.assists.GetOffer(session, AssistType::Undo);
    // The player has no coins yet, but the five free undos make the offer free. CanAffordCoins
    // stays false because it speaks about the coin price alone.
    EXPECT_EQ(undo.FreeRemaining, 5);
    EXPECT_TRUE(undo.IsFree());
    EXPECT_EQ(undo.CoinCost, 100);
    EXPECT_FALSE(undo.LimitReached);
    EXPECT_FALSE(undo.CanAffordCoins);
    EXPECT_TRUE(undo.AdAvailable);

    EXPECT_EQ(f.Data(), before); // offers change nothing
    EXPECT_FALSE(f.store->IsDirty());
    EXPECT_EQ(session->FreeUndosRemaining(), 5);

    // Exactly the price of an extra bottle, which already counts as affordable.
    f.Data().coins = 250;
    const AssistOffer bottle = f.assists.GetOffer(session, AssistType::ExtraBottle);
    EXPECT_EQ(bottle.FreeRemaining, 0);
    EXPECT_TRUE(bottle.CanAffordCoins);
    EXPECT_FALSE(bottle.LimitReached);
    // Taken directly from the session rather than through the service. The next offer still
    // reports the limit, so it is read from the session each time and not remembered.
    ASSERT_TRUE(session->AddExtraBottle());
    EXPECT_TRUE(f.assists.GetOffer(session, AssistType::ExtraBottle).LimitReached);

    // Extra moves mean something only where moves are counted.
    EXPECT_TRUE(f.assists.GetOffer(session, AssistType::ExtraMoves).LimitReached);
    StageSketch bombs = ShuttleStage();
    // A bomb on bottle 1 with nine moves left. It counts moves even though the stage has no move
    // limit, so extra moves are useful.
    bombs.bombs = "1:9";
    EXPECT_FALSE(f.assists.GetOffer(MakeSession(bombs), AssistType::ExtraMoves).LimitReached);
    StageSketch limited = ShuttleStage();
    limited.moveLimit = 9;
    EXPECT_FALSE(f.assists.GetOffer(MakeSession(limited), AssistType::ExtraMoves).LimitReached);
}

TEST(AssistanceService, OfferDoesNotAskForSwitchedOffAdvertisements)
{
    AssistanceConfig config;
    config.hintAdEnabled = false;
    // The player has 1000 coins and 1000 >= -1 holds, but a negative price must still not be
    // offered as affordable.
    config.undoCoinCost = -1;
    AssistFixture f(config);
    f.Data().coins = 1000;
    const auto session = MakeSession(ShuttleStage());

    const AssistOffer hint = f.assists.GetOffer(session, AssistType::Hint);
    EXPECT_FALSE(hint.AdAvailable);
    // The switch in the configuration is read first. With it off, the network is not consulted.
    EXPECT_TRUE(f.ads->asked.empty());
    EXPECT_FALSE(f.assists.GetOffer(session, AssistType::Undo).CanAffordCoins);
    EXPECT_THAT(f.ads->asked, ElementsAre("undo"));
    // The other way to lose the advertisement: switched on in the configuration, but the network
    // has none.
    f.ads->available = false;
    EXPECT_FALSE(f.assists.GetOffer(session, AssistType::ExtraMoves).AdAvailable);
}

TEST(AssistanceService, FreeUndoRequest)
{
    AssistFixture f;
    SessionConfig noFreeUndos;
    // Without free undos the first request already needs payment, so the test need not use up five
    // of them.
    noFreeUndos.freeUndos = 0;

    const auto fresh = MakeSession(ShuttleStage());
    // No move has been made, so there is nothing to take back and no free undo is used.
    EXPECT_EQ(f.assists.RequestUndo(fresh), AssistStatus::NotNeeded);

    const auto spent = MakeSession(ShuttleStage(), &noFreeUndos);
    ASSERT_TRUE(spent->TryMove(0, 2));
    const std::string board = spent->Board().ToLayout().ToString();
    // RequestUndo never charges. It reports that payment is needed and leaves the board as it was,
    // so the caller can go on to BuyUndo.
    EXPECT_EQ(f.assists.RequestUndo(spent), AssistStatus::PaymentRequired);
    EXPECT_EQ(spent->Board().ToLayout().ToString(), board);

    StageSketch one;
    // Two bottles share a colour, so the single move 0 to 1 solves the stage. Several tests use
    // this sketch to get a finished session quickly.
    one.layout = "0,0,1";
    const auto solved = MakeSession(one);
    ASSERT_TRUE(solved->TryMove(0, 1));
    EXPECT_EQ(f.assists.RequestUndo(solved), AssistStatus::Inactive);
    EXPECT_TRUE(f.granted.empty());
    EXPECT_EQ(f.Data().statistics.undosUsed, 0);

    // The session refused at the start now has one move to undo. The count returns to 0 and the
    // free undos go from 5 to 4.
    ASSERT_TRUE(fresh->TryMove(0, 2));
    EXPECT_EQ(f.assists.RequestUndo(fresh), AssistStatus::Granted);
    EXPECT_EQ(fresh->MoveCount(), 0);
    EXPECT_EQ(fresh->FreeUndosRemaining(), 4);
    EXPECT_EQ(f.Data().statistics.undosUsed, 1);
    EXPECT_THAT(f.Uses(), ElementsAre("undo_used:free"));
    EXPECT_THAT(f.granted, ElementsAre(std::pair{AssistType::Undo, AssistPayment::Free}));
    EXPECT_EQ(f.analytics->Last("undo_used")->Find("stage_id")->AsInt(), 7);
}

TEST(AssistanceService, BoughtUndoWhileFreeUndosRemainStaysAsABoughtOne)
{
    AssistFixture f;
    f.Data().coins = 100;
    SessionConfig twoFree;
    // Free undos are spent before bought ones. The purchase adds one bonus undo and the undo
    // itself takes a free one, so 2 free and 0 bonus become 1 and 1, and the paid undo is still
    // there for later.
    twoFree.freeUndos = 2;
    const auto session = MakeSession(ShuttleStage(), &twoFree);
    ASSERT_TRUE(session->TryMove(0, 2));

    const auto status = f.Status([&](auto done) { f.assists.BuyUndo(session, AssistPayment::Coins, done); });

    EXPECT_EQ(status, AssistStatus::Granted);
    EXPECT_EQ(f.Data().coins, 0);
    EXPECT_THAT(f.coins, ElementsAre(CoinEvent{100, 0, "assist_undo"}));
    EXPECT_EQ(session->MoveCount(), 0);
    EXPECT_EQ(session->FreeUndosRemaining(), 1);
    EXPECT_EQ(session->BonusUndosRemaining(), 1);
    // The event names how the request was paid, coins, although the undo used up on the session
    // was a free one.
    EXPECT_THAT(f.Uses(), ElementsAre("undo_used:coins"));
}

TEST(AssistanceService, UndoPurchasesThatAreRefused)
{
    AssistFixture f;
    f.Data().coins = 99;
    const auto fresh = MakeSession(ShuttleStage());
    const auto played = MakeSession(ShuttleStage());
    ASSERT_TRUE(played->TryMove(0, 2));
    StageSketch one;
    one.layout = "0,0,1";
    const auto solved = MakeSession(one);
    ASSERT_TRUE(solved->TryMove(0, 1));
    const auto buy = [&](const AssistanceService::SessionPtr& session, AssistPayment payment) {
        return f.Status([&](auto done) { f.assists.BuyUndo(session, payment, done); });
    };

    EXPECT_EQ(buy(fresh, AssistPayment::Coins), AssistStatus::NotNeeded);
    // The same session was NotNeeded a moment ago and is now Inactive, so the state of the play is
    // checked before the need.
    fresh->SetPaused(true);
    EXPECT_EQ(buy(fresh, AssistPayment::Coins), AssistStatus::Inactive);
    EXPECT_EQ(buy(solved, AssistPayment::Coins), AssistStatus::Inactive);
    // One coin below the price of 100.
    EXPECT_EQ(buy(played, AssistPayment::Coins), AssistStatus::InsufficientCoins);
    // This session still has free undos, but Buy does not hand them out. They are reached through
    // RequestUndo.
    EXPECT_EQ(buy(played, AssistPayment::Free), AssistStatus::PaymentRequired);
    // An unknown way of paying is treated like no payment, so it can never lead to a grant.
    EXPECT_EQ(buy(played, static_cast<AssistPayment>(7)), AssistStatus::PaymentRequired);
    // The advertisement was shown but not watched to the end. That is a different status from
    // having none to show, which is tested next.
    f.ads->answers = {false};
    EXPECT_EQ(buy(played, AssistPayment::RewardedAd), AssistStatus::AdNotCompleted);
    f.ads->available = false;
    EXPECT_EQ(buy(played, AssistPayment::RewardedAd), AssistStatus::AdUnavailable);

    EXPECT_EQ(played->MoveCount(), 1);
    EXPECT_EQ(played->BonusUndosRemaining(), 0);
    EXPECT_EQ(f.Data().coins, 99);
    EXPECT_TRUE(f.granted.empty());
    EXPECT_EQ(f.Data().statistics.undosUsed, 0);
    // A null callback is allowed.
    f.assists.BuyUndo(played, AssistPayment::Coins, nullptr);
}

TEST(AssistanceService, ExtraBottleForCoins)
{
    AssistFixture f;
    const auto session = MakeSession(ShuttleStage());
    const auto buy = [&](AssistPayment payment) {
        return f.Status([&](auto done) { f.assists.BuyExtraBottle(session, payment, done); });
    };

    // One coin short. The bottle count of 4 and the unchanged balance show that neither side of
    // the trade took place.
    f.Data().coins = 249;
    EXPECT_EQ(buy(AssistPayment::Coins), AssistStatus::InsufficientCoins);
    EXPECT_EQ(buy(AssistPayment::Free), AssistStatus::PaymentRequired);
    EXPECT_EQ(session->Board().ContainerCount(), 4);
    EXPECT_EQ(f.Data().coins, 249);

    f.Data().coins = 250;
    EXPECT_EQ(buy(AssistPayment::Coins), AssistStatus::Granted);
    EXPECT_EQ(session->Board().ContainerCount(), 5);
    EXPECT_EQ(f.Data().coins, 0);
    // The coin sink is written without an underscore, assist_extrabottle, while the usage event is
    // extra_bottle_used. The two spellings are separate and both are pinned here.
    EXPECT_THAT(f.coins, ElementsAre(CoinEvent{250, 0, "assist_extrabottle"}));
    EXPECT_EQ(f.Data().statistics.extraBottlesUsed, 1);
    EXPECT_THAT(f.Uses(), ElementsAre("extra_bottle_used:coins"));
    EXPECT_THAT(f.granted, ElementsAre(std::pair{AssistType::ExtraBottle, AssistPayment::Coins}));

    // The stage allows one.
    f.Data().coins = 1000;
    // With 1000 coins the price is no obstacle, so the limit must be what refuses, and it does so
    // before anything is charged.
    EXPECT_EQ(buy(AssistPayment::Coins), AssistStatus::LimitReached);
    session->SetPaused(true);
    // The limit is still reached, but a paused session is reported first.
    EXPECT_EQ(buy(AssistPayment::Coins), AssistStatus::Inactive);
    EXPECT_EQ(f.Data().coins, 1000);
}

TEST(AssistanceService, ExtraBottleTheSessionRefusesAfterPaymentIsRefunded)
{
    AssistFixture f;
    f.Data().coins = 300;
    const auto session = MakeSession(ShuttleStage());
    // Something else takes the stage's only extra bottle the moment the coins are paid.
    f.wallet->BalanceChanged.Add([&](std::int64_t, std::int64_t, const std::string& sink) {
        if (sink == "assist_extrabottle") session->AddExtraBottle();
    });

    const auto status = f.Status([&](auto done) { f.assists.BuyExtraBottle(session, AssistPayment::Coins, done); });

    EXPECT_EQ(status, AssistStatus::LimitReached);
    EXPECT_EQ(f.Data().coins, 300);
    // Two entries prove a real charge and a real refund: 300 - 250 = 50, then 50 + 250 = 300. The
    // balance alone would look the same if nothing had been charged.
    EXPECT_THAT(f.coins, ElementsAre(CoinEvent{300, 50, "assist_extrabottle"}, CoinEvent{50, 300, "refund_extra_bottle"}));
    EXPECT_EQ(f.Data().statistics.extraBottlesUsed, 0);
    EXPECT_TRUE(f.Uses().empty());
    EXPECT_TRUE(f.granted.empty());
}

TEST(AssistanceService, ExtraBottlePaidByAnAdvertisementIsNotRefunded)
{
    AssistFixture f;
    // Opens a gap between the purchase and its answer, in which the session can change.
    f.ads->holdAnswer = true;
    StageSketch one;
    one.layout = "0,0,1";
    const auto session = MakeSession(one);

    std::optional<AssistStatus> status;
    f.assists.BuyExtraBottle(session, AssistPayment::RewardedAd, [&](AssistStatus s) { status = s; });
    // Nothing is reported while the advertisement runs. The request stays open until the network
    // answers.
    EXPECT_FALSE(status.has_value());
    EXPECT_TRUE(f.assists.IsShowingRewardedAd());
    ASSERT_TRUE(session->TryMove(0, 1)); // solved while the advertisement ran
    f.ads->Answer(true);

    // The session is looked at again after the advertisement. Its earlier state was fine, but it
    // is finished now, so nothing is added.
    EXPECT_EQ(status, AssistStatus::Inactive);
    EXPECT_FALSE(f.assists.IsShowingRewardedAd());
    EXPECT_TRUE(f.coins.empty());
    // The advertisement was watched to the end, so it counts although the assist could no longer
    // be given.
    EXPECT_EQ(f.Data().statistics.rewardedAdsWatched, 1);
}

// An edited configuration with negative prices: coins cannot pay, nothing is spent or carried out, and
// the screens get a status rather than an error.
TEST(AssistanceService, NegativePricesCannotBePaidWithCoins)
{
    AssistanceConfig config;
    config.undoCoinCost = -5;
    config.hintCoinCost = -5;
    config.extraBottleCoinCost = -5;
    config.extraMovesCoinCost = -5;
    AssistFixture f(config);
    f.Data().coins = 1000;
    StageSketch limited = ShuttleStage();
    // With a move limit, and with the move made below, each of the four assists has a use.
    // Otherwise extra moves or the undo would answer NotNeeded and the price would not be reached.
    limited.moveLimit = 6;
    const auto session = MakeSession(limited);
    ASSERT_TRUE(session->TryMove(0, 2));
    const std::string board = session->Board().ToLayout().ToString();

    struct Case {
        std::string_view name;
        // The lambdas have different types, so std::function lets them share one array.
        std::function<void(AssistanceService::StatusCallback)> buy;
    };
    const Case cases[] = {
        {"undo", [&](auto done) { f.assists.BuyUndo(session, AssistPayment::Coins, done); }},
        {"hint",
         [&](auto done) {
             // The hint callback also carries the hint. This adapter drops it so that the hint
             // fits the same table, and it holds done by value because the callback may be kept.
             f.assists.BuyHint(session, AssistPayment::Coins,
                               [done](AssistStatus status, const HintResult&) { done(status); });
         }},
        {"extra bottle", [&](auto done) { f.assists.BuyExtraBottle(session, AssistPayment::Coins, done); }},
        {"extra moves", [&](auto done) { f.assists.BuyExtraMoves(session, AssistPayment::Coins, done); }},
    };
    for (const Case& c : cases) {
        // Names the assist in a failure message, since the checks in the loop are the same for all
        // four.
        SCOPED_TRACE(std::string(c.name));
        std::optional<AssistStatus> status;
        // An exception ends the test here with the name of the case, instead of surfacing as an
        // unrelated error.
        ASSERT_NO_THROW(c.buy([&](AssistStatus s) { status = s; }));
        EXPECT_EQ(status, AssistStatus::InsufficientCoins);
    }

    EXPECT_EQ(f.Data().coins, 1000);
    EXPECT_TRUE(f.coins.empty());
    EXPECT_TRUE(f.granted.empty());
    EXPECT_EQ(session->Board().ToLayout().ToString(), board);
    // The limit of 6 less the one move made. A granted purchase would have raised it.
    EXPECT_EQ(session->MovesLeft(), 5);
    EXPECT_EQ(session->HintsUsed(), 0);
    EXPECT_EQ(session->BonusUndosRemaining(), 0);
}

TEST(AssistanceService, ExtraMoves)
{
    AssistanceConfig config;
    // Checks the lower bound: a paid purchase that added nothing would take coins for no effect,
    // so the count is raised to 1 and the limit goes from 6 to 7.
    config.extraMovesCount = 0;
    AssistFixture f(config);
    f.Data().coins = 500;
    StageSketch limited = ShuttleStage();
    limited.moveLimit = 6;
    const auto session = MakeSession(limited);
    const auto buy = [&](const AssistanceService::SessionPtr& s, AssistPayment payment) {
        return f.Status([&](auto done) { f.assists.BuyExtraMoves(s, payment, done); });
    };

    EXPECT_EQ(buy(session, AssistPayment::Coins), AssistStatus::Granted);
    EXPECT_EQ(session->MovesLeft(), 7); // a count below 1 still grants one
    EXPECT_THAT(f.coins, ElementsAre(CoinEvent{500, 400, "assist_extramoves"}));
    EXPECT_THAT(f.granted, ElementsAre(std::pair{AssistType::ExtraMoves, AssistPayment::Coins}));
    EXPECT_THAT(f.Uses(), ElementsAre("extra_moves_used:coins"));

    // No limit and no bomb, so there is no counter to extend, and the 400 coins stay.
    EXPECT_EQ(buy(MakeSession(ShuttleStage()), AssistPayment::Coins), AssistStatus::NotNeeded);
    StageSketch one;
    one.layout = "0,0,1";
    one.moveLimit = 3;
    const auto solved = MakeSession(one);
    ASSERT_TRUE(solved->TryMove(0, 1));
    EXPECT_EQ(buy(solved, AssistPayment::Coins), AssistStatus::Inactive);
    EXPECT_EQ(f.Data().coins, 400);

    // A second fixture with the default configuration, where the count is 5. The bomb goes from 9
    // to 14, which shows that extra moves reach bombs and not only the stage limit.
    AssistFixture defaults;
    defaults.ads->answers = {true};
    StageSketch bombs = ShuttleStage();
    bombs.bombs = "1:9";
    const auto bombed = MakeSession(bombs);
    EXPECT_EQ(defaults.Status([&](auto done) { defaults.assists.BuyExtraMoves(bombed, AssistPayment::RewardedAd, done); }),
              AssistStatus::Granted);
    EXPECT_EQ(bombed->BombMovesLeft(1), 14);
    EXPECT_THAT(defaults.Uses(), ElementsAre("extra_moves_used:rewardedad"));
}

TEST(AssistanceService, PaidHints)
{
    AssistFixture f;
    f.Data().coins = 150;
    const auto session = MakeSession(ShuttleStage());
    const std::string board = session->Board().ToLayout().ToString();
    std::optional<std::pair<AssistStatus, HintResult>> answer;
    // Each answer replaces the one before, so the checks always read the latest call.
    const auto done = [&](AssistStatus status, const HintResult& hint) { answer.emplace(status, hint); };

    // Advice that is no move costs nothing.
    const HintResult undoAdvice(HintKind::UndoRecommended, {}, 2, false, false, board);
    f.assists.BuyHint(session, undoAdvice, AssistPayment::Coins, done);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first, AssistStatus::NotNeeded);
    EXPECT_EQ(answer->second, undoAdvice);
    // The advice fits the board, so it is passed back as it came and nothing is computed.
    EXPECT_EQ(f.hints->computed, 0);

    // A hint made for another board is recomputed before anything is charged.
    const HintResult stale = HintResult::ForMove(Puzzle::Move(3, 2), false, "0,1,,");
    f.assists.BuyHint(session, stale, AssistPayment::Coins, done);
    EXPECT_EQ(f.hints->computed, 1);
    EXPECT_EQ(answer->first, AssistStatus::Granted);
    EXPECT_TRUE(answer->second.HasMove());
    // The caller gets the recomputed hint, not the stale one it passed in. The player pays for
    // advice about the board on screen.
    EXPECT_TRUE(answer->second.IsFor(session->Board()));
    EXPECT_EQ(session->HintsUsed(), 1);
    EXPECT_EQ(f.Data().statistics.hintsUsed, 1);
    EXPECT_THAT(f.coins, ElementsAre(CoinEvent{150, 50, "assist_hint"}));
    EXPECT_THAT(f.granted, ElementsAre(std::pair{AssistType::Hint, AssistPayment::Coins}));

    // A current hint is used as it is.
    const HintResult current = answer->second;
    // Being granted a hint does not change the board, so the first answer still fits it. The count
    // stays at 1, and the 50 coins left do not cover the price of 100.
    f.assists.BuyHint(session, current, AssistPayment::Coins, done);
    EXPECT_EQ(f.hints->computed, 1);
    EXPECT_EQ(answer->first, AssistStatus::InsufficientCoins);
    EXPECT_EQ(session->HintsUsed(), 1);

    session->SetPaused(true);
    // The paused session refuses before the way of paying matters, so no advertisement is needed
    // to get the answer.
    f.assists.BuyHint(session, AssistPayment::RewardedAd, done);
    EXPECT_EQ(answer->first, AssistStatus::Inactive);
    EXPECT_EQ(f.Data().coins, 50);
}

TEST(AssistanceService, AHintThePlayerCannotTapIsNeverCharged)
{
    AssistFixture f;
    f.Data().coins = 500;
    StageSketch limited = ShuttleStage();
    limited.moveLimit = 6;
    const auto session = MakeSession(limited);
    std::optional<std::pair<AssistStatus, HintResult>> answer;
    const auto done = [&](AssistStatus status, const HintResult& hint) { answer.emplace(status, hint); };
    const std::string board = session->Board().ToLayout().ToString();

    // Moves the play refuses, for the board on screen: an empty source, a pour onto another colour.
    for (const Puzzle::Move move : {Puzzle::Move(2, 3), Puzzle::Move(0, 1)}) {
        // Cleared for each move, so a call that never reports fails at the ASSERT instead of
        // passing on the previous answer.
        answer.reset();
        // The board text matches the session, so the hint is not stale. What refuses it is the
        // check of the move itself against the play.
        f.assists.BuyHint(session, HintResult::ForMove(move, false, board), AssistPayment::Coins, done);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->first, AssistStatus::NotNeeded) << move.ToString();
    }

    // Spend the six moves shuttling one unit between the empty bottles.
    ASSERT_TRUE(session->TryMove(0, 2));
    // Together with the move above this makes six. Even steps go from 2 to 3 and odd steps from 3
    // to 2, so the last one, i = 4, ends in bottle 3.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(i % 2 == 0 ? session->TryMove(2, 3) : session->TryMove(3, 2));
    ASSERT_EQ(session->MovesLeft(), 0);
    // The hint service itself finds no move once the limit is used up, so it produces nothing that
    // could be sold.
    const HintResult spent = f.hints->ComputeNow(*session);
    EXPECT_FALSE(spent.HasMove()) << spent.ToString();
    // A move that would be legal but for the spent limit is refused as well.
    f.assists.BuyHint(session, HintResult::ForMove(Puzzle::Move(0, 3), false, session->Board().ToLayout().ToString()),
                      AssistPayment::Coins, done);
    EXPECT_EQ(answer->first, AssistStatus::NotNeeded);
    f.assists.BuyHint(session, AssistPayment::Coins, done);
    // The exact status is left open. What counts is that nothing is granted, and the coins and the
    // hint count below confirm it.
    EXPECT_NE(answer->first, AssistStatus::Granted);
    EXPECT_EQ(f.Data().coins, 500);
    EXPECT_EQ(session->HintsUsed(), 0);
    EXPECT_TRUE(f.coins.empty());
}

TEST(AssistanceService, HintWithoutOneInHandIsComputedFirst)
{
    AssistFixture f;
    const auto session = MakeSession(ShuttleStage());
    std::optional<AssistStatus> status;
    // The callback runs before BuyHint returns, because the scripted network answers at once. That
    // is why the status can be read right after the call.
    f.assists.BuyHint(session, AssistPayment::RewardedAd, [&](AssistStatus s, const HintResult& hint) {
        status = s;
        // The hint handed over with the grant must fit the board on which the player will use it.
        EXPECT_TRUE(hint.IsFor(session->Board()));
    });
    EXPECT_EQ(status, AssistStatus::Granted);
    EXPECT_EQ(f.hints->computed, 1);
    EXPECT_THAT(f.ads->shown, ElementsAre("hint"));
    EXPECT_THAT(f.Uses(), ElementsAre("hint_used:rewardedad"));
}

TEST(AssistanceService, AdvertisementAnsweringTwiceRewardsOnce)
{
    AssistFixture f;
    // The contradicting second answer must neither call back again nor turn the recorded success
    // into a failure.
    f.ads->answers = {true, false};
    std::vector<std::string> earned;
    f.assists.RewardEarned.Add([&](const std::string& placement) { earned.push_back(placement); });
    std::vector<bool> completed;

    // Not one of the assist placements. ShowRewarded takes any placement, and RewardEarned passes
    // its name on so that other rewards can be tied to it.
    f.assists.ShowRewarded("double_coins", [&](bool success) { completed.push_back(success); });

    EXPECT_THAT(completed, ElementsAre(true));
    EXPECT_THAT(earned, ElementsAre("double_coins"));
    EXPECT_EQ(f.Data().statistics.rewardedAdsWatched, 1);
    EXPECT_TRUE(f.store->IsDirty());
    // One start and one completion, so the two events can be paired up even when the network
    // repeats itself.
    EXPECT_EQ(f.analytics->Count("rewarded_ad_started"), 1);
    ASSERT_EQ(f.analytics->Count("rewarded_ad_completed"), 1);
    const auto* event = f.analytics->Last("rewarded_ad_completed");
    EXPECT_THAT(event->Keys(), ElementsAre("placement", "success"));
    EXPECT_EQ(event->Find("placement")->AsText(), "double_coins");
    EXPECT_TRUE(event->Find("success")->AsBool());
    EXPECT_FALSE(f.assists.IsShowingRewardedAd());
}

// Each request keeps its own answered flag: a repeated answer of the first advertisement is dropped
// while the second one still counts. The showing flag is shared, and the first answer clears it.
TEST(AssistanceService, OverlappingAdvertisementsAreAnsweredEachOnce)
{
    AssistFixture f;
    f.ads->holdAnswer = true;
    std::vector<std::string> completed;
    f.assists.ShowRewarded("hint", [&](bool success) { completed.push_back(std::string("hint:") + (success ? "1" : "0")); });
    f.assists.ShowRewarded("double_coins",
                           [&](bool success) { completed.push_back(std::string("double:") + (success ? "1" : "0")); });
    // The second show is let through while the first is still open, so both answers have to be
    // kept.
    ASSERT_EQ(f.ads->allHeld.size(), 2u);
    EXPECT_TRUE(f.assists.IsShowingRewardedAd());

    f.ads->allHeld[0](false);
    EXPECT_FALSE(f.assists.IsShowingRewardedAd());
    // A late success after the failure of the same advertisement. Accepting it would give a reward
    // for a request already reported as failed.
    f.ads->allHeld[0](true);
    f.ads->allHeld[1](true);
    f.ads->allHeld[1](false);

    EXPECT_THAT(completed, ElementsAre("hint:0", "double:1"));
    // Only the second advertisement succeeded, so one counts as watched. The completion event is
    // sent for both, since it carries its own success flag.
    EXPECT_EQ(f.Data().statistics.rewardedAdsWatched, 1);
    EXPECT_EQ(f.analytics->Count("rewarded_ad_completed"), 2);
}

TEST(AssistanceService, RewardedOnTheNullServiceAnswersFalseAtOnce)
{
    TestSupport::PlayerFixture f;
    AssistanceService assists(nullptr, f.wallet, std::make_shared<Ads::NullAdService>(), f.analytics,
                              std::make_shared<Gameplay::HintService>(), f.store);
    std::optional<bool> completed;
    assists.ShowRewarded("daily_reward_double", [&](bool success) { completed = success; });
    // The callback has run by the time ShowRewarded returns, so a caller cannot be left waiting
    // when there is no network.
    EXPECT_EQ(completed, false);
    std::vector<std::string> names;
    for (const auto& [name, parameters] : f.analytics->Events()) names.push_back(name);
    // The attempt is recorded like any other, started and then completed with success false. Just
    // the statistic of watched advertisements stays at 0.
    EXPECT_THAT(names, ElementsAre("rewarded_ad_started", "rewarded_ad_completed"));
    EXPECT_FALSE(f.analytics->Last("rewarded_ad_completed")->Find("success")->AsBool());
    EXPECT_EQ(f.Data().statistics.rewardedAdsWatched, 0);
}

TEST(AssistanceService, FailingAdvertisementNetworkAnswersFalseOnce)
{
    AssistFixture f;
    // The error must stop inside the service. The caller gets an ordinary false instead of an
    // exception.
    f.ads->throwOnShow = true;
    std::vector<bool> completed;
    f.assists.ShowRewarded("hint", [&](bool success) { completed.push_back(success); });
    EXPECT_THAT(completed, ElementsAre(false));
    // Unless the flag is cleared on this path too, the game would believe that an advertisement is
    // still on screen.
    EXPECT_FALSE(f.assists.IsShowingRewardedAd());
    EXPECT_EQ(f.analytics->Count("rewarded_ad_started"), 1);
    // Here a thrown error differs from an answer of false: the start is recorded, but no
    // completion is.
    EXPECT_EQ(f.analytics->Count("rewarded_ad_completed"), 0);

    // Through a purchase: nothing is granted.
    const auto session = MakeSession(ShuttleStage());
    // A purchase sees the error as an advertisement that was not completed, so the board keeps its
    // four bottles.
    EXPECT_EQ(f.Status([&](auto done) { f.assists.BuyExtraBottle(session, AssistPayment::RewardedAd, done); }),
              AssistStatus::AdNotCompleted);
    EXPECT_EQ(session->Board().ContainerCount(), 4);
}

TEST(AssistanceService, LateAnswerAfterTheServiceIsGoneIsDropped)
{
    // The plain fixture is used because AssistFixture holds its service to the end of the test,
    // while here the service has to go first.
    TestSupport::PlayerFixture f;
    auto ads = std::make_shared<ScriptedAdService>();
    ads->holdAnswer = true;
    bool called = false;
    {
        // Lives only in this block. The network outlives it and still holds the callback, as a
        // real one may when its screen is closed.
        AssistanceService assists(nullptr, f.wallet, ads, f.analytics, std::make_shared<Gameplay::HintService>(), f.store);
        assists.ShowRewarded("undo", [&](bool) { called = true; });
        EXPECT_TRUE(assists.IsShowingRewardedAd());
    }
    // The callback has to notice that its service is gone. Otherwise it would touch a destroyed
    // object, call the listener or count an advertisement.
    ads->Answer(true);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.Data().statistics.rewardedAdsWatched, 0);
}

TEST(AssistanceService, CountersStopAtTheirLargestValue)
{
    AssistFixture f;
    // Adding one to this value would overflow a signed integer, which is undefined in C++. The
    // counters must stay put instead of turning negative.
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    f.Data().statistics.undosUsed = top;
    f.Data().statistics.rewardedAdsWatched = top;
    f.assists.CountUndo();
    // The scripted network answers true by default, so this reaches the counter. It also shows
    // that the completion callback may be null.
    f.assists.ShowRewarded("undo", nullptr);
    EXPECT_EQ(f.Data().statistics.undosUsed, top);
    EXPECT_EQ(f.Data().statistics.rewardedAdsWatched, top);
}

} // namespace
} // namespace Brimwell::Economy
