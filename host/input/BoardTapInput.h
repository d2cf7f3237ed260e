#pragma once
// Turns a press of the pointer on a bottle into a tap of the running play. Every frame: with the game
// services up, a play running in Playing or StageFailed, and the pointer gone down in this frame (a held
// press counts once), the press's screen point is turned into a world point by the camera, the 2D point
// query finds the bottle's collider, and the container target on it or on an ancestor names the
// container that is tapped. The screen layer's two hooks may drop a press over its interface or a tap
// on a bottle that is busy. Any missing piece (services, play, pointer, camera, collider, target) drops
// the press for that frame, silently.
//
// The play is held by its shared pointer for the length of the tap: a tap that solves it may end it
// and start the next stage from inside its own events.
//
// Keeps no game state; main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <functional>

namespace Brimwell::Runtime {

class BoardTapInput final : public Engine::Component {
public:
    // The camera the bottles are seen through; when empty, the scene's main camera, looked up on every tap.
    Engine::Ref<Engine::Camera> worldCamera;
    // True drops a press at that screen point (pixels, origin bottom-left).
    std::function<bool(Engine::Vec2)> IsScreenPointBlocked;
    // True drops a tap on that container.
    std::function<bool(std::int32_t)> IsContainerBlocked;

protected:
    void OnFrame() override;
};

}  // namespace Brimwell::Runtime
