#pragma once
// Tells the player that what they play is not being kept: the save cannot be written (full or
// read-only storage), or cannot be read, in which case the game plays on the last saved game (or a
// fresh one when none read) until it can. It offers to try again at once; a close, a tap outside or
// the back key puts it away until saving has worked again and then fails anew.
//
// It follows the store by itself: every failed save opens it (unless put away), every successful save
// or reload closes it. Registered with the back navigator under DialogId while shown.
#include "core/Event.h"
#include "engine/core/Ref.h"
#include "view/screens/DialogView.h"

#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Button;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class PersianLabel;

class SaveNoticePopup final : public DialogView {
public:
    static constexpr const char* Id = "save_notice";
    static constexpr Engine::Vec2 Size{1000, 760};

    // "The game is not being saved"
    static constexpr const char* Title = "بازی ذخیره نمی\u200Cشود";
    static constexpr const char* CannotWrite =
        "الان نمی\u200Cشود پیشرفتت را ذخیره کرد؛ شاید حافظه\u200Cی گوشی پر است. کمی جا باز کن و دوباره امتحان کن.";
    static constexpr const char* CannotReadUsingLast =
        "بازی ذخیره\u200Cشده\u200Cات الان خوانده نمی\u200Cشود. با آخرین بازی ذخیره\u200Cشده ادامه می\u200Cدهی، ولی پیشرفتت الان "
        "ذخیره نمی\u200Cشود.";
    static constexpr const char* CannotRead =
        "بازی ذخیره\u200Cشده\u200Cات الان خوانده نمی\u200Cشود و پیشرفتت الان ذخیره نمی\u200Cشود. کمی بعد دوباره امتحان کن.";
    static constexpr const char* Retry = "دوباره امتحان کن";

    std::string_view DialogId() const override { return Id; }

    // Opens the notice when saving is failing now and the player has not put it away.
    void ShowIfFailing();
    // The retry button: saves at once; closes on success, wobbles the button otherwise.
    void RetryNow();

    // The sentence the notice shows for the store's current state.
    std::string_view Message() const;
    std::string MessageText() const;
    Engine::Button* RetryButton() const noexcept { return retry_.Get(); }
    bool PutAway() const noexcept { return putAway_; }

protected:
    void Build() override;
    void OnShown() override;
    void OnClosed() override;
    void OnDestroyed() override;

private:
    void OnSaveFailed();
    void OnSaveWorks();

    Engine::Ref<PersianLabel> message_;
    Engine::Ref<Engine::Button> retry_;
    // Closed by the player during this run of failures; cleared when saving works again.
    bool putAway_ = false;
    // Set while the notice closes itself, so that close is not taken for the player's.
    bool closingItself_ = false;
    bool subscribed_ = false;
    Event<>::Handle failed_ = 0, saved_ = 0, reloaded_ = 0;
};

}  // namespace Brimwell::View
