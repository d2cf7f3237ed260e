/*
 * Shows the designs of one category as a scrolling grid of cards and paints their pictures only
 * near the visible window. Create sets the members and calls Build, which lays out all cards once;
 * Refresh can then run whenever ownership or selection changes and alters looks, not layout. Each
 * late frame Stream compares the cards' stored Top and Bottom with the scroll offset, takes
 * textures back from distant cards and bakes a limited number of near ones. Textures circulate
 * through pool_. A card's glow depends on both InUse, written by Refresh, and InView, written by
 * Stream.
 */
#include "view/screens/CosmeticGrid.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/cosmetics/CosmeticNames.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/BackgroundLooks.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticDefinition;
using Cosmetics::CosmeticTier;
using Cosmetics::CosmeticUnlock;

namespace {

constexpr float FirstTop = CosmeticGrid::TopPad + CosmeticGrid::CountHeight;  // 102
// A little above the section's middle: the ribbons of the row below reach up towards the header.
constexpr float HeaderCentre = 52;
constexpr float CardCentre = CosmeticGrid::CardHeight / 2;  // 252

// Tells whether there is anything to draw for a design. Categories other than Bottle are looked up
// among the backgrounds.
bool HasLook(CosmeticCategory category, std::string_view id) {
    return category == CosmeticCategory::Bottle ? BottleLooks::Has(id) : BackgroundLooks::Has(id);
}

// The name table wins; the definition's own displayName serves ids the table does not know.
std::string NameOf(const CosmeticDefinition& design) {
    if (auto name = Cosmetics::CosmeticNames::Get(design.id)) return std::string(*name);
    return design.displayName;
}

// Accepts a reference to any kind of part and skips an empty one, so optional parts need no test
// at the call.
void Show(const auto& ref, bool shown) {
    if (auto* part = ref.Get()) part->Object().SetActive(shown);
}

Engine::Vec2 Scaled(const std::shared_ptr<Engine::Sprite>& sprite, float factor) { return Ui::NativeSize(sprite) * factor; }

}  // namespace

// Adds the component to the area's object and hands it its data before Build, which reads all four
// members at once. The result is a reference to that component, so it lasts no longer than the
// component does.
CosmeticGrid& CosmeticGrid::Create(Engine::RectNode& area, std::shared_ptr<const ArtCatalog> art,
                                   std::shared_ptr<Core::GameServices> services, CosmeticCategory category) {
    CosmeticGrid& grid = area.Object().Add<CosmeticGrid>();
    grid.art_ = std::move(art);
    grid.services_ = std::move(services);
    grid.category_ = category;
    grid.pictureUnits_ = category == CosmeticCategory::Bottle ? BottlePicture : BackgroundPicture;
    grid.Build(area);
    return grid;
}

// Sorts the drawable designs into at most three sections: free ones without a header, then those
// for coins, then those for stages. Empty sections are dropped, so callers can count on at least
// one design in each.
std::vector<CosmeticGrid::Section> CosmeticGrid::Sections(const Cosmetics::CosmeticCatalog& catalog, CosmeticCategory category,
                                                          const ArtCatalog& art,
                                                          const std::function<bool(std::string_view)>& isOwned) {
    std::vector<CosmeticDefinition> free, achievements, coins, stages;
    for (const CosmeticDefinition& design : catalog.InCategory(category)) {
        if (!HasLook(category, design.id)) continue;
        switch (design.unlock) {
        case CosmeticUnlock::Default: free.push_back(design); break;
        // A grant-only design has no other way to be worn again once the player has taken it off.
        case CosmeticUnlock::GrantOnly:
            // An empty isOwned counts as owning nothing, which leaves grant-only designs out.
            if (isOwned && isOwned(design.id)) free.push_back(design);
            break;
        case CosmeticUnlock::Achievement: achievements.push_back(design); break;
        case CosmeticUnlock::Coins: coins.push_back(design); break;
        case CosmeticUnlock::Stage: stages.push_back(design); break;
        }
    }
    // Achievement designs share the first section but follow the default and granted ones.
    free.insert(free.end(), achievements.begin(), achievements.end());
    // The stable sort keeps catalogue order among equal prices: 300, 100, 300 becomes 100, then
    // the two at 300 in the order they came.
    std::ranges::stable_sort(coins, {}, &CosmeticDefinition::coinPrice);
    std::ranges::stable_sort(stages, {}, &CosmeticDefinition::unlockStage);

    std::vector<Section> sections;
    // The null header tells Build to add neither a picture nor header height.
    if (!free.empty()) sections.push_back({nullptr, std::move(free)});
    if (!coins.empty()) sections.push_back({art.headerPremium, std::move(coins)});
    if (!stages.empty()) sections.push_back({art.headerRewards, std::move(stages)});
    return sections;
}

// The standard frame serves the remaining tiers and also stands in when a tier's own frame is
// missing from the art.
std::shared_ptr<Engine::Sprite> CosmeticGrid::FrameFor(const ArtCatalog& art, CosmeticTier tier) {
    std::shared_ptr<Engine::Sprite> frame;
    switch (tier) {
    case CosmeticTier::Rare: frame = art.cardRare; break;
    case CosmeticTier::Epic: frame = art.cardEpic; break;
    case CosmeticTier::Legendary: frame = art.cardLegendary; break;
    default: break;
    }
    return frame ? frame : art.cardStandard;
}

// Null means the tier has no ribbon, and BuildCard then adds no node for it.
std::shared_ptr<Engine::Sprite> CosmeticGrid::RibbonFor(const ArtCatalog& art, CosmeticTier tier) {
    switch (tier) {
    case CosmeticTier::Rare: return art.ribbonRare;
    case CosmeticTier::Epic: return art.ribbonEpic;
    case CosmeticTier::Legendary: return art.ribbonLegendary;
    default: return nullptr;
    }
}

// The colour a picture area shows while it has no baked texture. For a bottle it is fully
// transparent, so the card shows through; for a background it is the middle colour of its sky.
Engine::Color CosmeticGrid::Placeholder(const CosmeticDefinition& design) {
    if (design.category == CosmeticCategory::Bottle) return {1, 1, 1, 0};
    return BackgroundLooks::Get(design.id).SkyMid;
}

// Creates the scroll view, then the sections from top to bottom, and sets the content's height
// last, when it is known. It runs once per grid, so which designs get a card is settled here.
void CosmeticGrid::Build(Engine::RectNode& area) {
    const ArtCatalog& art = *art_;
    Engine::ScrollView& scroll = area.Object().Add<Engine::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.movementType = Engine::MovementType::Elastic;
    scroll.inertia = true;
    scroll.decelerationRate = 0.12f;
    scroll.scrollSensitivity = 30;
    scroll_ = scroll;

    Engine::RectNode& viewport = Ui::Fill("Viewport", &area.Object());
    viewport.Object().Add<Engine::RectMask>();
    // Invisible but hit, so a drag anywhere in the view reaches the scroll view.
    auto& catcher = viewport.Object().Add<Engine::UiImage>();
    catcher.color = Engine::Color::Clear();
    catcher.raycastTarget = true;
    viewport_ = viewport;
    scroll.viewport = viewport;

    Engine::RectNode& content = Ui::Node("Content", &viewport.Object());
    content.SetAnchors(Ui::Top, Ui::Top);
    // With the pivot on the top edge, the content's y is the distance scrolled, which is how
    // Stream and ScrollTo use it.
    content.SetPivot(Ui::Top);
    content.SetAnchoredPosition({0, 0});
    content_ = content;
    scroll.content = content;

    count_ = Ui::AddPersian("Count", &content.Object(), art.font, 44, Engine::Color::White(), Ui::Top, {0, -50}, {900, CountHeight},
                            "", Engine::TextAnchor::MiddleCenter, 2.5f, Ui::OutlineColor, false, false);

    // Counts downwards in positive units from the content's top; positions are negated when a node
    // is placed.
    float top = FirstTop;
    const auto isOwned = [this](std::string_view id) { return services_->Cosmetics().IsOwned(id); };
    for (const Section& section : Sections(services_->Cosmetics().Catalog(), category_, art, isOwned)) {
        if (section.Header) {
            Ui::AddImage("Header", &content.Object(), section.Header, Ui::Top, {0, -(top + HeaderCentre)});
            top += HeaderHeight;
        }
        const int n = static_cast<int>(section.Designs.size());
        // Real division: two cards stand at +-169, not at 0 and -338.
        const float middle = static_cast<float>(std::min(n, Columns) - 1) / 2.0f;
        for (int i = 0; i < n; ++i) {
            // Moves down before the first card of each further row. The first card is exempt,
            // because the section already starts at the right height.
            if (i > 0 && i % Columns == 0) top += RowPitch;
            // Columns fill from right to left. Two cards give a middle of 0.5 and so stand at +169
            // and -169. The middle comes from the section's first row, so a shorter last row
            // starts at the right-hand column and is not centred.
            const float x = (middle - static_cast<float>(i % Columns)) * ColumnPitch;
            cards_.push_back(BuildCard(section.Designs[static_cast<std::size_t>(i)], {x, -(top + CardCentre)}, top));
        }
        // Accounts for the section's last row, which the loop above leaves open.
        top += RowPitch;
    }
    content.SetSizeDelta({ContentWidth, top + BottomPad});
    Refresh();
}

// Creates every status part a card might need, all at once; Refresh then shows the ones that fit
// its state. The picture starts as a plain placeholder without a texture, which Stream supplies
// when the card comes near the window.
CosmeticGrid::Card CosmeticGrid::BuildCard(const CosmeticDefinition& design, Engine::Vec2 position, float top) {
    const ArtCatalog& art = *art_;
    Engine::SceneObject& content = content_->Object();
    Card card;
    card.Item = design;

    // The glow is a sibling of the card's button under the content, not its child. Switching the
    // card off does not hide it, so Stream and Refresh handle it separately.
    Engine::UiImage& glow = Ui::AddImage(design.id + " glow", &content, art.cardGlow, Ui::Top, position, Engine::Vec2{334, 526});
    glow.color = InUseGlow;
    card.Glow = glow;

    // The handler captures a copy of the id, not the design or the card: the reference ends with
    // this call and the Card is still to be moved into cards_. Tap looks the card up again.
    Engine::Button& button = Ui::AddButton(design.id, &content, FrameFor(art, design.tier), Ui::Top, position,
                                           [this, id = design.id] { Tap(id); }, Engine::Vec2{CardWidth, CardHeight});
    Engine::SceneObject& frame = button.Object();
    card.Button = button;
    card.Frame = frame.Get<Engine::UiImage>();
    card.Rect = frame.Get<Engine::RectNode>();

    Engine::RectNode& pictureNode = Ui::Place(Ui::Node("Picture", &frame), Ui::Center, {0, PictureY}, pictureUnits_);
    auto& picture = pictureNode.Object().Add<Engine::RawImage>();
    // Lets a press on the picture count for the button around it.
    picture.raycastTarget = false;
    picture.color = Placeholder(design);
    card.Picture = picture;

    if (auto ribbon = RibbonFor(art, design.tier)) card.Ribbon = Ui::AddImage("Ribbon", &frame, ribbon, Ui::Center, {0, 230});

    card.Name = Ui::AddPersian("Name", &frame, art.font, 38, Ui::Ink, Ui::Center, {0, NameY}, {276, 52}, NameOf(design),
                               Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, false);
    card.Coin = Ui::AddImage("Coin", &frame, art.coin, Ui::Center, {64, StatusY}, Scaled(art.coin, 0.46f));
    card.Price = Ui::AddLabel("Price", &frame, art.font, PriceSize, PriceColor, Ui::Center, {PriceX, -206}, {170, 60},
                              Engine::TextAnchor::MiddleCenter, 2.5f, Ui::OutlineColor, true);
    card.Lock = Ui::AddImage("Lock", &frame, art.lockedNode, Ui::Center, {LockBesideStageX, StatusY}, Scaled(art.lockedNode, 0.36f));
    card.Stage = Ui::AddPersian("Stage", &frame, art.font, 36, Ui::InkSoft, Ui::Center, {-22, -208}, {190, 52}, "",
                                Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, false);
    const Engine::Vec2 pill = Ui::NativeSize(art.pillGreen);
    Engine::UiImage& check = Ui::AddImage("InUse", &frame, art.pillGreen, Ui::Center, {0, StatusY}, Engine::Vec2{236, pill.y * 0.8f});
    Ui::AddPersian("Word", &check.Object(), art.font, 32, Engine::Color::White(), Ui::Center, {0, 3}, {200, 48}, Fa::InUse,
                   Engine::TextAnchor::MiddleCenter, 2, Ui::OutlineColor, false, false);
    card.Check = check;
    card.Owned = Ui::AddImage("Owned", &frame, art.checkIcon, Ui::Center, {0, StatusY}, Scaled(art.checkIcon, 0.5f));
    card.Dot = Ui::AddImage("New", &frame, art.countBadge, Ui::TopRight, {-22, -24}, Scaled(art.countBadge, 0.55f));

    // Stored in the content's own units so Stream can test a card against the window without
    // asking its node.
    card.Top = top;
    card.Bottom = top + CardHeight;
    return card;
}

// Gives the placeholder colour until a bake has succeeded. After that, a design not owned is
// tinted as locked unless it can be bought: one for coins shows its true colours, one for a stage
// does not.
Engine::Color CosmeticGrid::Tint(const Card& card) const {
    if (!card.Baked) return Placeholder(card.Item);
    const bool locked = !services_->Cosmetics().IsOwned(card.Item.id) && card.Item.unlock != CosmeticUnlock::Coins;
    return locked ? LockedTint : Engine::Color::White();
}

// Rereads ownership and selection and sets each card's state. It neither adds nor reorders cards,
// so it can be repeated freely once Build has made them.
void CosmeticGrid::Refresh() {
    const Cosmetics::CosmeticService& cosmetics = services_->Cosmetics();
    const std::optional<std::string> selected = cosmetics.GetSelected(category_);
    int owned = 0;
    for (Card& card : cards_) {
        const CosmeticDefinition& item = card.Item;
        const bool has = cosmetics.IsOwned(item.id);
        // With nothing selected in the category, no card counts as in use.
        const bool inUse = selected && *selected == item.id;
        const bool coins = !has && item.unlock == CosmeticUnlock::Coins;
        const bool stage = !has && item.unlock == CosmeticUnlock::Stage;
        // What is left when a design is neither owned nor tied to coins or a stage, such as an
        // achievement reward. It gets a bare lock without text.
        const bool other = !has && !coins && !stage;
        if (has) ++owned;

        card.InUse = inUse;
        Show(card.Check, inUse);
        // A card outside the window keeps its glow off here; Stream turns it on from InUse when
        // the card scrolls in.
        Show(card.Glow, inUse && card.InView);
        // The check and the in-use pill are placed on the same spot, so an owned design shows one
        // or the other.
        Show(card.Owned, has && !inUse);
        Show(card.Coin, coins);
        Show(card.Price, coins);
        if (coins && card.Price) {
            // Centred left of its coin: a long price is set smaller rather than run under the coin.
            const Engine::RectNode* coin = card.Coin ? &card.Coin->Node() : nullptr;
            // The distance from the price's centre to the coin's left edge, less the gap. The text
            // is centred and spreads both ways, so twice this is allowed: a room of 60 permits a
            // price 120 wide.
            const float room = coin ? coin->AnchoredPosition().x - coin->Size().x / 2 - PriceGap - PriceX : 170;
            Ui::SetFitted(*card.Price, PersianNumbers::FormatGrouped(item.coinPrice), 2 * room, PriceSize);
        }
        Show(card.Lock, stage || other);
        if (Engine::UiImage* lock = card.Lock.Get()) {
            Engine::RectNode& rect = lock->Node();
            // Without a stage text beside it the lock moves to the middle; its height stays as
            // built.
            rect.SetAnchoredPosition({other ? 0.0f : LockBesideStageX, rect.AnchoredPosition().y});
        }
        Show(card.Stage, stage);
        if (stage && card.Stage) card.Stage->Set(Fa::AtStage(item.unlockStage));
        Show(card.Dot, cosmetics.IsNew(item.id));
        // Ownership may have changed the tint, while the baked texture itself stays valid.
        if (Engine::RawImage* picture = card.Picture.Get()) picture->color = Tint(card);
    }
    // The total is the number of cards in this grid, so designs that got no card count on neither
    // side.
    if (PersianLabel* count = count_.Get()) count->Set(Fa::DesignsOwned(owned, static_cast<std::int32_t>(cards_.size())));
}

void CosmeticGrid::OnFrame() {
    // Swings between 0.55 and 0.95, about 1.43 seconds per beat, independent of the game's time
    // scale.
    const float alpha = std::fabs(std::sin(2.2f * Engine::Time::UnscaledTime())) * 0.4f + 0.55f;
    for (Card& card : cards_) {
        Engine::UiImage* glow = card.Glow.Get();
        if (glow && glow->Object().IsActiveSelf()) glow->color = {InUseGlow.r, InUseGlow.g, InUseGlow.b, alpha};
    }
}

void CosmeticGrid::OnLateFrame() { Stream(); }

// Decides per card by three nested tests: it is switched on while it overlaps the window, may be
// baked within BakeMargin of it, and keeps its texture within KeepMargin. Beyond that the texture
// returns to the pool for another card.
void CosmeticGrid::Stream() {
    const Engine::RectNode* viewport = viewport_.Get();
    const Engine::RectNode* content = content_.Get();
    if (viewport == nullptr || content == nullptr) return;
    const float y = content->AnchoredPosition().y;
    const float h = viewport->Size().y;
    due_.clear();
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        Card& card = cards_[i];
        // Touching an edge is not enough. With the window at 600 to 1800, a card from 102 to 606
        // is in view by 6 units, while one that starts at 1800 is not.
        const bool inView = card.Bottom > y && card.Top < y + h;
        // Nodes are touched only on a crossing, not on each frame. InView must be stored even if
        // the parts are gone, since Refresh reads it.
        if (inView != card.InView) {
            card.InView = inView;
            Show(card.Rect, inView);
            Show(card.Glow, inView && card.InUse);
        }
        if (card.Bottom > y - KeepMargin && card.Top < y + h + KeepMargin) {
            // A target that has lost its surface has lost the picture with it, so the card must
            // queue for a new bake.
            if (card.Texture && !card.Texture->IsCreated()) card.Baked = false;
            if (!card.Baked && card.Bottom > y - BakeMargin && card.Top < y + h + BakeMargin) due_.push_back(i);
        } else if (card.Texture) {
            Recycle(card);
        }
    }
    // Never-tried cards first, in list order, then failed ones by their oldest attempt.
    const std::size_t take = std::min<std::size_t>(due_.size(), BakesPerFrame);
    // Only the first few places need sorting, since the rest wait for a later frame. A LastAttempt
    // of 0 means never tried: with attempts 5, 0, 3, 0 and room for two, cards 1 and 3 are baked.
    // This keeps one failing design from holding up the others.
    std::partial_sort(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(take), due_.end(), [this](std::size_t a, std::size_t b) {
        const std::uint64_t x = cards_[a].LastAttempt, z = cards_[b].LastAttempt;
        return x != z ? x < z : a < b;
    });
    for (std::size_t j = 0; j < take; ++j) Bake(cards_[due_[j]]);
}

// Gives the card a texture if it has none, renders into it and shows the result. A failure leaves
// Baked false, so Stream queues the card again.
void CosmeticGrid::Bake(Card& card) {
    if (!card.Texture) card.Texture = Take();
    Engine::RenderTarget& texture = *card.Texture;
    if (!texture.IsCreated()) texture.Create();
    // The rising number sends a card that fails behind the failed ones tried before it.
    card.LastAttempt = ++renders_;
    // A renderer_ that has been set takes the place of the built-in ones and answers success in
    // the same way.
    if (renderer_) {
        card.Baked = renderer_(card.Item, texture);
    } else {
        if (category_ == CosmeticCategory::Bottle) BottleSkinRenderer::Setup(art_.get());
        else BackdropRenderer::Setup(art_.get());
        card.Baked = Render(card.Item, texture);
    }
    // A failed render keeps its texture (cleared when it was made), so the next try reuses it.
    if (Engine::RawImage* picture = card.Picture.Get()) {
        // Baked must already be set here, because Tint reads it too. After a failure the card goes
        // back to its placeholder and does not show a half-made texture.
        picture->texture = card.Baked ? texture.ColorTexture() : nullptr;
        picture->color = Tint(card);
    }
}

// Draws one design and answers whether that worked. The bottle's look is held in a local pointer,
// so it stays alive for the whole bake.
bool CosmeticGrid::Render(const CosmeticDefinition& design, Engine::RenderTarget& texture) {
    if (design.category == CosmeticCategory::Bottle) {
        const std::shared_ptr<const BottleLook> look = BottleLooks::Get(design.id);
        return BottleSkinRenderer::BakePreview(look.get(), &texture);
    }
    return BackdropRenderer::Bake(&BackgroundLooks::Get(design.id), &texture, true);
}

// Pixels per layout unit for new pictures, taken from the canvas so they match its scaling. The
// clamp bounds the memory a texture may take, and a grid outside any canvas uses 1.
float CosmeticGrid::TextureScale() const {
    const Engine::Canvas* canvas = Object().GetInAncestors<Engine::Canvas>();
    if (canvas == nullptr) return 1;
    return std::clamp(canvas->ScaleFactor(), MinTextureScale, MaxTextureScale);
}

// Reuses a pooled texture before making a new one. Pictures in a grid share one size in units, so
// a texture fits any of its cards. The scale is read only when a texture is made, and pooled ones
// keep theirs.
std::shared_ptr<Engine::RenderTarget> CosmeticGrid::Take() {
    if (!pool_.empty()) {
        std::shared_ptr<Engine::RenderTarget> texture = std::move(pool_.back());
        pool_.pop_back();
        return texture;
    }
    const float s = TextureScale();
    // Halves to even, as the bottle preview sizes its picture.
    const int width = static_cast<int>(std::nearbyint(s * pictureUnits_.x));
    const int height = static_cast<int>(std::nearbyint(s * pictureUnits_.y));
    ++texturesMade_;
    return BackdropRenderer::CreateTarget(width, height, "ShopPicture");
}

// Detaches the picture before the texture goes to the pool; otherwise this card would show
// whatever the next one bakes into it. Resetting LastAttempt makes the card count as never tried
// when it comes back.
void CosmeticGrid::Recycle(Card& card) {
    if (Engine::RawImage* picture = card.Picture.Get()) {
        picture->texture = nullptr;
        picture->color = Placeholder(card.Item);
    }
    if (card.Texture) pool_.push_back(std::move(card.Texture));
    card.Texture = nullptr;
    card.Baked = false;
    card.LastAttempt = 0;
}

// First gathers the cards' textures in the pool, then releases the pool as a whole. The cards
// stay, marked as not baked, so a later Stream makes new textures for those near the window.
void CosmeticGrid::ReleasePictures() {
    for (Card& card : cards_)
        if (card.Texture) Recycle(card);
    for (auto& texture : pool_) texture->Release();
    pool_.clear();
}

void CosmeticGrid::OnDestroyed() { ReleasePictures(); }

void CosmeticGrid::ScrollTo(std::string_view id) {
    const Card* card = CardFor(id);
    Engine::RectNode* viewport = viewport_.Get();
    Engine::RectNode* content = content_.Get();
    if (card == nullptr || viewport == nullptr || content == nullptr) return;
    const float h = viewport->Size().y;
    const float H = content->Size().y;
    // Puts the card's top 30% down the window, within the scroll range. With a window of 1000 and
    // content of 3000, a card at 1300 gives 1000, one at 102 gives 0 and one at 2700 stops at
    // 2000. Content shorter than the window stays at 0.
    const float y = std::clamp(card->Top - 0.3f * h, 0.0f, std::max(0.0f, H - h));
    content->SetAnchoredPosition({0, y});
    // Otherwise leftover scroll speed would move the list on from the chosen card.
    if (Engine::ScrollView* scroll = scroll_.Get()) scroll->StopMovement();
}

std::optional<CosmeticDefinition> CosmeticGrid::Neighbour(std::string_view id, int step) const {
    const auto it = std::ranges::find(cards_, id, [](const Card& c) -> std::string_view { return c.Item.id; });
    if (it == cards_.end()) return std::nullopt;
    const auto n = static_cast<std::int64_t>(cards_.size());
    const std::int64_t i = it - cards_.begin();
    // Wraps at both ends in layout order. The remainder of a negative number is negative in C++,
    // hence the added n: with 5 cards, a step of -1 from card 0 gives (-1 + 5) % 5 = 4. An n of 0
    // cannot occur, as the id was found.
    const std::int64_t at = ((i + step) % n + n) % n;
    return cards_[static_cast<std::size_t>(at)].Item;
}

// The pointer leads into cards_ and holds only while that container is left unchanged. An unknown
// id gives null.
const CosmeticGrid::Card* CosmeticGrid::CardFor(std::string_view id) const {
    const auto it = std::ranges::find(cards_, id, [](const Card& c) -> std::string_view { return c.Item.id; });
    return it == cards_.end() ? nullptr : &*it;
}

// Finds the design by the id the button captured and raises Tapped with it; an id without a card
// does nothing.
void CosmeticGrid::Tap(std::string_view id) {
    const Card* card = CardFor(id);
    if (card == nullptr) return;
    // A handler may open a preview that refreshes this grid; raise a copy, not the card's own record.
    const CosmeticDefinition item = card->Item;
    Tapped.Raise(item);
}

int CosmeticGrid::BakedCount() const {
    return static_cast<int>(std::ranges::count_if(cards_, [](const Card& c) { return c.Baked; }));
}

std::string CosmeticGrid::CountText() const {
    const PersianLabel* count = count_.Get();
    return count ? count->Value() : std::string();
}

}  // namespace Brimwell::View
