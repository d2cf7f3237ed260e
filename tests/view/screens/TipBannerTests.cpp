/*
 * Plays fixture stages through a real screen harness and checks which tip appears, how it is
 * dismissed and what gets recorded as seen. Each test builds a Tips, whose Play starts a stage,
 * offers the session to the banner and runs one frame. Assertions then read the banner's state,
 * the picture parts in the scene, the count of open dialogs and the seenMechanics bits in the
 * store. Those bits carry over from one Play to the next on the same Tips, so the order of stages
 * within a test decides which tips are still due.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "tests/fixtures/StageFixtures.h"
#include "view/kit/Fa.h"
#include "view/kit/Ui.h"
#include "view/screens/TipBanner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;
using Flags = Puzzle::StageRuleFlags;

namespace {

constexpr const char* Root = "UI/SafeArea/Tip";
constexpr const char* Parts = "UI/SafeArea/Tip/Panel/Picture/";

// The frozen fixture (container 4 thaws after 3 moves) with a 12-move bomb in container 0 as well.
Puzzle::StageDefinition FrozenWithBomb() {
    // The bomb text is written through modifiers, so the frozen fixture has to come with modifiers
    // already present.
    Puzzle::StageDefinition stage = Fixtures::FrozenStage();
    stage.modifiers->bombs = "0:12";
    // This assignment replaces the fixture's flags, so FrozenBottles must be named again beside
    // Bombs.
    stage.specialRules = Flags::FrozenBottles | Flags::Bombs;
    return stage;
}

// Owns a complete harness, so a new Tips starts with nothing seen and no tip open.
struct Tips {
    explicit Tips(View::Testing::HarnessOptions options = {}) : h(std::move(options)) { tip = &h.AddScreen<TipBanner>("Tip"); }

    // Starts the stage and offers its tips, as the view root does when a play starts.
    std::shared_ptr<Gameplay::PuzzleSession> Play(int stageId) {
        auto play = h.StartStage(stageId);
        tip->ShowFor(play);
        h.Frame();
        return play;
    }

    // One bit per explained mechanic: frozen bottles add 2 and bombs add 128, so both together
    // read 130.
    int Seen() const { return h.services->Store().Data().seenMechanics; }
    // Gives null when the object is missing or carries no image; callers that dereference the
    // result rely on the part being there.
    const Engine::UiImage* Part(const std::string& name) const {
        Engine::SceneObject* object = h.Find(Parts + name);
        return object ? object->Get<Engine::UiImage>() : nullptr;
    }
    // The names of the picture parts that are showing.
    std::set<std::string> ActiveParts() const {
        std::set<std::string> names;
        for (const char* name : {"Hidden", "Ice", "Digit", "Shackle", "Body", "Timer", "CapRing", "Clamp", "Stone", "Bomb",
                                 "BombDigit", "Bottle", "No"}) {
            // Reads the part's own active flag, not its parents', so the answer describes the
            // chosen picture even if something above it is switched off.
            if (const Engine::UiImage* part = Part(name); part && part->Object().IsActiveSelf()) names.insert(name);
        }
        return names;
    }

    // The part's picture lies within the panel, clear of its rim.
    void ExpectInsidePanel(const std::string& name) const {
        // Corner 0 is compared as the lower left and corner 2 as the upper right. The rim is 2% of
        // the panel's height on all four sides: a panel 500 units tall demands a gap of more than
        // 10.
        const auto panel = tip->Panel()->WorldCorners();
        const auto part = Part(name)->Object().Get<Engine::RectNode>()->WorldCorners();
        const float rim = 0.02f * (panel[2].y - panel[0].y);
        EXPECT_GT(part[0].x, panel[0].x + rim) << name;
        EXPECT_GT(part[0].y, panel[0].y + rim) << name;
        EXPECT_LT(part[2].x, panel[2].x - rim) << name;
        EXPECT_LT(part[2].y, panel[2].y - rim) << name;
    }

    ScreenHarness h;
    // Points at the screen that AddScreen made inside h; it is not owned here.
    TipBanner* tip = nullptr;
};

View::Testing::HarnessOptions WithFrozenBomb() {
    View::Testing::HarnessOptions options;
    // Replaces stage 3 for this harness alone; a Tips built without options keeps the plain frozen
    // stage.
    options.stages[3] = FrozenWithBomb();
    return options;
}

}  // namespace

TEST(TipBanner, FrozenThenBombChainOnContinueOrBackAndBothAreRecorded) {
    enum class Way { Continue, BackKey, TapOutside };
    for (const Way way : {Way::Continue, Way::BackKey, Way::TapOutside}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Built anew for each way of dismissing, because the bits recorded in one round would
        // suppress both tips in the next.
        Tips s(WithFrozenBomb());
        ASSERT_EQ(s.Seen(), 0);
        s.Play(3);

        ASSERT_TRUE(s.tip->IsShown());
        EXPECT_EQ(s.tip->Showing(), Flags::FrozenBottles);
        EXPECT_EQ(s.tip->TipText(), Fa::Tip(Flags::FrozenBottles));
        // Comparing whole sets also catches a leftover part from another mechanic's picture, not
        // just a missing one.
        EXPECT_EQ(s.ActiveParts(), (std::set<std::string>{"Ice", "Digit"}));
        EXPECT_EQ(s.Part("Digit")->sprite, s.h.art->digit3);
        // The bit is stored as soon as the tip shows, before the player dismisses it, and the
        // bomb's bit is not yet included.
        EXPECT_EQ(s.Seen(), 2);
        EXPECT_TRUE(s.h.services->Store().IsDirty());
        EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 1);

        switch (way) {
            case Way::Continue: ASSERT_TRUE(s.h.Tap("UI/SafeArea/Tip/Panel/Continue")); break;
            case Way::BackKey: EXPECT_EQ(s.h.Back(), Core::BackAction::CloseDialog); break;
            case Way::TapOutside: s.h.TapPixel(s.h.ui.Pixel(0, 800)); break;
        }
        s.h.Frame();
        ASSERT_TRUE(s.tip->IsShown());
        EXPECT_EQ(s.tip->Showing(), Flags::Bombs);
        EXPECT_EQ(s.tip->TipText(), Fa::Tip(Flags::Bombs));
        EXPECT_EQ(s.ActiveParts(), (std::set<std::string>{"Bomb", "BombDigit"}));
        // A countdown of 12 cannot be drawn with one digit: it shows 9, at that digit's own size.
        const Engine::UiImage* digit = s.Part("BombDigit");
        EXPECT_EQ(digit->sprite, s.h.art->digit9);
        const Engine::Vec2 size = digit->Object().Get<Engine::RectNode>()->Size();
        const Engine::Vec2 expected = Ui::NativeSize(s.h.art->digit9) * TipBanner::BombDigitScale;
        EXPECT_NEAR(size.x, expected.x, 0.01f);
        EXPECT_NEAR(size.y, expected.y, 0.01f);
        // 2 for the frozen bottles plus 128 for the bomb.
        EXPECT_EQ(s.Seen(), 130);
        // Still one: the second tip takes the first one's place with the back key instead of
        // stacking another dialog.
        EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 1);

        // The last tip closes back to the board.
        EXPECT_EQ(s.h.Back(), Core::BackAction::CloseDialog);
        EXPECT_FALSE(s.tip->IsShown());
        EXPECT_EQ(s.tip->Showing(), Flags::None);
        EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 0);
        EXPECT_EQ(s.Seen(), 130);

        // Another frozen stage later offers nothing: every mechanic of it has been explained.
        s.h.services->Flow().ExitStage(Core::GameState::Home);
        // The harness still holds the stage with both mechanics, so this play would show a tip if
        // either bit were missing.
        s.Play(3);
        EXPECT_FALSE(s.tip->IsShown());
        EXPECT_EQ(s.Seen(), 130);
    }
}

TEST(TipBanner, EndingThePlayDuringTheFirstTipLeavesTheSecondUnseen) {
    Tips s(WithFrozenBomb());
    s.Play(3);
    ASSERT_EQ(s.tip->Showing(), Flags::FrozenBottles);

    // Hide ends the whole chain, unlike Continue, the back key or a tap outside, which move on to
    // the next tip.
    s.tip->Hide();
    s.h.Frame();
    EXPECT_FALSE(s.tip->IsShown());
    EXPECT_EQ(s.tip->Showing(), Flags::None);
    EXPECT_EQ(s.Seen(), 2);
    EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 0);
    // The back key now belongs to the game again, not to a tip.
    EXPECT_EQ(s.h.Back(), Core::BackAction::Pause);

    // The bomb's tip waits for the next stage that has one.
    s.h.services->Flow().Resume();
    s.h.services->Flow().ExitStage(Core::GameState::Home);
    // The frozen bit is already set, so the same stage now opens directly on the bomb.
    s.Play(3);
    EXPECT_EQ(s.tip->Showing(), Flags::Bombs);
    EXPECT_EQ(s.Seen(), 130);
}

TEST(TipBanner, EachMechanicShowsItsSentenceAndOnlyItsPicture) {
    struct Row {
        int stage;
        Flags mechanic;
        std::set<std::string> parts;
    };
    const Row rows[] = {
        {2, Flags::HiddenLayers, {"Hidden"}},     {3, Flags::FrozenBottles, {"Ice", "Digit"}},
        {4, Flags::LockedBottles, {"Shackle", "Body"}}, {5, Flags::ColorCaps, {"CapRing"}},
        {6, Flags::NarrowNecks, {"Clamp"}},       {7, Flags::Stones, {"Stone"}},
        {8, Flags::Bombs, {"Bomb", "BombDigit"}}, {9, Flags::MoveLimit, {"Timer"}},
        {10, Flags::Tight, {"Bottle", "No"}},
    };
    // Shared by all rows, which works because each stage brings a mechanic no earlier row has
    // recorded.
    Tips s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        s.Play(row.stage);
        ASSERT_TRUE(s.tip->IsShown());
        EXPECT_EQ(s.tip->Showing(), row.mechanic);
        EXPECT_EQ(s.tip->TipText(), Fa::Tip(row.mechanic));
        EXPECT_FALSE(s.tip->TipText().empty());
        EXPECT_EQ(s.ActiveParts(), row.parts);
        for (const std::string& name : row.parts) s.ExpectInsidePanel(name);
        // The Close object exists but stays switched off.
        EXPECT_FALSE(s.h.Find("UI/SafeArea/Tip/Panel/Close")->IsActiveSelf());
        ASSERT_NE(s.tip->ContinueButton(), nullptr);
        // With no further mechanic to explain, the click closes the banner at once, without
        // waiting for a frame.
        s.tip->ContinueButton()->Click();
        EXPECT_FALSE(s.tip->IsShown());
        s.h.services->Flow().ExitStage(Core::GameState::Home);
    }
    // Nine mechanics with one bit each fill the lowest nine bits: 2^9 - 1 = 511.
    EXPECT_EQ(s.Seen(), 511);

    // The fixtures' counts: the frozen bottle thaws after 3 moves, the bomb goes off after 3.
    s.h.services->Store().Data().seenMechanics = 0;
    // Clearing the bits makes the tips of stages 3 and 8 due again.
    s.Play(3);
    EXPECT_EQ(s.Part("Digit")->sprite, s.h.art->digit3);
    s.tip->Hide();
    s.h.services->Flow().ExitStage(Core::GameState::Home);
    s.Play(8);
    EXPECT_EQ(s.Part("BombDigit")->sprite, s.h.art->digit3);
}

TEST(TipBanner, CapRingAndLockBodyTakeTheColourOfTheFirstContainerThatHasOne) {
    View::Testing::HarnessOptions options;
    Puzzle::StageDefinition capped = Fixtures::CappedStage();
    // Container 3 has colour 5 and container 4 has colour 1, so the ring must take 5; two
    // different colours make a wrong pick visible.
    capped.modifiers->capped = "3:5,4:1";
    options.stages[5] = capped;
    Tips s(std::move(options));

    s.Play(5);
    ASSERT_EQ(s.tip->Showing(), Flags::ColorCaps);
    EXPECT_EQ(s.Part("CapRing")->color, s.h.art->Liquid(5));
    s.tip->Hide();
    s.h.services->Flow().ExitStage(Core::GameState::Home);

    s.Play(4);  // locked «1:0»
    ASSERT_EQ(s.tip->Showing(), Flags::LockedBottles);
    EXPECT_EQ(s.Part("Body")->color, s.h.art->Liquid(0));
}

TEST(TipBanner, APlainStageOrNoPlayShowsNothing) {
    Tips s;
    s.Play(1);
    EXPECT_FALSE(s.tip->IsShown());
    EXPECT_EQ(s.tip->Showing(), Flags::None);
    // A null session is accepted and leaves the banner closed.
    s.tip->ShowFor(nullptr);
    EXPECT_FALSE(s.tip->IsShown());
    // Neither call recorded anything, since no tip was shown.
    EXPECT_EQ(s.Seen(), 0);

    // A value that is not one mechanic has no sentence and opens nothing.
    auto play = s.h.services->Flow().Session();
    // Show is called directly here, bypassing ShowFor's choice of mechanic, with two bits set at
    // once.
    s.tip->Show(Flags::FrozenBottles | Flags::Bombs, play);
    EXPECT_FALSE(s.tip->IsShown());
    EXPECT_EQ(s.tip->Showing(), Flags::None);
    // Hiding what is not shown changes nothing.
    s.tip->Hide();
    // An extra Hide must not disturb the dialog count, which stays at zero.
    EXPECT_EQ(s.h.services->Back().OpenDialogCount(), 0);
}
