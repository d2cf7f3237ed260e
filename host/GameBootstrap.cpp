/*
 * Builds the game's services once and drives them from the engine's callbacks. OnStart turns away
 * a duplicate and checks the assets, then Compose chooses the platform services, creates the
 * container and boots the flow. Frame, pause and quit events then go on to that flow while this
 * component is live. services_ tells a later bootstrap that the game already runs, and instance_
 * marks which one owns it, so that the right one clears both at its end.
 */
#include "host/GameBootstrap.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/DataFolder.h"
#include "game/ads/NullAdService.h"
#include "game/ads/SimulatedAdService.h"
#include "game/analytics/NullAnalyticsService.h"
#include "game/clock/SystemClock.h"
#include "game/save/FileSaveService.h"
#include "host/EngineLog.h"
#include "host/EngineLogAnalyticsService.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"

#include <exception>
#include <string>

namespace Brimwell::Runtime {

void GameBootstrap::OnStart()
{
    // A container already in place belongs to a running game, so this bootstrap destroys its whole
    // object before touching any shared state.
    if (services_) {
        Object().Destroy();
        return;
    }
    if (!stages || !config) {
        Engine::Log::Error(MissingAssetsError, &Object());
        SetEnabled(false);
        return;
    }
    instance_ = this;
    Object().SetSurvivesSceneLoads(true);
    Engine::Application::SetTargetFrameRate(targetFrameRate);
    try {
        Compose();
    } catch (const std::exception& error) {
        // A half-built container must not stay behind: the game either starts whole or not at all.
        services_.reset();
        instance_ = nullptr;
        Engine::Log::Error(std::string("[Host] The game could not start: ") + error.what(), &Object());
        SetEnabled(false);
    }
}

void GameBootstrap::Compose()
{
    const bool development = Engine::Application::IsDevelopmentBuild();
    // The config switch counts in development builds alone: with it on, a release build without an
    // ad service of its own still gets NullAdService.
    const bool simulate = development && config->SimulateServicesInDevelopment();
    auto serializer = std::make_shared<JsonPlayerDataSerializer>();

    // A save override skips the data folder and the save file altogether.
    std::shared_ptr<Save::ISaveService> save = SaveOverride;
    if (!save) {
        const std::string folder = Engine::DataFolder::Path();
        // A folder that cannot be created costs a warning, and the start goes on with the same
        // path.
        if (const Engine::IoResult made = Engine::DataFolder::Ensure(folder); !made.Ok()) {
            Engine::Log::Warning("[Save] The data folder " + folder + " could not be created: " + made.message, &Object());
        }
        auto files = std::make_shared<Save::FileSaveService>(Engine::DataFolder::Join(folder, SaveFileName), serializer,
                                                             std::make_shared<SaveFileSystem>());
        files->Log = [](const std::string& message) { Engine::Log::Warning("[Save] " + message); };
        save = files;
    }

    Core::PlatformServices platform;
    platform.Save = save;
    platform.Clock = ClockOverride ? ClockOverride : std::make_shared<Core::SystemClock>();

    if (AdServiceOverride) {
        platform.Ads = AdServiceOverride;
    } else if (AdServiceMixworks) {
        platform.Ads = AdServiceMixworks(config->Config());
    }
    // Also reached when AdServiceMixworks was called and returned null, so the container gets an
    // ad service either way.
    if (!platform.Ads) {
        if (simulate) {
            auto simulated = std::make_shared<Ads::SimulatedAdService>();
            simulated->RewardedAvailable = true;
            simulated->InterstitialAvailable = true;
            simulated->RewardSucceeds = true;
            simulated->InterstitialShowSucceeds = true;
            platform.Ads = simulated;
        } else {
            platform.Ads = std::make_shared<Ads::NullAdService>();
        }
    }

    if (AnalyticsOverride) {
        platform.Analytics = AnalyticsOverride;
    } else if (development) {
        platform.Analytics = std::make_shared<EngineLogAnalyticsService>(std::make_shared<EngineLog>(),
                                                                         std::vector<std::string>{"move_made"});
    } else {
        platform.Analytics = std::make_shared<Analytics::NullAnalyticsService>();
    }

    std::shared_ptr<const Progression::IStageRepository> repository = stages;
    if (StagesOverride) {
        // A null from the hook keeps the repository built from `stages`.
        if (auto replaced = StagesOverride(repository)) {
            repository = std::move(replaced);
        }
    }

    auto built = std::make_shared<Core::GameServices>(config->Config(), repository, platform);
    // The load status is read straight after construction, so a save reset because of corruption
    // is reported before the game boots.
    if (built->Store().LoadStatus() == Save::SaveLoadStatus::ResetAfterCorruption) {
        Engine::Log::Warning(ResetAfterCorruptionWarning, &Object());
    }
    // Attached before Boot, so that messages the flow logs while booting reach the engine log.
    built->Flow().Log = [](const std::string& message) { Engine::Log::Warning("[Flow] " + message); };
    // Published before Boot, so code that runs during the boot can already find the services. If
    // Boot throws, the catch in OnStart clears them again.
    services_ = built;
    built->Flow().Boot();
}

void GameBootstrap::OnFrame()
{
    // After a failed start there is no container, so there is nothing to tick.
    if (!services_ || !IsLive()) return;
    services_->Flow().Tick(static_cast<double>(Engine::Time::UnscaledDeltaTime()));
}

void GameBootstrap::OnAppPause(bool paused)
{
    if (!services_ || !IsLive()) return;
    if (paused) {
        services_->Flow().OnApplicationPaused();
    } else {
        services_->Flow().OnApplicationResumed();
    }
}

void GameBootstrap::OnAppQuit()
{
    if (!services_ || !IsLive()) return;
    services_->Flow().OnApplicationQuit();
}

void GameBootstrap::OnDestroyed()
{
    // A duplicate destroyed by OnStart comes through here too. Without this test it would drop the
    // container of the game that is still running.
    if (instance_ != this) return;
    instance_ = nullptr;
    services_.reset();
}

}  // namespace Brimwell::Runtime
