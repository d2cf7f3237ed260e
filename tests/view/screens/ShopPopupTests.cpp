/*
 * Drives the shop popup through a screen harness and checks what it displays, what the services
 * record and which events it raises. Each test builds a fresh ShopStage, which adds the popup and
 * hooks its recorders before a tab is opened, so nothing raised from Open onwards is missed. Input
 * goes in as taps on scene paths, which a hidden control does not receive, or as direct calls such
 * as OpenPreview, which skip hit testing. Results are read from the popup's accessors, the wallet,
 * cosmetics and save count, and the depth of the back stack, where the page takes one entry and a
 * preview a second.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottlePreviewView.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/CosmeticGrid.h"
#include "view/screens/ShopPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticDefinition;
using Cosmetics::CosmeticUnlock;
using View::Testing::HarnessOptions;
using View::Testing::ScreenHarness;

namespace {

// The last part has to equal the name given to AddScreen below; rename one without the other and
// the path taps no longer find the popup.
constexpr const char* Root = "UI/SafeArea/Shop";

// The event handlers capture this, so a stage has to stay where it was constructed: in a moved or
// copied one they would still write to the old object.
struct ShopStage {
    ScreenHarness h;
    // Built through h, so h must stay declared above it: members are initialised in declaration
    // order, whatever order the constructor lists.
    ShopPopup* shop = &h.AddScreen<ShopPopup>("Shop");
    // PreviewBackground values in the order raised: an id when a background preview starts or
    // changes, nullopt when it ends.
    std::vector<std::optional<std::string>> previews;
    int closed = 0;
    int purchases = 0;
    std::vector<std::string> selections;

    explicit ShopStage(HarnessOptions options = {}) : h(std::move(options)) {
        shop->PreviewBackground.Add([this](const std::optional<std::string>& id) { previews.push_back(id); });
        shop->Closed.Add([this] { ++closed; });
        // The comparison converts to 1 for a Purchase cue and 0 for another, so other feedback
        // leaves the count alone.
        h.services->Feedback().Cue.Add([this](Core::FeedbackCue cue) { purchases += cue == Core::FeedbackCue::Purchase; });
        h.services->Cosmetics().SelectionChanged.Add([this](CosmeticCategory, const std::string& id) { selections.push_back(id); });
    }

    Cosmetics::CosmeticService& Cosmetics() const { return h.services->Cosmetics(); }
    // 0 with the shop closed, 1 with the page open, 2 with a preview over it.
    int Entries() const { return h.services->Back().OpenDialogCount(); }
    // The first card of the category's grid whose design matches.
    template <typename Pred>
    CosmeticDefinition First(ShopTab tab, Pred pred) const {
        for (const auto& card : shop->Grid(tab)->Cards())
            if (pred(card.Item)) return card.Item;
        // A missing design fails the test here with a message, rather than later through an empty
        // id.
        throw std::runtime_error("no such design");
    }
    // "Browse/Next" becomes "UI/SafeArea/Shop/Browse/Next".
    static std::string Path(std::string_view rest) { return std::string(Root) + "/" + std::string(rest); }
    bool Tap(std::string_view rest) { return h.Tap(Path(rest)); }
    // Asks about the whole chain of parents, so a part switched on under a hidden panel counts as
    // inactive, and so does null. Checks on a single mark use IsActiveSelf instead.
    static bool Active(const Engine::Component* c) { return c != nullptr && c->Object().IsActiveInTree(); }
    // Tells which preview layout currently holds a part that moves between them. The node must
    // have a parent.
    std::string ParentOf(const Engine::RectNode* node) const { return node->Object().Parent()->Name(); }
};

// A coin design is offered as Buy at first, as Use once granted and as InUse once selected, so it
// can take a test through each of these offers.
bool CoinDesign(const CosmeticDefinition& d) { return d.unlock == CosmeticUnlock::Coins; }

}  // namespace

TEST(ShopPopup, OpeningOnATabShowsItsGridScrolledToTheWornDesign) {
    ShopStage s;
    // A worn skin far down the list, and new designs in both categories.
    const CosmeticDefinition worn = s.First(ShopTab::Bottles, [](const auto& d) { return d.unlock == CosmeticUnlock::Stage; });
    // The rewards come before Select because the skin has to be owned to be worn.
    ASSERT_EQ(s.Cosmetics().UnlockStageRewards(worn.unlockStage).size(), 2u);
    ASSERT_TRUE(s.Cosmetics().Select(worn.id));

    int callbacks = 0;
    s.shop->Open(ShopTab::Bottles, [&] { ++callbacks; });
    EXPECT_TRUE(s.shop->IsShown());
    EXPECT_EQ(s.Entries(), 1);
    EXPECT_EQ(s.shop->CurrentTab(), ShopTab::Bottles);
    EXPECT_TRUE(ShopStage::Active(s.shop->Bottles()));
    EXPECT_FALSE(ShopStage::Active(s.shop->Backgrounds()));
    EXPECT_EQ(s.shop->TabButton(ShopTab::Bottles)->Object().Get<Engine::UiImage>()->sprite, s.h.art->tabOn);
    EXPECT_EQ(s.shop->TabButton(ShopTab::Backgrounds)->Object().Get<Engine::UiImage>()->sprite, s.h.art->tabOff);
    // Both categories have a new design, but only the tab that is not on show carries the dot.
    EXPECT_TRUE(s.shop->TabDotShown(ShopTab::Backgrounds));
    EXPECT_FALSE(s.shop->TabDotShown(ShopTab::Bottles));
    // The two tabs stand as a pair about the centre, 330 apart, the first on the right.
    EXPECT_EQ(s.shop->TabButton(ShopTab::Backgrounds)->Object().Get<Engine::RectNode>()->AnchoredPosition().x, 165);
    EXPECT_EQ(s.shop->TabButton(ShopTab::Bottles)->Object().Get<Engine::RectNode>()->AnchoredPosition().x, -165);

    CosmeticGrid& grid = *s.shop->Bottles();
    const float h = grid.Viewport()->Size().y;
    EXPECT_FLOAT_EQ(grid.Viewport()->Size().y, 1920 - ShopPopup::BodyTop - 12);
    // The worn card's top is meant to sit three tenths down the viewport, kept within the scroll
    // range. With a viewport 1000 high and a card at 1800 the offset is 1800 - 300 = 1500; if the
    // content were 2300 high it would stop at 1300.
    const float expected = std::clamp(grid.CardFor(worn.id)->Top - 0.3f * h, 0.0f, grid.Content()->Size().y - h);
    // Guards the test itself: for a design near the top the clamp gives 0, and a grid that never
    // scrolled would pass as well.
    EXPECT_GT(expected, 0);
    EXPECT_FLOAT_EQ(grid.Content()->AnchoredPosition().y, expected);
    s.h.Seconds(0.3f);
    EXPECT_GT(grid.BakedCount(), 0);

    // Opening again on the shown tab only refreshes: an open preview stays.
    s.shop->OpenPreview(worn.id);
    // Adding 10 instead of 1 tells the callbacks apart: 1 at the end would mean only the first
    // ran, 11 both, 20 the second twice.
    s.shop->Open(ShopTab::Bottles, [&] { callbacks += 10; });
    EXPECT_TRUE(s.shop->Previewing().has_value());
    EXPECT_EQ(s.Entries(), 2);

    // The later callback replaced the first; it runs once with the close.
    s.shop->Close();
    EXPECT_EQ(callbacks, 10);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.Entries(), 0);
    // Closing a closed shop must raise no second Closed event.
    s.shop->Close();
    EXPECT_EQ(s.closed, 1);
}

TEST(ShopPopup, LeavingATabClearsItsNewMarksAndReleasesItsPictures) {
    ShopStage s;
    // The checks below need one of these two designs in each category.
    ASSERT_EQ(s.Cosmetics().UnlockStageRewards(20).size(), 2u);
    s.shop->Open(ShopTab::Backgrounds);
    EXPECT_TRUE(s.shop->TabDotShown(ShopTab::Bottles));
    s.h.Seconds(0.2f);
    CosmeticGrid& backgrounds = *s.shop->Backgrounds();
    ASSERT_GT(backgrounds.BakedCount(), 0);

    ASSERT_TRUE(s.Tap("Body/Tabs/Bottles"));
    EXPECT_EQ(s.shop->CurrentTab(), ShopTab::Bottles);
    EXPECT_EQ(s.Cosmetics().NewCount(CosmeticCategory::Background), 0);
    EXPECT_FALSE(s.shop->TabDotShown(ShopTab::Backgrounds));
    EXPECT_EQ(backgrounds.BakedCount(), 0);
    // Checked apart from the baked count, as either could be released without the other.
    EXPECT_EQ(backgrounds.PoolSize(), 0u);
    EXPECT_FALSE(ShopStage::Active(&backgrounds));
    // The bottles keep their new marks while their tab is shown.
    EXPECT_EQ(s.Cosmetics().NewCount(CosmeticCategory::Bottle), 1);
    // Relies on the first stage-won bottle in grid order being the one unlocked at stage 20. A
    // catalog with another ahead of it would send the next check to the wrong card.
    const std::string won = s.First(ShopTab::Bottles, [](const auto& d) { return d.unlock == CosmeticUnlock::Stage; }).id;
    EXPECT_TRUE(s.shop->Bottles()->CardFor(won)->Dot->Object().IsActiveSelf());

    // Closing counts as leaving the shown tab, so the bottles lose their marks and pool just as
    // the backgrounds did.
    s.shop->Close();
    EXPECT_EQ(s.Cosmetics().NewCountAll(), 0);
    EXPECT_EQ(s.shop->Bottles()->PoolSize(), 0u);
}

TEST(ShopPopup, ABackgroundPreviewShowsLiveAndTheBackKeyClosesPreviewThenPage) {
    ShopStage s;
    int callbacks = 0;
    s.shop->Open(ShopTab::Backgrounds, [&] { ++callbacks; });
    s.h.Seconds(0.3f);
    // This design is worn from the start, which is why the offer below is InUse and not Use.
    ASSERT_TRUE(s.Tap("Body/Backgrounds/Viewport/Content/bg_classic"));
    ASSERT_TRUE(s.shop->Previewing().has_value());
    EXPECT_EQ(s.previews, (std::vector<std::optional<std::string>>{"bg_classic"}));
    EXPECT_EQ(s.shop->BodyGroup()->alpha, 0);
    // Zero alpha only makes the body invisible; it must stop blocking raycasts too, or unseen tabs
    // and cards could still catch taps.
    EXPECT_FALSE(s.shop->BodyGroup()->blocksRaycasts);
    EXPECT_FALSE(s.shop->Page()->Shade->Object().IsActiveSelf());
    EXPECT_TRUE(ShopStage::Active(s.shop->BackgroundBar()));
    EXPECT_FALSE(ShopStage::Active(s.shop->BottlePanel()));
    // The header and action row are single objects moved into whichever preview is open. Their
    // offsets are relative to the new parent, so the header stands at 88 here and at 574 in the
    // bottle panel.
    EXPECT_EQ(s.ParentOf(s.shop->HeaderRoot()), "BackgroundBar");
    EXPECT_EQ(s.shop->HeaderRoot()->AnchoredPosition(), (Engine::Vec2{0, 88}));
    EXPECT_EQ(s.shop->PreviewRibbon()->Node().AnchoredPosition(), (Engine::Vec2{0, 76}));
    EXPECT_EQ(s.shop->ActionRoot()->AnchoredPosition(), (Engine::Vec2{0, -62}));
    EXPECT_EQ(s.ParentOf(s.shop->BrowseRoot()), "Shop");
    // Positive x is to the right, so Previous stands right and Next left, matching the
    // right-to-left text.
    EXPECT_EQ(s.shop->PreviousDesignButton()->Object().Get<Engine::RectNode>()->AnchoredPosition().x, 465);
    EXPECT_EQ(s.shop->NextDesignButton()->Object().Get<Engine::RectNode>()->AnchoredPosition().x, -465);
    EXPECT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::InUse);
    EXPECT_EQ(s.shop->PreviewName(), "بنفش کلاسیک");
    EXPECT_EQ(s.Entries(), 2);
    // The hidden body takes no taps.
    s.Tap("Body/Tabs/Bottles");
    // The tap's own result is left unread; what matters is that the tab did not change.
    EXPECT_EQ(s.shop->CurrentTab(), ShopTab::Backgrounds);

    s.h.Back();
    EXPECT_FALSE(s.shop->Previewing().has_value());
    // The empty value tells listeners the preview is over.
    EXPECT_EQ(s.previews.back(), std::nullopt);
    EXPECT_EQ(s.shop->BodyGroup()->alpha, 1);
    EXPECT_TRUE(s.shop->Page()->Shade->Object().IsActiveSelf());
    EXPECT_FALSE(ShopStage::Active(s.shop->BackgroundBar()));
    EXPECT_TRUE(s.shop->IsShown());
    EXPECT_EQ(s.Entries(), 1);

    s.h.Back();
    EXPECT_FALSE(s.shop->IsShown());
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(s.Entries(), 0);
    // With both entries gone, another press must not reach the shop: one close, and two preview
    // values, the id and the empty one.
    s.h.Back();
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.previews.size(), 2u);
}

TEST(ShopPopup, ABottlePreviewShowsTheSkinInTheShowcaseAndRaisesNothing) {
    ShopStage s;
    s.shop->Open(ShopTab::Bottles);
    const CosmeticDefinition skin = s.First(ShopTab::Bottles, CoinDesign);
    s.shop->Bottles()->Tap(skin.id);
    ASSERT_TRUE(s.shop->Previewing().has_value());
    // PreviewBackground concerns backgrounds only, so a skin leaves it silent when opened and when
    // closed.
    EXPECT_TRUE(s.previews.empty());
    EXPECT_TRUE(ShopStage::Active(s.shop->BottlePanel()));
    EXPECT_FALSE(ShopStage::Active(s.shop->BackgroundBar()));
    // Unlike in a background preview, the body stays visible behind the panel.
    EXPECT_EQ(s.shop->BodyGroup()->alpha, 1);
    BottlePreviewView& preview = *s.shop->BottlePreview();
    EXPECT_EQ(preview.Look(), BottleLooks::Get(skin.id));
    ASSERT_NE(preview.Target(), nullptr);
    EXPECT_EQ(s.ParentOf(s.shop->HeaderRoot()), "Panel");
    EXPECT_EQ(s.shop->HeaderRoot()->AnchoredPosition(), (Engine::Vec2{0, 574}));
    EXPECT_EQ(s.shop->PreviewRibbon()->Node().AnchoredPosition(), (Engine::Vec2{0, -96}));
    EXPECT_EQ(s.shop->ActionRoot()->AnchoredPosition(), (Engine::Vec2{0, -490}));
    EXPECT_EQ(s.shop->BrowseRoot()->AnchoredPosition(), (Engine::Vec2{0, 90}));
    EXPECT_EQ(s.shop->PreviousDesignButton()->Object().Get<Engine::RectNode>()->AnchoredPosition().x, 345);
    // The parts moved in draw above the showcase.
    EXPECT_GT(s.shop->ActionRoot()->Object().SiblingIndex(), preview.Object().SiblingIndex());
    // Lets any opening animation finish, so the scale read next is the settled one.
    s.h.Seconds(0.4f);
    EXPECT_FLOAT_EQ(s.shop->BottlePanel()->Transform().LocalScale().x, 1);

    // A tap on the dimmer around the panel closes the preview and frees the picture.
    s.h.TapPixel(s.h.ui.Pixel(0, 900));
    EXPECT_FALSE(s.shop->Previewing().has_value());
    EXPECT_EQ(preview.Target(), nullptr);
    EXPECT_TRUE(s.previews.empty());
    EXPECT_EQ(s.Entries(), 1);
}

TEST(ShopPopup, BuyingSpendsThePriceAndWearsTheDesignOnlyWhenTheCoinsSuffice) {
    for (const bool enough : {true, false}) {
        ShopStage s;
        s.shop->Open(ShopTab::Backgrounds);
        const CosmeticDefinition design = s.First(ShopTab::Backgrounds, CoinDesign);
        // The failing round is a single coin short, the tightest refusal: a price of 500 gives 540
        // coins or 499.
        s.h.services->Store().Data().coins = design.coinPrice + (enough ? 40 : -1);
        const std::int64_t before = s.h.services->Wallet().Balance();
        // Taken just before the purchase, so the later comparison counts only saves made from here
        // on.
        const int saves = s.h.fixture.saves->saves;
        s.shop->OpenPreview(design.id);
        ASSERT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::Buy);
        EXPECT_EQ(s.shop->PreviewPrice(), PersianNumbers::FormatGrouped(design.coinPrice));
        EXPECT_EQ(s.shop->PreviewStatus(), "");
        const Engine::UiImage& button = *s.shop->CosmeticBuyButton()->Object().Get<Engine::UiImage>();
        // Too few coins change the button's tint, not the offer, which is still Buy.
        EXPECT_EQ(button.color, enough ? Engine::Color::White() : ShopPopup::Unaffordable);
        EXPECT_FALSE(ShopStage::Active(s.shop->UseButton()));

        // The tap must land in both rounds, so the refusal has to come from the purchase itself
        // and not from a disabled button.
        ASSERT_TRUE(s.Tap("BackgroundBar/Action/BuyDesign"));
        if (enough) {
            EXPECT_EQ(s.h.services->Wallet().Balance(), before - design.coinPrice);
            EXPECT_TRUE(s.Cosmetics().IsOwned(design.id));
            EXPECT_EQ(s.Cosmetics().GetSelected(CosmeticCategory::Background), design.id);
            // Paying, owning and wearing the design together cost one save, not one each.
            EXPECT_EQ(s.h.fixture.saves->saves, saves + 1);
            EXPECT_EQ(s.purchases, 1);
            EXPECT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::InUse);
            EXPECT_EQ(s.shop->PreviewStatus(), "در حال استفاده");
            // The text stands 40 to the left while the check mark is shown; without the mark it is
            // centred, as the stage status line shows.
            EXPECT_EQ(s.shop->StatusRect()->AnchoredPosition(), (Engine::Vec2{-40, 4}));
            EXPECT_TRUE(ShopStage::Active(s.shop->InUseCheck()));
            EXPECT_FALSE(ShopStage::Active(s.shop->CosmeticBuyButton()));
            EXPECT_TRUE(s.shop->Backgrounds()->CardFor(design.id)->Check->Object().IsActiveSelf());
            // The action row swells and settles back at exactly 1.
            s.h.Seconds(0.15f);
            // Read 0.15 s in, while the row is still swollen; the later check comes at 0.45 s,
            // after it has settled.
            EXPECT_GT(s.shop->ActionRoot()->Transform().LocalScale().x, 1.1f);
            s.h.Seconds(0.3f);
            EXPECT_EQ(s.shop->ActionRoot()->Transform().LocalScale(), Engine::Vec3::One());
        } else {
            EXPECT_EQ(s.h.services->Wallet().Balance(), before);
            EXPECT_FALSE(s.Cosmetics().IsOwned(design.id));
            EXPECT_EQ(s.Cosmetics().GetSelected(CosmeticCategory::Background), "bg_classic");
            EXPECT_EQ(s.h.fixture.saves->saves, saves);
            EXPECT_EQ(s.purchases, 0);
            EXPECT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::Buy);
            EXPECT_TRUE(ShopStage::Active(s.shop->CosmeticBuyButton()));
        }
    }
}

TEST(ShopPopup, UsingAnOwnedSkinSelectsItAndSaves) {
    ShopStage s;
    s.shop->Open(ShopTab::Bottles);
    const CosmeticDefinition skin = s.First(ShopTab::Bottles, CoinDesign);
    // Gives ownership without a purchase, so the preview opens on Use and the purchase count must
    // still be 0 at the end.
    s.Cosmetics().Grant(skin.id, "coins");
    s.shop->OpenPreview(skin.id);
    ASSERT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::Use);
    EXPECT_EQ(s.shop->PreviewStatus(), "");
    // Read after the grant, so a save made by granting would not be mistaken for the one made by
    // Use.
    const int saves = s.h.fixture.saves->saves;
    ASSERT_TRUE(s.Tap("BottlePreview/Panel/Action/Use"));
    EXPECT_EQ(s.selections, std::vector<std::string>{skin.id});
    EXPECT_EQ(s.h.fixture.saves->saves, saves + 1);
    EXPECT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::InUse);
    EXPECT_TRUE(s.shop->Bottles()->CardFor(skin.id)->Check->Object().IsActiveSelf());
    EXPECT_EQ(s.purchases, 0);

    // Closed in the middle of the action row's bump, the row is left at rest.
    s.shop->Bump(*s.shop->ActionRoot());
    s.h.Seconds(0.1f);
    // Proves the bump is really under way; a row already at rest would pass the last check for
    // nothing.
    ASSERT_GT(s.shop->ActionRoot()->Transform().LocalScale().x, 1.05f);
    s.shop->Close();
    // No frame runs after Close, so Close itself has to reset the scale.
    EXPECT_EQ(s.shop->ActionRoot()->Transform().LocalScale(), Engine::Vec3::One());
}

TEST(ShopPopup, StatusLinesTellHowADesignIsWon) {
    ShopStage s;
    s.shop->Open(ShopTab::Backgrounds);
    const CosmeticDefinition stage = s.First(ShopTab::Backgrounds, [](const auto& d) { return d.unlock == CosmeticUnlock::Stage; });
    s.shop->OpenPreview(stage.id);
    EXPECT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::Stage);
    EXPECT_EQ(s.shop->PreviewStatus(), Fa::UnlocksAtStage(stage.unlockStage));
    // Pins the actual sentence and its Persian digits, since the comparison above would accept
    // whatever text the helper returns. The escapes are zero-width non-joiners, which would be
    // invisible if typed directly.
    EXPECT_EQ(Fa::UnlocksAtStage(20), "در مرحله\u200Cی ۲۰ باز می\u200Cشود");
    EXPECT_EQ(s.shop->StatusRect()->AnchoredPosition(), (Engine::Vec2{0, 4}));

    const CosmeticDefinition prize = s.First(ShopTab::Backgrounds, [](const auto& d) { return d.unlock == CosmeticUnlock::Achievement; });
    std::string title;
    // The first achievement that rewards the prize supplies the title; the empty check keeps later
    // matches from replacing it.
    for (const auto& a : s.h.services->Achievements().Definitions())
        if (a.cosmeticReward == prize.id && title.empty()) title = a.title;
    ASSERT_FALSE(title.empty());
    s.shop->OpenPreview(prize.id);
    EXPECT_EQ(s.shop->PreviewOffer(), ShopPopup::Offer::Achievement);
    EXPECT_EQ(s.shop->PreviewStatus(), "جایزه\u200Cی دستاورد «" + title + "»");
    EXPECT_FALSE(ShopStage::Active(s.shop->UseButton()));
    EXPECT_FALSE(ShopStage::Active(s.shop->CosmeticBuyButton()));
    EXPECT_FALSE(ShopStage::Active(s.shop->InUseCheck()));
    // Browsing kept the one preview entry.
    EXPECT_EQ(s.Entries(), 2);
}

TEST(ShopPopup, BrowsingWrapsAroundAndTheGridFollows) {
    ShopStage s;
    s.shop->Open(ShopTab::Backgrounds);
    CosmeticGrid& grid = *s.shop->Backgrounds();
    const auto cards = grid.Cards();
    // Starting on the last card makes Next cross the end. With n cards the indices run n - 1, 0, n
    // - 1, n - 2, so the wrap is tested both ways and followed by a plain step.
    s.shop->OpenPreview(cards.back().Item.id);
    ASSERT_TRUE(ShopStage::Active(s.shop->BrowseRoot()));
    grid.ScrollTo(cards.back().Item.id);
    // The grid has to be scrolled away from the top first, or its return to 0 below would prove
    // nothing.
    ASSERT_GT(grid.Content()->AnchoredPosition().y, 0);

    ASSERT_TRUE(s.Tap("Browse/Next"));
    EXPECT_EQ(s.shop->Previewing()->id, cards.front().Item.id);
    EXPECT_EQ(grid.Content()->AnchoredPosition().y, 0);
    EXPECT_EQ(s.previews.back(), cards.front().Item.id);
    ASSERT_TRUE(s.Tap("Browse/Previous"));
    EXPECT_EQ(s.shop->Previewing()->id, cards.back().Item.id);
    ASSERT_TRUE(s.Tap("Browse/Previous"));
    EXPECT_EQ(s.shop->Previewing()->id, cards[cards.size() - 2].Item.id);
    EXPECT_EQ(s.Entries(), 2);
}

TEST(ShopPopup, ASingleDesignHasNoBrowseArrows) {
    HarnessOptions options;
    Core::GameConfig config = Core::GameConfig::CreateDefault();
    // Done before the stage is built from this configuration. Only the default bottles stay, and
    // the backgrounds are untouched.
    std::erase_if(config.cosmetics, [](const CosmeticDefinition& d) {
        return d.category == CosmeticCategory::Bottle && d.unlock != CosmeticUnlock::Default;
    });
    options.config = std::move(config);
    ShopStage s(std::move(options));
    s.shop->Open(ShopTab::Bottles);
    ASSERT_EQ(s.shop->Bottles()->Cards().size(), 1u);
    s.shop->OpenPreview(s.shop->Bottles()->Cards()[0].Item.id);
    EXPECT_FALSE(ShopStage::Active(s.shop->BrowseRoot()));
    // Called directly because the hidden arrows cannot be tapped; with one card a step must end on
    // the same design.
    s.shop->Browse(1);
    EXPECT_EQ(s.shop->Previewing()->id, s.shop->Bottles()->Cards()[0].Item.id);
}

TEST(ShopPopup, ClosingFromOutsideClosesThePreviewAndTheBackButtonStepsBack) {
    ShopStage s;
    s.shop->Open(ShopTab::Backgrounds);
    s.shop->OpenPreview("bg_classic");
    s.shop->Close();
    // Closing the whole page still sends the empty value, so a listener is not left showing the
    // previewed background.
    EXPECT_EQ(s.previews, (std::vector<std::optional<std::string>>{"bg_classic", std::nullopt}));
    EXPECT_EQ(s.Entries(), 0);
    EXPECT_EQ(s.closed, 1);

    // The page's back button closes an open preview first, then the page.
    s.shop->Open(ShopTab::Backgrounds);
    s.shop->OpenPreview("bg_classic");
    s.shop->CloseButton()->Click();
    EXPECT_TRUE(s.shop->IsShown());
    EXPECT_FALSE(s.shop->Previewing().has_value());
    s.shop->CloseButton()->Click();
    EXPECT_FALSE(s.shop->IsShown());
    // The count spans both openings, so the popup can be opened again after a close and raises
    // Closed once for each.
    EXPECT_EQ(s.closed, 2);
    EXPECT_EQ(s.Entries(), 0);

    // Ids the catalog does not hold open nothing.
    s.shop->Open(ShopTab::Backgrounds);
    s.shop->OpenPreview("bg_nowhere");
    // Null is ignored just like an unknown id, and the one entry left is the page's own.
    s.shop->OpenPreview(nullptr);
    EXPECT_FALSE(s.shop->Previewing().has_value());
    EXPECT_EQ(s.Entries(), 1);
}
