#pragma once
// The one-sentence tip of a mechanic a player meets for the first time, shown when a stage starts: a
// panel over the board with a picture of the mechanic, made of the board's own overlay sprites (tinted
// and numbered from the stage's rules), the sentence and a continue button.
//
// Each mechanic is explained once per player: its bit goes into PlayerData::seenMechanics (and the
// store is marked dirty, for the next autosave) the moment its tip opens, whether or not it is read.
// A stage with several new mechanics shows them one after another in Order, each opened when the
// player closes the one before (continue, a tap outside, the back key). Hide - the view root's call at
// the end of a play - closes without chaining and forgets the play, so tips not yet shown stay unseen.
//
// The panel never hides the bottles it talks about: while it is open the view root keeps RoomBelowBoard
// free under the board, and the panel stands in the free band below the board's bottles (or above
// them when that band is the larger); when neither band holds it whole it is scaled down to the
// larger one. Without a board it stands at the screen's centre.
//
// A panel-style dialog registered under "mechanic_tip" while open. Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "puzzle/StageRuleFlags.h"
#include "view/screens/DialogView.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Gameplay {
class PuzzleSession;
}
namespace Brimwell::Engine {
class Button;
class RectNode;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class PersianLabel;

class TipBanner final : public DialogView {
public:
    using Flags = Puzzle::StageRuleFlags;

    static constexpr Engine::Vec2 Size{1000, 660};
    static constexpr float TextWidth = 920;
    static constexpr Engine::Vec2 PicturePosition{0, 176};
    static constexpr Engine::Vec2 PictureSize{300, 200};
    static constexpr int TextSize = 50;
    static constexpr float ContinueY = -218;
    // Kept free between the panel and the bottles, and between the panel and the screen's edges.
    static constexpr float BoardGap = 24;
    static constexpr float EdgeMargin = 12;
    // What the board leaves free below it while a tip is open (canvas units from the safe area's
    // bottom), so that the panel stands there whole.
    static constexpr float RoomBelowBoard() { return Size.y + EdgeMargin + BoardGap; }
    // The smallest the panel is scaled to when no band holds it whole (its sentence stays readable).
    static constexpr float MinFitScale = 0.6f;
    static constexpr float IceDigitScale = 2.6f;
    static constexpr float BombDigitScale = 2.4f;
    // The order in which a stage's new mechanics are explained.
    static constexpr std::array<Flags, 9> Order{Flags::HiddenLayers, Flags::FrozenBottles, Flags::LockedBottles,
                                                Flags::MoveLimit,    Flags::ColorCaps,     Flags::NarrowNecks,
                                                Flags::Stones,       Flags::Bombs,         Flags::Tight};

    std::string_view DialogId() const override { return "mechanic_tip"; }

    // The screen rectangle (pixels, origin bottom-left) the panel must leave in sight: the board's
    // bottles. Empty, or answering nothing, leaves the panel at the centre.
    std::function<std::optional<Engine::Rect>()> keepInSight;

    // Remembers the play and opens the first of its mechanics the player has not been shown; nothing
    // for no play or when every mechanic of the stage has been explained.
    void ShowFor(std::shared_ptr<Gameplay::PuzzleSession> session);
    // Fills the sentence and the picture for one mechanic from the play's rules and opens the panel;
    // nothing (Showing unchanged) for a value that is not one mechanic.
    void Show(Flags mechanic, const std::shared_ptr<Gameplay::PuzzleSession>& session);
    // Closes without opening the next tip and forgets the play.
    void Hide();

    // One picture part: an image in the picture area at `position`, sized native x scale, catching no hits.
    Engine::UiImage& World(std::string partName, std::shared_ptr<Engine::Sprite> sprite, Engine::Vec2 position, float scale);

    // Read-backs: the mechanic on show (None when hidden), the sentence, the continue button.
    Flags Showing() const noexcept { return showing_; }
    std::string TipText() const;
    Engine::Button* ContinueButton() const noexcept { return continue_.Get(); }
    Engine::RectNode* Picture() const noexcept { return picture_.Get(); }

    // Where the panel stands now (anchored position) and its scale at rest.
    Engine::Vec2 PanelPosition() const noexcept { return position_; }
    float FitScale() const noexcept { return fit_; }

protected:
    void Build() override;
    void OnShown() override;
    void OnClosed() override;
    void OnLateFrame() override;

private:
    struct Part {
        Flags shownFor;
        Engine::Ref<Engine::UiImage> image;
    };
    void SetDigit(Engine::UiImage* digit, int value, float scale) const;
    // Moves the panel clear of keepInSight's rectangle and applies its scale (times the pop-in's).
    void Place();
    Engine::Routine PopInFitted();

    std::shared_ptr<Gameplay::PuzzleSession> session_;
    bool hiding_ = false;
    Flags showing_ = Flags::None;
    Engine::Vec2 position_{};
    float fit_ = 1;
    float pop_ = 1;
    Engine::Ref<PersianLabel> text_;
    Engine::Ref<Engine::RectNode> picture_;
    Engine::Ref<Engine::Button> continue_;
    Engine::Ref<Engine::UiImage> iceDigit_, lockBody_, capRing_, bombDigit_;
    std::array<Part, 13> parts_{};
};

}  // namespace Brimwell::View
