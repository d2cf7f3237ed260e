/*
 * Builds and fills the achievements page. Build lays out the summary card and an empty scroll
 * list; the first OnShown has BuildRows make the cards, and Refresh then reads the achievement
 * service into them, sorts them and places them. Two containers carry the state between these
 * steps: rows_ owns the cards in catalogue order, while shown_ holds pointers into rows_ in
 * display order, so rows_ must not grow or move once shown_ is filled. Per frame, CullRows
 * switches cards by scroll position and OnFrame pulses the new ones. The read-backs go through
 * shown_ and so answer nothing before the first showing.
 */
#include "view/screens/AchievementsPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/achievements/AchievementService.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Achievements::AchievementDefinition;
using Achievements::AchievementMetric;
using Engine::RectNode;
using Engine::SceneObject;
using Engine::UiImage;
using Engine::Vec2;
using Puzzle::StageRuleFlags;

namespace {

using SpritePtr = std::shared_ptr<Engine::Sprite>;

// From the content's top to the first card's centre.
constexpr float FirstRowY = AchievementsPopup::ListPad + AchievementsPopup::RowHeight / 2;
// Rows one pitch apart with a pad above the first and below the last.
constexpr float ListHeight(std::size_t rows) {
    // The last row has no gap below it, so one RowGap comes off: one row gives 194 + 28 - 18 =
    // 204, which is 14 + 176 + 14. Zero rows give 10, the height the content keeps until BuildRows
    // sets the real one.
    return AchievementsPopup::RowPitch * static_cast<float>(rows) + 2 * AchievementsPopup::ListPad - AchievementsPopup::RowGap;
}
// The share of the cap ring sprite, from its top, that shows the ring itself.
constexpr float CapRingShare = 0.26f;

// A filled bar in `track`, growing from the right as the interface reads right to left.
// The fill is inset at its ends as much as it is at its top and bottom, so its round ends stay inside
// the track's.
UiImage& AddFill(SceneObject& track, const ArtCatalog& art, float width) {
    // The amount by which the track is taller than the fill, taken off the width as well. A track
    // 40 high with a fill 28 high gives 12, so 6 units stay free at each end. A fill taller than
    // its track gives 0, not a wider bar.
    const float inset = std::max(0.0f, Ui::NativeSize(art.barTrack).y - Ui::NativeSize(art.barFill).y);
    UiImage& fill = Ui::AddImage("Fill", &track, art.barFill, Ui::Center, {0, 0},
                                 Vec2{std::max(0.0f, width - inset), Ui::NativeSize(art.barFill).y});
    // With this type the caller shows progress through fillAmount from 0 to 1 and never touches
    // the width.
    fill.type = Engine::ImageType::Filled;
    fill.fillOrigin = Engine::FillOrigin::Right;
    return fill;
}

// A coin beside a gold amount at `at`; answers the label and hands the coin out.
Engine::Label& AddReward(SceneObject& parent, const ArtCatalog& art, Vec2 at, UiImage*& coin) {
    coin = &Ui::AddImage("Coin", &parent, art.coin, Ui::Center, {at.x + 62, at.y}, Ui::NativeSize(art.coin) * 0.5f);
    // The amount ends (outline included) a few units short of the coin's left edge.
    return Ui::AddLabel("Reward", &parent, art.font, 44, AchievementsPopup::Gold, Ui::Center, {at.x - 58, at.y + 4}, {170, 60},
                        Engine::TextAnchor::MiddleRight);
}

// One picture of an icon, named after its sprite.
UiImage& Part(SceneObject& holder, const SpritePtr& sprite, Vec2 at, float scale) {
    // A missing or unnamed sprite still yields a node with a usable name.
    std::string name = sprite && !sprite->name.empty() ? sprite->name : "Part";
    return Ui::AddImage(std::move(name), &holder, sprite, Ui::Center, at, Ui::NativeSize(sprite) * scale);
}

// The crossed-out sign over an icon.
void No(SceneObject& holder, const ArtCatalog& art) { Part(holder, art.noSign, {26, -24}, 0.36f); }

// The coloured ring of a capped bottle: the top of the cap ring sprite, tinted.
void CapRing(SceneObject& holder, const ArtCatalog& art) {
    const SpritePtr& sprite = art.capRing;
    // Without a texture there is nothing to cut the ring from, so the icon holder stays empty.
    if (!sprite || !sprite->GetTexture()) return;
    const Engine::Texture& texture = *sprite->GetTexture();
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    // Both sizes are divisors below, so an empty texture must stop here.
    if (w <= 0 || h <= 0) return;
    const Engine::Rect region = sprite->TextureRect();
    RectNode& node = Ui::Place(Ui::Node("CapRing", &holder), Ui::Center, {0, 0}, {76, 62});
    auto& ring = node.Object().Add<Engine::RawImage>();
    ring.raycastTarget = false;
    ring.texture = sprite->GetTexture();
    // The sprite's pixel region becomes fractions of the whole texture, with v counted from the
    // bottom: the lower 74% of the region is skipped and the top 26% kept. For a region at y 100,
    // 200 high, in a texture 1000 high, v starts at (100 + 148) / 1000 = 0.248 and spans 0.052.
    ring.uvRect = {region.x / w, (region.y + (1 - CapRingShare) * region.height) / h, region.width / w,
                   CapRingShare * region.height / h};
    ring.color = AchievementsPopup::CapRingTint;
}

// Matches the flag value as a whole and does not test single bits, which is why a combination
// reaches the default. A new mechanic needs its own case here, or its card has an empty disc.
void AddMechanicIcon(SceneObject& holder, const ArtCatalog& art, StageRuleFlags mechanic) {
    switch (mechanic) {
    case StageRuleFlags::HiddenLayers: Part(holder, art.hiddenMark, {0, 0}, 1.2f); break;
    case StageRuleFlags::FrozenBottles: Part(holder, art.iceBadge, {0, 0}, 1.0f); break;
    case StageRuleFlags::LockedBottles:
        Part(holder, art.lockShackle, {0, 20}, 0.66f);
        Part(holder, art.lockBody, {0, -4}, 0.66f).color = AchievementsPopup::LockBodyTint;
        break;
    case StageRuleFlags::MoveLimit: Part(holder, art.challengeBadge, {0, 0}, 0.76f); break;
    case StageRuleFlags::ColorCaps: CapRing(holder, art); break;
    case StageRuleFlags::NarrowNecks: Part(holder, art.neckClamp, {0, 0}, 0.56f); break;
    case StageRuleFlags::Stones: Part(holder, art.stone, {0, 0}, 0.8f); break;
    case StageRuleFlags::Bombs: Part(holder, art.bomb, {0, -2}, 0.64f); break;
    case StageRuleFlags::Tight:
        Part(holder, art.iconPlusBottle, {0, 0}, 0.9f);
        No(holder, art);
        break;
    default: break;  // no flag, or several at once: no picture says that
    }
}

// Picks a picture by what the achievement measures. Using hints and doing without them share the
// bulb, and undo works the same way; only the crossed-out sign tells the two apart. The switch has
// no default, so a metric not listed leaves the holder empty.
void AddFamilyIcon(SceneObject& holder, const ArtCatalog& art, const AchievementDefinition& definition) {
    constexpr float Icon = 0.9f;
    switch (definition.metric) {
    case AchievementMetric::StagesCompleted: Part(holder, art.iconFlag, {0, 0}, Icon); break;
    case AchievementMetric::ThreeStarStages: Part(holder, art.starFull, {0, 0}, 0.38f); break;
    case AchievementMetric::StagesWithoutHints:
        Part(holder, art.iconBulb, {0, 0}, Icon);
        No(holder, art);
        break;
    case AchievementMetric::StagesWithoutUndo:
        Part(holder, art.iconUndo, {0, 0}, Icon);
        No(holder, art);
        break;
    case AchievementMetric::BestStreak: Part(holder, art.iconFlame, {0, 0}, Icon); break;
    case AchievementMetric::BottlesFilled: Part(holder, art.iconBottle, {0, 0}, Icon); break;
    case AchievementMetric::MovesMade: Part(holder, art.iconMoves, {0, 0}, Icon); break;
    case AchievementMetric::DailyRewardsClaimed: Part(holder, art.iconGift, {0, 0}, Icon); break;
    case AchievementMetric::DesignsOwned: Part(holder, art.iconPalette, {0, 0}, Icon); break;
    case AchievementMetric::PremiumDesignsOwned: Part(holder, art.iconDiamond, {0, 0}, Icon); break;
    case AchievementMetric::MechanicStages: AddMechanicIcon(holder, art, definition.mechanic); break;
    case AchievementMetric::HintsUsed: Part(holder, art.iconBulb, {0, 0}, Icon); break;
    case AchievementMetric::UndosUsed: Part(holder, art.iconUndo, {0, 0}, Icon); break;
    case AchievementMetric::ExtraBottlesUsed: Part(holder, art.iconPlusBottle, {0, 0}, Icon); break;
    case AchievementMetric::PlayHours: Part(holder, art.iconTimer, {0, 0}, Icon); break;
    case AchievementMetric::CoinsEarned: Part(holder, art.coin, {0, 0}, 0.58f); break;
    }
}

// Display groups, in list order.
int Rank(const AchievementsPopup::Row& row) {
    // New has to be tested first: a new achievement is unlocked too and would otherwise land in
    // the last group.
    if (row.New) return 0;
    return row.Unlocked ? 2 : 1;
}

void SetActive(const Engine::Component* component, bool active) {
    if (component) component->Object().SetActive(active);
}

}  // namespace

// Makes everything that does not depend on the catalogue. The cards wait for OnShown, so until
// then the content is an empty strip.
void AchievementsPopup::Build() {
    BuildPage(Art()->achievementsTitle);
    BuildSummary();

    RectNode& list = Ui::Fill("List", &Object());
    // The summary is centred 306 units below the top and is 176 high, so it ends at 394 and leaves
    // 16 units before the list starts at 410.
    list.SetOffsetMax({0, -ListTop});
    list.SetOffsetMin({0, 24});
    auto& scroll = list.Object().Add<Engine::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.movementType = Engine::MovementType::Elastic;
    scroll.inertia = true;
    scroll.decelerationRate = 0.12f;
    scroll.scrollSensitivity = 30;
    scroll_ = scroll;

    RectNode& viewport = Ui::Fill("Viewport", &list.Object());
    viewport.Object().Add<Engine::RectMask>();
    auto& catcher = viewport.Object().Add<UiImage>();
    catcher.color = Engine::Color::Clear();
    catcher.raycastTarget = true;  // a drag anywhere in the list scrolls it
    scroll.viewport = viewport;
    viewport_ = viewport;

    RectNode& content = Ui::Place(Ui::Node("Content", &viewport.Object()), Ui::Top, {0, 0}, {RowWidth, ListHeight(0)});
    // Pivot on the top edge: when BuildRows changes the height, the content grows downwards, and
    // its anchored y is the distance scrolled. CullRows relies on that reading.
    content.SetPivot(Ui::Top);
    content.SetAnchoredPosition({0, 0});
    scroll.content = content;
    content_ = content;
}

// Creates the summary's parts without values; Refresh writes the count, the bar and the coin total
// on each showing.
void AchievementsPopup::BuildSummary() {
    const ArtCatalog& art = *Art();
    UiImage& card = Ui::AddImage("Summary", &Object(), art.dayCard, Ui::Top, {0, SummaryY}, Vec2{RowWidth, SummaryHeight});
    SceneObject& summary = card.Object();
    Ui::AddImage("Medal", &summary, art.medal, Ui::Center, {404, 6}, Ui::NativeSize(art.medal) * 0.95f);
    // Ends short of the medal's left edge.
    summaryCount_ = Ui::AddPersian("Count", &summary, art.font, 54, Ui::Ink, Ui::Center, {80, 34}, {520, 76}, "");
    UiImage& track = Ui::AddImage("Track", &summary, art.barTrack, Ui::Center, {92, -36}, Vec2{520, Ui::NativeSize(art.barTrack).y});
    summaryFill_ = AddFill(track.Object(), art, 520);
    // AddReward insists on handing its coin out, but this one is not kept: the summary's coin is
    // never dimmed, unlike those on the cards.
    UiImage* coin = nullptr;
    summaryCoins_ = AddReward(summary, art, {-340, 0}, coin);
}

// Makes one card per definition and stores its catalogue index, which later breaks ties in the
// sort. An empty catalogue leaves rows_ empty, so the next showing tries again.
void AchievementsPopup::BuildRows() {
    const auto& definitions = Services()->Achievements().Definitions();
    rows_.reserve(definitions.size());
    for (std::size_t i = 0; i < definitions.size(); ++i) rows_.push_back(BuildRow(definitions[i], static_cast<int>(i)));
    // The scroll range follows from this height, so it can be set only once the number of cards is
    // known.
    content_->SetSizeDelta({RowWidth, ListHeight(rows_.size())});
}

// Creates all parts of a card, including ones that exclude each other, such as the bar and the
// check. Refresh decides which of them show. What never changes is written here: icon, title, goal
// and reward amount.
AchievementsPopup::Row AchievementsPopup::BuildRow(const AchievementDefinition& definition, int order) {
    const ArtCatalog& art = *Art();
    Row row;
    // The row holds its own copy, so Refresh, the sort and the read-backs need no index into the
    // catalogue.
    row.Definition = definition;
    row.Order = order;
    // Each card starts in the first slot, on top of the others; the end of Refresh spreads them
    // out. The node takes the achievement's id as its name.
    RectNode& rect = Ui::Place(Ui::Node(definition.id, &content_->Object()), Ui::Top, {0, -FirstRowY}, {RowWidth, RowHeight});
    SceneObject& card = rect.Object();
    row.Rect = rect;

    // Larger than the card by 18 units in both directions, so a rim of 9 units stands out on each
    // side.
    UiImage& glow = Ui::AddImage("Glow", &card, art.cardGlow, Ui::Center, {0, 0}, Vec2{RowWidth + 18, RowHeight + 18});
    glow.color = GlowColor;
    row.Glow = glow;
    Ui::AddImage("Card", &card, art.dayCard, Ui::Center, {0, 0}, Vec2{RowWidth, RowHeight});

    // Refresh swaps only the sprite, so the size taken here from the locked disc also serves the
    // unlocked one.
    UiImage& disc = Ui::AddImage("Disc", &card, art.achDiscLocked, Ui::Center, {398, 4}, Ui::NativeSize(art.achDiscLocked) * 0.92f);
    row.Disc = disc;
    RectNode& icon = Ui::Place(Ui::Node("Icon", &disc.Object()), Ui::Center, {0, 4}, {80, 80});
    // One alpha on the group dims the whole icon, which can be made of two pictures, such as a
    // bulb and its crossed-out sign.
    row.Icon = icon.Object().Add<Engine::CanvasGroup>();
    AddFamilyIcon(icon.Object(), art, definition);
    row.NewMark = Ui::AddImage("New", &disc.Object(), art.countBadge, Ui::Center, {46, 52}, Ui::NativeSize(art.countBadge) * 0.42f);

    // The text runs from -268 + 165 + 12 = -91 to 72 + 240 = 312, so it is 403 wide and centred at
    // 110.5.
    constexpr float textX = (TextRight + TextLeft) / 2, textWidth = TextRight - TextLeft;
    row.Name = Ui::AddPersian("Name", &card, art.font, 50, Ui::Ink, Ui::Center, {textX, 30}, {textWidth, 70}, definition.title);
    row.Goal = Ui::AddPersian("Goal", &card, art.font, 34, Ui::InkSoft, Ui::Center, {textX, -34}, {textWidth, 50},
                              Fa::Goal(definition));

    UiImage* coin = nullptr;
    Engine::Label& reward = AddReward(card, art, {-208, 36}, coin);
    reward.text = PersianNumbers::FormatGrouped(definition.coinReward);
    row.Reward = reward;
    row.Coin = coin;

    // Fill and count text hang below the track, so switching off the track's object takes the
    // whole progress display away at once.
    UiImage& track = Ui::AddImage("Track", &card, art.barTrack, Ui::Center, {BarX, -36}, Vec2{BarWidth, Ui::NativeSize(art.barTrack).y});
    row.Track = track.Node();
    row.Fill = AddFill(track.Object(), art, BarWidth);
    row.Count = Ui::AddLabel("Count", &track.Object(), art.font, 32, Engine::Color::White(), Ui::Center, {0, 4}, {BarWidth, 56},
                             Engine::TextAnchor::MiddleCenter, 2);

    // The check and the word for done stand in the area of the bar, which spans -433 to -103.
    // Refresh therefore shows either the track or these two, not both.
    row.Check = Ui::AddImage("Check", &card, art.checkIcon, Ui::Center, {-158, -36}, Ui::NativeSize(art.checkIcon) * 0.6f);
    row.DoneLabel = Ui::AddPersian("Done", &card, art.font, 38, Done, Ui::Center, {-298, -34}, {200, 56}, Fa::AchievementDone);
    return row;
}

// Works in three passes: state and looks of each card, then the display order, then the summary.
// The sort needs Unlocked, New and Ratio from the first pass. It must run before MarkSeen, since
// IsNew is what tells it which cards to highlight.
void AchievementsPopup::Refresh() {
    const ArtCatalog& art = *Art();
    const Achievements::AchievementService& achievements = Services()->Achievements();
    std::int32_t earned = 0;
    // Wider than a single reward, so the sum over a long catalogue has room.
    std::int64_t coins = 0;
    for (Row& row : rows_) {
        const AchievementDefinition& d = row.Definition;
        row.Unlocked = achievements.IsUnlocked(d.id);
        row.New = row.Unlocked && achievements.IsNew(d.id);
        // A target of 0 or less has no bar to fill: the clamp then pins the value at 0.
        const std::int32_t value = row.Unlocked ? d.target : std::clamp(achievements.GetProgress(d), 0, std::max(0, d.target));
        // Progress 30 of 120 gives 0.25, and an unlocked row with a positive target gives exactly
        // 1. The test keeps a target of 0 out of the division.
        row.Ratio = d.target > 0 ? static_cast<float>(value) / static_cast<float>(d.target) : 0.0f;
        if (row.Unlocked) {
            ++earned;
            // A reward of 0 or less pays nothing, so it adds nothing to the coins won.
            coins += std::max(0, d.coinReward);
        }
        row.Disc->sprite = row.Unlocked ? art.achDisc : art.achDiscLocked;
        row.Icon->alpha = row.Unlocked ? 1.0f : LockedIcon.a;

        SetActive(row.NewMark.Get(), row.New);
        SetActive(row.Glow.Get(), row.New);
        // OnFrame leaves the mark and the glow wherever their pulse stood when the page closed, so
        // each showing puts them back at rest.
        row.NewMark->Transform().SetLocalScale(Engine::Vec3::One());
        row.Glow->color = GlowColor;

        // Written for unlocked cards too, as target over target. Their track is hidden, but
        // RowProgress still reads this text.
        row.Count->text = PersianNumbers::Format(value) + "/" + PersianNumbers::Format(d.target);
        row.Fill->fillAmount = std::clamp(row.Ratio, 0.0f, 1.0f);
        SetActive(row.Track.Get(), !row.Unlocked);
        SetActive(row.Check.Get(), row.Unlocked);
        SetActive(row.DoneLabel.Get(), row.Unlocked);

        // Only rewards that are earned and already seen fade to 0.6. Locked ones are still to be
        // won and new ones are being announced, so both stay at full strength.
        const float alpha = row.Unlocked && !row.New ? SeenRewardAlpha : 1.0f;
        row.Reward->color = {Gold.r, Gold.g, Gold.b, alpha};
        row.Coin->color = {1, 1, 1, alpha};
    }

    // Rebuilt from rows_ on each showing, so no order is carried over from the last one.
    shown_.clear();
    for (const Row& row : rows_) shown_.push_back(&row);
    // The final comparison by Order leaves no two rows equal, so std::sort gives one fixed result
    // although it is not stable.
    std::sort(shown_.begin(), shown_.end(), [](const Row* a, const Row* b) {
        if (Rank(*a) != Rank(*b)) return Rank(*a) < Rank(*b);
        // Unlocked rows count as 0 here, so they tie with one another and fall through to
        // catalogue order. Locked rows at 0.8 and 0.2 put the 0.8 first.
        const float ra = a->Unlocked ? 0.0f : a->Ratio, rb = b->Unlocked ? 0.0f : b->Ratio;
        if (ra != rb) return ra > rb;
        return a->Order < b->Order;
    });
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        // Slot 0 sits at -102, slot 1 at -296, slot 2 at -490. CullRows computes the same centres,
        // so both formulas must change together.
        shown_[i]->Rect->SetAnchoredPosition({0, -(FirstRowY + AchievementsPopup::RowPitch * static_cast<float>(i))});
    }

    const auto total = static_cast<std::int32_t>(rows_.size());
    summaryCount_->Set(Fa::AchievementsCount(earned, total));
    // Three of twelve earned fill a quarter of the bar; an empty catalogue shows an empty bar and
    // avoids dividing by zero.
    summaryFill_->fillAmount = total > 0 ? std::clamp(static_cast<float>(earned) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
    summaryCoins_->text = PersianNumbers::FormatGrouped(coins);
}

// The order matters. Cards must exist before Refresh, Refresh must read the new flags before
// MarkSeen clears them, and the scroll position must be reset before CullRows uses it. Row.New is
// not touched after Refresh, so the highlights last until the next showing. Seen goes out last,
// when the service has already been told.
void AchievementsPopup::OnShown() {
    if (rows_.empty()) BuildRows();
    Refresh();
    content_->SetAnchoredPosition({0, 0});
    // Speed left over from an earlier drag would otherwise carry the list away from the top again.
    scroll_->StopMovement();
    CullRows();
    DialogView::OnShown();
    Services()->Achievements().MarkSeen();
    Seen.Raise();
}

// Rows wholly outside the list's window (with a row to spare on each side) are switched off: drawing all
// of them through the mask every frame costs several times what the few on screen do.
void AchievementsPopup::CullRows() {
    const RectNode* viewport = viewport_.Get();
    const RectNode* content = content_.Get();
    if (viewport == nullptr || content == nullptr) return;
    // Content y grows as the list scrolls down, so the window covers top to bottom in units
    // measured from the content's top edge.
    const float top = content->AnchoredPosition().y;
    const float bottom = top + viewport->Size().y;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const float centre = FirstRowY + RowPitch * static_cast<float>(i);
        // With the window at 1000 to 2000, a centre has to lie between 718 and 2282. That keeps
        // slots 4 (878) to 11 (2236) on. Slots 4 and 11 lie just outside the window and are the
        // spare ones.
        const bool near = centre + RowHeight / 2 + RowPitch > top && centre - RowHeight / 2 - RowPitch < bottom;
        // SetActive is called only when the state really changes, since this loop runs every frame
        // and mostly finds nothing to do.
        if (RectNode* rect = shown_[i]->Rect.Get(); rect && rect->Object().IsActiveSelf() != near) rect->Object().SetActive(near);
    }
}

// Culling comes first because the list may have scrolled since the last frame. The pulse runs on
// unscaled time, so slowing or pausing the game clock does not stop it.
void AchievementsPopup::OnFrame() {
    CullRows();
    const float t = Engine::Time::UnscaledTime();
    // The absolute value keeps the scale between 1 and 1.15 and halves the sine's period, to about
    // 1.05 seconds per beat.
    const float scale = 1 + 0.15f * std::fabs(std::sin(3 * t));
    // Swings between 0.45 and 0.85, one beat in about 1.43 seconds, so it drifts against the
    // mark's beat.
    const float glow = 0.45f + 0.4f * std::fabs(std::sin(2.2f * t));
    for (const Row* row : shown_) {
        if (!row->New) continue;
        if (UiImage* mark = row->NewMark.Get()) mark->Transform().SetLocalScale({scale, scale, 1});
        if (UiImage* halo = row->Glow.Get()) halo->color.a = glow;
    }
}

// The common gate of the indexed read-backs. The test for negative values comes before the cast to
// an unsigned type, which would turn -1 into a huge index.
const AchievementsPopup::Row* AchievementsPopup::ShownRow(int index) const {
    return index >= 0 && index < RowCount() ? shown_[static_cast<std::size_t>(index)] : nullptr;
}

std::string AchievementsPopup::RowId(int index) const {
    const Row* row = ShownRow(index);
    return row ? row->Definition.id : std::string();
}

// A linear search in display order; the answer holds until the next Refresh sorts again.
int AchievementsPopup::RowIndex(std::string_view id) const {
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i]->Definition.id == id) return static_cast<int>(i);
    return -1;
}

bool AchievementsPopup::RowUnlocked(int index) const {
    const Row* row = ShownRow(index);
    return row && row->Unlocked;
}

std::string AchievementsPopup::RowProgress(int index) const {
    const Row* row = ShownRow(index);
    return row && row->Count ? row->Count->text : std::string();
}

// Reads the mark's own flag, so a card that CullRows has switched off still reports its mark.
bool AchievementsPopup::RowNew(int index) const {
    const Row* row = ShownRow(index);
    return row && row->NewMark && row->NewMark->Object().IsActiveSelf();
}

std::string AchievementsPopup::RowName(int index) const {
    const Row* row = ShownRow(index);
    return row && row->Name ? row->Name->Value() : std::string();
}

std::string AchievementsPopup::RowGoal(int index) const {
    const Row* row = ShownRow(index);
    return row && row->Goal ? row->Goal->Value() : std::string();
}

std::string AchievementsPopup::SummaryText() const { return summaryCount_ ? summaryCount_->Value() : std::string(); }

std::string AchievementsPopup::SummaryCoins() const { return summaryCoins_ ? summaryCoins_->text : std::string(); }

Engine::ScrollView* AchievementsPopup::Scroll() const { return scroll_.Get(); }

RectNode* AchievementsPopup::Content() const { return content_.Get(); }

UiImage* AchievementsPopup::SummaryFill() const { return summaryFill_.Get(); }

}  // namespace Brimwell::View
