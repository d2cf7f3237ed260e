/*
 * Lays the numbered stages along a sine path inside a vertical scroll view and keeps pooled views
 * only for those near the viewport. The geometry functions turn a stage id into a position and, by
 * binary search, a height back into a stage. Rebind uses them to find the window of stages,
 * fetches their progression data into a shared buffer, binds the nodes, then places glow, dots and
 * banners. Showing the screen resets the window and schedules a scroll to the current stage. After
 * that, late frames rebind when the window changes, then pulse the current node.
 */
#include "view/screens/StageMapScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/flow/GameState.h"
#include "game/progression/WorldDefinition.h"
#include "puzzle/StageRuleFlags.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Progression::StageNode;
using Progression::StageNodeState;

namespace {

// Used only where no configured world covers a stage or number.
constexpr int StagesPerFallbackWorld = 100;
// Halfway between the last stage of a world and the first of the next (440 apart), so the banner
// keeps clear of both nodes and of the stars under the upper one.
constexpr float BannerBelowFirstNode = (StageMapScreen::NodeSpacing + StageMapScreen::BannerSpace) / 2;
// Banners move only when the window of stages changes, so they must be placed before they scroll
// in. On a map running well past stage 100, the window changes as the top edge passes that node at
// 19210; the limit is then 19460, which already takes in the next banner at 19430.
constexpr float BannerReach = 250;  // how far beyond the viewport a banner is still placed
// How far along each segment its two dots sit. Both stay near the middle, clear of the nodes at
// the ends.
constexpr float DotFractions[] = {0.39f, 0.61f};
constexpr float PulseSpeed = 3.4f;

}  // namespace

// ---- geometry

int StageMapScreen::WorldOf(int stageId) const {
    if (Services()) {
        if (const auto* world = Services()->Progression().Worlds().ForStage(stageId)) return world->number;
    }
    // Integer division: stages 1-100 are world 1, 101-200 world 2.
    return (stageId - 1) / StagesPerFallbackWorld + 1;
}

// Each world adds its banner room once, to all of its stages. Stage 1 is at 0 + 250 + 150 = 400,
// stage 100 at 19210 and stage 101, in world 2, at 19650: a step of 440 instead of 190.
float StageMapScreen::NodeY(int stageId) const {
    return static_cast<float>(stageId - 1) * NodeSpacing + static_cast<float>(WorldOf(stageId)) * BannerSpace + BottomPad;
}

// Stage 1 has sine 0 and sits on the centre line; stage 2 is about 158 to the right. A full swing
// takes about 8.7 stages.
float StageMapScreen::NodeX(int stageId) { return Amplitude * std::sin(static_cast<float>(stageId - 1) * Wave); }

// Must use the same terms as NodeY, or the banner drifts out of its gap. With first stage 101,
// world 2 gives 500 + 150 + 19000 - 220 = 19430, midway between the nodes at 19210 and 19650.
float StageMapScreen::BannerY(const Progression::WorldDefinition* world, int number) {
    const int first = world ? world->firstStage : number * StagesPerFallbackWorld - (StagesPerFallbackWorld - 1);
    return static_cast<float>(number) * BannerSpace + BottomPad + static_cast<float>(first - 1) * NodeSpacing -
           BannerBelowFirstNode;
}

int StageMapScreen::StageCount() const { return Services() ? Services()->Progression().Stages().Count() : 0; }

// An empty stage list is treated as one stage, so the content still has a positive height.
float StageMapScreen::ContentHeight() const { return NodeY(std::max(StageCount(), 1)) + TopPad; }

// Counts up to the world of the last stage, so configured worlds beyond it get no banner.
int StageMapScreen::WorldCount() const { return WorldOf(std::max(StageCount(), 1)); }

// The binary search relies on NodeY rising with the stage id. For y = 600 it returns 3, since
// stage 2 is at 590 and stage 3 at 780. With no stages it returns 1.
int StageMapScreen::StageAt(float y) const {
    int lo = 1;
    int hi = std::max(StageCount(), 1);
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (y > NodeY(mid)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// ---- building

void StageMapScreen::Build() {
    const ArtCatalog& art = *Art();

    Engine::RectNode& viewport = Ui::Fill("Viewport", &Object());
    viewport.SetOffsetMax({0, -TopBar});
    // Fully transparent, but it takes hits, so a drag anywhere in the viewport reaches the scroll view.
    auto& catcher = viewport.Object().Add<Engine::UiImage>();
    catcher.color = {1, 1, 1, 0};
    catcher.raycastTarget = true;
    viewport.Object().Add<Engine::RectMask>();
    viewport_ = viewport;

    Engine::RectNode& content = Ui::Node("Content", &viewport.Object());
    // Anchored and pivoted at the bottom edge, so position 0 shows stage 1 and scrolling up the
    // map makes the y position negative. ScrollTo and Rebind both depend on that sign.
    content.SetAnchors({0, 0}, {1, 0});
    content.SetPivot({0.5f, 0});
    content.SetSizeDelta({0, ContentHeight()});
    content.SetAnchoredPosition({0, 0});
    content_ = content;

    auto& scroll = viewport.Object().Add<Engine::ScrollView>();
    scroll.viewport = viewport;
    scroll.content = content;
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.movementType = Engine::MovementType::Elastic;
    scroll.inertia = true;
    scroll.decelerationRate = DecelerationRate;
    scroll.scrollSensitivity = ScrollSensitivity;
    scroll_ = scroll;

    Engine::UiImage& glow = Ui::AddImage("Glow", &content.Object(), art.fxGlow, Ui::Bottom, {0, 0});
    glow.color = GlowColor;
    glow_ = glow.Node();
    // Hidden until Rebind finds the current stage in the window.
    glow.Object().SetActive(false);

    home_ = Ui::AddButton("Home", &Object(), art.homeButton, Ui::TopLeft, {110, -118}, [this] {
        if (Services()) Services()->States().TryTransition(Core::GameState::Home);
    });
    // Between the home button and the coin pill, as on every page with a pill: no wider than TitleWidth.
    const Engine::Vec2 title = Ui::NativeSize(art.mapTitle);
    // The scale never exceeds 1: a title 480 wide shrinks by 0.75 to 360, while one 300 wide keeps
    // its size.
    Ui::AddImage("Title", &Object(), art.mapTitle, Ui::Top, {0, -112}, title * std::min(1.0f, TitleWidth / title.x));

    Engine::Label* amount = nullptr;
    Engine::Button& pill = HudScreen::CoinCounterButton(Object(), art, {}, amount, false);
    coinsButton_ = pill;
    coinPill_ = pill.Object().Get<Engine::RectNode>();
    coins_ = amount;
}

StageMapScreen::NodeView& StageMapScreen::CreateNode() {
    const ArtCatalog& art = *Art();
    // Each view has its own heap allocation because the button's callback and current_ keep its
    // address, which must survive growth of the nodes_ vector.
    auto made = std::make_unique<NodeView>();
    NodeView* view = made.get();
    Engine::Button& button = Ui::AddButton("Node", &content_->Object(), art.doneNode, Ui::Bottom, {0, 0}, [this, view] { OnNode(*view); });
    view->Button = button;
    view->Root = button.Object().Get<Engine::RectNode>();
    view->Number = Ui::AddLabel("Number", &button.Object(), art.font, 54, Engine::Color::White(), Ui::Center, {0, 10}, {150, 90},
                                Engine::TextAnchor::MiddleCenter, -1, std::nullopt, true);
    view->Challenge = Ui::AddImage("Challenge", &button.Object(), art.challengeBadge, Ui::Center, {46, 64},
                                   Ui::NativeSize(art.challengeBadge) * 0.7f);
    for (std::size_t i = 0; i < view->Stars.size(); ++i) {
        view->Stars[i] = Ui::AddImage("Star" + std::to_string(i), &button.Object(), art.starSmall, Ui::Center, {0, 0});
    }
    nodes_.push_back(std::move(made));
    return *view;
}

std::pair<Engine::RectNode*, Engine::UiImage*> StageMapScreen::CreateBanner() {
    const ArtCatalog& art = *Art();
    Engine::UiImage& banner = Ui::AddImage("Banner", &content_->Object(), art.mapBanner, Ui::Bottom, {0, 0},
                                           Engine::Vec2{BannerWidth, Ui::NativeSize(art.mapBanner).y});
    Engine::UiImage& name = Ui::AddImage("Name", &banner.Object(), art.worldName1, Ui::Center, {0, 8});
    banners_.emplace_back(banner.Node(), name);
    return {&banner.Node(), &name};
}

// ---- binding

void StageMapScreen::BindNode(NodeView& node, const StageNode& data) {
    const ArtCatalog& art = *Art();
    const int id = data.StageId;
    node.StageId = id;
    // A wobble left running would go on rotating this view after it has come to stand for another
    // stage.
    if (node.Wobbling) {
        StopRoutine(node.Wobbling);
        node.Wobbling = {};
    }
    Engine::RectNode& root = *node.Root;
    root.SetAnchoredPosition({NodeX(id), NodeY(id)});
    // The view may have been the current node, left at whatever scale the last pulse gave it.
    root.Transform().SetLocalScale({1, 1, 1});
    root.Transform().SetLocalRotation(Engine::Quat::Identity());

    const bool locked = data.State == StageNodeState::Locked;
    // A locked stage is never drawn as current, even when the progression names it, so it gets
    // neither glow nor pulse.
    const bool isCurrent = !locked && id == currentStage_;
    const auto& sprite = locked ? art.lockedNode : isCurrent ? art.currentNode : art.doneNode;
    if (auto* image = root.Object().Get<Engine::UiImage>()) image->sprite = sprite;
    // Sprites may differ in size, and the star positions below are measured from this height, so
    // it is set first.
    root.SetSize(Ui::NativeSize(sprite));

    if (Engine::Label* number = node.Number.Get()) {
        number->Object().SetActive(!locked);
        number->text = PersianNumbers::Format(id);
        number->SetFontSize(isCurrent ? 62 : 54);
    }

    const bool completed = data.State == StageNodeState::Completed;
    // Stars hang around the node's lower edge: for a height of 160 the outer two are at -74 and
    // the middle one at -82.
    const float h = root.Size().y;
    for (std::size_t i = 0; i < node.Stars.size(); ++i) {
        Engine::UiImage* star = node.Stars[i].Get();
        if (!star) continue;
        star->Object().SetActive(completed);
        const int index = static_cast<int>(i);
        star->sprite = index < data.Stars ? art.starSmall : art.starSmallEmpty;
        // The first star on the right, the middle one a little lower.
        star->Node().SetAnchoredPosition({static_cast<float>(1 - index) * 44, -h / 2 + 6 - (index == 1 ? 8.0f : 0.0f)});
    }

    if (Engine::UiImage* badge = node.Challenge.Get()) {
        bool limited = false;
        if (!locked) {
            // A stage without a definition simply shows no badge.
            const auto stage = Services()->Progression().Stages().Get(id);
            limited = stage && Puzzle::HasFlag(stage->specialRules, Puzzle::StageRuleFlags::MoveLimit);
        }
        badge->Object().SetActive(limited);
    }

    if (isCurrent) current_ = &node;
}

// Maps the viewport to a range of stages and binds the pools to it. For a content position of
// -1000 and a height of 1500 the visible span is 1000 to 2500; StageAt gives 5 and 13, so with the
// margin stages 3 to 15 are bound.
void StageMapScreen::Rebind(bool force) {
    const int count = StageCount();
    if (count <= 0 || !content_ || !viewport_) return;
    const float p = content_->AnchoredPosition().y;
    const float h = viewport_->Size().y;
    const int first = std::max(StageAt(-p) - Margin, 1);
    const int last = std::min(count, StageAt(h - p) + Margin);
    // Most scrolling frames end here, because the window changes only when an edge of the viewport
    // passes a node.
    if (!force && first == shownFirst_ && last == shownLast_) return;
    shownFirst_ = first;
    shownLast_ = last;

    const auto& progression = Services()->Progression();
    currentStage_ = progression.CurrentStage();
    // BindNode sets this again only if the current stage is in the window. Otherwise it stays
    // null, which hides the glow and stops the pulse.
    current_ = nullptr;
    progression.GetStageNodes(first, last - first + 1, buffer_);
    while (nodes_.size() < buffer_.size()) CreateNode();
    // Views beyond the window are deactivated and kept for a larger one later.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        NodeView& view = *nodes_[i];
        const bool active = i < buffer_.size();
        view.Root->Object().SetActive(active);
        if (active) BindNode(view, buffer_[i]);
    }

    if (Engine::RectNode* glow = glow_.Get()) {
        glow->Object().SetActive(current_ != nullptr);
        if (current_) glow->SetAnchoredPosition(current_->Root->AnchoredPosition());
    }
    PlaceDots(first, last);
    // Behind the dots, which are behind the nodes.
    if (Engine::RectNode* glow = glow_.Get()) glow->Object().SetAsFirstSibling();
    PlaceBanners(first, last, -p, h - p);
}

// Walks neighbouring pairs in the window, so stages 3 to 15 within one world use 12 pairs and 24
// dots. Leftover dots are hidden at the end.
void StageMapScreen::PlaceDots(int first, int last) {
    std::size_t used = 0;
    for (int s = first; s < last; ++s) {
        // The path breaks between worlds: the banner sits in the gap.
        if (WorldOf(s) != WorldOf(s + 1)) continue;
        const Engine::Vec2 from{NodeX(s), NodeY(s)};
        const Engine::Vec2 to{NodeX(s + 1), NodeY(s + 1)};
        for (const float t : DotFractions) {
            if (used == dots_.size()) {
                dots_.emplace_back(Ui::AddImage("Dot", &content_->Object(), Art()->pathDot, Ui::Bottom, {0, 0}).Node());
            }
            Engine::RectNode& dot = *dots_[used++];
            dot.Object().SetActive(true);
            dot.SetAnchoredPosition(from + (to - from) * t);
            // Nodes created later are added to the same parent, so dots are moved behind them at
            // every placement.
            dot.Object().SetAsFirstSibling();
        }
    }
    for (; used < dots_.size(); ++used) dots_[used]->Object().SetActive(false);
}

void StageMapScreen::PlaceBanners(int first, int last, float bottom, float top) {
    const auto& worlds = Services()->Progression().Worlds();
    // Looks one world past the last bound stage, because a banner lies below its world's first
    // node and can come into reach before that node is bound.
    const int to = std::min(WorldCount(), WorldOf(last) + 1);
    std::size_t used = 0;
    for (int n = WorldOf(first); n <= to; ++n) {
        const float y = BannerY(worlds.Get(n), n);
        if (y < bottom - BannerReach || y > top + BannerReach) continue;
        if (used == banners_.size()) CreateBanner();
        Engine::RectNode& banner = *banners_[used].first;
        Engine::UiImage& name = *banners_[used].second;
        ++used;
        banner.Object().SetActive(true);
        banner.SetAnchoredPosition({0, y});
        name.sprite = Art()->WorldName(n);
        // A world without a name image shows the bare banner.
        name.Object().SetActive(name.sprite != nullptr);
        if (name.sprite) name.Node().SetSize(Ui::NativeSize(name.sprite));
    }
    for (; used < banners_.size(); ++used) banners_[used].first->Object().SetActive(false);
}

// ---- scrolling and showing

void StageMapScreen::ScrollTo(int stageId) {
    // Remaining inertia would otherwise carry the content away from the position set below.
    if (Engine::ScrollView* scroll = scroll_.Get()) scroll->StopMovement();
    if (StageCount() <= 0 || !content_ || !viewport_) return;
    const float h = viewport_->Size().y;
    // Stage 10 is at 2110; with a viewport of 1500 the target is 2110 - 600 = 1510, which leaves
    // the node 600 above the viewport's bottom.
    float target = NodeY(stageId) - CurrentFraction * h;
    if (target < 0) target = 0;
    else target = std::min(target, std::max(0.0f, content_->Size().y - h));
    content_->SetAnchoredPosition({0, -target});
    Rebind(true);
}

Engine::Routine StageMapScreen::ScrollToCurrent() {
    co_await Engine::NextFrame{};
    if (Services()) ScrollTo(Services()->Progression().CurrentStage());
}

void StageMapScreen::OnShown() {
    if (coins_) HudScreen::ShowBalance(*coins_, Services()->Wallet().Balance());
    // The height must be current before the scroll, which clamps its target against it.
    if (content_) content_->SetSizeDelta({0, ContentHeight()});
    // A real window starts at 1 or higher, so -1 makes the next Rebind bind afresh and pick up
    // changed progress.
    shownFirst_ = -1;
    shownLast_ = -1;
    StartRoutine(ScrollToCurrent());
}

// The order matters: binding resets a node's scale to 1, so pulsing first would make it jump on
// every window change.
void StageMapScreen::OnLateFrame() {
    Rebind(false);
    Pulse();
}

void StageMapScreen::Pulse() {
    if (!current_ || current_->StageId != currentStage_) return;
    const float wave = std::sin(PulseSpeed * Engine::Time::UnscaledTime());
    // The node swings between 0.94 and 1.06 and the glow between 1.15 and 1.35, in step because
    // they share one wave.
    const float k = 1 + 0.06f * wave;
    current_->Root->Transform().SetLocalScale({k, k, 1});
    if (Engine::RectNode* glow = glow_.Get()) {
        const float g = 1.25f + 0.1f * wave;
        glow->Transform().SetLocalScale({g, g, g});
    }
}

// ---- input and the coin pill

void StageMapScreen::OnNode(NodeView& node) {
    if (!Services()) return;
    // Asks the progression at the time of the tap instead of relying on the state last bound to
    // the view.
    if (Services()->Progression().IsUnlocked(node.StageId)) {
        // A refused start leaves the map as it is.
        (void)Services()->Flow().StartStage(node.StageId, true);
        return;
    }
    if (!node.Root || !IsActiveAndEnabled()) return;
    // A repeated tap restarts the wobble, so two routines never turn the same node at once.
    if (node.Wobbling) StopRoutine(node.Wobbling);
    node.Wobbling = StartRoutine(Wobble(node.Root->Transform()));
}

Engine::Routine StageMapScreen::Wobble(Engine::Transform& target) { return HudScreen::Wobble(target, WobbleDegrees); }

void StageMapScreen::OnBalanceChanged(std::int64_t /*before*/, std::int64_t after, const std::string& /*reason*/) {
    if (coins_) HudScreen::ShowBalance(*coins_, after);
}

void StageMapScreen::OnEnabled() {
    if (!Services()) return;
    auto& wallet = Services()->Wallet();
    // Drops an earlier subscription first, so that one balance change is not handled twice. A
    // handle of 0 means none is held.
    if (balanceHandle_ != 0) wallet.BalanceChanged.Remove(balanceHandle_);
    balanceHandle_ = wallet.BalanceChanged.Add(
        [this](std::int64_t before, std::int64_t after, const std::string& reason) { OnBalanceChanged(before, after, reason); });
}

void StageMapScreen::OnDisabled() {
    if (Services() && balanceHandle_ != 0) Services()->Wallet().BalanceChanged.Remove(balanceHandle_);
    balanceHandle_ = 0;
}

// ---- read-backs

Engine::Button* StageMapScreen::NodeButton(int stageId) const {
    for (const auto& node : nodes_) {
        // Inactive pooled views keep the id of their last stage, so the active check is what rules
        // out stale matches.
        if (node->StageId == stageId && node->Root && node->Root->Object().IsActiveSelf()) return node->Button.Get();
    }
    return nullptr;
}

std::string StageMapScreen::CoinsText() const { return coins_ ? coins_->text : std::string(); }

}  // namespace Brimwell::View
