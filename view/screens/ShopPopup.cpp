/*
 * Builds the shop page once, then switches its parts on and off, moves them and refills them. Two
 * optionals steer it: tab_ picks the grid that is shown and refreshed, and previewing_ holds the
 * open design. Cards and arrows lead to OpenPreview, which places the shared header, arrows and
 * action row to suit the design's category and ends in RefreshPreview, where the offer is worked
 * out from the services. Using or buying changes the services first, saves, then redraws from
 * them. Closing keeps an order: preview, tab, page, callback.
 */
#include "view/screens/ShopPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/cosmetics/CosmeticNames.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottlePreviewView.h"
#include "view/kit/Ease.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"
#include "view/screens/CosmeticGrid.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Brimwell::View {

using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticDefinition;
using Cosmetics::CosmeticPurchaseResult;
using Cosmetics::CosmeticUnlock;

namespace {

CosmeticCategory CategoryOf(ShopTab tab) {
    return tab == ShopTab::Bottles ? CosmeticCategory::Bottle : CosmeticCategory::Background;
}

void SetActive(const auto& ref, bool active) {
    if (auto* part = ref.Get()) part->Object().SetActive(active);
}

bool IsActive(const auto& ref) { return ref.Get() != nullptr && ref->Object().IsActiveSelf(); }

// Fills the body except for 12 units at the bottom and BodyTop units at the top, where the tab row
// stands. The top inset is negative because offsets count upwards.
Engine::RectNode& GridArea(const char* name, Engine::SceneObject& body) {
    Engine::RectNode& area = Ui::Fill(name, &body);
    area.SetOffsetMin({0, 12});
    area.SetOffsetMax({0, -ShopPopup::BodyTop});
    return area;
}

}  // namespace

// ---- building

void ShopPopup::Build() {
    const ArtCatalog& art = *Art();
    page_ = PageChrome::Build(Object(), art, art.shopTitle, [this] { OnBack(); });
    group_ = Object().Add<Engine::CanvasGroup>();
    coinTarget_ = PageChrome::AddCoinCounter(*page_, Object(), art, Services(), {});

    Engine::RectNode& body = Ui::Fill("Body", &Object());
    body_ = body;
    // The body has a group apart from the page's group_: the slide-in works with group_, while a
    // background preview hides the body alone through this one and leaves the header and the bar
    // in sight.
    bodyGroup_ = body.Object().Add<Engine::CanvasGroup>();
    BuildTabs();

    Engine::RectNode& backgrounds = GridArea("Backgrounds", body.Object());
    backgrounds_ = CosmeticGrid::Create(backgrounds, Art(), Services(), CosmeticCategory::Background);
    backgrounds_->Tapped.Add([this](const CosmeticDefinition& item) { OpenPreview(&item); });
    Engine::RectNode& bottles = GridArea("Bottles", body.Object());
    bottles_ = CosmeticGrid::Create(bottles, Art(), Services(), CosmeticCategory::Bottle);
    bottles_->Tapped.Add([this](const CosmeticDefinition& item) { OpenPreview(&item); });

    BuildPreview();
    // No tab is chosen yet, so this leaves both pills off and both grids hidden, and refreshes
    // neither.
    ShowTabContent();
}

void ShopPopup::BuildTabs() {
    const ArtCatalog& art = *Art();
    Engine::RectNode& row = Ui::Place(Ui::Node("Tabs", &body_->Object()), Ui::Top, {0, TabsY}, {1000, 150});
    const struct {
        ShopTab kind;
        const char* name;
        std::shared_ptr<Engine::Sprite> label;
        float x;
    } specs[] = {
        {ShopTab::Backgrounds, "Backgrounds", art.tabBackgrounds, 165},
        {ShopTab::Bottles, "Bottles", art.tabBottles, -165},
    };
    const float height = Ui::NativeSize(art.tabOff).y;
    // The loop runs over tabs_ and indexes specs with the same i, so a new tab needs an entry in
    // specs as well as a larger array.
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const auto& spec = specs[i];
        // The kind is captured by value because specs ends with this method, while the button
        // lives on.
        Engine::Button& button = Ui::AddButton(spec.name, &row.Object(), art.tabOff, Ui::Center, {spec.x, 0},
                                               [this, kind = spec.kind] { SelectTab(kind); }, Engine::Vec2{310, height});
        Ui::AddImage("Label", &button.Object(), spec.label, Ui::Center, {0, 6});
        Engine::UiImage& dot = Ui::AddImage("New", &button.Object(), art.countBadge, Ui::TopRight, {-30, -26},
                                            Ui::NativeSize(art.countBadge) * 0.55f);
        tabs_[i] = TabParts{spec.kind, button.Object().Get<Engine::UiImage>(), button, dot};
    }
}

void ShopPopup::BuildPreview() {
    const ArtCatalog& art = *Art();
    Engine::SceneObject& root = Object();

    // Under the page's header rather than at the bottom: a background's skyline, what sets it apart, is
    // at the bottom of the screen and stays in sight.
    Engine::RectNode& bar = Ui::Place(Ui::Node("BackgroundBar", &root), Ui::Top, {0, -420}, {980, 330});
    Ui::AddImage("Panel", &bar.Object(), art.popupPanel, Ui::Center, {0, 0}, Engine::Vec2{980, 330}, true);
    backgroundBar_ = bar;
    bar.Object().SetActive(false);

    Engine::RectNode& showcase = Ui::Fill("BottlePreview", &root);
    bottleRoot_ = showcase;
    Engine::UiImage& dimmer = Ui::AddDimmer(&showcase.Object(), 0.5f);
    // A tap outside the panel lands on the dimmer and closes the preview. The dimmer is added
    // before the panel, so it lies beneath it.
    dimmer.Object().Add<Engine::Button>().onClick.Add([this] { ClosePreview(); });
    bottleDimmer_ = dimmer;
    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &showcase.Object()), Ui::Center, {0, -30}, {780, 1300});
    bottlePanel_ = panel;
    // Catches taps, so a tap on the panel does not reach the dimmer.
    Ui::AddImage("Background", &panel.Object(), art.popupPanel, Ui::Center, {0, 0}, Engine::Vec2{780, 1300}, true);
    Ui::AddImage("Showcase", &panel.Object(), art.popupPanel, Ui::Center, {0, 90}, Engine::Vec2{600, 860}).color = ShowcaseColor;
    bottlePreview_ = BottlePreviewView::Create(&panel.Object(), art, {0, 100}, {300, 790});
    Ui::AddButton("Close", &panel.Object(), art.closeButton, Ui::Center, {350, 610}, [this] { ClosePreview(); });
    showcase.Object().SetActive(false);

    // The header, arrows and action row are built once and serve both kinds of preview. They start
    // hidden under the page, and OpenPreview gives them their parent and position before it shows
    // them, so the zero positions here are never seen.
    Engine::RectNode& header = Ui::Place(Ui::Node("Header", &root), Ui::Center, {0, 0}, {700, 100});
    headerRoot_ = header;
    previewRibbon_ = Ui::AddImage("Tier", &header.Object(), art.ribbonRare, Ui::Center, {0, -62});
    previewName_ = Ui::AddPersian("Name", &header.Object(), art.font, 62, Ui::Ink, Ui::Center, {0, 0}, {620, 90}, "",
                                  Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, false);
    header.Object().SetActive(false);

    Engine::RectNode& browse = Ui::Place(Ui::Node("Browse", &root), Ui::Center, {0, 0}, {900, 150});
    browseRoot_ = browse;
    previousButton_ = Ui::AddButton("Previous", &browse.Object(), art.backButton, Ui::Center, {400, 0}, [this] { Browse(-1); });
    Engine::Button& next = Ui::AddButton("Next", &browse.Object(), art.backButton, Ui::Center, {-400, 0}, [this] { Browse(1); });
    // Both arrows use one picture, and the negative x scale mirrors it for the next design. Next
    // stands on the left and previous on the right, as in right-to-left reading.
    next.Transform().SetLocalScale({-1, 1, 1});
    nextButton_ = next;
    browse.Object().SetActive(false);

    Engine::RectNode& action = Ui::Place(Ui::Node("Action", &root), Ui::Center, {0, 0}, {900, 160});
    actionRoot_ = action;
    useButton_ = Ui::AddButton("Use", &action.Object(), art.useButton, Ui::Center, {0, 0}, [this] { OnUse(); });
    Engine::Button& buy = Ui::AddButton("BuyDesign", &action.Object(), art.coinsButton, Ui::Center, {0, 0}, [this] { OnBuyDesign(); });
    buyButton_ = buy;
    buyPrice_ = Ui::AddLabel("Price", &buy.Object(), art.font, 76, Engine::Color::White(), Ui::Center, {-52, 14}, {260, 120},
                             Engine::TextAnchor::MiddleCenter, 3, PriceInk, true);
    inUseCheck_ = Ui::AddImage("Check", &action.Object(), art.checkIcon, Ui::Center, {200, 0}, Ui::NativeSize(art.checkIcon) * 0.7f);
    statusLine_ = Ui::AddPersian("Status", &action.Object(), art.font, 50, Ui::Ink, Ui::Center, {0, 0}, {760, 80}, "",
                                 Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, false);

    // This button belongs to the bar, so it shows with a background preview only; the bottle panel
    // has a close button of its own.
    closePreviewButton_ = Ui::AddButton("ClosePreview", &bar.Object(), art.closeButton, Ui::Center, {450, 150}, [this] { ClosePreview(); });
    action.Object().SetActive(false);
}

// ---- showing and tabs

void ShopPopup::OnShown() {
    // The grid is made active and filled before it is scrolled to the selected design below.
    ShowTabContent();
    PageChrome::ShowBackdrop(page_, *Art());
    if (tab_) {
        if (CosmeticGrid* grid = Grid(*tab_)) {
            if (auto selected = Services()->Cosmetics().GetSelected(CategoryOf(*tab_))) grid->ScrollTo(*selected);
        }
    }
    if (body_ && group_) StartRoutine(PageChrome::SlideIn(*body_, *group_));
}

// Without this, a routine cut off halfway would leave its last values in place. A bump stopped at
// its middle, for example, would keep the action row at scale 1.12 when the page is next shown.
void ShopPopup::OnDisabled() {
    if (Engine::RectNode* action = actionRoot_.Get()) action->Transform().SetLocalScale(Engine::Vec3::One());
    if (Engine::RectNode* panel = bottlePanel_.Get()) panel->Transform().SetLocalScale(Engine::Vec3::One());
    if (Engine::RectNode* body = body_.Get()) body->SetAnchoredPosition({0, 0});
    if (Engine::CanvasGroup* group = group_.Get()) group->alpha = 1;
}

void ShopPopup::ShowTabContent() {
    const ArtCatalog& art = *Art();
    const Cosmetics::CosmeticService& cosmetics = Services()->Cosmetics();
    for (const TabParts& t : tabs_) {
        const bool current = tab_ == t.Kind;
        if (Engine::UiImage* pill = t.Pill.Get()) pill->sprite = current ? art.tabOn : art.tabOff;
        // The open tab shows no dot even while it holds new designs, since their marks are cleared
        // only when LeaveTab runs.
        SetActive(t.Dot, !current && cosmetics.NewCount(CategoryOf(t.Kind)) > 0);
    }
    if (CosmeticGrid* grid = backgrounds_.Get()) grid->Object().SetActive(tab_ == ShopTab::Backgrounds);
    if (CosmeticGrid* grid = bottles_.Get()) grid->Object().SetActive(tab_ == ShopTab::Bottles);
    if (tab_) {
        if (CosmeticGrid* grid = Grid(*tab_)) grid->Refresh();
    }
}

void ShopPopup::Open(ShopTab kind, std::function<void()> onClosed) {
    // The new callback is stored even when the page is already shown, and an earlier one is
    // dropped without being run. The return below also keeps a second back entry from being pushed
    // for the same page.
    closed_ = std::move(onClosed);
    if (IsShown()) {
        SelectTab(kind);
        return;
    }
    Services()->Back().PushDialog(DialogId, [this] { BackClose(); });
    // Set before SetVisible, because OnShown reads tab_ to choose, fill and scroll the grid.
    tab_ = kind;
    SetVisible(true);
}

void ShopPopup::Close() {
    if (!IsShown()) return;
    // ClosePreview refreshes the current grid, so it has to come before LeaveTab releases that
    // grid's pictures. It also takes the preview's back entry away before the page's own entry
    // goes.
    ClosePreview();
    LeaveTab();
    Services()->Back().RemoveDialog(DialogId);
    SetVisible(false);
    RunClosed();
}

void ShopPopup::BackClose() {
    // The navigator has already taken the page's entry.
    ClosePreview();
    LeaveTab();
    if (IsShown()) SetVisible(false);
    RunClosed();
}

// The header's back button follows the order of the back key: with a preview open, the first press
// closes the preview and the next one the page.
void ShopPopup::OnBack() {
    if (previewing_) ClosePreview();
    else Close();
}

void ShopPopup::RunClosed() {
    // The member is emptied before the call, so a callback that opens the shop again can store a
    // new callback without it being wiped here.
    if (auto closed = std::exchange(closed_, nullptr)) closed();
    Closed.Raise();
}

void ShopPopup::SelectTab(ShopTab kind) {
    // Choosing the tab that is already shown only refreshes it: an open preview stays open and the
    // new marks stay.
    if (tab_ == kind && IsShown()) {
        ShowTabContent();
        return;
    }
    ClosePreview();
    // LeaveTab works on tab_, so it has to run before tab_ changes. ShowTabContent comes after
    // both, so the dot of the tab just left is worked out from marks already cleared.
    LeaveTab();
    tab_ = kind;
    ShowTabContent();
    // On a hidden page the tab still changes and its grid is filled, but the scrolling is left to
    // OnShown.
    if (!IsShown()) return;
    if (CosmeticGrid* grid = Grid(kind)) {
        if (auto selected = Services()->Cosmetics().GetSelected(CategoryOf(kind))) grid->ScrollTo(*selected);
    }
}

void ShopPopup::LeaveTab() {
    if (!tab_) return;
    Services()->Cosmetics().MarkSeen(CategoryOf(*tab_));
    if (CosmeticGrid* grid = Grid(*tab_)) grid->ReleasePictures();
}

// ---- the preview

void ShopPopup::MoveTo(Engine::RectNode& part, Engine::SceneObject& parent, Engine::Vec2 position) {
    // The size is read before the change of parent and set again after it, so the part keeps its
    // size whatever the new parent measures.
    const Engine::Vec2 size = part.Size();
    part.Object().SetParent(&parent, false);
    part.SetSize(size);
    part.SetAnchoredPosition(position);
    part.Object().SetAsLastSibling();
}

void ShopPopup::OpenPreview(const CosmeticDefinition* item) {
    if (item == nullptr) return;
    // Browsing stays within one category; a design of the other one starts a fresh preview, so a
    // background preview never stays half open behind a bottle.
    if (previewing_ && previewing_->category != item->category) ClosePreview();
    // Pushed only when no preview is open, so stepping through many designs leaves a single entry
    // and one back press closes the preview.
    if (!previewing_) Services()->Back().PushDialog(PreviewId, [this] { ClosePreview(); });
    // Kept as a copy, because the pointer may not outlast the call: Browse passes the address of a
    // local of its own.
    previewing_ = *item;
    const CosmeticDefinition& design = *previewing_;
    Engine::RectNode& header = *headerRoot_;
    Engine::RectNode& action = *actionRoot_;
    Engine::RectNode& browse = *browseRoot_;
    Engine::RectNode& ribbon = previewRibbon_->Node();

    if (design.category == CosmeticCategory::Bottle) {
        Engine::SceneObject& showcase = bottleRoot_->Object();
        // Read before the showcase is switched on, so the panel pops in when it first appears and
        // stays still while the player browses from bottle to bottle.
        const bool wasShown = showcase.IsActiveSelf();
        showcase.SetActive(true);
        backgroundBar_->Object().SetActive(false);
        bottlePreview_->Show(BottleLooks::Get(design.id));
        Engine::SceneObject& panel = bottlePanel_->Object();
        MoveTo(header, panel, {0, 574});
        ribbon.SetAnchoredPosition({0, -96});
        MoveTo(action, panel, {0, -490});
        MoveTo(browse, panel, {0, 90});
        // The panel is 780 wide with its edges at 390, so 345 keeps the arrows inside it. Over a
        // background there is no such panel, and they move out to 465.
        previousButton_->Object().Get<Engine::RectNode>()->SetAnchoredPosition({345, 0});
        nextButton_->Object().Get<Engine::RectNode>()->SetAnchoredPosition({-345, 0});
        if (!wasShown && IsActiveAndEnabled()) StartRoutine(PopIn(*bottlePanel_, 0));
    } else {
        PreviewBackground.Raise(std::optional<std::string>(design.id));
        // The body is made invisible but stays active. Alpha alone would leave the unseen cards in
        // the way of taps, so raycasts are turned off with it, and ClosePreview has to restore
        // both.
        bodyGroup_->alpha = 0;
        bodyGroup_->blocksRaycasts = false;
        SetActive(page_->Shade, false);
        backgroundBar_->Object().SetActive(true);
        bottleRoot_->Object().SetActive(false);
        Engine::SceneObject& bar = backgroundBar_->Object();
        MoveTo(header, bar, {0, 88});
        ribbon.SetAnchoredPosition({0, 76});
        MoveTo(action, bar, {0, -62});
        // The arrows go under the page rather than the bar, which places them near mid-screen
        // instead of up beside the design's name.
        MoveTo(browse, Object(), {0, 120});
        previousButton_->Object().Get<Engine::RectNode>()->SetAnchoredPosition({465, 0});
        nextButton_->Object().Get<Engine::RectNode>()->SetAnchoredPosition({-465, 0});
    }
    action.Object().SetActive(true);
    header.Object().SetActive(true);
    const CosmeticGrid* grid = GridOf(design.category);
    // A grid with a single card has no neighbour to step to, so the arrows are hidden.
    browse.Object().SetActive(grid != nullptr && grid->Cards().size() > 1);
    RefreshPreview();
}

void ShopPopup::OpenPreview(std::string_view id) {
    OpenPreview(Services()->Cosmetics().Catalog().Get(id));
}

void ShopPopup::ClosePreview() {
    if (!previewing_) return;
    const CosmeticCategory category = previewing_->category;
    // The category is saved first because the reset discards it. With previewing_ already empty, a
    // second call made from within the steps below returns at once.
    previewing_.reset();
    Services()->Back().RemoveDialog(PreviewId);
    SetActive(actionRoot_, false);
    SetActive(headerRoot_, false);
    SetActive(browseRoot_, false);
    SetActive(backgroundBar_, false);
    // Hiding the showcase also frees the bottle preview's texture.
    SetActive(bottleRoot_, false);
    if (Engine::CanvasGroup* group = bodyGroup_.Get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
    SetActive(page_->Shade, true);
    // Only a background preview has changed what stands behind the page, so a bottle preview has
    // nothing to put back.
    if (category == CosmeticCategory::Background) PreviewBackground.Raise(std::nullopt);
    if (tab_) {
        if (CosmeticGrid* grid = Grid(*tab_)) grid->Refresh();
    }
}

void ShopPopup::Browse(int step) {
    if (!previewing_) return;
    CosmeticGrid* grid = GridOf(previewing_->category);
    if (grid == nullptr) return;
    const std::optional<CosmeticDefinition> next = grid->Neighbour(previewing_->id, step);
    // A neighbour with the same id means the step led back to the same design, so the preview is
    // left alone.
    if (!next || next->id == previewing_->id) return;
    OpenPreview(&*next);
    grid->ScrollTo(next->id);
}

ShopPopup::Offer ShopPopup::OfferFor(const CosmeticDefinition* item) const {
    if (item == nullptr) return Offer::None;
    const Cosmetics::CosmeticService& cosmetics = Services()->Cosmetics();
    // Ownership is checked first; how a design unlocks matters only until it is owned. A coin
    // design therefore goes from Buy to InUse once bought and selected, and to Use when another
    // design is selected in its place.
    if (!cosmetics.IsOwned(item->id)) {
        switch (item->unlock) {
        case CosmeticUnlock::Coins: return Offer::Buy;
        case CosmeticUnlock::Stage: return Offer::Stage;
        case CosmeticUnlock::Achievement: return Offer::Achievement;
        default: return Offer::None;
        }
    }
    const std::optional<std::string> selected = cosmetics.GetSelected(item->category);
    return selected && *selected == item->id ? Offer::InUse : Offer::Use;
}

// The text depends on previewing_ as well as on the offer. Without a preview, Stage gives no text
// and Achievement gives the general line.
std::optional<std::string> ShopPopup::StatusFor(Offer offer) const {
    switch (offer) {
    case Offer::InUse: return std::string(Fa::InUse);
    case Offer::Stage:
        if (!previewing_) return std::nullopt;
        return Fa::UnlocksAtStage(previewing_->unlockStage);
    case Offer::Achievement: {
        if (previewing_) {
            for (const auto& achievement : Services()->Achievements().Definitions()) {
                if (achievement.cosmeticReward != previewing_->id) continue;
                // The break leaves the loop, so an achievement without a title falls back to the
                // general line below.
                if (achievement.title.empty()) break;
                return std::string(Fa::AchievementReward) + " «" + achievement.title + "»";
            }
        }
        return std::string(Fa::AchievementReward);
    }
    default: return std::nullopt;
    }
}

void ShopPopup::RefreshPreview() {
    // Worked out before the early return, so a refresh with no open preview resets the offer to
    // None.
    offer_ = OfferFor(previewing_ ? &*previewing_ : nullptr);
    if (!previewing_) return;
    const CosmeticDefinition& design = *previewing_;
    if (PersianLabel* name = previewName_.Get()) {
        const auto persian = Cosmetics::CosmeticNames::Get(design.id);
        name->Set(persian ? *persian : std::string_view(design.displayName));
    }
    if (Engine::UiImage* ribbon = previewRibbon_.Get()) {
        std::shared_ptr<Engine::Sprite> sprite = CosmeticGrid::RibbonFor(*Art(), design.tier);
        // A tier without a ribbon picture hides the ribbon, so the one from the previous design
        // does not linger while browsing.
        ribbon->Object().SetActive(sprite != nullptr);
        if (sprite) {
            ribbon->Node().SetSize(Ui::NativeSize(sprite));
            ribbon->sprite = std::move(sprite);
        }
    }
    // At most one of these three shows. Stage and Achievement show the status line alone, and None
    // leaves the action row empty.
    SetActive(useButton_, offer_ == Offer::Use);
    SetActive(buyButton_, offer_ == Offer::Buy);
    SetActive(inUseCheck_, offer_ == Offer::InUse);
    if (PersianLabel* status = statusLine_.Get()) {
        const std::optional<std::string> text = StatusFor(offer_);
        status->Object().SetActive(text.has_value());
        if (text) status->Set(*text);
        // The in-use text moves 40 units left to leave room for the check mark at x 200.
        status->Object().Get<Engine::RectNode>()->SetAnchoredPosition({offer_ == Offer::InUse ? -40.0f : 0.0f, 4});
    }
    if (offer_ == Offer::Buy) {
        if (Engine::Label* price = buyPrice_.Get()) price->text = PersianNumbers::FormatGrouped(design.coinPrice);
        // Still pressable when short: the tint is the only refusal shown.
        if (auto* image = buyButton_->Object().Get<Engine::UiImage>()) {
            // Both colours are written on each refresh, so a tint from a dearer design is cleared.
            // A balance equal to the price counts as enough: at a price of 500, 499 is tinted and
            // 500 is white.
            image->color = Services()->Wallet().Balance() < design.coinPrice ? Unaffordable : Engine::Color::White();
        }
    }
}

void ShopPopup::OnUse() {
    if (!previewing_) return;
    // When the service refuses the selection, nothing is saved or redrawn.
    if (!Services()->Cosmetics().Select(previewing_->id)) return;
    Services()->Store().SaveNow();
    RefreshPreview();
    if (tab_) {
        if (CosmeticGrid* grid = Grid(*tab_)) grid->Refresh();
    }
    if (actionRoot_) Bump(*actionRoot_);
}

void ShopPopup::OnBuyDesign() {
    if (!previewing_) return;
    // A copy, so that buying and selecting name the same design even if previewing_ changes
    // between the two calls.
    const std::string id = previewing_->id;
    // Any result but Purchased ends here with no sound or message.
    if (Services()->Cosmetics().TryBuyWithCoins(id) != CosmeticPurchaseResult::Purchased) return;
    Services()->Cosmetics().Select(id);
    // Saved after both steps, so the purchase and the selection are stored together.
    Services()->Store().SaveNow();
    Services()->Feedback().Emit(Core::FeedbackCue::Purchase);
    RefreshPreview();
    if (tab_) {
        if (CosmeticGrid* grid = Grid(*tab_)) grid->Refresh();
    }
    if (actionRoot_) Bump(*actionRoot_);
}

void ShopPopup::Bump(Engine::RectNode& target) {
    if (IsActiveAndEnabled()) StartRoutine(BumpRoutine(target));
}

// The Ref is taken by value, so the routine keeps its own copy across the wait, and each step
// looks the node up again in case it has gone.
Engine::Routine ShopPopup::BumpRoutine(Engine::Ref<Engine::RectNode> target) {
    // A named step, not a lambda written inside the await: the closure holds a Ref.
    Tween::StepFunction step = [target](float p) {
        if (Engine::RectNode* node = target.Get()) {
            // The half sine wave gives scale 1 at p = 0, 1.12 at p = 0.5 and 1 again at p = 1.
            const float s = 1 + 0.12f * std::sin(std::numbers::pi_v<float> * p);
            node->Transform().SetLocalScale({s, s, s});
        }
    };
    co_await Tween::Run(0.3f, Ease::Linear, step);
    // The float sine of pi is not exactly zero, so the resting scale is written outright.
    if (Engine::RectNode* node = target.Get()) node->Transform().SetLocalScale(Engine::Vec3::One());
}

// ---- read-backs

CosmeticGrid* ShopPopup::Grid(ShopTab kind) const noexcept {
    switch (kind) {
    case ShopTab::Backgrounds: return backgrounds_.Get();
    case ShopTab::Bottles: return bottles_.Get();
    }
    return nullptr;
}

CosmeticGrid* ShopPopup::GridOf(CosmeticCategory category) const noexcept {
    return category == CosmeticCategory::Bottle ? bottles_.Get() : backgrounds_.Get();
}

// Like the read-backs below, this can be asked before Build has made the parts, and then answers
// with an empty value.
std::string ShopPopup::PreviewName() const { return previewName_ ? previewName_->Value() : std::string(); }

std::string ShopPopup::PreviewStatus() const {
    return IsActive(statusLine_) ? statusLine_->Value() : std::string();
}

// The text is written only under a Buy offer, so with other offers this still gives the last price
// shown.
std::string ShopPopup::PreviewPrice() const { return buyPrice_ ? buyPrice_->text : std::string(); }

bool ShopPopup::TabDotShown(ShopTab kind) const {
    for (const TabParts& t : tabs_)
        if (t.Kind == kind) return IsActive(t.Dot);
    return false;
}

Engine::Button* ShopPopup::TabButton(ShopTab kind) const {
    for (const TabParts& t : tabs_)
        if (t.Kind == kind) return t.Button.Get();
    return nullptr;
}

Engine::Button* ShopPopup::CloseButton() const { return page_ ? page_->Back.Get() : nullptr; }

Engine::RectNode* ShopPopup::StatusRect() const {
    return statusLine_ ? statusLine_->Object().Get<Engine::RectNode>() : nullptr;
}

}  // namespace Brimwell::View
