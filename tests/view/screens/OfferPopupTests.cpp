/*
 * Drives the assist offer popup, the exit popup and the achievement toast through a ScreenHarness,
 * which supplies services, simulated time and taps by node path. OfferStage keeps the offer the
 * popup reads and records what comes back: choices with their tickets, and signals that coins are
 * short. The offer tests follow one path: show, choose, then report an outcome or close. Popup
 * tests also compare the back navigator's count of open dialogs, because a popup that closes
 * without giving up its entry would leave the back key closing something invisible.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/achievements/AchievementDefinition.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/ExitPopup.h"
#include "view/screens/OfferPopup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;
using Economy::AssistOffer;
using Economy::AssistPayment;
using Economy::AssistStatus;
using Economy::AssistType;

namespace {

// The popup's callbacks capture this stage's address, so it must stay where it was built. Member
// order matters as well: popup is initialised from h, so h has to be declared first.
struct OfferStage {
    ScreenHarness h;
    OfferPopup* popup = &h.AddScreen<OfferPopup>("Offer");
    AssistOffer offer{AssistType::Hint, 0, true, 100, true, false};
    // One entry per accepted choice. The ticket is kept so that a test can report on that choice
    // later, even after the popup has been closed and shown again.
    std::vector<std::pair<AssistPayment, OfferPopup::Ticket>> chosen;
    int coinsShort = 0;

    OfferStage() { popup->CoinsShort.Add([this] { ++coinsShort; }); }

    // Passes a function that reads offer at each call, so a test may change offer before or after
    // showing. The 0.4 s lets the opening run before a button is tapped.
    void Show() {
        popup->Show(AssistType::Hint, [this] { return offer; },
                    [this](AssistPayment payment, OfferPopup::Ticket ticket) { chosen.emplace_back(payment, ticket); });
        h.Seconds(0.4f);
    }
    float CoinsY() const { return popup->CoinsButton()->Object().Get<Engine::RectNode>()->AnchoredPosition().y; }
};

}  // namespace

// A refusal the player can act on leaves the popup open to choose again, while a grant or a
// reached limit closes it. Both kinds end the waiting, or the buttons would stay dead after a
// refusal.
TEST(OfferPopup, ReportKeepsTheRefusalsOpenAndClosesOnEveryOtherOutcome) {
    const struct {
        AssistStatus status;
        bool open;
        int coinsShort;
    } cases[] = {
        {AssistStatus::InsufficientCoins, true, 1},
        {AssistStatus::AdUnavailable, true, 0},
        {AssistStatus::AdNotCompleted, true, 0},
        {AssistStatus::Granted, false, 0},
        {AssistStatus::LimitReached, false, 0},
    };
    for (const auto& c : cases) {
        // A fresh stage for each row starts coinsShort and the dialog count from zero.
        OfferStage s;
        s.Show();
        s.popup->Choose(AssistPayment::Coins);
        ASSERT_TRUE(s.popup->IsWaiting());
        // Called without a ticket, the report applies to the choice made just above.
        s.popup->Report(c.status);
        EXPECT_EQ(s.popup->IsShown(), c.open) << static_cast<int>(c.status);
        EXPECT_FALSE(s.popup->IsWaiting());
        EXPECT_EQ(s.coinsShort, c.coinsShort);
        EXPECT_EQ(s.h.services->Back().OpenDialogCount(), c.open ? 1 : 0);
    }
}

// The first press puts the popup into waiting, and later presses on either button are dropped
// until a report arrives.
TEST(OfferPopup, TwoQuickPressesPayOnceAndTheButtonsSitByTheAdvertisement) {
    OfferStage s;
    s.Show();
    EXPECT_EQ(s.popup->PriceText(), PersianNumbers::Format(100));
    EXPECT_EQ(s.CoinsY(), OfferPopup::CoinsY);
    EXPECT_TRUE(s.popup->AdButton()->Object().IsActiveSelf());
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Coins"));
    // Tap answers true for all three presses, so the size of chosen is what shows that the last
    // two had no effect.
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Coins"));
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Ad"));
    ASSERT_EQ(s.chosen.size(), 1u);
    EXPECT_EQ(s.chosen[0].first, AssistPayment::Coins);

    // Without an advertisement the coin button moves down into its place.
    s.offer.AdAvailable = false;
    // Refresh asks the offer function again and so sees the changed flag, even though the coin
    // payment is still unanswered.
    s.popup->Refresh();
    EXPECT_EQ(s.CoinsY(), OfferPopup::CoinsAloneY);
    EXPECT_FALSE(s.popup->AdButton()->Object().IsActiveSelf());
}

// A press on the unaffordable coin button takes another path than a payment: it raises CoinsShort
// and wobbles the button, and the popup neither waits nor closes. That is why the advertisement
// can still be chosen afterwards.
TEST(OfferPopup, CoinsShortWobblesWithoutChoosing) {
    OfferStage s;
    s.offer.CanAffordCoins = false;
    s.Show();
    auto* image = s.popup->CoinsButton()->Object().Get<Engine::UiImage>();
    EXPECT_EQ(image->color, OfferPopup::Unaffordable);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Coins"));
    EXPECT_TRUE(s.chosen.empty());
    EXPECT_EQ(s.coinsShort, 1);
    EXPECT_TRUE(s.popup->IsShown());
    // Four frames are about 0.07 s at 60 frames a second, in the middle of the wobble. After
    // another 0.4 s the angle is compared with exactly zero, so the wobble has to set its resting
    // angle at the end and not merely come near it.
    s.h.Frame(4);
    EXPECT_NE(s.popup->CoinsButton()->Transform().LocalRotation().z, 0.0f);
    s.h.Seconds(0.4f);
    EXPECT_EQ(s.popup->CoinsButton()->Transform().LocalRotation().z, 0.0f);
    // The advertisement still pays.
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Ad"));
    ASSERT_EQ(s.chosen.size(), 1u);
    EXPECT_EQ(s.chosen[0].first, AssistPayment::RewardedAd);
}

TEST(OfferPopup, BackKeyDropsThePendingChoiceAndALateReportIsIgnored) {
    OfferStage s;
    s.Show();
    s.popup->Choose(AssistPayment::RewardedAd);
    // The ticket of the first showing, saved before the back key drops the choice.
    const auto earlier = s.chosen.back().second;
    EXPECT_EQ(s.h.Back(), Core::BackAction::CloseDialog);
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_FALSE(s.popup->HasChoice());
    EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 0);

    s.Show();
    EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 1);
    // Granted closes a popup that waits for it, as the first test shows. Here the ticket belongs
    // to the earlier showing, so the new one must stay open.
    s.popup->Report(AssistStatus::Granted, earlier);  // the advertisement of the closed showing ends
    EXPECT_TRUE(s.popup->IsShown());
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Close"));
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 0);
    ASSERT_TRUE(s.popup->CloseButton());
}

// One popup serves all four assists in turn, so each Show has to replace the title and type left
// by the one before.
TEST(OfferPopup, TitleFollowsTheAssist) {
    OfferStage s;
    const struct {
        AssistType type;
        // A pointer to member: each row names a field of the catalog, and it is read from the
        // harness's own art when the row runs.
        std::shared_ptr<Engine::Sprite> ArtCatalog::*title;
    } cases[] = {{AssistType::Undo, &ArtCatalog::undoTitle}, {AssistType::Hint, &ArtCatalog::hintTitle},
                 {AssistType::ExtraBottle, &ArtCatalog::bottleTitle}, {AssistType::ExtraMoves, &ArtCatalog::movesTitle}};
    for (const auto& c : cases) {
        // The empty choice callback is enough because no row chooses a payment.
        s.popup->Show(c.type, [&] { return s.offer; }, {});
        EXPECT_EQ(s.popup->TitleSprite(), ((*s.h.art).*c.title).get());
        EXPECT_EQ(s.popup->Type(), c.type);
        s.popup->Close();
    }
}

// Showing twice registers one dialog. The popup is then left in its three ways: the back key, Stay
// and Exit, and each must give the entry back.
TEST(ExitPopup, RegistersWhileShownAndQuitSavesFirst) {
    ScreenHarness h;
    auto& exit = h.AddScreen<ExitPopup>("Exit");
    int quits = 0;
    // Counts quits in place of the real one.
    exit.QuitOverride = [&] { ++quits; };
    exit.Show();
    exit.Show();
    EXPECT_EQ(h.services->Back().OpenDialogCount(), 1);
    EXPECT_EQ(h.Back(), Core::BackAction::CloseDialog);
    EXPECT_FALSE(exit.IsShown());

    exit.Show();
    h.Seconds(0.4f);
    ASSERT_TRUE(h.Tap("UI/SafeArea/Exit/Panel/Stay"));
    EXPECT_FALSE(exit.IsShown());
    EXPECT_EQ(h.services->Back().OpenDialogCount(), 0);

    exit.Show();
    h.Seconds(0.4f);
    // Gives the store something to write. The count is read after this, so the check sees exactly
    // the one save made by quitting.
    h.services->Store().MarkDirty();
    const int saves = h.fixture.saves->saves;
    ASSERT_TRUE(h.Tap("UI/SafeArea/Exit/Panel/Exit"));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(h.fixture.saves->saves, saves + 1);
    EXPECT_FALSE(exit.IsShown());
    EXPECT_EQ(h.services->Back().OpenDialogCount(), 0);
}

// The toast slides in, holds and slides out within 2.6 s. Null entries in a batch are skipped, and
// a batch with nothing left to announce neither shows nor counts.
TEST(AchievementToast, AnnouncesABatchFor2Point6SecondsAndRestartsOnANewOne) {
    ScreenHarness h;
    auto& toast = h.AddScreen<AchievementToast>("Toast");
    int cues = 0;
    // The comparison yields 0 or 1, so other cues leave the count alone.
    h.services->Feedback().Cue.Add([&](Core::FeedbackCue cue) { cues += cue == Core::FeedbackCue::Achievement; });
    const auto& all = h.services->Achievements().Definitions();
    std::vector<const Achievements::AchievementDefinition*> three{&all[0], nullptr, &all[1], &all[2]};

    toast.Show(std::vector<Achievements::AchievementDefinition>{});
    std::vector<const Achievements::AchievementDefinition*> none{nullptr};
    toast.Show(none);
    EXPECT_EQ(toast.ShownCount(), 0);
    EXPECT_FALSE(toast.IsShown());

    toast.Show(three);
    EXPECT_EQ(toast.Announced(), 3);
    EXPECT_TRUE(toast.BadgeShown());
    EXPECT_EQ(toast.CountText(), "۳");
    EXPECT_EQ(cues, 1);
    h.Seconds(0.5f);
    EXPECT_NEAR(toast.Pill()->AnchoredPosition().y, AchievementToast::ShownY, 1e-3f);
    h.Seconds(2.0f);  // 2.5 s in: sliding out
    EXPECT_TRUE(toast.IsShown());
    // Now 2.65 s in, just past the end, and the announced count is back to zero.
    h.Seconds(0.15f);
    EXPECT_FALSE(toast.IsShown());
    EXPECT_EQ(toast.Announced(), 0);
    EXPECT_NEAR(toast.Pill()->AnchoredPosition().y, AchievementToast::HiddenY, 1e-3f);

    std::vector<const Achievements::AchievementDefinition*> one{&all[0]};
    toast.Show(one);
    // The badge carries a number, so a single achievement goes without it.
    EXPECT_FALSE(toast.BadgeShown());
    h.Seconds(1.5f);
    toast.Show(three);  // during the hold: starts again from above the screen
    EXPECT_GT(toast.Pill()->AnchoredPosition().y, 100.0f);
    // Three counted shows: the first batch, the single one and this restart. The two empty calls
    // at the top added nothing.
    EXPECT_EQ(toast.ShownCount(), 3);
    h.Seconds(1.0f);
    EXPECT_TRUE(toast.IsShown());

    int taps = 0;
    toast.Tapped.Add([&] { ++taps; });
    ASSERT_TRUE(h.Tap("UI/SafeArea/Toast/Pill"));
    EXPECT_EQ(taps, 1);
    // Hiding ends the toast before its time is up and clears the announced count as the normal end
    // does.
    toast.Hide();
    EXPECT_FALSE(toast.IsShown());
    EXPECT_EQ(toast.Announced(), 0);
}
