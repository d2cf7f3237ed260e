#pragma once
// The settings page: sound, music and vibration switches and the version line.
//
// Each row shows an icon, its word as a picture and a switch. A press flips the matching setting
// (which the settings service stores, saves at once and announces to the sound player), then shows
// the stored value on the switch with a slide and plays the toggle cue; since the switch is set from
// what is stored, it always ends showing it. Each show places the three knobs at the stored values at
// once, without a slide. The version line stands under the popup's own node, so it stays put while
// the rows slide in, and is set in the built-in Latin face. Main thread only.
#include "engine/core/Ref.h"
#include "view/screens/DialogView.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Label;
class Sprite;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class Switch;

class SettingsPopup final : public DialogView {
public:
    static constexpr float RowWidth = 940;
    static constexpr float RowHeight = 190;
    // The built-in Latin face of the font library, for the version line only.
    static constexpr const char* DefaultFont = "Vazirmatn-Regular";
    static constexpr Engine::Color VersionColor{1, 1, 1, 0.75f};

    std::string_view DialogId() const override { return "settings"; }

    Switch* Sound() const { return sound_.Get(); }
    Switch* Music() const { return music_.Get(); }
    Switch* Vibration() const { return vibration_.Get(); }
    Engine::Label* Version() const { return version_.Get(); }

    // The stored value of the setting the switch stands for: sound effects, music, or (any other
    // switch) vibration.
    bool IsOn(const Switch& control) const;

protected:
    void Build() override;
    void OnShown() override;

private:
    Switch& Row(std::string rowName, float y, std::shared_ptr<Engine::Sprite> icon, std::shared_ptr<Engine::Sprite> label,
                std::function<void()> toggle);

    Engine::Ref<Switch> sound_, music_, vibration_;
    Engine::Ref<Engine::Label> version_;
};

}  // namespace Brimwell::View
