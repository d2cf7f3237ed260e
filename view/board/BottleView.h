#pragma once
// One container of the board drawn as a bottle, and animated. The component sits on the root of a small
// tree of sprite parts built in code from the art catalog: the back and front glass with the liquid quad
// between them, a pour stream, a completion glow and the overlays of every stage mechanic (stones,
// hidden-layer marks, cap ring, neck clamp, ice with cracks, frost glow, snowflakes and a counter badge,
// a padlock, a bomb with its countdown and spark). It knows no rules: callers push the colour runs
// (Render), the mechanic state (SetStones, SetCap, SetFrozen, SetLocked, SetBomb and their kin) and the
// moves (lift, shake, hop, celebration), and it turns each into sprites, sorting orders and animations.
//
// Bottle frame: every part is placed in the frame of the node "Visual", origin at the bottom centre of
// the glass, y up the bottle, in world units of the art's bottle metrics. The root object never moves
// (its owner places and scales it, and its collider stays where it was put); all motion moves "Visual".
// Sorting orders count inside the root's sorting group, so a bottle draws as one layer; the group's
// order (0, or 10 while it pours) puts it in front of the others.
//
// Animations are routines on this component in five slots - motion, celebration, ice, lock, bomb -
// and starting one stops the one in its slot; reveal flips run free. A routine only runs while the
// component is active and enabled; the mechanic setters then jump to their end state.
//
// Ownership: the owner (board view or home shelf) destroys the root object, which ends every part
// and routine. The art catalog is shared, never owned. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "view/art/BottleMetrics.h"
#include "view/board/LiquidRenderer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Engine {
class BoxCollider;
class SceneObject;
class SortGroup;
class Sprite;
class SpriteDrawer;
}  // namespace Brimwell::Engine

namespace Brimwell::Puzzle {
class IBoardView;
}

namespace Brimwell::Runtime {
class ContainerTarget;
}

namespace Brimwell::View {

struct ArtCatalog;
struct BottleSkin;
class BottleSkinFx;

class BottleView final : public Engine::Component {
public:
    static constexpr int SkinHaloOrder = -3;
    static constexpr int FrostGlowOrder = -2;
    static constexpr int GlowOrder = -1;
    static constexpr int BackOrder = 0;
    static constexpr int LiquidOrder = 1;
    static constexpr int StreamOrder = 2;
    static constexpr int MarkOrder = 3;
    static constexpr int FrontOrder = 4;
    static constexpr int ShimmerOrder = 5;
    static constexpr int IceOrder = 6;
    static constexpr int CrackOrder = 7;
    static constexpr int RimOrder = 8;
    static constexpr int LockOrder = 9;
    static constexpr int BadgeOrder = 11;
    static constexpr int DigitOrder = 12;
    static constexpr int FlakeOrder = 13;
    static constexpr int BombOrder = 14;
    static constexpr float BombScale = 0.78f;
    static constexpr int Snowflakes = 5;
    static constexpr float FrostGlowAlpha = 0.55f;
    static constexpr float StreamWidth = 0.09f;
    static constexpr float GlowAlpha = 0.5f;
    static constexpr float LiftHeight = 0.32f;
    // Group order of a bottle drawn in front of the others (while it pours).
    static constexpr int OnTopOrder = 10;

    // The spark's place in the bomb node, and the colours of the spark and the frost.
    static constexpr Engine::Vec3 FuseTip{0.375f, 0.55f, 0};
    static constexpr Engine::Color SparkColor{1, 0.8f, 0.3f, 1};
    static constexpr Engine::Color FrostColor{0.72f, 0.93f, 1, 1};

    using EaseFunction = std::function<float(float)>;

    // ---- creation and set-up
    // Builds a whole bottle under `parent` for container `index` and returns its view.
    static BottleView& Create(Engine::SceneObject* parent, std::shared_ptr<const ArtCatalog> art, std::int32_t index,
                              std::int32_t capacity);
    // Sets the index and capacity and lays every part out for that capacity.
    void Configure(std::int32_t index, std::int32_t capacity);
    // Makes one sprite part under "Visual" (a null sprite draws nothing).
    Engine::SpriteDrawer& Part(const std::string& partName, std::shared_ptr<Engine::Sprite> sprite, int order, bool sliced);

    // ---- geometry, in the bottle frame
    Engine::Vec3 SlotCenter(int slot) const;
    float LevelHeight(float level) const;
    Engine::Vec3 MouthLocal() const;
    // The interior's top corner on the pouring side (right for direction >= 0).
    Engine::Vec3 LipLocal(int direction) const;
    // The tilt in degrees at which `slots` units on top of the stones reach the lip.
    float PourAngle(float slots) const;
    static Engine::Color WithAlpha(Engine::Color color, float alpha);

    // ---- liquid and skin
    // Draws `container` of `board` without its top `hideTop` units, plus `extraAmount` of `extraColor`
    // on top when both are given; answers the drawn level in slots, stones included.
    float Render(const Puzzle::IBoardView& board, int container, int hideTop, int extraColor, float extraAmount);
    // Adds an amount of one colour code on top of the runs, merging with an equal top run.
    void Append(std::int32_t color, float amount);
    void SetSkin(const std::string& id);
    void ApplySkin();

    // ---- motion
    void SetLifted(bool lifted, bool animate);
    void MoveVisual(Engine::Vec3 position, Engine::Quat rotation, float duration, EaseFunction ease);
    void StopMotion();
    void Shake();
    void Hop();
    void SetComplete(bool complete, bool celebrate, Engine::Color color);
    void SetStream(bool visible, std::int32_t color, float x, float fromY, float toY, float widthScale);
    void SetOnTop(bool onTop);

    // ---- stones, cap, neck and hidden-layer marks
    void SetStones(int count);
    void SetCap(std::int32_t color, Engine::Color tint);
    void SetNarrow(bool narrow);
    void ShowMarks(int count);
    void SetMarksVisible(bool visible);
    void Reveal(int fromSlot, int count);

    // ---- ice, lock and bomb
    void ShowIce(bool on);
    void SetIceAlpha(float alpha);
    void SetFrozen(int movesLeft, int total, bool animate);
    void ShowCounter(int value);
    void SetLocked(bool locked, Engine::Color keyColor, bool animate);
    void SetBomb(bool pending, int movesLeft, bool animate);
    void Explode();

    // ---- state, as last shown
    int HiddenLayers = 0;
    int FrozenShown = 0;
    bool LockedShown = false;
    int Stones = 0;
    std::int32_t CapShown = -1;
    int BombShown = 0;
    bool BombExplodedShown = false;
    std::int32_t Capacity = 0;
    bool Lifted = false;

    std::int32_t Index() const;
    Engine::SceneObject& Visual() const { return *visual_; }
    LiquidRenderer& Liquid() const { return *liquid_; }
    const std::string& SkinId() const { return skinId_; }
    const BottleSkin* SkinShown() const { return skin_.get(); }
    BottleSkinFx& SkinFx() const { return *skinFx_; }
    std::span<const LiquidRun> DrawnRuns() const { return runs_; }
    bool NarrowShown() const;
    bool CompleteShown() const;
    bool BombPendingShown() const;
    const std::shared_ptr<const ArtCatalog>& Art() const { return art_; }

    // Parts, for the board and for inspection.
    Engine::SpriteDrawer& Back() const { return *back_; }
    Engine::SpriteDrawer& Front() const { return *front_; }
    Engine::SpriteDrawer& Stream() const { return *stream_; }
    Engine::SpriteDrawer& Glow() const { return *glow_; }
    Engine::SpriteDrawer& IcePart() const { return *ice_; }
    Engine::SpriteDrawer& Cracks() const { return *cracks_; }
    Engine::SpriteDrawer& FrostGlow() const { return *frostGlow_; }
    Engine::SpriteDrawer& IceBadge() const { return *iceBadge_; }
    Engine::SpriteDrawer& CounterDigit(int i) const { return *digits_[static_cast<std::size_t>(i)]; }
    Engine::SpriteDrawer& Flake(int i) const { return *flakes_[static_cast<std::size_t>(i)]; }
    Engine::SceneObject& LockRoot() const { return *lockRoot_; }
    Engine::SpriteDrawer& LockBody() const { return *lockBody_; }
    Engine::SpriteDrawer& LockShackle() const { return *lockShackle_; }
    Engine::SpriteDrawer& CapRing() const { return *capRing_; }
    Engine::SpriteDrawer& NeckClamp() const { return *neckClamp_; }
    Engine::SceneObject& BombRoot() const { return *bombRoot_; }
    Engine::SpriteDrawer& BombBody() const { return *bombBody_; }
    Engine::SpriteDrawer& BombSpark() const { return *bombSpark_; }
    Engine::SpriteDrawer& BombDigit(int i) const { return *bombDigits_[static_cast<std::size_t>(i)]; }
    std::span<Engine::SpriteDrawer* const> StoneParts() const { return stoneSprites_; }
    std::span<Engine::SpriteDrawer* const> MarkParts() const { return marks_; }
    Engine::BoxCollider& HitArea() const { return *hitArea_; }
    Engine::SortGroup& Sorting() const { return *sorting_; }
    int MarkCount() const { return markCount_; }
    bool MarksVisible() const { return marksVisible_; }
    bool MotionRunning() const;
    bool CelebrationRunning() const;
    bool IceRoutineRunning() const;
    bool LockRoutineRunning() const;
    bool BombRoutineRunning() const;

protected:
    void OnFrame() override;

private:
    using RoutineSlot = Engine::RoutineHandle;

    void BuildOverlays();
    // Stops the slot's routine and starts `routine` in it.
    void StartIn(RoutineSlot& slot, Engine::Routine routine);
    void StopIn(RoutineSlot& slot);
    bool Running(RoutineSlot slot) const;
    Engine::Vec3 RestPose() const;
    Engine::Vec3 LockPlace() const;
    Engine::Vec3 BombPlace() const;
    float RootScale() const;
    Engine::SceneObject* EffectParent() const;
    void SetDigits(std::span<Engine::SpriteDrawer* const> parts, int value, Engine::Vec3 origin, float single, float pair);

    Engine::Routine MoveRoutine(Engine::Vec3 position, Engine::Quat rotation, float duration, EaseFunction ease);
    Engine::Routine ShakeRoutine();
    Engine::Routine HopRoutine();
    Engine::Routine Celebrate();
    Engine::Routine BumpBadge();
    Engine::Routine Shatter();
    Engine::Routine Open(Engine::Color keyColor);
    Engine::Routine Blast();
    Engine::Routine FlingBomb();

    void AnimateFrost(float time);
    void AnimateBombIdle(float time);
    void PulseGlow(float time);
    void SetGlowAlpha(float alpha);

    std::shared_ptr<const ArtCatalog> art_;
    BottleMetrics metrics_;
    Engine::SceneObject* visual_ = nullptr;
    Engine::SpriteDrawer* back_ = nullptr;
    Engine::SpriteDrawer* front_ = nullptr;
    Engine::SpriteDrawer* stream_ = nullptr;
    Engine::SpriteDrawer* glow_ = nullptr;
    BottleSkinFx* skinFx_ = nullptr;
    std::shared_ptr<const BottleSkin> skin_;
    std::string skinId_;
    LiquidRenderer* liquid_ = nullptr;
    std::vector<LiquidRun> runs_;
    Engine::SortGroup* sorting_ = nullptr;
    Engine::BoxCollider* hitArea_ = nullptr;
    Runtime::ContainerTarget* target_ = nullptr;
    RoutineSlot motion_;
    RoutineSlot celebration_;
    Engine::Color glowColor_ = Engine::Color::White();
    std::vector<Engine::SpriteDrawer*> marks_;
    Engine::SpriteDrawer* ice_ = nullptr;
    Engine::SpriteDrawer* cracks_ = nullptr;
    Engine::SpriteDrawer* frostGlow_ = nullptr;
    Engine::SpriteDrawer* iceBadge_ = nullptr;
    Engine::SpriteDrawer* lockBody_ = nullptr;
    Engine::SpriteDrawer* lockShackle_ = nullptr;
    std::array<Engine::SpriteDrawer*, Snowflakes> flakes_{};
    float iceAlpha_ = 1;
    Engine::SpriteDrawer* capRing_ = nullptr;
    Engine::SpriteDrawer* neckClamp_ = nullptr;
    Engine::SpriteDrawer* bombBody_ = nullptr;
    Engine::SpriteDrawer* bombSpark_ = nullptr;
    std::array<Engine::SpriteDrawer*, 2> bombDigits_{};
    std::vector<Engine::SpriteDrawer*> stoneSprites_;
    Engine::SceneObject* bombRoot_ = nullptr;
    RoutineSlot bombRoutine_;
    std::array<Engine::SpriteDrawer*, 2> digits_{};
    Engine::SceneObject* lockRoot_ = nullptr;
    RoutineSlot iceRoutine_;
    RoutineSlot lockRoutine_;
    bool marksVisible_ = true;
    int markCount_ = 0;
    int iceTotal_ = 0;
};

}  // namespace Brimwell::View
