/*
 * Builds the sound, music and vibration rows and keeps each switch in step with its stored
 * setting. A press runs the row's toggle on the settings service, then reads the value back
 * through IsOn and moves the switch to it. IsOn tells the switches apart by address, so Build has
 * to keep each Row result in its own Ref.
 */
#include "view/screens/SettingsPopup.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/feedback/FeedbackCue.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Switch.h"
#include "view/kit/Ui.h"

namespace Brimwell::View {

void SettingsPopup::Build() {
    const ArtCatalog& art = *Art();
    BuildPage(art.settingsTitle);
    // The toggles capture the service itself, not a copy, so it has to outlive the switches.
    auto& settings = Services()->Settings();
    sound_ = Row("Sound", 240, art.soundIcon, art.soundLabel, [&settings] { settings.SetSfxEnabled(!settings.SfxEnabled()); });
    music_ = Row("Music", 0, art.musicIcon, art.musicLabel, [&settings] { settings.SetMusicEnabled(!settings.MusicEnabled()); });
    vibration_ = Row("Vibration", -240, art.vibrationIcon, art.vibrationLabel,
                     [&settings] { settings.SetHapticsEnabled(!settings.HapticsEnabled()); });

    Engine::Label& version = Ui::AddLabel("Version", &Object(), Engine::FontLibrary::Find(DefaultFont), 34, VersionColor, Ui::Bottom,
                                          {0, 64}, {700, 60}, Engine::TextAnchor::MiddleCenter, 0, std::nullopt, true);
    version.text = "Version " + Engine::Application::Version();
    version_ = version;
}

Switch& SettingsPopup::Row(std::string rowName, float y, std::shared_ptr<Engine::Sprite> icon, std::shared_ptr<Engine::Sprite> label,
                           std::function<void()> toggle) {
    const ArtCatalog& art = *Art();
    Engine::UiImage& row = Ui::AddImage(std::move(rowName), &Panel()->Object(), art.dayCard, Ui::Center, {0, y},
                                        Engine::Vec2{RowWidth, RowHeight});
    // The size is read here because the next call moves the sprite away; the label below follows
    // the same order.
    const Engine::Vec2 iconSize = Ui::NativeSize(icon);
    Ui::AddImage("Icon", &row.Object(), std::move(icon), Ui::Center, {370, 4}, iconSize * 1.15f);
    // Right-aligned at x 270 whatever the word's width, so the words line up beside the icons.
    const Engine::Vec2 labelSize = Ui::NativeSize(label);
    // Drawn at 1.2 times its width, the word reaches 0.6 of that width to each side of its centre.
    // A word 200 wide is centred at 150 and drawn 240 wide, so its right edge is at 270.
    Ui::AddImage("Label", &row.Object(), std::move(label), Ui::Center, {270 - 0.6f * labelSize.x, 6}, labelSize * 1.2f);

    // The press handler needs the switch that Create has yet to return. It holds a shared box that
    // is filled just after the call, and a press that finds the box empty does nothing.
    auto control = std::make_shared<Engine::Ref<Switch>>();
    Switch& made = Switch::Create(&row.Object(), {art.toggleOn, art.toggleOff, art.toggleKnob}, {-320, 4}, [this, control, toggle = std::move(toggle)] {
        Switch* pressed = control->Get();
        if (!pressed) return;
        toggle();
        pressed->Set(IsOn(*pressed), true);
        Services()->Feedback().Emit(Core::FeedbackCue::Toggle);
    });
    *control = made;
    made.Transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    return made;
}

bool SettingsPopup::IsOn(const Switch& control) const {
    const auto& settings = Services()->Settings();
    if (&control == sound_.Get()) return settings.SfxEnabled();
    if (&control == music_.Get()) return settings.MusicEnabled();
    return settings.HapticsEnabled();
}

void SettingsPopup::OnShown() {
    for (Switch* control : {sound_.Get(), music_.Get(), vibration_.Get()}) {
        if (control) control->Set(IsOn(*control), false);
    }
    DialogView::OnShown();
}

}  // namespace Brimwell::View
