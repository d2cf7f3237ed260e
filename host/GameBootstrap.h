#pragma once
// The one scene component through which the engine enters the game. At start (before every other
// component's, order -1000) it composes every game service into the one process-wide container,
// Services(), and boots the game flow; every frame it advances the running play's time and the
// autosave clock; it hands the application's pause, resume and quit to the flow; when it is destroyed
// it drops the container.
//
// A host is in one of three states: live (it built the container and alone owns it), refused (a second
// host, which destroys its own object at start and leaves the first in charge) or disabled (an asset
// was missing, or the composition failed: nothing is built, Services() stays empty, and it never runs
// again). While Services() is empty every frame, pause and quit callback does nothing.
//
// Ownership: the container is shared. Services() hands out a shared pointer; a component that keeps it
// past the host's destruction keeps the services alive with it. The override hooks are read once, at
// the live host's start; nothing in the game sets them (development tools and tests do).
//
// Main thread only, like every engine callback.
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "game/GameServices.h"
#include "game/ads/IAdService.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/clock/IClock.h"
#include "game/config/GameConfig.h"
#include "game/progression/IStageRepository.h"
#include "game/save/ISaveService.h"
#include "host/GameConfigAsset.h"
#include "host/StageDatabase.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Brimwell::Runtime {

class GameBootstrap final : public Engine::Component {
public:
    static constexpr const char* SaveFileName = "brimwell_save.dat";
    static constexpr const char* MissingAssetsError =
        "GameBootstrap needs a StageDatabase and a GameConfigAsset. Run Tallquill > Project > Create Game Scene.";
    static constexpr const char* ResetAfterCorruptionWarning =
        "[Save] The save file was damaged and could not be recovered; starting fresh.";

    // ---- scene fields, set before the host starts
    std::shared_ptr<const GameConfigAsset> config;
    std::shared_ptr<const StageDatabase> stages;
    std::int32_t targetFrameRate = 60;

    // ---- the process-wide container: empty before a live host's start and after it is destroyed
    static std::shared_ptr<Core::GameServices> Services() noexcept { return services_; }

    // ---- override hooks; an empty hook, or one that answers null, counts as unset
    static inline std::shared_ptr<Save::ISaveService> SaveOverride;
    static inline std::shared_ptr<Ads::IAdService> AdServiceOverride;
    static inline std::function<std::shared_ptr<Ads::IAdService>(const Core::GameConfig&)> AdServiceMixworks;
    static inline std::shared_ptr<Analytics::IAnalyticsService> AnalyticsOverride;
    static inline std::function<std::shared_ptr<const Progression::IStageRepository>(
        std::shared_ptr<const Progression::IStageRepository>)>
        StagesOverride;
    static inline std::shared_ptr<const Core::IClock> ClockOverride;

    int ExecutionOrder() const override { return Engine::ExecutionOrder::Host; }

    // True for the host that built the container.
    bool IsLive() const noexcept { return instance_ == this; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    // Start-up after the checks: composes the services and boots the flow.
    void Compose();

    static inline GameBootstrap* instance_ = nullptr;
    static inline std::shared_ptr<Core::GameServices> services_;
};

}  // namespace Brimwell::Runtime
