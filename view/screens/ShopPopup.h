#pragma once
// The designs shop: a tab of backgrounds and a tab of bottles, each a grid of cards with a preview.
// Not a DialogView: it keeps its own back entries (the page's and the preview's).
#include "core/Event.h"
#include "view/screens/ScreenView.h"
#include "view/screens/ShopTab.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Brimwell::View {

class ShopPopup final : public ScreenView {
public:
    static constexpr const char* DialogId = "shop";
    static constexpr const char* PreviewId = "shop_preview";

    // A design id to show live behind the shop, or none for the selected background again.
    Event<const std::optional<std::string>&> PreviewBackground;
    Event<> Closed;

    void Open(ShopTab kind, std::function<void()> onClosed) { tab_ = kind; onClosed_ = std::move(onClosed); SetVisible(true); }
    void Close() {
        if (!IsShown()) return;
        SetVisible(false);
        if (auto closed = std::exchange(onClosed_, nullptr)) closed();
        Closed.Raise();
    }
    std::optional<ShopTab> Tab() const noexcept { return tab_; }

protected:
    void Build() override;

private:
    std::optional<ShopTab> tab_;
    std::function<void()> onClosed_;
};

}  // namespace Brimwell::View
