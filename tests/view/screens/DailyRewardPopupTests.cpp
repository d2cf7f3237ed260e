/*
 * Exercises the daily reward page from opening through claim, coin flight and closing, first alone
 * on a screen harness and at the end inside the whole game. A test usually writes a starting state
 * into the saved data or the fixture clock, opens the page, taps a button by its tree path and
 * compares balance, cards and texts. The order matters: saved data has to be set before the page
 * opens, and the balance has to be read before the tap whose payment is measured. Time runs on two
 * tracks, frames for animation and the fixture clock for the calendar, so midnight can be crossed
 * without playing hours of frames.
 */
#include "EditedStages.h"
#include "GameViewScene.h"
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/clock/CalendarDays.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/DailyRewardPopup.h"
#include "view/screens/GameView.h"
#include "view/screens/HomeScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Core::DateTime;
using Core::TimeSpan;
using View::Testing::HarnessOptions;
using View::Testing::ScreenHarness;

namespace {

// Only parts inside the page's content use this prefix. The coin pill and the flying coins hang
// directly under Daily, so tests look those up by their full path.
constexpr const char* Root = "UI/SafeArea/Daily/Content/";

// Holds rewarded advertisements open until the test answers them.
class HeldAds final : public Ads::IAdService {
public:
    // One entry for each advertisement shown, oldest first. A test answers by calling an entry
    // with true or false, which does not remove it, so the list has to be cleared before index 0
    // can mean a new request.
    std::vector<Ads::AdCallback> pending;
    bool IsRewardedAvailable(std::string_view) override { return true; }
    bool IsInterstitialAvailable() override { return false; }
    void ShowRewarded(std::string_view, Ads::AdCallback completed) override { pending.push_back(std::move(completed)); }
    // Answers at once with false and tolerates an empty callback, so code that waits on an
    // interstitial is not left hanging.
    void ShowInterstitial(Ads::AdCallback closed) override {
        if (closed) closed(false);
    }
};

// Starts from the default configuration and replaces only the reward list and the missed-day rule,
// leaving other settings as the game ships them.
Core::GameConfig WithRewards(std::vector<std::int32_t> rewards, bool resetOnMissedDay) {
    Core::GameConfig config = Core::GameConfig::CreateDefault();
    config.dailyRewards.rewards = std::move(rewards);
    config.dailyRewards.resetCycleOnMissedDay = resetOnMissedDay;
    return config;
}

// With the default argument a missed day does not send the cycle back, so tests that care only
// about the amounts need not mention the rule.
HarnessOptions Rewards(std::vector<std::int32_t> rewards, bool resetOnMissedDay = false) {
    HarnessOptions options;
    options.config = WithRewards(std::move(rewards), resetOnMissedDay);
    return options;
}

// One harness with one daily page on it. The page is reached through a plain pointer that does not
// own it, and the Closed handler captures this object's address, so a stage has to stay where it
// was constructed.
struct DailyStage {
    ScreenHarness h;
    DailyRewardPopup* popup = nullptr;
    int closed = 0;

    // Without an advertisement service of its own, a stage runs on the one the harness fixture
    // supplies, which tests steer through h.fixture.ads.
    explicit DailyStage(HarnessOptions options = {}, std::shared_ptr<Ads::IAdService> ads = nullptr) : h(std::move(options)) {
        if (ads) {
            // The same game over another advertisement network.
            Core::PlatformServices platform = h.fixture.Platform();
            // Only the advertisement service in this local copy changes. The clock and the other
            // platform parts remain the fixture's, so the stage helpers keep steering the rebuilt
            // game.
            platform.Ads = std::move(ads);
            h.services = std::make_shared<Core::GameServices>(h.services->Config(), std::make_shared<View::Testing::EditedStages>(
                                                                                        std::map<int, Puzzle::StageDefinition>{}),
                                                              platform);
            h.services->Flow().Boot();
        }
        // The page is added after the services have been swapped and booted. Added earlier, it
        // would have been set up while the harness still held the former services.
        popup = &h.AddScreen<DailyRewardPopup>("Daily");
        popup->Closed.Add([this] { ++closed; });
    }

    // Lets 0.3 s of frames pass after opening, so that checks and taps meet a page that has
    // already been running rather than its very first frame.
    void Open() {
        popup->Open();
        h.Seconds(0.3f);
    }
    // Returns the live saved data for writing, even from a const stage. Changes made before Open
    // decide what the page shows.
    Save::PlayerData& Data() const { return h.services->Store().Data(); }
    // Read from the clock at each call, so the number goes up once a test has moved the clock past
    // local midnight.
    std::int32_t Today() const { return Core::CalendarDays::DayNumber(h.fixture.clock->LocalNow()); }
    // Keeps the clock's current date and replaces only the time of day. Going from 23:59:59 to
    // 00:00:00 therefore moves back to the start of the same day, not on to the next.
    void SetLocalTime(int hour, int minute, int second) {
        h.fixture.clock->SetLocalNow(h.fixture.clock->LocalNow().Date() + TimeSpan::FromHours(hour) +
                                     TimeSpan::FromMinutes(minute) + TimeSpan::FromSeconds(second));
    }
    // As if `claims` rewards had been claimed, the last one on `lastDay`.
    void SetClaims(std::int32_t next, std::int32_t claims, std::int32_t lastDay) {
        // The saved record begins with the day, while the parameters begin with the next reward.
        // That next reward is a zero-based index: 2 stands for the third day.
        Data().dailyReward = {lastDay, next, claims};
    }
    std::int64_t Balance() const { return h.services->Wallet().Balance(); }
    Engine::SceneObject* Part(const std::string& path) const { return h.Find(Root + path); }
    // A part that does not exist counts as inactive, and so does one that is switched on under a
    // parent that is switched off.
    bool Active(const std::string& path) const {
        Engine::SceneObject* object = Part(path);
        return object && object->IsActiveInTree();
    }
    float ClaimY() const { return popup->ClaimButton()->Object().Get<Engine::RectNode>()->AnchoredPosition().y; }
    // Takes a zero-based index and follows the pointer unchecked, so callers stay within the seven
    // cards, 0 to 6.
    const DailyRewardPopup::Day& Card(int index) const { return *popup->DayAt(index); }
    // Frames until the popup closes, or false after `seconds`.
    bool RunUntilClosed(float seconds) {
        // Checks before each frame and once more after the last, so a page that closes on the
        // final frame still counts. Two seconds come to about 120 frames.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            if (!popup->IsShown()) return true;
            h.Frame();
        }
        return !popup->IsShown();
    }
};

// Builds the complete countdown sentence for an exact comparison, so the time has to be passed in
// Persian digits.
std::string Countdown(const char* time) { return std::string("جایزه\u200Cی بعدی تا ") + time; }

}  // namespace

TEST(DailyRewardPopup, ANewPlayersFirstClaimPaysTheFirstDayAndFliesSixCoinsIntoThePill) {
    DailyStage s;
    s.Open();
    ASSERT_TRUE(s.popup->IsShown());
    // Indexes count from 0 while object names count from 1, so index 0 is the part called "Day 1".
    EXPECT_EQ(s.popup->TodayIndex(), 0);
    EXPECT_TRUE(s.Active("Glow 1"));
    EXPECT_TRUE(s.Active("Day 1/Ribbon"));
    EXPECT_EQ(s.Part("Day 1/Ribbon/Word")->Get<PersianLabel>()->Value(), "امروز");
    EXPECT_EQ(s.Card(0).Face->sprite, s.h.art->dayCardToday);
    for (int day = 2; day <= 6; ++day) {
        EXPECT_FALSE(s.Active("Glow " + std::to_string(day))) << day;
        EXPECT_FALSE(s.Active("Day " + std::to_string(day) + "/Ribbon")) << day;
    }
    // The seventh card carries its ribbon even when it is not today's, with the grand prize
    // wording instead of "today". That is why the loop above stops at day 6.
    EXPECT_TRUE(s.Active("Day 7/Ribbon"));
    EXPECT_EQ(s.Part("Day 7/Ribbon/Word")->Get<PersianLabel>()->Value(), "جایزه\u200Cی بزرگ");
    // The last amount, 1000, is grouped with the Arabic thousands separator U+066C, not with a
    // comma.
    const char* amounts[] = {"۱۰۰", "۱۵۰", "۲۰۰", "۲۵۰", "۳۰۰", "۴۰۰", "۱\u066C۰۰۰"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.popup->DayLabel(i), Fa::Day(i + 1));
        EXPECT_EQ(s.Card(i).Amount->text, amounts[i]) << i;
        EXPECT_FALSE(s.popup->IsClaimed(i)) << i;
    }
    EXPECT_FALSE(s.popup->StreakShown());  // the first day of play is a streak of one
    EXPECT_FALSE(s.popup->TomorrowShown());

    const std::int64_t before = s.Balance();
    ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
    // The money is paid on the press itself. The coins that follow are only a picture of it, so
    // closing the page early costs the player nothing.
    EXPECT_EQ(s.Balance(), before + 100);
    // The pill shows the new balance at once, before the coins land.
    EXPECT_EQ(s.h.Find("UI/SafeArea/Daily/Coins/Amount")->Get<Engine::Label>()->text, PersianNumbers::FormatGrouped(before + 100));
    EXPECT_EQ(s.popup->CoinsInFlight(), 6u);
    EXPECT_TRUE(s.popup->IsBusy());
    EXPECT_TRUE(s.popup->IsClaimed(0));
    EXPECT_TRUE(s.popup->TomorrowShown());
    EXPECT_FALSE(s.popup->ClaimButton()->Object().IsActiveSelf());

    // The coins land within (6 - 1) x 0.06 + 0.55 s; the pill swells when the first one arrives.
    float largestPill = 1;
    float flight = 0;
    // The two-second limit ends the loop if a coin never lands, and the checks below then report
    // the failure instead of the test hanging.
    while (s.popup->CoinsInFlight() > 0 && flight < 2) {
        s.h.Frame();
        flight += 1.0f / 60;
        largestPill = std::max(largestPill, s.popup->CoinTarget()->Transform().LocalScale().x);
    }
    EXPECT_EQ(s.popup->CoinsInFlight(), 0u);
    // The sum is 0.3 + 0.55 = 0.85 s, and the tolerance of 0.05 s allows for about three frames of
    // rounding.
    EXPECT_NEAR(flight, 5 * 0.06f + 0.55f, 0.05f);
    EXPECT_GT(largestPill, 1.05f);
    EXPECT_TRUE(s.popup->IsShown());
    // Together with the next check this pins down the pause after the last coin: the page is still
    // open 0.4 s later and has closed by about 0.6 s.
    s.h.Seconds(0.4f);
    EXPECT_TRUE(s.popup->IsShown());
    EXPECT_EQ(s.closed, 0);
    EXPECT_TRUE(s.RunUntilClosed(0.2f));
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 0);
    EXPECT_FALSE(s.popup->IsBusy());

    // What the view root announces when the page has closed.
    const auto unlocked = s.h.services->Achievements().Evaluate();
    EXPECT_TRUE(std::any_of(unlocked.begin(), unlocked.end(), [](const auto& a) { return a.id == "daily_1"; }));
}

TEST(DailyRewardPopup, CardsFollowTheCycleWhereverItStands) {
    // The last two rows hold the same next index and the same number of claims. Only the day of
    // the last claim separates a finished cycle, with seven cards ticked, from a fresh one with
    // none.
    const struct {
        const char* name;
        std::int32_t next, claims;
        bool claimedToday;
        int today;
        std::vector<int> claimed;
        bool grandRibbon;
    } cases[] = {
        {"day 3 claimable", 2, 2, false, 2, {0, 1}, true},
        {"day 3 claimed today", 3, 3, true, -1, {0, 1, 2}, true},
        {"day 7 claimable", 6, 6, false, 6, {0, 1, 2, 3, 4, 5}, true},
        {"day 7 claimed today: the cycle is done", 0, 7, true, -1, {0, 1, 2, 3, 4, 5, 6}, false},
        {"second cycle, day 1 claimable", 0, 7, false, 0, {}, true},
    };
    for (const auto& c : cases) {
        DailyStage s;
        // An unclaimed day is set up with the last claim on the day before, so that no row
        // contains a missed day.
        s.SetClaims(c.next, c.claims, c.claimedToday ? s.Today() : s.Today() - 1);
        s.Open();
        EXPECT_EQ(s.popup->TodayIndex(), c.today) << c.name;
        for (int i = 0; i < 7; ++i) {
            const bool claimed = std::find(c.claimed.begin(), c.claimed.end(), i) != c.claimed.end();
            const auto& card = s.Card(i);
            EXPECT_EQ(s.popup->IsClaimed(i), claimed) << c.name << " card " << i;
            // When nothing can be claimed, today is -1 and matches no card, so this also proves
            // that no glow is left on.
            EXPECT_EQ(card.Glow->Object().IsActiveSelf(), i == c.today) << c.name << " card " << i;
            EXPECT_EQ(card.Face->sprite, i == c.today ? s.h.art->dayCardToday : s.h.art->dayCard) << c.name << " card " << i;
            EXPECT_EQ(card.Face->color, claimed ? DailyRewardPopup::ClaimedTint : Engine::Color::White()) << c.name;
            EXPECT_EQ(card.Pile->color, claimed ? DailyRewardPopup::FadedPile : Engine::Color::White()) << c.name;
            EXPECT_EQ(card.Amount->color, claimed ? DailyRewardPopup::ClaimedAmount : DailyRewardPopup::AmountColor) << c.name;
            if (i < 6) {
                EXPECT_EQ(card.Ribbon->Object().IsActiveSelf(), i == c.today) << c.name << " card " << i;
            }
        }
        // The grand ribbon follows its own rule and disappears only once the seventh reward itself
        // is claimed, so it is checked apart from the first six.
        EXPECT_EQ(s.Card(6).Ribbon->Object().IsActiveSelf(), c.grandRibbon) << c.name;
        EXPECT_EQ(s.popup->TomorrowShown(), c.claimedToday) << c.name;
        EXPECT_EQ(s.Active("Countdown"), c.claimedToday) << c.name;
        EXPECT_EQ(s.popup->ClaimButton()->Object().IsActiveSelf(), !c.claimedToday) << c.name;
    }
}

TEST(DailyRewardPopup, ThePilesGrowEverySecondDayAndFitTheirBoxes) {
    DailyStage s;
    // The first six cards take half their index, rounded down, as the pile's rank: cards 4 and 5
    // both give 2. The last card skips rank 3 and takes 4, the biggest pile used here.
    const int ranks[] = {0, 0, 1, 1, 2, 2, 4};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.Card(i).Pile->sprite, s.h.art->CoinPile(ranks[i])) << i;
    EXPECT_EQ(s.h.art->CoinPile(4), s.h.art->coinPile5);
    for (int i = 0; i < 7; ++i) {
        const Engine::Vec2 size = s.Card(i).Pile->Node().Size();
        const Engine::Vec2 box = i == 6 ? Engine::Vec2{250, 170} : Engine::Vec2{170, 130};
        EXPECT_LE(size.x, box.x + 0.01f) << i;
        EXPECT_LE(size.y, box.y + 0.01f) << i;
    }

    const auto sprite = [](float w, float h) {
        auto texture = Engine::Texture::Create(static_cast<int>(w), static_cast<int>(h));
        return Engine::Sprite::Create(texture, Engine::Rect{0, 0, w, h}, {0.5f, 0.5f}, 100);
    };
    // The scale is the smaller of box width over picture width and box height over picture height,
    // and at most 1. For 340 by 100 in a box of 170 by 130 the ratios are 0.5 and 1.3, so 0.5 wins
    // and gives 170 by 50.
    const struct {
        float w, h;
        Engine::Vec2 box, fitted;
    } fits[] = {
        {100, 50, {170, 130}, {100, 50}},   // never enlarged
        {340, 100, {170, 130}, {170, 50}},  // the width decides
        {100, 260, {170, 130}, {50, 130}},  // the height decides
    };
    for (const auto& f : fits) {
        const auto picture = sprite(f.w, f.h);
        const Engine::Vec2 fitted = DailyRewardPopup::Fit(picture.get(), f.box);
        EXPECT_FLOAT_EQ(fitted.x, f.fitted.x) << f.w << "x" << f.h;
        EXPECT_FLOAT_EQ(fitted.y, f.fitted.y) << f.w << "x" << f.h;
    }
}

TEST(DailyRewardPopup, TheCountdownRunsToLocalMidnightOnceASecond) {
    DailyStage s;
    // The claim is dated today because the countdown is shown only after today's reward has been
    // taken.
    s.SetClaims(1, 1, s.Today());
    s.Open();
    EXPECT_EQ(s.popup->CountdownText(), Countdown("۱۴:۳۰:۰۰"));  // the clock stands at 09:30
    // Fractions of a second are dropped, not rounded. After 400 ms 14:29:59.6 remains and shows
    // 59, after 900 ms 59.1 still shows 59, and after 1100 ms 58.9 shows 58.
    s.h.fixture.clock->Advance(TimeSpan::FromTicks(400 * TimeSpan::TicksPerMillisecond));
    s.h.Frame();
    EXPECT_EQ(s.popup->CountdownText(), Countdown("۱۴:۲۹:۵۹"));
    s.h.fixture.clock->Advance(TimeSpan::FromTicks(500 * TimeSpan::TicksPerMillisecond));
    s.h.Frame();
    EXPECT_EQ(s.popup->CountdownText(), Countdown("۱۴:۲۹:۵۹"));
    s.h.fixture.clock->Advance(TimeSpan::FromTicks(200 * TimeSpan::TicksPerMillisecond));
    s.h.Frame();
    EXPECT_EQ(s.popup->CountdownText(), Countdown("۱۴:۲۹:۵۸"));

    // The date stays that of the claim in each row, so 00:00:00 leaves a full 24 hours rather than
    // none. For 18:56:51 the rest is 5 hours, 3 minutes and 9 seconds, which also checks the
    // leading zeros.
    const struct {
        int hour, minute, second;
        const char* shown;
    } times[] = {
        {18, 56, 51, "۰۵:۰۳:۰۹"},
        {23, 59, 59, "۰۰:۰۰:۰۱"},
        {0, 0, 0, "۲۴:۰۰:۰۰"},
    };
    for (const auto& t : times) {
        s.SetLocalTime(t.hour, t.minute, t.second);
        s.h.Frame();
        EXPECT_EQ(s.popup->CountdownText(), Countdown(t.shown)) << t.shown;
    }
    // A clock set back before the day of the claim counts whole hours past 24.
    s.h.fixture.clock->SetLocalNow(s.h.fixture.clock->LocalNow().Date() - TimeSpan::FromHours(6));
    s.h.Frame();
    // The count runs to the end of the day of the claim, not to the nearest midnight. At 18:00 on
    // the day before, that is 6 + 24 = 30 hours, and the reward stays claimed although the clock
    // shows an earlier date.
    EXPECT_EQ(s.popup->CountdownText(), Countdown("۳۰:۰۰:۰۰"));
    EXPECT_TRUE(s.popup->TomorrowShown());
}

TEST(DailyRewardPopup, AtMidnightTheOpenPageTurnsClaimableByItself) {
    DailyStage s;
    s.Open();
    ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
    ASSERT_TRUE(s.RunUntilClosed(2));
    // Still the day of the claim, two seconds before it ends, so the page opens in its claimed
    // state.
    s.SetLocalTime(23, 59, 58);
    s.Open();
    EXPECT_EQ(s.popup->TodayIndex(), -1);
    EXPECT_EQ(s.popup->CountdownText(), Countdown("۰۰:۰۰:۰۲"));
    // Lands exactly on midnight. A single frame then has to turn the page, without closing and
    // opening it again.
    s.h.fixture.clock->Advance(TimeSpan::FromSeconds(2));
    s.h.Frame();
    EXPECT_EQ(s.popup->TodayIndex(), 1);
    EXPECT_FALSE(s.popup->TomorrowShown());
    EXPECT_TRUE(s.popup->ClaimButton()->Object().IsActiveSelf());
    EXPECT_TRUE(s.Active("Glow 2"));
    EXPECT_TRUE(s.popup->IsClaimed(0));

    const std::int64_t before = s.Balance();
    ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
    EXPECT_EQ(s.Balance(), before + 150);
}

TEST(DailyRewardPopup, TheDoubleButtonStandsOnlyWhereADoubledClaimCanBeWatched) {
    const struct {
        const char* name;
        bool adReady, doubling;
        bool shown;
    } cases[] = {
        {"advertisement ready", true, true, true},
        {"no advertisement", false, true, false},
        {"doubling switched off", true, false, false},
    };
    for (const auto& c : cases) {
        HarnessOptions options;
        options.config = Core::GameConfig::CreateDefault();
        options.config->dailyRewards.allowAdDoubling = c.doubling;
        DailyStage s(std::move(options));
        // Set before the page opens, because the check concerns the buttons as they stand on
        // opening.
        s.h.fixture.ads->RewardedAvailable = c.adReady;
        s.Open();
        EXPECT_EQ(s.popup->DoubleButton()->Object().IsActiveSelf(), c.shown) << c.name;
        EXPECT_TRUE(s.popup->ClaimButton()->Object().IsActiveSelf()) << c.name;
        // Where the double button is absent, the claim button moves into its place instead of
        // leaving a gap.
        EXPECT_EQ(s.ClaimY(), c.shown ? DailyRewardPopup::ClaimY : DailyRewardPopup::DoubleY) << c.name;
    }
}

TEST(DailyRewardPopup, AWatchedAdvertisementDoublesTheClaimAndASkippedOneClaimsNothing) {
    {
        DailyStage s;
        s.Open();
        const std::int64_t before = s.Balance();
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Double"));
        // The fixture's advertisement answers within the tap, so the doubled reward, 2 x 100, is
        // already paid here without a frame in between.
        EXPECT_EQ(s.Balance(), before + 200);
        const auto* logged = s.h.fixture.analytics->Last("daily_reward_claimed");
        ASSERT_NE(logged, nullptr);
        EXPECT_TRUE(logged->Find("doubled")->AsBool());
        EXPECT_EQ(logged->Find("coins")->AsInt(), 200);
        EXPECT_EQ(s.h.fixture.analytics->Last("rewarded_ad_started")->Find("placement")->AsText(), "daily_reward_double");
        EXPECT_EQ(s.popup->CoinsInFlight(), 6u);
        EXPECT_TRUE(s.RunUntilClosed(2));
        EXPECT_EQ(s.closed, 1);
    }
    {
        DailyStage s;
        // The advertisement is shown but ends without a reward. The page has to become free again
        // with the day unclaimed, so that the plain claim below still pays its 100.
        s.h.fixture.ads->RewardSucceeds = false;
        s.Open();
        const std::int64_t before = s.Balance();
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Double"));
        EXPECT_EQ(s.Balance(), before);
        EXPECT_FALSE(s.popup->IsBusy());
        EXPECT_EQ(s.popup->TodayIndex(), 0);
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
        EXPECT_EQ(s.Balance(), before + 100);
        EXPECT_FALSE(s.h.fixture.analytics->Last("daily_reward_claimed")->Find("doubled")->AsBool());
    }
}

TEST(DailyRewardPopup, PressesWaitForTheAdvertisementAndALateAnswerAfterTheCloseClaimsNothing) {
    // Lives outside both blocks, so it outlasts each stage, and its list carries over from one to
    // the next.
    auto ads = std::make_shared<HeldAds>();
    {
        DailyStage s({}, ads);
        s.Open();
        const std::int64_t before = s.Balance();
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Double"));
        ASSERT_EQ(ads->pending.size(), 1u);
        EXPECT_TRUE(s.popup->IsBusy());
        // Both taps reach their buttons, yet while the page is busy they neither pay nor ask for a
        // second advertisement.
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Double"));
        EXPECT_EQ(s.Balance(), before);
        EXPECT_EQ(ads->pending.size(), 1u);
        ads->pending[0](true);
        EXPECT_EQ(s.Balance(), before + 200);
        EXPECT_EQ(s.popup->CoinsInFlight(), 6u);
    }
    // Drops the answered request of the first stage, which no longer exists, so that index 0 below
    // is the request of the second.
    ads->pending.clear();
    {
        DailyStage s({}, ads);
        s.Open();
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Double"));
        ASSERT_EQ(ads->pending.size(), 1u);
        // Going back works even while the page waits for an advertisement. The answer that arrives
        // later must find the page closed and leave the reward claimable.
        EXPECT_EQ(s.h.Back(), Core::BackAction::CloseDialog);
        EXPECT_FALSE(s.popup->IsShown());
        const std::int64_t before = s.Balance();
        ads->pending[0](true);
        EXPECT_EQ(s.Balance(), before);
        EXPECT_TRUE(s.h.services->DailyRewards().GetStatus().CanClaim);
    }
}

TEST(DailyRewardPopup, ASecondQuickPressAndAClaimThatPaysNothingChangeNothing) {
    DailyStage s;
    s.Open();
    const std::int64_t before = s.Balance();
    ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
    // Called directly because the claim button is hidden after the first press. The argument asks
    // for a doubled claim, so both ways of claiming are tried against the busy page.
    s.popup->Claim(false);
    s.popup->Claim(true);
    EXPECT_EQ(s.Balance(), before + 100);
    EXPECT_EQ(s.h.fixture.analytics->Count("daily_reward_claimed"), 1);
    ASSERT_TRUE(s.RunUntilClosed(2));

    // Shown, not busy, but today is already claimed: no animation, nothing paid.
    s.Open();
    s.popup->Claim(false);
    EXPECT_EQ(s.popup->CoinsInFlight(), 0u);
    EXPECT_FALSE(s.popup->IsBusy());
    EXPECT_EQ(s.Balance(), before + 100);
    EXPECT_TRUE(s.popup->IsShown());
}

TEST(DailyRewardPopup, ClosingDuringTheFlightClearsTheCoinsAndTheNextShowStartsAfresh) {
    DailyStage s;
    s.Open();
    ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
    s.h.Seconds(0.15f);
    // At 0.15 s not even the first coin has landed, which takes 0.55 s. The count is already the
    // full six, so it includes coins still waiting for their staggered start.
    ASSERT_EQ(s.popup->CoinsInFlight(), 6u);
    EXPECT_EQ(s.h.Back(), Core::BackAction::CloseDialog);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.popup->CoinsInFlight(), 0u);
    s.h.Frame();
    EXPECT_EQ(s.h.Find("UI/SafeArea/Daily/FlyingCoin"), nullptr);
    // Closing restores the pill's size, so a swelling cut short by the close does not carry over
    // to the next opening.
    EXPECT_EQ(s.popup->CoinTarget()->Transform().LocalScale().x, 1.0f);
    // Longer than the 0.85 s flight plus the pause of at most about 0.6 s, so a sequence that had
    // survived the close would have raised Closed a second time by now.
    s.h.Seconds(1.5f);
    EXPECT_EQ(s.closed, 1);  // the stopped sequence closes nothing later

    s.Open();
    EXPECT_FALSE(s.popup->IsBusy());
    EXPECT_TRUE(s.popup->IsClaimed(0));
    // Reopening shows the tick at full size at once: its pop belongs to the moment of claiming and
    // is not replayed.
    EXPECT_EQ(s.Card(0).Check->Transform().LocalScale().x, 1.0f);
    EXPECT_TRUE(s.popup->TomorrowShown());
}

TEST(DailyRewardPopup, TheStreakPillShowsFromTwoDaysInARow) {
    for (const std::int32_t streak : {1, 2, 5}) {
        DailyStage s;
        // The streak is dated today so that it counts as unbroken when the page opens.
        s.Data().streak = {s.Today(), streak, streak};
        s.Open();
        EXPECT_EQ(s.popup->StreakShown(), streak > 1) << streak;
        if (streak > 1) {
            EXPECT_EQ(s.Part("Streak/Days")->Get<PersianLabel>()->Value(), PersianNumbers::FormatGrouped(streak) + " روز پشت سر هم!");
        }
    }
}

TEST(DailyRewardPopup, AClaimAfterMidnightAnimatesTheCardItPaid) {
    // Open on a claimable second day just before midnight; a missed day then sends the cycle back.
    DailyStage s(Rewards({100, 150, 200, 250, 300, 400, 1000}, true));
    s.SetClaims(2, 2, s.Today() - 1);
    s.SetLocalTime(23, 59, 50);
    s.Open();
    ASSERT_EQ(s.popup->TodayIndex(), 2);
    // Moves the clock to 00:00:10 on the next day. The last claim is now two days back, so a whole
    // day has been missed and the cycle returns to its first reward.
    s.h.fixture.clock->Advance(TimeSpan::FromSeconds(20));
    s.h.Frame();

    const std::int64_t before = s.Balance();
    ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim"));
    // Pays 100, the first reward, not the 200 of the card that was today's when the page opened.
    // The claim goes by the clock at the moment of the press.
    EXPECT_EQ(s.Balance(), before + 100);
    EXPECT_LT(s.Card(0).Check->Transform().LocalScale().x, 0.2f);  // its pop has just begun
    // The third card keeps its resting size, which shows that the pop did not follow the index the
    // page had opened with.
    EXPECT_EQ(s.Card(2).Check->Transform().LocalScale().x, 1.0f);
    Engine::SceneObject* coin = s.h.Find("UI/SafeArea/Daily/FlyingCoin");
    ASSERT_NE(coin, nullptr);
    // Where the coins leave from, in the page's own units.
    const auto* page = s.popup->Object().Get<Engine::RectNode>();
    const Engine::Vec3 from = page->WorldToLocal(coin->Get<Engine::RectNode>()->LocalToWorld({}));
    const Engine::Vec3 paid = page->WorldToLocal(s.Card(0).Card->LocalToWorld({}));
    EXPECT_LT(std::hypot(from.x - paid.x, from.y - paid.y), 40.0f);
}

TEST(DailyRewardPopup, ACycleOfNineRewardsRunsThroughItsNinthDayOnTheLastCard) {
    const std::vector<std::int32_t> rewards{10, 20, 30, 40, 50, 60, 70, 80, 90};
    DailyStage s(Rewards(rewards));
    for (int day = 0; day < 9; ++day) {
        s.Open();
        ASSERT_EQ(s.popup->TodayIndex(), day);
        // Days beyond the seventh share the last card, which takes on their number and amount. For
        // day index 7 the card is 6, its label reads day 8 and its amount is 80.
        const int card = std::min(day, 6);
        EXPECT_TRUE(s.Card(card).Glow->Object().IsActiveSelf()) << day;
        EXPECT_FALSE(s.popup->IsClaimed(card)) << day;
        EXPECT_EQ(s.popup->DayLabel(card), Fa::Day(day + 1)) << day;
        EXPECT_EQ(s.Card(card).Amount->text, PersianNumbers::FormatGrouped(rewards[static_cast<std::size_t>(day)])) << day;
        s.h.Frame(3);  // the pulse runs on the card that stands for today

        const std::int64_t before = s.Balance();
        ASSERT_TRUE(s.h.Tap(std::string(Root) + "Claim")) << day;
        EXPECT_EQ(s.Balance(), before + rewards[static_cast<std::size_t>(day)]) << day;
        // Later cards send more coins, one more for each card: 6 from the first and 12 from the
        // last, where the eighth and ninth days stay as well.
        EXPECT_EQ(s.popup->CoinsInFlight(), static_cast<std::size_t>(card + 6)) << day;
        ASSERT_TRUE(s.RunUntilClosed(3)) << day;
        // Opened again on the same day to see the claimed state. After the ninth claim this is a
        // finished cycle, which still shows its cards ticked until the next day.
        s.Open();
        for (int i = 0; i <= card; ++i) EXPECT_TRUE(s.popup->IsClaimed(i)) << day << " card " << i;
        s.popup->Close();
        // Exactly one day, so the next round finds a new reward and no missed day.
        s.h.fixture.clock->Advance(TimeSpan::FromDays(1));
    }
    s.Open();
    EXPECT_EQ(s.popup->TodayIndex(), 0);
    // With the cycle back at its start, the last card gives up the ninth day and stands for the
    // seventh again.
    EXPECT_EQ(s.popup->DayLabel(6), Fa::Day(7));
}

// With no rewards there is no valid index, so the page has to open on zero amounts, nothing ticked
// and neither button, rather than look up a reward that does not exist.
TEST(DailyRewardPopup, AnEmptyRewardListShowsNothingToClaim) {
    DailyStage s(Rewards({}));
    s.Open();
    EXPECT_EQ(s.popup->TodayIndex(), -1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.Card(i).Amount->text, "۰") << i;
        EXPECT_FALSE(s.popup->IsClaimed(i)) << i;
    }
    EXPECT_FALSE(s.popup->ClaimButton()->Object().IsActiveSelf());
    EXPECT_FALSE(s.popup->DoubleButton()->Object().IsActiveSelf());
}

// ---- in the game, under the view root

TEST(DailyRewardPopupInGame, HomesDailyButtonOpensThePageAndClosingItAnnouncesTheFirstGift) {
    View::Testing::GameViewScene game;
    game.Seconds(2.5f);  // the home intro
    ASSERT_TRUE(game.view->Home()->IntroDone());
    DailyRewardPopup& daily = *game.view->Daily();
    EXPECT_FALSE(daily.IsShown()) << "a new player is not offered the reward by itself";
    ASSERT_TRUE(game.Tap("View/UI/SafeArea/Home/Menu/Daily"));
    game.Seconds(0.3f);
    ASSERT_TRUE(daily.IsShown());
    EXPECT_EQ(daily.TodayIndex(), 0);
    game.Screenshot("daily-in-game");

    ASSERT_TRUE(game.Tap("View/UI/SafeArea/Daily/Content/Claim"));
    // The frame limit keeps the test from looping forever if the page does not close by itself.
    for (int frame = 0; frame < 180 && daily.IsShown(); ++frame) game.Frame();
    ASSERT_FALSE(daily.IsShown());
    // Nothing here evaluates achievements by hand, unlike the first test. Finding the unlock in
    // the saved data shows that the game does so itself when the page closes.
    const auto& unlocked = game.Services().Store().Data().unlockedAchievements;
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "daily_1"), unlocked.end());
    EXPECT_EQ(game.view->AchievementBanner()->ShownCount(), 1);
    EXPECT_TRUE(game.view->AchievementBanner()->IsShown());
    game.Seconds(0.6f);
    game.Screenshot("daily-in-game-toast");
}

TEST(DailyRewardPopupInGame, AfterThreeStagesThePageOpensByItselfOnceTheIntroEnds) {
    View::Testing::GameViewScene game;
    // Written before the intro has run, since the decision to open the page falls when the intro
    // ends. A new player, as in the test above, gets no page by itself.
    game.Services().Store().Data().statistics.stagesCompleted = 3;
    game.Seconds(2.5f);
    EXPECT_TRUE(game.view->Daily()->IsShown());
    // The page that opened by itself is also registered as a dialog, exactly once, so the back
    // action can close it.
    EXPECT_EQ(game.Services().Back().OpenDialogCount(), 1);
}
