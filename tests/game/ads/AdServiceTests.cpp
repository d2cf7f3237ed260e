/*
 * Checks that a caller who asks for an ad gets one answer to act on, whatever the ad network does.
 * The null and simulated services are called directly, with Answers collecting what their
 * callbacks receive. ScriptedAdService then plays a network that answers late, twice or with an
 * exception, and AdRequests stands between it and the caller. The last test makes a
 * FirstAnswerOnly wrapper call itself.
 */
#include "game/ads/AdPlacements.h"
#include "game/ads/AdRequests.h"
#include "game/ads/NullAdService.h"
#include "game/ads/SimulatedAdService.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace Brimwell::Ads {
namespace {

// Collects every answer a callback receives.
struct Answers {
    // A list rather than a flag, so that a missing answer, a repeated one and a wrong one can be
    // told apart.
    std::vector<bool> received;
    AdCallback Callback()
    {
        // The callback points at this object, so the Answers must stay alive and in place while a
        // service may still call it.
        return [this](bool result) { received.push_back(result); };
    }
};

TEST(NullAdService, HasNothingAndAnswersFalseAtOnce)
{
    NullAdService ads;
    EXPECT_FALSE(ads.IsRewardedAvailable(AdPlacements::Hint));
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    Answers rewarded, interstitial;
    ads.ShowRewarded(AdPlacements::Hint, rewarded.Callback());
    ads.ShowInterstitial(interstitial.Callback());
    EXPECT_EQ(rewarded.received, std::vector<bool>{false});
    EXPECT_EQ(interstitial.received, std::vector<bool>{false});
    EXPECT_NO_THROW(ads.ShowRewarded(AdPlacements::Hint, nullptr));
    EXPECT_NO_THROW(ads.ShowInterstitial(nullptr));
}

TEST(SimulatedAdService, RewardedAnswersAndCounts)
{
    struct Case {
        bool available, succeeds;
        bool answer;
        int counted;
    };
    // A rewarded show counts once the ad is available, even if the reward then fails: available
    // without success answers false and still counts 1. An unavailable ad counts 0.
    for (const Case c : {Case{true, true, true, 1}, Case{true, false, false, 1}, Case{false, true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "available " << c.available << " succeeds " << c.succeeds);
        SimulatedAdService ads;
        ads.RewardedAvailable = c.available;
        ads.RewardSucceeds = c.succeeds;
        EXPECT_EQ(ads.IsRewardedAvailable("any placement"), c.available);
        Answers answers;
        ads.ShowRewarded(AdPlacements::Undo, answers.Callback());
        EXPECT_EQ(answers.received, std::vector<bool>{c.answer});
        EXPECT_EQ(ads.RewardedShown, c.counted);
        ads.ShowRewarded(AdPlacements::Undo, nullptr);  // still counted without a callback
        EXPECT_EQ(ads.RewardedShown, 2 * c.counted);
    }
}

TEST(SimulatedAdService, InterstitialIsShownOnlyWhenAvailableAndSucceeding)
{
    struct Case {
        bool available, succeeds, shown;
    };
    // Unlike a rewarded show, an interstitial that was available but failed is not counted.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "available " << c.available << " succeeds " << c.succeeds);
        SimulatedAdService ads;
        ads.InterstitialAvailable = c.available;
        ads.InterstitialShowSucceeds = c.succeeds;
        Answers answers;
        ads.ShowInterstitial(answers.Callback());
        EXPECT_EQ(answers.received, std::vector<bool>{c.shown});
        EXPECT_EQ(ads.InterstitialsShown, c.shown ? 1 : 0);
        EXPECT_EQ(ads.RewardedShown, 0);
    }
}

// A network that answers the way real ones may: inside the Show call, later, twice, or by failing.
class ScriptedAdService final : public IAdService {
public:
    enum class Mode { AnswerAtOnce, AnswerLater, AnswerTwiceAtOnce, ThrowBeforeAnswer, AnswerThenThrow };
    Mode mode = Mode::AnswerAtOnce;
    // Holds the callback in AnswerLater mode until the test calls it; another show in that mode
    // replaces it.
    AdCallback pending;

    bool IsRewardedAvailable(std::string_view) override { return true; }
    bool IsInterstitialAvailable() override { return true; }
    void ShowRewarded(std::string_view, AdCallback completed) override { Show(std::move(completed)); }
    void ShowInterstitial(AdCallback closed) override { Show(std::move(closed)); }

private:
    void Show(AdCallback callback)
    {
        switch (mode) {
        case Mode::AnswerAtOnce: callback(true); break;
        case Mode::AnswerLater: pending = std::move(callback); break;
        case Mode::AnswerTwiceAtOnce:
            callback(true);
            callback(false);
            break;
        case Mode::ThrowBeforeAnswer: throw std::runtime_error("network error");
        case Mode::AnswerThenThrow:
            callback(true);
            throw std::runtime_error("network error after answering");
        }
    }
};

TEST(AdRequests, EveryAnswerPatternIsActedOnOnce)
{
    using Mode = ScriptedAdService::Mode;
    struct Case {
        Mode mode;
        const char* name;
        bool answer;  // the one answer the caller acts on
    };
    // The first answer wins: true then false leaves true, and an exception after true changes
    // nothing. If the service throws before answering, AdRequests has to supply the false itself,
    // or the caller would never hear back.
    const Case cases[] = {
        {Mode::AnswerAtOnce, "before Show returns", true},
        {Mode::AnswerTwiceAtOnce, "twice", true},
        {Mode::ThrowBeforeAnswer, "Show raises", false},
        {Mode::AnswerThenThrow, "answer, then Show raises", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAdService ads;
        ads.mode = c.mode;
        Answers rewarded, interstitial;
        EXPECT_NO_THROW(AdRequests::ShowRewarded(ads, AdPlacements::DoubleCoins, rewarded.Callback()));
        EXPECT_NO_THROW(AdRequests::ShowInterstitial(ads, interstitial.Callback()));
        EXPECT_EQ(rewarded.received, std::vector<bool>{c.answer});
        EXPECT_EQ(interstitial.received, std::vector<bool>{c.answer});
    }
}

TEST(AdRequests, LateAndRepeatedAnswersAreActedOnOnce)
{
    ScriptedAdService ads;
    ads.mode = ScriptedAdService::Mode::AnswerLater;
    Answers answers;
    AdRequests::ShowRewarded(ads, AdPlacements::DailyRewardDouble, answers.Callback());
    EXPECT_TRUE(answers.received.empty());
    ASSERT_TRUE(ads.pending);

    AdCallback copy = ads.pending;  // a network may keep several copies of the callback
    ads.pending(false);
    copy(true);
    ads.pending(true);
    // The copies must share one record of having answered. With a record each, copy(true) would
    // get through as a second answer.
    EXPECT_EQ(answers.received, std::vector<bool>{false});
}

TEST(FirstAnswerOnly, AnAnswerThatProvokesAnotherAnswerIsStillActedOnOnce)
{
    AdCallback guarded;
    int calls = 0;
    // Capturing guarded by reference lets the lambda reach the wrapper it sits in. The wrapper
    // must mark itself answered before it calls on; marking afterwards would let guarded(true) in
    // again and recurse without end.
    guarded = FirstAnswerOnly([&](bool) {
        ++calls;
        guarded(true);  // re-entered from inside the first answer
    });
    guarded(false);
    EXPECT_EQ(calls, 1);
    // Wrapping null gives an empty callback, so callers can still test whether there is one.
    EXPECT_FALSE(static_cast<bool>(FirstAnswerOnly(nullptr)));
}

}  // namespace
}  // namespace Brimwell::Ads
