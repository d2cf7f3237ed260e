#pragma once
// A game flow over the hand-made stages with every service it reaches built for real on a memory
// store, a hand-set clock, an advertisement service the test answers by hand and a recording
// analytics sink. Stages 1-10 are the fixtures; 11 does not parse; 12 is stuck from its first position;
// 13-40 are copies of stage 1, so that the stage rewards of stages 20 and 40 can fall due.
#include "game/achievements/AchievementService.h"
#include "game/ads/IAdService.h"
#include "game/ads/InterstitialPolicy.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/config/EconomyConfig.h"
#include "game/config/InterstitialConfig.h"
#include "game/cosmetics/CosmeticService.h"
#include "game/economy/AssistanceService.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameFlow.h"
#include "game/hints/HintService.h"
#include "game/progression/ListStageRepository.h"
#include "game/progression/ProgressionService.h"
#include "game/rewards/StreakService.h"
#include "game/session/SessionConfig.h"
#include "game/session/StarConfig.h"
#include "tests/game/support/StoreFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Testing {

// Keeps every callback it is given so the test answers when and as often as it likes.
class ScriptedAdService final : public Ads::IAdService {
public:
    bool rewardedAvailable = true;
    bool interstitialAvailable = true;
    bool throwOnShow = false;
    std::vector<std::string> rewardedPlacements;
    std::vector<Ads::AdCallback> rewardedAnswers;
    std::vector<Ads::AdCallback> interstitialAnswers;

    bool IsRewardedAvailable(std::string_view) override { return rewardedAvailable; }
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    void ShowRewarded(std::string_view placement, Ads::AdCallback completed) override;
    void ShowInterstitial(Ads::AdCallback closed) override;

    // Answers the newest request of that kind.
    void AnswerRewarded(bool success) { rewardedAnswers.back()(success); }
    void AnswerInterstitial(bool shown) { interstitialAnswers.back()(shown); }
};

constexpr int MalformedStageId = 11;
constexpr int StuckStageId = 12;

struct FlowHarness {
    StoreFixture storeFixture;
    Save::PlayerDataStore& store;
    std::shared_ptr<Save::PlayerDataStore> sharedStore;  // does not own: the fixture does
    std::shared_ptr<Progression::ListStageRepository> stages;
    Gameplay::SessionConfig sessionConfig;
    Gameplay::StarConfig starConfig;
    Economy::EconomyConfig economyConfig;
    Ads::InterstitialConfig interstitialConfig;  // read by the policy once, when the harness is built
    Progression::ProgressionService progression;
    DailyRewards::StreakService streak;
    std::shared_ptr<Economy::Wallet> sharedWallet;
    Economy::Wallet& wallet;
    std::shared_ptr<Analytics::RecordingAnalyticsService> sharedAnalytics;
    Analytics::RecordingAnalyticsService& analytics;
    std::shared_ptr<Cosmetics::CosmeticService> cosmetics;
    Achievements::AchievementService achievements;
    std::shared_ptr<Gameplay::HintService> sharedHints;
    Gameplay::HintService& hints;
    std::shared_ptr<ScriptedAdService> sharedAds;
    ScriptedAdService& ads;
    Economy::AssistanceService assistance;
    Ads::InterstitialPolicy interstitials;
    Core::GameStateMachine states;
    Core::BackNavigator back;
    std::unique_ptr<Core::GameFlow> flow;
    std::vector<std::string> log;

    // `highestUnlocked` stages are open to play; the store starts clean with 200 coins.
    explicit FlowHarness(int highestUnlocked = 12);

    Core::GameFlowServices Services();
    Save::PlayerData& Data() { return store.Data(); }
    int Saves() const { return storeFixture.saves->SaveCount(); }
    // The names of the analytics events logged so far, in order.
    std::vector<std::string> EventNames() const;

    // Boots and starts `stageId` fresh; asserts it started.
    Gameplay::PuzzleSession& BootAndStart(int stageId);
    // Pours from -> to by two taps on the running play.
    void Pour(int from, int to);
    // Plays the rest of the running play's stored solution by taps (from its current position,
    // which must be the stage's start).
    void PlayStoredSolution();
};

}  // namespace Brimwell::Testing
