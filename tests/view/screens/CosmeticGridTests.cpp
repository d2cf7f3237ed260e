/*
 * Checks the shop's grid of cosmetic cards: its sections and layout, the badges on each card, and
 * the streaming of card pictures into render textures. A GridStage creates the grid inside a fixed
 * area of a screen harness, after an optional step that prepares the services. Running frames then
 * lets the grid render a few pictures at a time, while scrolling moves textures between cards and
 * a pool. Changes to ownership are made through the cosmetics service and read back after Refresh.
 * The last tests cover scrolling to a card, stepping to a neighbour and taps.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/BackgroundLooks.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/CosmeticGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticDefinition;
using Cosmetics::CosmeticTier;
using Cosmetics::CosmeticUnlock;
using View::Testing::HarnessOptions;
using View::Testing::ScreenHarness;

namespace {

constexpr Engine::Vec2 AreaSize{1000, 1500};

CosmeticDefinition Design(std::string id, CosmeticUnlock unlock, int price = 0, int stage = 0,
                          CosmeticTier tier = CosmeticTier::Standard) {
    // The id decides the category: a "bottle_" prefix makes a bottle and anything else a
    // background. The title is looked up from d.id, because the parameter has already been moved
    // from by then.
    CosmeticDefinition d;
    d.id = std::move(id);
    d.displayName = Cosmetics::CosmeticCatalog::Title(d.id);
    d.category = d.id.starts_with("bottle_") ? CosmeticCategory::Bottle : CosmeticCategory::Background;
    d.unlock = unlock;
    d.coinPrice = price;
    d.unlockStage = stage;
    d.tier = tier;
    return d;
}

HarnessOptions WithDesigns(std::vector<CosmeticDefinition> designs) {
    HarnessOptions options;
    Core::GameConfig config = Core::GameConfig::CreateDefault();
    config.cosmetics = std::move(designs);
    options.config = std::move(config);
    return options;
}

// One grid on a 1000 x 1500 area in the middle of the screen, as the shop's tab area stands.
struct GridStage {
    ScreenHarness h;
    Engine::RectNode* area = nullptr;
    CosmeticGrid* grid = nullptr;

    explicit GridStage(HarnessOptions options = {}, CosmeticCategory category = CosmeticCategory::Background,
                       std::function<void(Core::GameServices&)> before = {})
        : h(std::move(options)) {
        // Runs before the grid exists, so grants made here already count when the cards are first
        // chosen and laid out.
        if (before) before(*h.services);
        area = &Ui::Place(Ui::Node("Grid", &h.SafeArea()), Ui::Center, {0, 0}, AreaSize);
        grid = &CosmeticGrid::Create(*area, h.art, h.services, category);
    }

    const CosmeticGrid::Card& Card(std::string_view id) const {
        const CosmeticGrid::Card* card = grid->CardFor(id);
        // Throwing turns a missing card into a test failure that names the id, instead of a null
        // dereference.
        if (card == nullptr) throw std::runtime_error("no card " + std::string(id));
        return *card;
    }
    // Reads the badge's own flag only. A badge can count as shown while its card is switched off
    // for being out of view.
    static bool Shown(const auto& ref) { return ref.Get() != nullptr && ref->Object().IsActiveSelf(); }
    // A larger y moves the content up and so shows cards further down the list.
    void ScrollY(float y) { grid->Content()->SetAnchoredPosition({0, y}); }
    float ViewHeight() const { return grid->Viewport()->Size().y; }
    // The cards a pass at content y would render: within 200 units of the view.
    int InBakeRange(float y) const {
        // Top and Bottom are measured downwards from the top of the content. Both comparisons are
        // strict, so a card that starts exactly 200 units below the view is not counted.
        int n = 0;
        for (const auto& c : grid->Cards()) n += c.Bottom > y - 200 && c.Top < y + ViewHeight() + 200;
        return n;
    }
};

// Needs a card for each id, as the result of CardFor is dereferenced directly.
std::vector<float> Xs(const CosmeticGrid& grid, const std::vector<std::string>& ids) {
    std::vector<float> xs;
    for (const auto& id : ids) xs.push_back(grid.CardFor(id)->Rect->AnchoredPosition().x);
    return xs;
}

}  // namespace

TEST(CosmeticGrid, SectionsOfOneTwoAndFourLayOutFromTheRightUnderTheirHeaders) {
    GridStage s(WithDesigns({
        Design("bg_classic", CosmeticUnlock::Default),
        Design("bg_candy", CosmeticUnlock::Coins, 500),
        Design("bg_space", CosmeticUnlock::Coins, 300),
        Design("bg_toy", CosmeticUnlock::Stage, 0, 40),
        Design("bg_ocean", CosmeticUnlock::Stage, 0, 20),
        Design("bg_volcano", CosmeticUnlock::Stage, 0, 60),
        Design("bg_mint_breeze", CosmeticUnlock::Stage, 0, 20),
        Design("bg_neon", CosmeticUnlock::GrantOnly),      // not owned: no card
        Design("bg_nowhere", CosmeticUnlock::Default),     // no look: no card
    }));
    const CosmeticGrid& grid = *s.grid;
    std::vector<std::string> order;
    for (const auto& c : grid.Cards()) order.push_back(c.Item.id);
    // The default design comes first, then coin designs by price (300, 500), then stage rewards by
    // stage (20, 20, 40, 60). bg_ocean and bg_mint_breeze share stage 20 and keep the order of the
    // configuration.
    EXPECT_EQ(order, (std::vector<std::string>{"bg_classic", "bg_space", "bg_candy", "bg_ocean", "bg_mint_breeze", "bg_toy",
                                               "bg_volcano"}));

    // Columns are 338 units apart and a row is filled from the right. Two cards are centred as a
    // pair at 169 and -169; of four cards, three fill a row and the fourth starts the next one at
    // the right, at 338.
    EXPECT_EQ(Xs(grid, {"bg_classic"}), std::vector<float>{0});
    EXPECT_EQ(Xs(grid, {"bg_space", "bg_candy"}), (std::vector<float>{169, -169}));
    EXPECT_EQ(Xs(grid, {"bg_ocean", "bg_mint_breeze", "bg_toy", "bg_volcano"}), (std::vector<float>{338, 0, -338, 338}));

    // Each section's first row starts below its header (118 units); a header's centre is 59 below its top.
    const struct {
        // A card is 504 high and 30 units follow each row. The first row ends at 606, so the next
        // section starts at 636 and, after its 118 unit header, its cards start at 754. Within a
        // section rows are 534 apart: 1406 and then 1940.
        const char* id;
        float top;
    } rows[] = {{"bg_classic", 102}, {"bg_space", 754}, {"bg_ocean", 1406}, {"bg_volcano", 1940}};
    for (const auto& r : rows) {
        EXPECT_EQ(s.Card(r.id).Top, r.top) << r.id;
        EXPECT_EQ(s.Card(r.id).Bottom, r.top + 504) << r.id;
        EXPECT_EQ(s.Card(r.id).Rect->AnchoredPosition().y, -(r.top + 252)) << r.id;
    }
    std::vector<float> headers;
    for (Engine::SceneObject* child : grid.Content()->Object().Children())
        if (child->Name() == "Header") headers.push_back(child->Get<Engine::RectNode>()->AnchoredPosition().y);
    // Three sections but only two headers: the first section has none.
    EXPECT_EQ(headers, (std::vector<float>{-(636 + 52.0f), -(1288 + 52.0f)}));
    // The last row ends at 1940 + 504 = 2444; the 30 units after it and 80 at the bottom give
    // 2554.
    EXPECT_EQ(grid.Content()->Size(), (Engine::Vec2{988, 2474 + 80}));
}

TEST(CosmeticGrid, OwnedGrantOnlyDesignsJoinTheFirstSection) {
    const auto designs = std::vector<CosmeticDefinition>{
        Design("bg_classic", CosmeticUnlock::Default),
        Design("bg_cyber", CosmeticUnlock::Achievement),
        Design("bg_neon", CosmeticUnlock::GrantOnly),
        Design("bg_candy", CosmeticUnlock::Coins, 500),
    };
    // The grant is made before the grid is built, because an unowned grant-only design gets no
    // card. It then stands ahead of bg_cyber, although the configuration lists it later.
    GridStage s(WithDesigns(designs), CosmeticCategory::Background,
                [](Core::GameServices& services) { services.Cosmetics().Grant("bg_neon", "test"); });
    std::vector<std::string> order;
    for (const auto& c : s.grid->Cards()) order.push_back(c.Item.id);
    EXPECT_EQ(order, (std::vector<std::string>{"bg_classic", "bg_neon", "bg_cyber", "bg_candy"}));
    EXPECT_TRUE(GridStage::Shown(s.Card("bg_neon").Owned));
    EXPECT_FALSE(GridStage::Shown(s.Card("bg_neon").Lock));

    // Taken off, it can still be found and worn again.
    ASSERT_TRUE(s.h.services->Cosmetics().Select("bg_neon"));
    s.grid->Refresh();
    EXPECT_TRUE(GridStage::Shown(s.Card("bg_neon").Check));
}

TEST(CosmeticGrid, AnEmptyCategoryHasOnlyTheCountLine) {
    GridStage s(WithDesigns({Design("bg_classic", CosmeticUnlock::Default)}), CosmeticCategory::Bottle);
    EXPECT_TRUE(s.grid->Cards().empty());
    // 102 units stand above the first row of cards and 80 at the end, which is what remains when
    // there are no rows.
    EXPECT_EQ(s.grid->Content()->Size().y, 182);
    EXPECT_EQ(s.grid->CountText(), Fa::DesignsOwned(0, 0));
    EXPECT_EQ(s.grid->Content()->Object().FindChild("Header"), nullptr);
    // With no cards there is nothing to wrap around to, so the answer is empty for an id that is
    // not in the grid.
    EXPECT_FALSE(s.grid->Neighbour("bottle_glass", 1).has_value());
    s.h.Frame(2);
    EXPECT_EQ(s.grid->RenderCount(), 0u);
}

TEST(CosmeticGrid, BadgesFollowOwnershipSelectionAndNewMarks) {
    GridStage s(WithDesigns({
        Design("bg_classic", CosmeticUnlock::Default),
        Design("bg_cyber", CosmeticUnlock::Achievement),
        Design("bg_space", CosmeticUnlock::Coins, 300, 0, CosmeticTier::Rare),
        Design("bg_candy", CosmeticUnlock::Coins, 1500, 0, CosmeticTier::Legendary),
        Design("bg_toy", CosmeticUnlock::Stage, 0, 40),
    }), CosmeticCategory::Background, [](Core::GameServices& services) { services.Cosmetics().Grant("bg_space", "coins"); });
    // One bit for each badge lets a case list just the badges it expects, and the bits left out
    // are checked as hidden. Coin stands for the price label too, since the two appear together.
    enum Badge { Check = 1, Glow = 2, Owned = 4, Coin = 8, Lock = 16, Stage = 32 };
    constexpr float Beside = CosmeticGrid::LockBesideStageX;
    const struct {
        const char* id;
        int badges;
        float lockX;
        std::string stage;
        std::string price;
    } cases[] = {
        {"bg_classic", Check | Glow, Beside, "", ""},                                     // selected: pill and glow, no check mark
        {"bg_space", Owned, Beside, "", ""},                                               // owned, not worn
        {"bg_candy", Coin, Beside, "", PersianNumbers::FormatGrouped(1500)},               // sold for coins
        {"bg_toy", Lock | Stage, Beside, Fa::AtStage(40), ""},                             // a stage reward not yet won
        {"bg_cyber", Lock, 0, "", ""},                                                     // an achievement reward: lock centred
    };
    for (const auto& c : cases) {
        const CosmeticGrid::Card& card = s.Card(c.id);
        EXPECT_EQ(GridStage::Shown(card.Check), (c.badges & Check) != 0) << c.id;
        EXPECT_EQ(GridStage::Shown(card.Glow), (c.badges & Glow) != 0) << c.id;
        EXPECT_EQ(GridStage::Shown(card.Owned), (c.badges & Owned) != 0) << c.id;
        EXPECT_EQ(GridStage::Shown(card.Coin), (c.badges & Coin) != 0) << c.id;
        EXPECT_EQ(GridStage::Shown(card.Price), (c.badges & Coin) != 0) << c.id;
        EXPECT_EQ(GridStage::Shown(card.Lock), (c.badges & Lock) != 0) << c.id;
        EXPECT_EQ(GridStage::Shown(card.Stage), (c.badges & Stage) != 0) << c.id;
        // No dot on any card at this point, not even on bg_space, which was granted but is not
        // marked as new.
        EXPECT_FALSE(GridStage::Shown(card.Dot)) << c.id;
        // The position is checked for hidden locks as well. Only the achievement reward has its
        // lock at x 0, as it has no stage text to stand beside.
        EXPECT_EQ(card.Lock->Node().AnchoredPosition(), (Engine::Vec2{c.lockX, CosmeticGrid::StatusY})) << c.id;
        if (!c.stage.empty()) {
            EXPECT_EQ(card.Stage->Value(), c.stage) << c.id;
        }
        if (!c.price.empty()) {
            EXPECT_EQ(card.Price->text, c.price) << c.id;
        }
    }
    EXPECT_EQ(s.Card("bg_candy").Price->text, "۱٬۵۰۰");
    EXPECT_EQ(s.Card("bg_candy").Price->FontSize(), CosmeticGrid::PriceSize);
    EXPECT_EQ(s.Card("bg_toy").Stage->Value(), "مرحله\u200Cی ۴۰");
    EXPECT_FALSE(s.Card("bg_classic").Ribbon);
    EXPECT_EQ(s.Card("bg_candy").Ribbon->sprite, s.h.art->ribbonLegendary);
    EXPECT_EQ(s.Card("bg_candy").Frame->sprite, s.h.art->cardLegendary);
    // Two of five: the default design counts as owned without a grant, and bg_space was granted.
    EXPECT_EQ(s.grid->CountText(), Fa::DesignsOwned(2, 5));

    // Until rendered a background card shows its sky's middle colour; once rendered a locked design
    // is greyed and a coin design is not.
    EXPECT_EQ(s.Card("bg_toy").Picture->color, BackgroundLooks::Get("bg_toy").SkyMid);
    s.h.Frame(3);
    ASSERT_TRUE(s.Card("bg_toy").Baked);
    EXPECT_EQ(s.Card("bg_toy").Picture->color, CosmeticGrid::LockedTint);
    EXPECT_EQ(s.Card("bg_cyber").Picture->color, CosmeticGrid::LockedTint);
    EXPECT_EQ(s.Card("bg_candy").Picture->color, Engine::Color::White());
    EXPECT_EQ(s.Card("bg_space").Picture->texture, s.Card("bg_space").Texture->ColorTexture());

    // The glow pulses in step with the unscaled clock.
    const float alpha = std::fabs(std::sin(2.2f * Engine::Time::UnscaledTime())) * 0.4f + 0.55f;
    EXPECT_NEAR(s.Card("bg_classic").Glow->color.a, alpha, 1e-5f);

    // Winning stage 40 makes its reward owned and new.
    ASSERT_EQ(s.h.services->Cosmetics().UnlockStageRewards(40).size(), 1u);
    s.grid->Refresh();
    const CosmeticGrid::Card& won = s.Card("bg_toy");
    EXPECT_TRUE(GridStage::Shown(won.Owned));
    EXPECT_TRUE(GridStage::Shown(won.Dot));
    EXPECT_FALSE(GridStage::Shown(won.Lock));
    EXPECT_FALSE(GridStage::Shown(won.Stage));
    // The picture was already rendered and only its tint changes: owning the design lifts the
    // grey.
    EXPECT_EQ(won.Picture->color, Engine::Color::White());
    EXPECT_EQ(s.grid->CountText(), Fa::DesignsOwned(3, 5));
}

TEST(CosmeticGrid, LongPricesAreSetSmallerRatherThanRunUnderTheCoin) {
    GridStage s(WithDesigns({Design("bg_candy", CosmeticUnlock::Coins, 300), Design("bg_space", CosmeticUnlock::Coins, 30000)}));
    for (const char* id : {"bg_candy", "bg_space"}) {
        const CosmeticGrid::Card& card = s.Card(id);
        const Engine::RectNode& coin = card.Coin->Node();
        // The price is centred on its position, so its right end is the centre plus half the
        // text's width. That end must not pass the coin's left edge.
        const float right = card.Price->Node().AnchoredPosition().x + card.Price->PreferredWidth() / 2;
        EXPECT_LE(right, coin.AnchoredPosition().x - coin.Size().x / 2) << id;
    }
    EXPECT_EQ(s.Card("bg_candy").Price->FontSize(), CosmeticGrid::PriceSize);
    // The longer price gets a smaller font, while the next check makes sure its digits are still
    // written out in full.
    EXPECT_LT(s.Card("bg_space").Price->FontSize(), CosmeticGrid::PriceSize);
    EXPECT_EQ(s.Card("bg_space").Price->text, PersianNumbers::FormatGrouped(30000));
}

TEST(CosmeticGrid, StreamingRendersAtMostThreeAFrameAndRecyclesFarTextures) {
    GridStage s;
    CosmeticGrid& grid = *s.grid;
    // The list has to be much longer than the view, or no card could get far enough away to lose
    // its texture.
    ASSERT_GT(grid.Cards().size(), 60u);
    const int near = s.InBakeRange(0);
    // Six frames of at most three renders allow 18, which has to cover the cards in range for the
    // counts below to match.
    for (int frame = 0; frame < 6; ++frame) {
        const std::uint64_t before = grid.RenderCount();
        s.h.Frame();
        EXPECT_LE(grid.RenderCount() - before, 3u);
    }
    EXPECT_EQ(grid.BakedCount(), near);
    EXPECT_EQ(grid.RenderCount(), static_cast<std::uint64_t>(near));
    // The pool starts out empty, so each of these first renders needs a texture of its own.
    EXPECT_EQ(grid.TexturesMade(), static_cast<std::uint64_t>(near));
    // 200 units of the bake margin: the first card below it is not rendered yet.
    for (const auto& c : grid.Cards()) EXPECT_EQ(c.Baked, c.Top < s.ViewHeight() + 200) << c.Item.id;

    const CosmeticGrid::Card& first = grid.Cards()[0];
    const Engine::RenderTarget* firstTexture = first.Texture.get();
    ASSERT_NE(firstTexture, nullptr);
    EXPECT_EQ(firstTexture->Width(), 164);  // canvas scale 1
    EXPECT_EQ(firstTexture->Height(), 364);

    // Just inside the keep margin the texture stays; at 900 units above the view it goes to the pool.
    s.ScrollY(first.Bottom + 899);
    s.h.Frame();
    EXPECT_EQ(first.Texture.get(), firstTexture);
    s.ScrollY(first.Bottom + 900);
    s.h.Frame();
    EXPECT_EQ(first.Texture, nullptr);
    EXPECT_FALSE(first.Baked);
    // Out of view, the worn design's card is switched off whole, glow and all.
    ASSERT_TRUE(first.InUse);
    // The card and its glow are switched off, but the check mark keeps its own flag and is hidden
    // through its parent. It therefore needs no update when the card comes back.
    EXPECT_FALSE(first.Rect->Object().IsActiveSelf());
    EXPECT_FALSE(first.Glow->Object().IsActiveSelf());
    EXPECT_TRUE(first.Check->Object().IsActiveSelf());
    EXPECT_EQ(first.Picture->texture, nullptr);
    EXPECT_EQ(first.Picture->color, CosmeticGrid::Placeholder(first.Item));
    for (int frame = 0; frame < 10; ++frame) s.h.Frame();

    // Far down the list, and back: the first card is rendered again into a pooled texture.
    s.ScrollY(grid.Content()->Size().y - s.ViewHeight());
    for (int frame = 0; frame < 10; ++frame) s.h.Frame();
    // Taken once the far end has settled, so that the way back can be shown to need no further
    // textures.
    const std::uint64_t made = grid.TexturesMade();
    ASSERT_GT(grid.PoolSize(), 0u);
    s.ScrollY(0);
    for (int frame = 0; frame < 6; ++frame) {
        const std::uint64_t before = grid.RenderCount();
        s.h.Frame();
        EXPECT_LE(grid.RenderCount() - before, 3u);
    }
    EXPECT_TRUE(first.Baked);
    EXPECT_TRUE(first.Rect->Object().IsActiveSelf());
    EXPECT_TRUE(first.Glow->Object().IsActiveSelf());
    // Cards are switched on only where they reach into the view. That range is narrower than the
    // one for rendering, so a card just below the view has its picture ready while still switched
    // off.
    for (const auto& c : grid.Cards()) EXPECT_EQ(c.Rect->Object().IsActiveSelf(), c.Top < s.ViewHeight()) << c.Item.id;
    EXPECT_EQ(grid.TexturesMade(), made);
    EXPECT_EQ(grid.BakedCount(), near);

    // Every texture is held by one card or by the pool, never both.
    std::set<const Engine::RenderTarget*> held;
    // A set drops duplicates, so a texture shared by two cards would make it smaller than the
    // number of holders. Adding the pool must give the number of textures made, or one was lost.
    std::size_t holders = 0;
    for (const auto& c : grid.Cards())
        if (c.Texture) held.insert(c.Texture.get()), ++holders;
    EXPECT_EQ(held.size(), holders);
    EXPECT_EQ(holders + grid.PoolSize(), grid.TexturesMade());

    grid.ReleasePictures();
    EXPECT_EQ(grid.PoolSize(), 0u);
    EXPECT_EQ(grid.BakedCount(), 0);
    for (const auto& c : grid.Cards()) {
        EXPECT_EQ(c.Texture, nullptr);
        EXPECT_EQ(c.Picture->texture, nullptr);
    }
    s.h.Frame(4);
    EXPECT_EQ(grid.BakedCount(), near);
    // TexturesMade counts from the start and does not go down. After the release emptied the pool,
    // each card in range needs a new texture again.
    EXPECT_EQ(grid.TexturesMade(), made + static_cast<std::uint64_t>(near));
}

TEST(CosmeticGrid, FailingRendersDoNotStarveTheCardsAfterThem) {
    GridStage s;
    CosmeticGrid& grid = *s.grid;
    std::set<std::string> failing;
    for (int i = 0; i < 4; ++i) failing.insert(grid.Cards()[static_cast<std::size_t>(i)].Item.id);
    std::map<std::string, int> tries;
    // Stands in for the real rendering and reports failure for the first four cards. It refers to
    // the set and the counters by reference, so clearing the set later makes the same renderer
    // succeed.
    grid.SetRenderer([&](const CosmeticDefinition& design, Engine::RenderTarget&) {
        ++tries[design.id];
        return !failing.contains(design.id);
    });
    const int near = s.InBakeRange(0);
    s.h.Frame(8);
    // Four failing cards tried first in each frame would use up the three renders and leave
    // nothing for the others. This count is reached only if cards not yet tried go ahead of failed
    // ones.
    EXPECT_EQ(grid.BakedCount(), near - 4);
    for (const auto& c : grid.Cards()) {
        if (failing.contains(c.Item.id)) {
            EXPECT_FALSE(c.Baked);
            EXPECT_NE(c.Texture, nullptr);  // kept for the next try
            EXPECT_EQ(c.Picture->color, CosmeticGrid::Placeholder(c.Item));
        }
    }
    // Once the rest are done, the failed cards share the budget in turn.
    s.h.Frame(4);
    // Four frames of three renders are 12 tries, which is three for each of the four failed cards
    // if they take turns.
    for (const auto& id : failing) EXPECT_GE(tries[id], 3) << id;
    for (const auto& [id, n] : tries) {
        if (!failing.contains(id)) {
            // A card that was rendered once is not rendered again while its texture remains valid.
            EXPECT_EQ(n, 1) << id;
        }
    }

    // A recovering renderer fills them in.
    failing.clear();
    // Two frames allow six renders, enough for the four cards still waiting.
    s.h.Frame(2);
    EXPECT_EQ(grid.BakedCount(), near);
}

TEST(CosmeticGrid, ALostTextureIsRenderedAgainIntoTheSameTexture) {
    GridStage s;
    s.h.Frame(4);
    const CosmeticGrid::Card& card = s.grid->Cards()[1];
    ASSERT_TRUE(card.Baked);
    Engine::RenderTarget* texture = card.Texture.get();
    const std::uint64_t renders = s.grid->RenderCount();
    // A render texture can lose its contents while the object lives on. The grid must notice this
    // from the texture's state, as the card itself was marked as rendered.
    texture->SimulateLossForTests();
    s.h.Frame();
    EXPECT_TRUE(card.Baked);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(card.Texture.get(), texture);
    // One render more and the same texture object: only the lost picture is repeated, not those of
    // the other cards.
    EXPECT_EQ(s.grid->RenderCount(), renders + 1);
}

TEST(CosmeticGrid, TexturesFollowTheCanvasScaleWithinHalfAndTwice) {
    // Sizes are the base size times the scale held between 0.5 and 2. Backgrounds are 164 x 364,
    // so scale 3 gives 328 x 728; bottles are 138 x 364, so 1.5 gives 207 x 546.
    const struct {
        CosmeticCategory category;
        float scale;
        int width, height;
    } cases[] = {
        {CosmeticCategory::Background, 1, 164, 364},
        {CosmeticCategory::Background, 3, 328, 728},    // as for 2
        {CosmeticCategory::Background, 0.25f, 82, 182},  // as for 0.5
        {CosmeticCategory::Bottle, 1.5f, 207, 546},
        {CosmeticCategory::Bottle, 0.75f, 104, 273},     // 103.5 rounds to even
    };
    for (const auto& c : cases) {
        GridStage s({}, c.category);
        s.h.ui.canvas->SetScaleFactor(c.scale);
        EXPECT_FLOAT_EQ(s.grid->TextureScale(), std::clamp(c.scale, 0.5f, 2.0f));
        // Streams once by hand after the scale is set and before a frame has run, so the first
        // texture is already made at the new size.
        s.grid->Stream();
        const auto& texture = s.grid->Cards()[0].Texture;
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.width) << c.scale;
        EXPECT_EQ(texture->Height(), c.height) << c.scale;
        EXPECT_EQ(texture->Name(), "ShopPicture");
    }
}

TEST(CosmeticGrid, ScrollToPutsTheCardNearTheTopWithinTheEnds) {
    GridStage s;
    CosmeticGrid& grid = *s.grid;
    const float h = s.ViewHeight();
    const float H = grid.Content()->Size().y;
    const auto& cards = grid.Cards();
    const CosmeticGrid::Card& middle = cards[cards.size() / 2];
    // The target puts the card's top 30 % of the view height below the view's top. For the first
    // card that would be negative and for the last one beyond the end, so they stop at 0 and at H
    // - h.
    const struct {
        std::string id;
        float y;
    } cases[] = {
        {cards[0].Item.id, 0},
        {middle.Item.id, middle.Top - 0.3f * h},
        {cards.back().Item.id, H - h},
    };
    for (const auto& c : cases) {
        // Gives the list a speed first, because ScrollTo has to stop it; otherwise the list would
        // drift away from the card.
        grid.Scroll()->SetVelocity({0, 500});
        grid.ScrollTo(c.id);
        EXPECT_FLOAT_EQ(grid.Content()->AnchoredPosition().y, c.y) << c.id;
        EXPECT_EQ(grid.Scroll()->Velocity(), (Engine::Vec2{0, 0}));
    }
    // An unknown id leaves the list where the last case put it, at the end.
    grid.ScrollTo("bg_nowhere");
    EXPECT_FLOAT_EQ(grid.Content()->AnchoredPosition().y, H - h);
}

TEST(CosmeticGrid, NeighboursWrapAroundBothEnds) {
    GridStage s;
    const auto cards = s.grid->Cards();
    const std::string first = cards.front().Item.id, second = cards[1].Item.id, last = cards.back().Item.id;
    // Steps may exceed the number of cards. With 5 cards, a step of -6 from index 0 must land on
    // 4, while the % operator in C++ gives -1, so negative steps need care.
    const struct {
        std::string id;
        int step;
        std::optional<std::string> expected;
    } cases[] = {
        {first, 1, second}, {second, -1, first}, {first, -1, last}, {last, 1, first},
        {first, static_cast<int>(cards.size()), first}, {first, -static_cast<int>(cards.size()) - 1, last},
        {"bg_nowhere", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = s.grid->Neighbour(c.id, c.step);
        EXPECT_EQ(found ? std::optional<std::string>(found->id) : std::nullopt, c.expected) << c.id << " " << c.step;
    }
}

TEST(CosmeticGrid, PressingACardRaisesItsDesignLockedOrNot) {
    GridStage s(WithDesigns({
        Design("bg_classic", CosmeticUnlock::Default),
        Design("bg_cyber", CosmeticUnlock::Achievement),
        Design("bg_candy", CosmeticUnlock::Coins, 500),
    }));
    std::vector<std::string> tapped;
    s.grid->Tapped.Add([&](const CosmeticDefinition& d) { tapped.push_back(d.id); });
    // Cards are found by path because their objects carry the design's id as a name. Neither of
    // the two is owned, and both still report the press.
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Grid/Viewport/Content/bg_cyber"));
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Grid/Viewport/Content/bg_candy"));
    s.grid->Tap("bg_classic");
    // An id without a card raises nothing, which is why the list below has three entries after
    // four taps.
    s.grid->Tap("bg_nowhere");
    EXPECT_EQ(tapped, (std::vector<std::string>{"bg_cyber", "bg_candy", "bg_classic"}));
}
