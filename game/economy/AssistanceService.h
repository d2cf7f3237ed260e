#pragma once
// The four in-stage assists (undo, hint, extra bottle, extra moves): what each costs right now, taking
// the payment (a free allowance, a rewarded advertisement or coins) and then carrying the assist out on
// the running play. It also shows every rewarded advertisement of the game, so IsShowingRewardedAd
// tells the game flow that an application pause comes from an advertisement.
//
// Each granted assist is counted in the player statistics, logged ("<assist>_used" with stage_id and
// payment) and raised as Granted. Results are statuses, never errors, apart from a missing session.
//
// Callbacks: `completed` may be null. It runs before the Buy call returns for coins and for refusals,
// and whenever the advertisement answers for an advertisement payment; only the first answer of an
// advertisement counts. A pending answer keeps its play alive; an answer arriving after the service
// is gone is dropped.
//
// The service container builds the one instance. Main thread only; a paid hint is computed on the
// calling thread.
#include "core/Event.h"
#include "game/ads/IAdService.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/config/AssistanceConfig.h"
#include "game/economy/AssistOffer.h"
#include "game/economy/AssistPayment.h"
#include "game/economy/AssistStatus.h"
#include "game/economy/AssistType.h"
#include "game/economy/Wallet.h"
#include "game/hints/HintResult.h"
#include "game/hints/HintService.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/PuzzleSession.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Brimwell::Economy {

class AssistanceService {
public:
    using StatusCallback = std::function<void(AssistStatus)>;
    using HintCallback = std::function<void(AssistStatus, const Gameplay::HintResult&)>;
    using RewardedCallback = std::function<void(bool)>;
    using SessionPtr = std::shared_ptr<Gameplay::PuzzleSession>;

    // Null config gives the defaults, null ads an advertisement service that never has one, null
    // analytics a sink that drops events. Throws ArgumentNullError("wallet"), ("hints") or ("store"),
    // in that order.
    AssistanceService(const AssistanceConfig* config, std::shared_ptr<Wallet> wallet,
                      std::shared_ptr<Ads::IAdService> ads, std::shared_ptr<Analytics::IAnalyticsService> analytics,
                      std::shared_ptr<Gameplay::HintService> hints, std::shared_ptr<Save::PlayerDataStore> store);
    ~AssistanceService();

    AssistanceService(const AssistanceService&) = delete;
    AssistanceService& operator=(const AssistanceService&) = delete;

    const AssistanceConfig& Config() const noexcept { return config_; }
    Gameplay::HintService& Hints() const noexcept { return *hints_; }
    // From a rewarded advertisement's request until its first answer.
    bool IsShowingRewardedAd() const noexcept { return showingRewardedAd_; }

    // The advertisement placement of an assist: "undo", "hint", "extra_bottle", "extra_moves"; a value
    // outside the enumeration gives "extra_bottle".
    static std::string_view Placement(AssistType type) noexcept;

    // Changes nothing; asks the advertisement service only when advertisements are on for the assist.
    AssistOffer GetOffer(const SessionPtr& session, AssistType type);

    // The free undo: spends a free undo, else a bought one. PaymentRequired when neither is left.
    AssistStatus RequestUndo(const SessionPtr& session);
    // Buys one undo and takes back the last pour. The status is the payment's: a bought undo that
    // could not be used stays with the play as a bought undo.
    void BuyUndo(const SessionPtr& session, AssistPayment payment, StatusCallback completed);
    // Buys one extra empty bottle. Coins are paid back ("refund_extra_bottle") when the play no longer
    // takes the bottle once paid for; an advertisement is not.
    void BuyExtraBottle(const SessionPtr& session, AssistPayment payment, StatusCallback completed);
    // Buys extraMovesCount more moves (at least 1) on a stage with a move limit or a bomb.
    void BuyExtraMoves(const SessionPtr& session, AssistPayment payment, StatusCallback completed);
    // Buys the move of `hint`, recomputed first when it was made for another board. Advice that is not
    // a move is never charged (NotNeeded). `completed` receives the hint the decision was made on.
    void BuyHint(const SessionPtr& session, const Gameplay::HintResult& hint, AssistPayment payment,
                 HintCallback completed);
    // The same, computing the hint first.
    void BuyHint(const SessionPtr& session, AssistPayment payment, HintCallback completed);

    // Shows a rewarded advertisement for any placement and answers whether the reward was earned. An
    // advertisement service that raises an error answers false at once, logging nothing more.
    void ShowRewarded(std::string_view placement, RewardedCallback completed);

    // Counts one undo in the statistics, as the undo assists do after an undo.
    void CountUndo();

    // (assist, payment), after each assist that was carried out.
    Event<AssistType, AssistPayment> Granted;
    // (placement), when a rewarded advertisement earned its reward.
    Event<const std::string&> RewardEarned;

private:
    // Takes the payment for `type` and answers its status through `done`.
    void Charge(AssistType type, AssistPayment payment, StatusCallback done);
    void LogUse(std::string_view eventName, const Gameplay::PuzzleSession& session, AssistPayment payment);
    void Count(std::int32_t Save::PlayerStatistics::*counter);

    AssistanceConfig config_;
    std::shared_ptr<Wallet> wallet_;
    std::shared_ptr<Ads::IAdService> ads_;
    std::shared_ptr<Analytics::IAnalyticsService> analytics_;
    std::shared_ptr<Gameplay::HintService> hints_;
    std::shared_ptr<Save::PlayerDataStore> store_;
    bool showingRewardedAd_ = false;
    // Expires with the service, so a late advertisement answer can tell it has nobody to report to.
    std::shared_ptr<AssistanceService*> self_;
};

} // namespace Brimwell::Economy
