#pragma once
// The scrolling map of every stage, in worlds; a tap on an unlocked node starts that stage.
//
// One long path read from the bottom up: stage 1 at the bottom, the last stage at the top, swinging
// from side to side, with a wider gap and a banner between worlds. Only the stages in view (plus
// Margin beyond each edge) have node views: a pool of nodes, path dots and banners, re-bound to the
// stages in view whenever the scrolled window of stages changes, grows to the largest window ever
// needed and is never destroyed (a virtualised list, whatever the number of stages).
//
// Map coordinates are the content's: x from its centre line, y upward from its bottom edge; every node,
// dot, banner and the glow is anchored at the content's bottom centre. A stage's world is the first
// configured world holding it, else world (id - 1) / 100 + 1.
//
// Shown: the coin amount, the content's height and a forced window; one frame later (once the layout
// has given the viewport its height) a scroll that puts the current stage at 0.4 of the viewport.
// While shown, each frame after the scroll view has moved: a rebind that only works when the window
// changed, then the current node's pulse. A locked node wobbles when tapped; an unlocked one starts its
// stage through the flow (the view root then leaves the map). Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/progression/StageNode.h"
#include "view/screens/ScreenView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brimwell::Progression {
struct WorldDefinition;
}
namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
class ScrollView;
class Transform;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class StageMapScreen final : public ScreenView {
public:
    static constexpr float NodeSpacing = 190;  // between consecutive stages
    static constexpr float BannerSpace = 250;  // added once per world: the banner's room
    static constexpr float BottomPad = 150;
    static constexpr float TopPad = 260;  // room above the last stage
    static constexpr float Amplitude = 240;
    static constexpr float Wave = 0.72f;  // radians of swing per stage
    static constexpr float TopBar = 236;  // left free above the viewport
    static constexpr int Margin = 2;  // stages bound beyond each edge of the viewport
    static constexpr float WobbleDegrees = 9;
    static constexpr float DecelerationRate = 0.12f;
    static constexpr float ScrollSensitivity = 40;
    static constexpr float CurrentFraction = 0.4f;  // of the viewport's height, where ScrollTo puts a stage
    static constexpr float BannerWidth = 600;
    static constexpr float TitleWidth = 360;  // the room between the home button and the coin pill, with a gap to its "+"
    static constexpr Engine::Color GlowColor{1.0f, 0.86f, 0.3f, 0.55f};

    // One pooled node: the button on the path, its number, three stars and the move-limit badge.
    struct NodeView {
        Engine::Ref<Engine::RectNode> Root;
        Engine::Ref<Engine::Button> Button;
        Engine::Ref<Engine::Label> Number;
        std::array<Engine::Ref<Engine::UiImage>, 3> Stars;
        Engine::Ref<Engine::UiImage> Challenge;
        int StageId = 0;
        // A wobble still shaking this view; a binding stops it along with straightening the view.
        Engine::RoutineHandle Wobbling;
    };

    // Geometry. Without services (before Setup) there are no configured worlds and no stages.
    int WorldOf(int stageId) const;
    float NodeY(int stageId) const;
    static float NodeX(int stageId);
    // 125 below the node of the world's first stage: the middle of the gap below it. A missing world
    // stands for stages 100n - 99 to 100n.
    static float BannerY(const Progression::WorldDefinition* world, int number);
    float ContentHeight() const;
    int WorldCount() const;
    // The first stage whose node is at y or above; the last stage when every node is below y.
    int StageAt(float y) const;

    // Puts the stage at 0.4 of the viewport's height (within the map's ends) and rebinds at once.
    void ScrollTo(int stageId);
    // Waits one frame, then scrolls to the progression's current stage.
    Engine::Routine ScrollToCurrent();
    // Binds the window of stages around the viewport to the pools; without `force` only when that
    // window changed since the last rebind.
    void Rebind(bool force);

    void OnNode(NodeView& node);
    void OnBalanceChanged(std::int64_t before, std::int64_t after, const std::string& reason);
    // Three swings dying out from 9 degrees over 0.35 s, then straight.
    static Engine::Routine Wobble(Engine::Transform& target);

    // Read-backs.
    Engine::Button* HomeButton() const { return home_.Get(); }
    Engine::Button* CoinsButton() const { return coinsButton_.Get(); }
    Engine::RectNode* CoinCounter() const { return coinPill_.Get(); }
    Engine::ScrollView* Scroll() const { return scroll_.Get(); }
    int StageCount() const;
    // The button of the first active pooled node bound to the stage, or null.
    Engine::Button* NodeButton(int stageId) const;
    Engine::RectNode* Viewport() const { return viewport_.Get(); }
    Engine::RectNode* Content() const { return content_.Get(); }
    Engine::RectNode* Glow() const { return glow_.Get(); }
    const NodeView* CurrentNode() const { return current_; }
    int ShownFirst() const { return shownFirst_; }
    int ShownLast() const { return shownLast_; }
    std::size_t NodePoolSize() const { return nodes_.size(); }
    std::size_t DotPoolSize() const { return dots_.size(); }
    std::size_t BannerPoolSize() const { return banners_.size(); }
    std::string CoinsText() const;

protected:
    void Build() override;
    void OnShown() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    NodeView& CreateNode();
    std::pair<Engine::RectNode*, Engine::UiImage*> CreateBanner();
    void BindNode(NodeView& node, const Progression::StageNode& data);
    void PlaceDots(int first, int last);
    void PlaceBanners(int first, int last, float bottom, float top);
    void Pulse();

    std::vector<std::unique_ptr<NodeView>> nodes_;
    std::vector<Engine::Ref<Engine::RectNode>> dots_;
    std::vector<std::pair<Engine::Ref<Engine::RectNode>, Engine::Ref<Engine::UiImage>>> banners_;
    std::vector<Progression::StageNode> buffer_;
    Engine::Ref<Engine::RectNode> viewport_, content_, glow_, coinPill_;
    Engine::Ref<Engine::ScrollView> scroll_;
    Engine::Ref<Engine::Label> coins_;
    Engine::Ref<Engine::Button> home_, coinsButton_;
    std::uint64_t balanceHandle_ = 0;
    int shownFirst_ = -1;
    int shownLast_ = -1;
    int currentStage_ = 0;
    NodeView* current_ = nullptr;
};

}  // namespace Brimwell::View
