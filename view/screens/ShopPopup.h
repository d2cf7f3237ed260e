#pragma once
// The designs shop: a full page with a tab of backgrounds and a tab of bottle skins, each a cosmetic
// grid of its category, where the player browses, previews, selects and buys designs.
//
// Pressing a card opens its preview: a bottle skin shows animated in a showcase panel over the page; a
// background shows live behind the page (PreviewBackground asks the view root to put it in the game's
// background view), the body hidden and a bar kept at the bottom. The preview carries the design's
// name and tier ribbon, arrows to the previous and next design of the grid (wrapping round), and one
// action: Use, a price button, the in-use check, or a line telling how the design is won.
//
// Not a dialog: it keeps two back entries of its own, DialogId while the page is shown and PreviewId
// above it while a preview is open, so the back key closes the preview first and then the page. Every
// way of closing the page (Close, the back key) closes the preview, leaves the tab (its new marks are
// cleared and its pictures released), runs the one-shot callback given to Open and raises Closed,
// once. Ownership, selection, new marks, prices and the balance are read from the services each
// time; the page keeps no design data of its own. Main thread only.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/cosmetics/CosmeticDefinition.h"
#include "view/screens/PageChrome.h"
#include "view/screens/ScreenView.h"
#include "view/screens/ShopTab.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Button;
class CanvasGroup;
class Label;
class RectNode;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class BottlePreviewView;
class CosmeticGrid;
class PersianLabel;

class ShopPopup final : public ScreenView {
public:
    static constexpr const char* DialogId = "shop";
    static constexpr const char* PreviewId = "shop_preview";
    static constexpr float TabsY = -282;
    static constexpr float BodyTop = 372;
    static constexpr Engine::Color PriceInk{31 / 255.0f, 90 / 255.0f, 8 / 255.0f, 1};
    static constexpr Engine::Color Unaffordable{0.7f, 0.7f, 0.78f, 1};
    static constexpr Engine::Color ShowcaseColor{0.34f, 0.27f, 0.66f, 1};

    // What the preview offers for a design.
    enum class Offer { None, InUse, Use, Buy, Stage, Achievement };

    // One tab button.
    struct TabParts {
        ShopTab Kind = ShopTab::Backgrounds;
        Engine::Ref<Engine::UiImage> Pill;
        Engine::Ref<Engine::Button> Button;
        Engine::Ref<Engine::UiImage> Dot;
    };

    // A design id to show live behind the shop, or none for the selected background again.
    Event<const std::optional<std::string>&> PreviewBackground;
    // Raised once after every close of the page, whichever way it closed.
    Event<> Closed;

    // Stores onClosed as the one-shot close callback (replacing an earlier one); shows the page on
    // `kind` when hidden, else switches to that tab.
    void Open(ShopTab kind, std::function<void()> onClosed = {});
    void ShowTab(ShopTab kind, std::function<void()> onClosed = {}) { Open(kind, std::move(onClosed)); }
    // Nothing when hidden.
    void Close();
    // Runs and forgets the one-shot callback, then raises Closed.
    void RunClosed();
    void SelectTab(ShopTab kind);
    // Opens the preview of a design, or moves an open one to it; nothing for null.
    void OpenPreview(const Cosmetics::CosmeticDefinition* item);
    void OpenPreview(const Cosmetics::CosmeticDefinition& item) { OpenPreview(&item); }
    // The catalog's design of that id; nothing for an id the catalog does not hold.
    void OpenPreview(std::string_view id);
    void ClosePreview();
    // The previewed design's neighbour `step` cards on in its grid; the grid follows.
    void Browse(int step);
    Offer OfferFor(const Cosmetics::CosmeticDefinition* item) const;
    // The status line for the previewed design under that offer; none for None, Use and Buy.
    std::optional<std::string> StatusFor(Offer offer) const;
    void RefreshPreview();
    void OnUse();
    void OnBuyDesign();
    // Swells the target by up to 12 % and back over 0.3 s; it ends at scale 1.
    void Bump(Engine::RectNode& target);

    // Read-backs.
    std::optional<ShopTab> Tab() const noexcept { return tab_; }
    std::optional<ShopTab> CurrentTab() const noexcept { return tab_; }
    CosmeticGrid* Backgrounds() const noexcept { return backgrounds_.Get(); }
    CosmeticGrid* Bottles() const noexcept { return bottles_.Get(); }
    CosmeticGrid* Grid(ShopTab kind) const noexcept;
    const std::optional<Cosmetics::CosmeticDefinition>& Previewing() const noexcept { return previewing_; }
    Offer PreviewOffer() const noexcept { return offer_; }
    Engine::Button* UseButton() const noexcept { return useButton_.Get(); }
    Engine::Button* CosmeticBuyButton() const noexcept { return buyButton_.Get(); }
    Engine::Button* ClosePreviewButton() const noexcept { return closePreviewButton_.Get(); }
    Engine::Button* PreviousDesignButton() const noexcept { return previousButton_.Get(); }
    Engine::Button* NextDesignButton() const noexcept { return nextButton_.Get(); }
    std::string PreviewName() const;
    // The status line's text while it is shown, else empty.
    std::string PreviewStatus() const;
    std::string PreviewPrice() const;
    BottlePreviewView* BottlePreview() const noexcept { return bottlePreview_.Get(); }
    bool TabDotShown(ShopTab kind) const;
    Engine::Button* TabButton(ShopTab kind) const;
    Engine::Button* CloseButton() const;
    Engine::RectNode* CoinTarget() const noexcept { return coinTarget_.Get(); }
    const PageChrome::PartsPtr& Page() const noexcept { return page_; }
    Engine::CanvasGroup* BodyGroup() const noexcept { return bodyGroup_.Get(); }
    Engine::RectNode* BackgroundBar() const noexcept { return backgroundBar_.Get(); }
    Engine::RectNode* BottlePanel() const noexcept { return bottlePanel_.Get(); }
    Engine::RectNode* HeaderRoot() const noexcept { return headerRoot_.Get(); }
    Engine::RectNode* ActionRoot() const noexcept { return actionRoot_.Get(); }
    Engine::RectNode* BrowseRoot() const noexcept { return browseRoot_.Get(); }
    Engine::UiImage* PreviewRibbon() const noexcept { return previewRibbon_.Get(); }
    Engine::UiImage* InUseCheck() const noexcept { return inUseCheck_.Get(); }
    Engine::RectNode* StatusRect() const;

protected:
    void Build() override;
    void OnShown() override;
    // Routines stop when the page hides; what they animate is put back at rest.
    void OnDisabled() override;

private:
    void BuildTabs();
    void BuildPreview();
    void ShowTabContent();
    void LeaveTab();
    void BackClose();
    void OnBack();
    // Re-parents a preview part under `parent` at `position`, drawn above its new siblings.
    static void MoveTo(Engine::RectNode& part, Engine::SceneObject& parent, Engine::Vec2 position);
    CosmeticGrid* GridOf(Cosmetics::CosmeticCategory category) const noexcept;
    static Engine::Routine BumpRoutine(Engine::Ref<Engine::RectNode> target);

    std::array<TabParts, 2> tabs_{};
    std::optional<ShopTab> tab_;
    PageChrome::PartsPtr page_;
    Engine::Ref<Engine::CanvasGroup> group_;
    Engine::Ref<Engine::RectNode> body_;
    Engine::Ref<Engine::CanvasGroup> bodyGroup_;
    Engine::Ref<CosmeticGrid> backgrounds_;
    Engine::Ref<CosmeticGrid> bottles_;
    std::function<void()> closed_;
    std::optional<Cosmetics::CosmeticDefinition> previewing_;
    Offer offer_ = Offer::None;
    Engine::Ref<Engine::RectNode> coinTarget_;
    Engine::Ref<Engine::RectNode> backgroundBar_;
    Engine::Ref<Engine::RectNode> bottleRoot_;
    Engine::Ref<Engine::RectNode> bottlePanel_;
    Engine::Ref<Engine::UiImage> bottleDimmer_;
    Engine::Ref<BottlePreviewView> bottlePreview_;
    Engine::Ref<Engine::RectNode> headerRoot_;
    Engine::Ref<PersianLabel> previewName_;
    Engine::Ref<Engine::UiImage> previewRibbon_;
    Engine::Ref<Engine::RectNode> browseRoot_;
    Engine::Ref<Engine::Button> previousButton_;
    Engine::Ref<Engine::Button> nextButton_;
    Engine::Ref<Engine::RectNode> actionRoot_;
    Engine::Ref<Engine::Button> useButton_;
    Engine::Ref<Engine::Button> buyButton_;
    Engine::Ref<Engine::Label> buyPrice_;
    Engine::Ref<Engine::UiImage> inUseCheck_;
    Engine::Ref<PersianLabel> statusLine_;
    Engine::Ref<Engine::Button> closePreviewButton_;
};

}  // namespace Brimwell::View
