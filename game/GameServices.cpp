/*
 * Builds the game's services in one constructor, each after the ones it is given, and wires them
 * together. The store comes first, then the wallet, cosmetics and progression that work on it, and
 * the flow and feedback router come last because they take nearly everything else. Several
 * services receive addresses inside config_, so it has to stay in place for as long as they use
 * them.
 */
#include "game/GameServices.h"

#include "core/Errors.h"
#include "game/ads/NullAdService.h"
#include "game/analytics/NullAnalyticsService.h"
#include "game/clock/SystemClock.h"
#include "game/cosmetics/CosmeticCatalog.h"
#include "game/progression/WorldCatalog.h"

#include <algorithm>
#include <cstdint>

namespace Brimwell::Core {

namespace {

// Only the save service is mandatory among the platform services; the constructor fills in for a
// null clock, analytics or ads. The platform pointer is tested before Save is read through it.
void CheckArguments(const std::shared_ptr<const Progression::IStageRepository>& stages,
                    const PlatformServices* platform)
{
    if (stages == nullptr) throw ArgumentNullError("stages");
    if (platform == nullptr) throw ArgumentNullError("platform");
    if (platform->Save == nullptr) throw ArgumentError("A save service is required.", "platform");
}

// The store takes a 32-bit amount; a configured balance beyond it is meant as "as many as allowed".
std::int32_t StartingCoins(const Economy::EconomyConfig& economy)
{
    // The clamp works in 64 bits before the cast, since casting first would turn 5,000,000,000
    // into 705,032,704. A negative setting becomes 0.
    const auto coins = std::clamp<std::int64_t>(economy.startingCoins, 0, Economy::Wallet::MaxBalance);
    return static_cast<std::int32_t>(coins);
}

}  // namespace

// Members are initialised in declaration order, not in the order listed here, so config_ must stay
// the first one declared for the checks to come first. They look at stages by reference, before it
// is moved into stages_.
GameServices::GameServices(std::optional<GameConfig> config,
                           std::shared_ptr<const Progression::IStageRepository> stages,
                           const PlatformServices* platform)
    // The checks run before the first member is built, so a refused container has built nothing.
    : config_((CheckArguments(stages, platform), config ? std::move(*config) : GameConfig::CreateDefault())),
      stages_(std::move(stages)),
      clock_(platform->Clock ? platform->Clock : std::make_shared<SystemClock>()),
      analytics_(platform->Analytics ? platform->Analytics : std::make_shared<Analytics::NullAnalyticsService>()),
      ads_(platform->Ads ? platform->Ads : std::make_shared<Ads::NullAdService>())
{
    store_ = Save::PlayerDataStore::Load(platform->Save, clock_, StartingCoins(config_.economy));
    wallet_ = std::make_shared<Economy::Wallet>(*store_);
    cosmetics_ = std::make_shared<Cosmetics::CosmeticService>(
        std::make_shared<const Cosmetics::CosmeticCatalog>(config_.cosmetics), store_, wallet_, analytics_);
    progression_ = std::make_shared<Progression::ProgressionService>(*store_, stages_,
                                                                     Progression::WorldCatalog(config_.worlds));

    // Designs added to the catalog after the player passed their stage are granted now, not only at
    // the next first clear.
    cosmetics_->UnlockStageRewards(progression_->HighestClearedStage());

    dailyRewards_ = std::make_shared<DailyRewards::DailyRewardService>(&config_.dailyRewards, *store_, *wallet_,
                                                                       clock_, analytics_);
    streak_ = std::make_shared<DailyRewards::StreakService>(*store_, clock_);

    // A stage the repository does not know has no mechanics, so it counts toward none.
    auto stageRules = [repository = stages_](std::int32_t stageId) {
        // The lambda holds its own share of the repository, so the lookup stays valid for as long
        // as the callback exists, and it asks anew at each call.
        const auto stage = repository->Get(stageId);
        return stage ? stage->specialRules : Puzzle::StageRuleFlags::None;
    };
    achievements_ = std::make_shared<Achievements::AchievementService>(config_.achievements, store_, wallet_,
                                                                       cosmetics_, std::move(stageRules));
    hints_ = std::make_shared<Gameplay::HintService>(config_.hints);
    // Needs the hint service built just above, and shares it with the flow below.
    assistance_ = std::make_shared<Economy::AssistanceService>(&config_.assistance, wallet_, ads_, analytics_,
                                                               hints_, store_);
    interstitials_ = std::make_shared<Ads::InterstitialPolicy>(&config_.interstitials, *store_, clock_);
    states_ = std::make_shared<GameStateMachine>();
    back_ = std::make_shared<BackNavigator>(*states_);

    // This bundle carries raw pointers and owns nothing; the members keep the services alive.
    // Every field is filled before GameFlow is constructed, so a new service must be created above
    // this point to be passed on.
    GameFlowServices flowServices;
    flowServices.Session = &config_.session;
    flowServices.Stars = &config_.stars;
    flowServices.Economy = &config_.economy;
    flowServices.Store = store_.get();
    flowServices.Progression = progression_.get();
    flowServices.Streak = streak_.get();
    flowServices.Wallet = wallet_.get();
    flowServices.Cosmetics = cosmetics_.get();
    flowServices.Achievements = achievements_.get();
    flowServices.Hints = hints_.get();
    flowServices.Assistance = assistance_.get();
    flowServices.Interstitials = interstitials_.get();
    flowServices.Ads = ads_.get();
    flowServices.Analytics = analytics_.get();
    flowServices.States = states_.get();
    flowServices.Back = back_.get();
    flow_ = std::make_shared<GameFlow>(flowServices);

    settings_ = std::make_shared<SettingsService>(*store_);
    // Comes after the flow, because get() on an empty flow_ would hand over null.
    feedback_ = std::make_shared<FeedbackRouter>(flow_.get(), wallet_.get(), assistance_.get());
}

// Members are released in the reverse of their declaration order, so that order decides which
// services let go first.
GameServices::~GameServices() = default;

}  // namespace Brimwell::Core
