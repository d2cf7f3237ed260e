// The settings page: each switch shows what is stored, a press flips and saves its setting, slides the
// knob and plays the toggle cue once; the version line.
#include "ScreenHarness.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/kit/Switch.h"
#include "view/screens/SettingsPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Core::FeedbackCue;
using View::Testing::ScreenHarness;

namespace {

// Opens nothing by itself, so a test can change settings before the page first shows. The
// recorders are attached after the screen is set up and therefore hold only what happens later.
// Both handlers capture this, so the object has to stay where it was constructed.
struct SettingsPage {
    SettingsPage() {
        popup = &h.AddScreen<SettingsPopup>("Settings");
        h.services->Feedback().Cue.Add([this](FeedbackCue cue) { cues.push_back(cue); });
        h.services->Settings().Changed.Add([this] { ++changes; });
    }

    int Toggles() const { return static_cast<int>(std::count(cues.begin(), cues.end(), FeedbackCue::Toggle)); }

    ScreenHarness h;
    SettingsPopup* popup = nullptr;
    std::vector<FeedbackCue> cues;
    int changes = 0;
};

Engine::Vec2 KnobOf(const Switch& control) { return control.Knob()->AnchoredPosition(); }

Engine::UiImage& TrackOf(const Switch& control) { return *control.Object().Get<Engine::UiImage>(); }

}  // namespace

TEST(Settings, OpensWithEveryKnobAtItsStoredPlaceWithoutASlide) {
    SettingsPage s;
    // Changed after Setup but before Open, so a page that had kept the values from its setup would
    // show the wrong knob.
    s.h.services->Settings().SetHapticsEnabled(false);  // stored while the page is closed
    s.popup->Open();
    for (Switch* control : {s.popup->Sound(), s.popup->Music(), s.popup->Vibration()}) {
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->IsSliding());
    }
    // No frame has run since Open, so the knobs must have been placed by the call itself and not
    // by an animation.
    EXPECT_EQ(KnobOf(*s.popup->Sound()), Switch::KnobAt(true));
    EXPECT_EQ(KnobOf(*s.popup->Music()), Switch::KnobAt(true));
    EXPECT_EQ(KnobOf(*s.popup->Vibration()), Switch::KnobAt(false));
    EXPECT_EQ(TrackOf(*s.popup->Sound()).sprite, s.h.art->toggleOn);
    EXPECT_EQ(TrackOf(*s.popup->Vibration()).sprite, s.h.art->toggleOff);
    EXPECT_TRUE(s.cues.empty());
}

TEST(Settings, OneTapOnMusicTurnsItOffSavesOnceAndSlidesTheKnobOver) {
    SettingsPage s;
    s.popup->Open();
    s.h.Seconds(0.3f);  // the page's slide-in
    // Counted from here, because the checks concern what the tap adds and not what starting up or
    // opening may have saved.
    const int savesBefore = s.h.fixture.saves->saves;
    const int changesBefore = s.changes;

    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Settings/Content/Music/Switch"));
    EXPECT_FALSE(s.h.services->Settings().MusicEnabled());
    EXPECT_TRUE(s.h.services->Settings().SfxEnabled());
    EXPECT_TRUE(s.h.services->Settings().HapticsEnabled());
    EXPECT_EQ(s.h.fixture.saves->saves, savesBefore + 1);
    EXPECT_EQ(s.changes, changesBefore + 1);
    EXPECT_EQ(s.Toggles(), 1);
    // Together with the single toggle above, this rules out a second cue of another kind, such as
    // a general button sound.
    EXPECT_EQ(s.cues.size(), 1u);
    EXPECT_EQ(TrackOf(*s.popup->Music()).sprite, s.h.art->toggleOff);

    // Sliding (it overshoots on the way), and at +40 after 0.18 s.
    Switch& music = *s.popup->Music();
    // A tap takes two frames, about 0.033 s, so the 0.18 s slide is still under way.
    EXPECT_TRUE(music.IsSliding());
    EXPECT_LT(KnobOf(music).x, Switch::Travel);
    // Runs 11 frames, about 0.183 s, enough to finish the slide; the knob must then rest at
    // exactly its end position.
    s.h.Seconds(Switch::SlideSeconds);
    EXPECT_EQ(KnobOf(music), Switch::KnobAt(false));
    EXPECT_FALSE(music.IsSliding());
    EXPECT_EQ(KnobOf(*s.popup->Sound()), Switch::KnobAt(true));

    // A second tap turns it back on, with one more save and one more cue.
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Settings/Content/Music/Switch"));
    EXPECT_TRUE(s.h.services->Settings().MusicEnabled());
    EXPECT_EQ(s.h.fixture.saves->saves, savesBefore + 2);
    EXPECT_EQ(s.Toggles(), 2);
    s.h.Seconds(0.2f);
    EXPECT_EQ(KnobOf(music), Switch::KnobAt(true));
}

TEST(Settings, EachSwitchFlipsItsOwnSettingAndTheBackKeyKeepsThem) {
    SettingsPage s;
    s.popup->Open();
    s.h.Seconds(0.3f);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Settings/Content/Sound/Switch"));
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Settings/Content/Vibration/Switch"));
    // A reference to the live settings, so the same name shows the values both before and after
    // the back press.
    const auto& settings = s.h.services->Settings();
    EXPECT_FALSE(settings.SfxEnabled());
    EXPECT_TRUE(settings.MusicEnabled());
    EXPECT_FALSE(settings.HapticsEnabled());
    EXPECT_EQ(s.Toggles(), 2);
    EXPECT_TRUE(s.popup->IsOn(*s.popup->Music()));
    EXPECT_FALSE(s.popup->IsOn(*s.popup->Vibration()));

    int closed = 0;
    s.popup->Closed.Add([&] { ++closed; });
    // Closing with the back key is not a cancel: the flips were saved when pressed, and neither
    // the live settings nor the stored copy may revert.
    s.h.Back();
    EXPECT_FALSE(s.popup->IsShown());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(settings.SfxEnabled());
    EXPECT_FALSE(settings.HapticsEnabled());
    EXPECT_FALSE(s.h.fixture.saves->stored->settings.sfxEnabled);

    // Reopened, the knobs stand where the settings are.
    s.popup->Open();
    // Checked without stepping a frame, so reopening has to place the knobs directly, as the first
    // opening did.
    EXPECT_EQ(KnobOf(*s.popup->Sound()), Switch::KnobAt(false));
    EXPECT_EQ(KnobOf(*s.popup->Music()), Switch::KnobAt(true));
    EXPECT_EQ(KnobOf(*s.popup->Vibration()), Switch::KnobAt(false));
}

TEST(Settings, TheVersionLineStandsStillAtTheBottomInTheLatinFace) {
    SettingsPage s;
    s.popup->Open();
    Engine::Label& version = *s.popup->Version();
    EXPECT_EQ(version.text, "Version " + Engine::Application::Version());
    EXPECT_FALSE(Engine::Application::Version().empty());
    ASSERT_NE(version.font, nullptr);
    // Compares font pointers, so the label must use the very object the library returns for that
    // name, and not the art catalog's font.
    EXPECT_EQ(version.font, Engine::FontLibrary::Find(SettingsPopup::DefaultFont));
    EXPECT_NE(version.font, s.h.art->font);
    EXPECT_EQ(version.FontSize(), 34);
    // 0.75 has an exact binary form, so plain equality is reliable here.
    EXPECT_EQ(version.color.a, 0.75f);
    // Under the popup's own node, not the sliding content.
    EXPECT_EQ(version.Object().Parent(), &s.popup->Object());
    const Engine::RectNode& node = version.Node();
    EXPECT_EQ(node.AnchorMin(), Ui::Bottom);
    EXPECT_EQ(node.AnchoredPosition(), (Engine::Vec2{0, 64}));
}
