#pragma once
// The base of the popups the back key must be able to close. While open, a dialog is registered with
// the back navigator under DialogId; it is either hidden, or shown and registered. It comes in one of
// two shapes: a centred panel over a dimmer whose tap closes it (BuildPanel), or a full page with the
// shared page chrome (BuildPage).
//
// Close() unregisters, hides, runs OnClosed and raises Closed; the back key's close does the same
// without touching the navigator, which has already dropped the entry. Closed is raised once per
// close, whichever way. Hiding with SetVisible(false) directly would leave the entry registered.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "view/screens/PageChrome.h"
#include "view/screens/ScreenView.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Brimwell::Engine {
class Button;
class CanvasGroup;
class RectNode;
class Sprite;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class DialogView : public ScreenView {
public:
    static constexpr float DimmerAlpha = 0.58f;

    Event<> Closed;

    Engine::RectNode* Panel() const noexcept { return panel_.Get(); }
    Engine::Button* CloseButton() const noexcept { return closeButton_.Get(); }
    bool IsPage() const noexcept { return static_cast<bool>(page_); }
    const PageChrome::PartsPtr& Page() const noexcept { return page_; }

    virtual std::string_view DialogId() const = 0;

    void Open();
    void Close();

protected:
    void OnShown() override;
    virtual void OnClosed() {}
    void RaiseClosed();

    Engine::RectNode& BuildPanel(Engine::Vec2 size, float y, std::shared_ptr<Engine::Sprite> title);
    Engine::RectNode& BuildPage(std::shared_ptr<Engine::Sprite> title);
    // Page style only; the pill's node (null in panel style).
    Engine::RectNode* AddCoinCounter(std::function<void()> onClick);

private:
    void BackClose();

    Engine::Ref<Engine::RectNode> panel_;
    Engine::Ref<Engine::Button> closeButton_;
    PageChrome::PartsPtr page_;
    Engine::Ref<Engine::CanvasGroup> pageGroup_;
};

}  // namespace Brimwell::View
