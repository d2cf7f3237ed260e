#pragma once
// The row of five decorative bottles at the bottom of the home screen: ordinary bottle views filled
// from a fixed little board (three complete, two mixed), standing side by side just above the bottom
// of the safe area, gently bobbing, wearing the player's bottle skin. They take no taps: their
// colliders are switched off.
//
// Every frame, with a camera, the shelf places itself again when the camera's half-height or aspect,
// or the bottom of the screen's safe area, moved; then it bobs each bottle's "Visual". The view root
// shows the shelf only at boot and on the home screen; hidden, it does not update. Main thread only.
#include "engine/core/Component.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Engine {
class Camera;
}

namespace Brimwell::View {

struct ArtCatalog;
class BottleView;

class HomeShelf final : public Engine::Component {
public:
    // The units of the five containers, bottom first; container 3 holds three of four.
    static const std::array<std::vector<int>, 5>& Contents();
    static constexpr int ShelfCapacity = 4;
    // Horizontal distance between bottle centres, and the uniform scale of every shelf bottle.
    static constexpr float Spacing = 1.22f;
    static constexpr float Scale = 0.92f;
    // Height of the base line above the bottom of the safe area, world units.
    static constexpr float BaseLift = 0.55f;
    static constexpr float BobHeight = 0.05f;

    // Builds and places the bottles. Without a camera they are built but never placed.
    void Build(std::shared_ptr<const ArtCatalog> art, Engine::Camera* worldCamera);
    void SetSkin(const std::string& id);
    // Places the bottles for the current camera and safe area.
    void Place();

    std::span<BottleView* const> Bottles() const noexcept { return bottles_; }

protected:
    void OnFrame() override;

private:
    bool PlacedForCurrentView() const;

    std::vector<BottleView*> bottles_;
    Engine::Camera* view_ = nullptr;
    // The camera and safe area of the last placement; the half-height is -1 before the first.
    float placedHalfHeight_ = -1;
    float placedAspect_ = -1;
    float placedSafeBottom_ = -1;
};

}  // namespace Brimwell::View
