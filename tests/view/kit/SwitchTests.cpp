/*
 * Checks an on/off switch whose knob slides between two rests, left at x = -40 for on and right at
 * x = 40 for off. Set changes the state and the track picture at once, and its second argument
 * chooses between a slide and a jump. A tap only calls the callback given to Create, so whoever
 * owns the switch must answer with Set. Slides advance only as KitScene runs frames, which lets
 * the tests count them.
 */
#include "view/kit/Switch.h"

#include "../ViewTestDevice.h"
#include "KitScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "view/kit/PressFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Vec2;

namespace {

class SwitchTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so KitScene has already ensured the device when the
    // sprites are made.
    SwitchTest() {
        art.on = Testing::BlankSprite(160, 80, 100, "toggleOn");
        art.off = Testing::BlankSprite(160, 80, 100, "toggleOff");
        art.knob = Testing::BlankSprite(64, 64, 100, "toggleKnob");
    }
    // Declared before the scene, so the sprites are released after the scene's objects are gone.
    SwitchArt art;
    Testing::KitScene ui;
    int taps = 0;

    Switch& Make() { return Switch::Create(&ui.Root(), art, {100, 200}, [this] { ++taps; }); }
    static Vec2 KnobOf(const Switch& s) { return s.Knob()->AnchoredPosition(); }
    static std::string Track(const Switch& s) { return s.Object().Get<Engine::UiImage>()->sprite->name; }
};

}  // namespace

TEST_F(SwitchTest, CreatedAsTheOnPictureWithTheKnobOnTheLeft) {
    Switch& s = Make();
    EXPECT_EQ(s.Object().Name(), "Switch");
    // Before the first Set the state is off although the picture and knob show on, so a caller has
    // to Set the real state once.
    EXPECT_FALSE(s.IsOn());
    EXPECT_EQ(Track(s), "toggleOn");
    EXPECT_EQ(s.Knob()->Object().Name(), "Knob");
    EXPECT_EQ(s.Knob()->Object().Parent(), &s.Object());
    // The knob lets the pointer through, so a tap on it lands on the switch.
    EXPECT_FALSE(s.Knob()->Object().Get<Engine::UiImage>()->raycastTarget);
    EXPECT_EQ(s.Knob()->Size(), (Vec2{64, 64}));
    EXPECT_EQ(s.Object().Get<Engine::RectNode>()->Size(), (Vec2{160, 80}));
    EXPECT_EQ(s.Object().Get<Engine::RectNode>()->AnchoredPosition(), (Vec2{100, 200}));
    EXPECT_TRUE(s.Object().Get<PressFeedback>());
    EXPECT_EQ(s.Button(), s.Object().Get<Engine::Button>());
    EXPECT_EQ(KnobOf(s), (Vec2{-40, 2}));
    EXPECT_EQ(Switch::KnobAt(true), (Vec2{-40, 2}));
    EXPECT_EQ(Switch::KnobAt(false), (Vec2{40, 2}));

    s.Set(true, false);
    EXPECT_TRUE(s.IsOn());
    EXPECT_EQ(KnobOf(s), (Vec2{-40, 2}));
    EXPECT_EQ(Track(s), "toggleOn");
    EXPECT_FALSE(s.IsSliding());
}

TEST_F(SwitchTest, SlidesWithAnOvershootAndSettles) {
    Switch& s = Make();
    s.Set(true, false);
    s.Set(false, true);
    EXPECT_EQ(Track(s), "toggleOff");  // at once
    EXPECT_TRUE(s.IsSliding());
    EXPECT_EQ(KnobOf(s), (Vec2{-40, 2}));  // the first step is the eased 0
    // Lower than any position the knob takes, so the first frame replaces it.
    float furthest = -1000;
    int frames = 0;
    // The limit of 60 ends the loop if the slide never settles.
    while (s.IsSliding() && frames < 60) {
        ui.Frame();
        ++frames;
        furthest = std::max(furthest, KnobOf(s).x);
        EXPECT_FLOAT_EQ(KnobOf(s).y, 2.0f);
    }
    EXPECT_EQ(frames, 11);  // 0.18 s at 1/60 s: ten eased steps, then exactly the target
    EXPECT_GT(furthest, 40.0f);
    // The way is 80 units long, so an overshoot of about a tenth reaches x = 48; the bound is
    // 48.8.
    EXPECT_LT(furthest, 40.0f + 0.11f * 80.0f);
    EXPECT_EQ(KnobOf(s), (Vec2{40, 2}));
    EXPECT_FALSE(s.IsOn());
}

TEST_F(SwitchTest, ASecondSetSlidesOnFromWhereTheFirstStopped) {
    Switch& s = Make();
    s.Set(true, false);
    s.Set(false, true);
    ui.Frame(2);
    const Vec2 midway = KnobOf(s);
    EXPECT_GT(midway.x, -40.0f);
    EXPECT_LT(midway.x, 40.0f);
    s.Set(true, true);
    EXPECT_EQ(KnobOf(s), midway);  // the new slide starts where the knob was
    ui.Frame();
    EXPECT_LT(KnobOf(s).x, midway.x);
    // With the frame before it this makes 13, more than the 11 a full slide takes.
    ui.Frame(12);
    EXPECT_FALSE(s.IsSliding());
    EXPECT_EQ(KnobOf(s), (Vec2{-40, 2}));
}

TEST_F(SwitchTest, AnInactiveSwitchJumpsAndHidingSnapsIt) {
    Switch& s = Make();
    // Starts at the off rest, so the jump to on is a visible move from 40 to -40.
    s.Set(false, false);
    s.Object().SetActive(false);
    s.Set(true, true);
    EXPECT_FALSE(s.IsSliding());
    EXPECT_EQ(KnobOf(s), (Vec2{-40, 2}));
    s.Object().SetActive(true);

    // Hidden mid-slide: shown again settled.
    s.Set(false, true);
    ui.Frame(3);
    s.Object().SetActive(false);
    // Hiding puts the knob on its target at once, and the frames after showing it again prove that
    // the old slide does not resume.
    EXPECT_EQ(KnobOf(s), (Vec2{40, 2}));
    EXPECT_FALSE(s.IsSliding());
    s.Object().SetActive(true);
    ui.Frame(3);
    EXPECT_EQ(KnobOf(s), (Vec2{40, 2}));
}

TEST_F(SwitchTest, ATapOnlyReports) {
    Switch& s = Make();
    s.Set(true, false);
    ui.Frame();
    // The switch was placed at (100, 200) from the canvas centre, so this is its middle.
    const Vec2 at = ui.Pixel(100, 200);
    ui.Down(at);
    EXPECT_FLOAT_EQ(s.Transform().LocalScale().x, PressFeedback::PressedScale);
    ui.Up(at);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(s.IsOn());
    EXPECT_EQ(Track(s), "toggleOn");
    EXPECT_EQ(KnobOf(s), (Vec2{-40, 2}));
    EXPECT_EQ(s.Transform().LocalScale(), Engine::Vec3::One());
}
