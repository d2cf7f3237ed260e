#pragma once
// The one container of every game service. The host builds it once at start-up from the configuration,
// the stage repository and the services it supplies, keeps it for the life of the process and hands it
// to the screens, the inputs and the sound player; after construction it calls Flow().Boot().
//
// The constructor composes every service in a fixed order, each receiving its collaborators through
// its own constructor; no service looks another up later. The container owns every service it creates
// and shares ownership with whoever keeps one (the hint runner keeps the hint service); every service
// lives at least as long as the container. Nothing but loading the player record (and saving a new
// one) and granting stage-reward designs already earned happens at construction: no state change, no
// other analytics event, no other save.
//
// Built and used on the main thread; only the hint service is also used by the hint worker.
#include "game/PlatformServices.h"
#include "game/achievements/AchievementService.h"
#include "game/ads/IAdService.h"
#include "game/ads/InterstitialPolicy.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/clock/IClock.h"
#include "game/config/GameConfig.h"
#include "game/cosmetics/CosmeticService.h"
#include "game/economy/AssistanceService.h"
#include "game/economy/Wallet.h"
#include "game/feedback/FeedbackRouter.h"
#include "game/flow/BackNavigator.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameStateMachine.h"
#include "game/hints/HintService.h"
#include "game/progression/IStageRepository.h"
#include "game/progression/ProgressionService.h"
#include "game/rewards/DailyRewardService.h"
#include "game/rewards/StreakService.h"
#include "game/save/PlayerDataStore.h"
#include "game/settings/SettingsService.h"

#include <memory>
#include <optional>

namespace Brimwell::Core {

class GameServices {
public:
    // Checks, in this order: a null `stages` throws ArgumentNullError("stages"), a null `platform`
    // ArgumentNullError("platform"), a platform without a save service ArgumentError("A save service is
    // required.", "platform"); nothing is built then. No configuration means GameConfig::CreateDefault().
    // The container keeps its own copy of the configuration, which the services read from then on.
    GameServices(std::optional<GameConfig> config, std::shared_ptr<const ::Brimwell::Progression::IStageRepository> stages,
                 const PlatformServices* platform);
    GameServices(std::optional<GameConfig> config, std::shared_ptr<const ::Brimwell::Progression::IStageRepository> stages,
                 const PlatformServices& platform)
        : GameServices(std::move(config), std::move(stages), &platform) {}
    ~GameServices();

    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const GameConfig& Config() const noexcept { return config_; }
    GameConfig& Config() noexcept { return config_; }
    const IClock& Clock() const noexcept { return *clock_; }
    ::Brimwell::Analytics::IAnalyticsService& Analytics() const noexcept { return *analytics_; }
    ::Brimwell::Ads::IAdService& Ads() const noexcept { return *ads_; }
    ::Brimwell::Save::PlayerDataStore& Store() const noexcept { return *store_; }
    ::Brimwell::Economy::Wallet& Wallet() const noexcept { return *wallet_; }
    ::Brimwell::Cosmetics::CosmeticService& Cosmetics() const noexcept { return *cosmetics_; }
    ::Brimwell::Progression::ProgressionService& Progression() const noexcept { return *progression_; }
    ::Brimwell::DailyRewards::DailyRewardService& DailyRewards() const noexcept { return *dailyRewards_; }
    ::Brimwell::DailyRewards::StreakService& Streak() const noexcept { return *streak_; }
    ::Brimwell::Achievements::AchievementService& Achievements() const noexcept { return *achievements_; }
    ::Brimwell::Gameplay::HintService& Hints() const noexcept { return *hints_; }
    ::Brimwell::Economy::AssistanceService& Assistance() const noexcept { return *assistance_; }
    ::Brimwell::Ads::InterstitialPolicy& Interstitials() const noexcept { return *interstitials_; }
    GameStateMachine& States() const noexcept { return *states_; }
    BackNavigator& Back() const noexcept { return *back_; }
    GameFlow& Flow() const noexcept { return *flow_; }
    SettingsService& Settings() const noexcept { return *settings_; }
    FeedbackRouter& Feedback() const noexcept { return *feedback_; }

    // The hint service to share with the hint runner, whose worker may outlive the container.
    const std::shared_ptr<::Brimwell::Gameplay::HintService>& HintsPtr() const noexcept { return hints_; }

private:
    // Declaration order is construction order; destruction runs backwards, so each service goes before
    // the collaborators it holds on to.
    GameConfig config_;
    std::shared_ptr<const ::Brimwell::Progression::IStageRepository> stages_;
    std::shared_ptr<const IClock> clock_;
    std::shared_ptr<::Brimwell::Analytics::IAnalyticsService> analytics_;
    std::shared_ptr<::Brimwell::Ads::IAdService> ads_;
    std::shared_ptr<::Brimwell::Save::PlayerDataStore> store_;
    std::shared_ptr<::Brimwell::Economy::Wallet> wallet_;
    std::shared_ptr<::Brimwell::Cosmetics::CosmeticService> cosmetics_;
    std::shared_ptr<::Brimwell::Progression::ProgressionService> progression_;
    std::shared_ptr<::Brimwell::DailyRewards::DailyRewardService> dailyRewards_;
    std::shared_ptr<::Brimwell::DailyRewards::StreakService> streak_;
    std::shared_ptr<::Brimwell::Achievements::AchievementService> achievements_;
    std::shared_ptr<::Brimwell::Gameplay::HintService> hints_;
    std::shared_ptr<::Brimwell::Economy::AssistanceService> assistance_;
    std::shared_ptr<::Brimwell::Ads::InterstitialPolicy> interstitials_;
    std::shared_ptr<GameStateMachine> states_;
    std::shared_ptr<BackNavigator> back_;
    std::shared_ptr<GameFlow> flow_;
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<FeedbackRouter> feedback_;
};

}  // namespace Brimwell::Core
