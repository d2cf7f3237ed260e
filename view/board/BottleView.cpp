// The bottle's construction, geometry, colour runs, skin and per-frame work. Motion, the stone and mark
// overlays, and ice, lock and bomb live in the BottleView*.cpp files beside this one.
#include "view/board/BottleView.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SortGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "host/input/ContainerTarget.h"
#include "puzzle/IBoardView.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleSkinFx.h"
#include "view/art/BottleSkins.h"
#include "view/board/Effects.h"

#include <algorithm>
#include <string>

namespace Brimwell::View {

using Engine::SceneObject;
using Engine::SpriteDrawer;
using Engine::Vec2;
using Engine::Vec3;

// Builds a bottle as a root object with collider, target and sorting group, plus a child node
// carrying the sprite parts, then sizes them from the art's metrics. Create wires art, metrics,
// node and parts before Configure, because Configure and the ApplySkin call inside it dereference
// them. Later calls reuse the same parts: Render rebuilds the colour runs from the board and
// passes them to the liquid, SetSkin swaps the glass, and OnFrame drives the idle effects. Routine
// slots decide who may animate: OnFrame leaves the bomb and the glow alone while a routine in
// their slot is running.
BottleView& BottleView::Create(SceneObject* parent, std::shared_ptr<const ArtCatalog> art, std::int32_t index,
                               std::int32_t capacity) {
    if (!art) art = std::make_shared<const ArtCatalog>();
    const std::string name = "Bottle " + std::to_string(index);
    SceneObject& root = parent ? parent->CreateChild(name) : Engine::Scene::Current()->CreateObject(name);
    Engine::BoxCollider& hitArea = root.Add<Engine::BoxCollider>();
    BottleView& view = root.Add<BottleView>();
    Runtime::ContainerTarget& target = root.Add<Runtime::ContainerTarget>();
    Engine::SortGroup& sorting = root.Add<Engine::SortGroup>();
    view.hitArea_ = &hitArea;
    view.target_ = &target;
    view.sorting_ = &sorting;
    view.art_ = std::move(art);
    view.metrics_ = view.art_->bottle;
    const ArtCatalog& a = *view.art_;

    view.visual_ = &root.CreateChild("Visual");
    view.glow_ = &view.Part("Glow", a.fxGlow, GlowOrder, false);
    view.back_ = &view.Part("Back", a.bottleBack, BackOrder, true);
    view.front_ = &view.Part("Front", a.bottleFront, FrontOrder, true);
    view.stream_ = &view.Part("Stream", a.liquidBody, StreamOrder, true);
    SceneObject& liquid = view.visual_->CreateChild("Liquid");
    liquid.Add<Engine::MeshDrawer>();
    view.liquid_ = &liquid.Add<LiquidRenderer>();
    view.stream_->Object().SetActive(false);
    view.glow_->Object().SetActive(false);
    view.skinFx_ = &BottleSkinFx::Create(*view.visual_, a, ShimmerOrder, SkinHaloOrder);
    // Set directly and not through SetSkin, which would apply the skin while Capacity is still 0;
    // Configure applies it once the capacity is known.
    view.skinId_ = BottleSkins::Current();
    view.BuildOverlays();
    view.Configure(index, capacity);
    return view;
}

SpriteDrawer& BottleView::Part(const std::string& partName, std::shared_ptr<Engine::Sprite> sprite, int order, bool sliced) {
    SceneObject& object = visual_->CreateChild(partName);
    SpriteDrawer& drawer = object.Add<SpriteDrawer>();
    drawer.sprite = std::move(sprite);
    drawer.order = order;
    if (art_->spriteMaterial) drawer.material = art_->spriteMaterial;
    drawer.mode = sliced ? Engine::SpriteDrawMode::Sliced : Engine::SpriteDrawMode::Plain;
    return drawer;
}

void BottleView::BuildOverlays() {
    const ArtCatalog& a = *art_;
    ice_ = &Part("Ice", a.iceFront, IceOrder, true);
    cracks_ = &Part("Cracks", a.iceCracks, CrackOrder, true);
    frostGlow_ = &Part("FrostGlow", a.fxGlow, FrostGlowOrder, false);
    for (int i = 0; i < Snowflakes; ++i)
        flakes_[static_cast<std::size_t>(i)] = &Part("Snowflake" + std::to_string(i), a.snowflake, FlakeOrder, false);
    iceBadge_ = &Part("IceBadge", a.iceBadge, BadgeOrder, false);
    for (int i = 0; i < 2; ++i) digits_[static_cast<std::size_t>(i)] = &Part("Digit" + std::to_string(i), a.digit0, DigitOrder, false);

    lockRoot_ = &visual_->CreateChild("Lock");
    lockShackle_ = &Part("Shackle", a.lockShackle, LockOrder, false);
    lockBody_ = &Part("Body", a.lockBody, LockOrder + 1, false);
    lockShackle_->Object().SetParent(lockRoot_);
    lockBody_->Object().SetParent(lockRoot_);
    // ShowIce touches the badge, the cracks and each digit and flake without a null check, so it
    // can run only after they all exist.
    ShowIce(false);
    lockRoot_->SetActive(false);

    capRing_ = &Part("CapRing", a.capRing, RimOrder, true);
    neckClamp_ = &Part("NeckClamp", a.neckClamp, RimOrder, false);
    capRing_->Object().SetActive(false);
    neckClamp_->Object().SetActive(false);

    bombRoot_ = &visual_->CreateChild("Bomb");
    bombBody_ = &Part("Body", a.bomb, BombOrder, false);
    bombBody_->Object().SetParent(bombRoot_);
    for (int i = 0; i < 2; ++i) {
        bombDigits_[static_cast<std::size_t>(i)] = &Part("Digit" + std::to_string(i), a.digit0, BombOrder + 1, false);
        bombDigits_[static_cast<std::size_t>(i)]->Object().SetParent(bombRoot_);
    }
    bombSpark_ = &Part("Spark", a.fxSparkle, BombOrder + 2, false);
    bombSpark_->Object().SetParent(bombRoot_);
    // Placed after the reparenting, so FuseTip counts in the bomb's frame and the spark follows
    // the bomb's scale and flight.
    bombSpark_->Transform().SetLocalPosition(FuseTip);
    bombSpark_->color = SparkColor;
    bombRoot_->SetActive(false);
}

// Lays the parts out again for a new index or capacity and leaves it to the mechanic setters which
// overlays are shown. Index and Capacity are set first because ApplySkin reads both.
void BottleView::Configure(std::int32_t index, std::int32_t capacity) {
    target_->SetIndex(index);
    Object().SetName("Bottle " + std::to_string(index));
    Capacity = capacity;
    ApplySkin();

    const BottleMetrics& m = metrics_;
    const float height = m.Height(capacity);
    const float width = m.Width();
    liquid_->Transform().SetLocalPosition({0, m.LiquidBottom(), 0});
    std::shared_ptr<Engine::Texture> shading = art_->liquidBody ? art_->liquidBody->GetTexture() : nullptr;
    liquid_->Setup(art_->liquidMaterial, std::move(shading), m.LiquidWidth(), m.InteriorHeight(capacity), m.LiquidRadius(),
                   m.SlotHeight(), LiquidOrder);

    const float glowWidth = art_->fxGlow ? art_->fxGlow->Bounds().width : 1.0f;
    // A missing or zero-width glow sprite counts as one unit wide, which keeps the divisions below
    // finite. Both scales divide by the width, so the halo comes out 1.9 widths by 1.35 heights
    // when the sprite is square.
    const float g = glowWidth > 0 ? glowWidth : 1.0f;
    glow_->Transform().SetLocalPosition({0, 0.48f * height, 0});
    glow_->Transform().SetLocalScale({width * 1.9f / g, height * 1.35f / g, 1});

    hitArea_->SetSize({width + 0.2f, height + LiftHeight + 0.3f});
    // The 0.62 is LiftHeight plus the 0.3 added to the box, so the two lines change together. At
    // height 3 the box is 3.62 tall with its centre at 1.66, reaching from 0.15 below the glass to
    // 3.47, which still covers a bottle lifted by 0.32.
    hitArea_->SetOffset({0, (height + 0.62f) / 2.0f - 0.15f});

    for (SpriteDrawer* part : {capRing_, cracks_, ice_}) {
        part->Transform().SetLocalPosition({0, 0, 0});
        part->size = {width, height};
    }
    frostGlow_->Transform().SetLocalPosition(glow_->Transform().LocalPosition());
    frostGlow_->Transform().SetLocalScale(glow_->Transform().LocalScale() * 1.08f);
    iceBadge_->Transform().SetLocalPosition({0, 0.7f * height, 0});

    // SetLocked repeats this pose and Open starts from it, so 0.85 and 0.3 must stay equal in all
    // three or the lock jumps.
    lockRoot_->Transform().SetLocalPosition(LockPlace());
    lockRoot_->Transform().SetLocalScale(Vec3::One() * 0.85f);
    lockShackle_->Transform().SetLocalPosition({0, 0.3f, 0});
    lockBody_->Transform().SetLocalPosition({0, 0, 0});
    neckClamp_->Transform().SetLocalPosition({0, height - 0.13f, 0});
    bombRoot_->Transform().SetLocalPosition(BombPlace());
    bombRoot_->Transform().SetLocalScale(Vec3::One() * BombScale);
    for (std::size_t i = 0; i < stoneSprites_.size(); ++i)
        stoneSprites_[i]->Transform().SetLocalPosition(SlotCenter(static_cast<int>(i)));
}

// ---- geometry

Vec3 BottleView::SlotCenter(int slot) const {
    // Slots count from the bottom of the interior with stones included, so callers holding a board
    // slot add Stones first. With the liquid bottom at 0.1 and slots 0.5 high, slot 2 has its
    // centre at 0.1 + 2.5 x 0.5 = 1.35.
    return {0, metrics_.LiquidBottom() + (static_cast<float>(slot) + 0.5f) * metrics_.SlotHeight(), 0};
}

float BottleView::LevelHeight(float level) const { return metrics_.LiquidBottom() + metrics_.SlotHeight() * level; }

Vec3 BottleView::MouthLocal() const { return {0, metrics_.Mouth(Capacity), 0}; }

Vec3 BottleView::LipLocal(int direction) const {
    const float half = metrics_.LiquidWidth() / 2.0f;
    return {direction >= 0 ? half : -half, metrics_.LiquidBottom() + metrics_.InteriorHeight(Capacity), 0};
}

float BottleView::PourAngle(float slots) const {
    // Stones take up room like liquid, so they count towards the area: with width 0.6, slot height
    // 0.5, one stone and two units it is 0.6 x 0.5 x 3 = 0.9.
    const float area = metrics_.LiquidWidth() * metrics_.SlotHeight() * (static_cast<float>(Stones) + slots);
    return LiquidRenderer::PourAngle(metrics_.LiquidWidth() / 2.0f, metrics_.InteriorHeight(Capacity), area);
}

Engine::Color BottleView::WithAlpha(Engine::Color color, float alpha) { return Effects::WithAlpha(color, alpha); }

Vec3 BottleView::LockPlace() const { return {0, metrics_.Mouth(Capacity) - 0.22f, 0}; }

Vec3 BottleView::BombPlace() const { return {0, metrics_.Mouth(Capacity) - 0.14f, 0}; }

float BottleView::RootScale() const { return Transform().LocalScale().x; }

SceneObject* BottleView::EffectParent() const { return Object().Parent(); }

// ---- liquid and skin

float BottleView::Render(const Puzzle::IBoardView& board, int container, int hideTop, int extraColor, float extraAmount) {
    runs_.clear();
    // Goes below zero when more units are to be hidden than the container holds; the loop then
    // draws nothing and the mark count is clamped to 0.
    const int visible = board.GetFill(container) - hideTop;
    for (int i = 0; i < Stones; ++i) Append(ArtCatalog::StoneColor, 1);
    for (int slot = 0; slot < visible; ++slot)
        Append(slot < HiddenLayers ? ArtCatalog::HiddenColor : board.GetUnit(container, slot), 1);
    if (extraColor >= 0 && extraAmount > 0.001f) Append(extraColor, extraAmount);
    // One stone, a fill of 3 with hideTop 1, and 0.4 extra give 1 + 2 + 0.4 = 3.4.
    float sum = 0;
    for (const LiquidRun& run : runs_) sum += run.Amount;
    liquid_->SetRuns(runs_, *art_);
    // Marks cover just the hidden layers still drawn: two layers with one visible unit give one
    // mark.
    ShowMarks(std::min(HiddenLayers, std::max(visible, 0)));
    return sum;
}

void BottleView::Append(std::int32_t color, float amount) {
    if (!runs_.empty() && runs_.back().Color == color) runs_.back().Amount += amount;
    else runs_.push_back({color, amount});
}

// The same id is fetched again when the skin shown was baked for another capacity. With no baked
// skin shown, a repeated id does nothing.
void BottleView::SetSkin(const std::string& id) {
    if (id != skinId_) {
        skinId_ = id;
        ApplySkin();
    } else if (skin_ && skin_->Capacity != Capacity) {
        ApplySkin();
    }
}

// Get may answer null, and the catalog's glass is then used instead. A baked skin is drawn plain,
// while the catalog glass is sliced and stretched to the metrics. Colours are left alone, so a
// tint set by SetCap survives a change of skin.
void BottleView::ApplySkin() {
    skin_ = BottleSkins::Get(skinId_, Capacity);
    if (skin_) {
        back_->sprite = skin_->Back;
        front_->sprite = skin_->Front;
        back_->mode = Engine::SpriteDrawMode::Plain;
        front_->mode = Engine::SpriteDrawMode::Plain;
    } else {
        back_->sprite = art_->bottleBack;
        front_->sprite = art_->bottleFront;
        for (SpriteDrawer* glass : {back_, front_}) {
            glass->mode = Engine::SpriteDrawMode::Sliced;
            glass->size = {metrics_.Width(), metrics_.Height(Capacity)};
        }
    }
    skinFx_->Show(skin_.get(), metrics_, Capacity, Index());
}

// ---- state

std::int32_t BottleView::Index() const { return target_ ? target_->Index() : 0; }

bool BottleView::NarrowShown() const { return neckClamp_ && neckClamp_->Object().IsActiveSelf(); }

bool BottleView::CompleteShown() const { return glow_->Object().IsActiveSelf(); }

// The bomb's node stays active through the fling and the blast, so a bomb with a running routine
// counts as not pending.
bool BottleView::BombPendingShown() const { return bombRoot_ && bombRoot_->IsActiveSelf() && !Running(bombRoutine_); }

bool BottleView::MotionRunning() const { return Running(motion_); }
bool BottleView::CelebrationRunning() const { return Running(celebration_); }
bool BottleView::IceRoutineRunning() const { return Running(iceRoutine_); }
bool BottleView::LockRoutineRunning() const { return Running(lockRoutine_); }
bool BottleView::BombRoutineRunning() const { return Running(bombRoutine_); }

// ---- routine slots

bool BottleView::Running(RoutineSlot slot) const { return slot && IsRoutineRunning(slot); }

void BottleView::StopIn(RoutineSlot& slot) {
    if (slot) StopRoutine(slot);
    slot = {};
}

// The old routine goes first, so that two in one slot don't write to the same parts. The slot
// stays empty until StartRoutine returns, so Running answers false for it during the first step.
void BottleView::StartIn(RoutineSlot& slot, Engine::Routine routine) {
    StopIn(slot);
    const RoutineSlot started = StartRoutine(std::move(routine));
    // A routine that ended within its first step has already emptied its slot.
    if (IsRoutineRunning(started)) slot = started;
}

// ---- per frame

void BottleView::OnFrame() {
    // A baked skin is a picture on the device it was baked on: after a lost context it bakes again.
    if (skin_ && !skin_->IsAlive()) ApplySkin();
    const float time = Engine::Time::UnscaledTime();
    if (ice_ && ice_->Object().IsActiveSelf()) AnimateFrost(time);
    // Blast sets the node's scale, as the idle pulse does, so the pulse waits until the slot is
    // free.
    if (bombRoot_ && bombRoot_->IsActiveSelf() && !Running(bombRoutine_) && !BombExplodedShown) AnimateBombIdle(time);
    if (glow_->Object().IsActiveSelf() && !Running(celebration_)) PulseGlow(time);
}

}  // namespace Brimwell::View
