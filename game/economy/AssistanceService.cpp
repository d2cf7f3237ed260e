/*
 * Sells the assists of a running stage for coins or a rewarded advertisement. A Buy method first
 * refuses what would be useless, before any payment, then hands Charge a continuation that
 * delivers the assist, logs it, raises Granted and reports the status. With coins the continuation
 * runs before Charge returns; with an advertisement it may run later, when the network answers,
 * and the session may have changed by then. ShowRewarded sees to it that one request gets at most
 * one answer, and none after the service is destroyed.
 */
#include "game/economy/AssistanceService.h"

#include "core/Errors.h"
#include "core/Saturating.h"
#include "core/Text.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/NullAdService.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/analytics/NullAnalyticsService.h"

#include <algorithm>

namespace Brimwell::Economy {

using Analytics::AnalyticsEvents;
using Analytics::AnalyticsExtensions;
using Analytics::AnalyticsParameters;
using Gameplay::HintKind;
using Gameplay::HintResult;
using Gameplay::PuzzleSession;

namespace {

void CheckSession(const AssistanceService::SessionPtr& session)
{
    if (!session) throw ArgumentNullError("session");
}

template <typename Callback, typename... Args>
void Report(const Callback& callback, Args&&... args)
{
    if (callback) callback(std::forward<Args>(args)...);
}

// Extra moves are worth something only against a move limit or a bomb. The offer and the purchase
// share this test, so they agree on when the assist applies.
bool CountsMoves(const PuzzleSession& session)
{
    return session.Rules().MoveLimit() > 0 || session.Rules().MaxBomb() > 0;
}

} // namespace

// A null configuration means the default one, and null advertisement or analytics services are
// replaced by their Null versions, so the rest of the class calls them without a check.
AssistanceService::AssistanceService(const AssistanceConfig* config, std::shared_ptr<Wallet> wallet,
                                     std::shared_ptr<Ads::IAdService> ads,
                                     std::shared_ptr<Analytics::IAnalyticsService> analytics,
                                     std::shared_ptr<Gameplay::HintService> hints,
                                     std::shared_ptr<Save::PlayerDataStore> store)
    : config_(config ? *config : AssistanceConfig()),
      wallet_(std::move(wallet)),
      ads_(ads ? std::move(ads) : std::make_shared<Ads::NullAdService>()),
      analytics_(analytics ? std::move(analytics) : std::make_shared<Analytics::NullAnalyticsService>()),
      hints_(std::move(hints)),
      store_(std::move(store)),
      self_(std::make_shared<AssistanceService*>(this))
{
    if (!wallet_) throw ArgumentNullError("wallet");
    if (!hints_) throw ArgumentNullError("hints");
    if (!store_) throw ArgumentNullError("store");
}

// Releasing self_ here expires the weak pointers held by pending advertisement answers, which then
// do nothing.
AssistanceService::~AssistanceService() = default;

std::string_view AssistanceService::Placement(AssistType type) noexcept
{
    switch (type) {
    case AssistType::Undo: return Ads::AdPlacements::Undo;
    case AssistType::Hint: return Ads::AdPlacements::Hint;
    case AssistType::ExtraMoves: return Ads::AdPlacements::ExtraMoves;
    default: return Ads::AdPlacements::ExtraBottle;
    }
}

AssistOffer AssistanceService::GetOffer(const SessionPtr& session, AssistType type)
{
    CheckSession(session);
    AssistOffer offer;
    offer.Type = type;
    if (type == AssistType::Undo) offer.FreeRemaining = session->FreeUndosRemaining() + session->BonusUndosRemaining();
    if (type == AssistType::ExtraMoves) offer.LimitReached = !CountsMoves(*session);
    if (type == AssistType::ExtraBottle) offer.LimitReached = !session->CanAddExtraBottle();
    offer.CoinCost = config_.CoinCost(type);
    offer.AdAvailable = config_.AdEnabled(type) && ads_->IsRewardedAvailable(Placement(type));
    // A price of 0 is covered by an empty balance, while a negative price counts as not
    // affordable, matching the refusal in Charge.
    offer.CanAffordCoins = offer.CoinCost >= 0 && wallet_->Balance() >= offer.CoinCost;
    return offer;
}

// Takes the payment and tells `done` how it went. `done` is called without an empty check, so it
// must hold a function.
void AssistanceService::Charge(AssistType type, AssistPayment payment, StatusCallback done)
{
    switch (payment) {
    case AssistPayment::RewardedAd:
        if (config_.AdEnabled(type) && ads_->IsRewardedAvailable(Placement(type))) {
            ShowRewarded(Placement(type), [done = std::move(done)](bool success) {
                done(success ? AssistStatus::Granted : AssistStatus::AdNotCompleted);
            });
        } else {
            done(AssistStatus::AdUnavailable);
        }
        return;
    case AssistPayment::Coins: {
        const std::int32_t cost = config_.CoinCost(type);
        // A negative price in an edited configuration cannot be paid; the wallet would refuse it with
        // an error the screens have no use for.
        const bool paid = cost >= 0 && wallet_->TrySpend(cost, "assist_" + Text::AsciiToLower(ToString(type)));
        done(paid ? AssistStatus::Granted : AssistStatus::InsufficientCoins);
        return;
    }
    default:
        // Only the free undo request gives anything for free.
        done(AssistStatus::PaymentRequired);
        return;
    }
}

void AssistanceService::LogUse(std::string_view eventName, const PuzzleSession& session, AssistPayment payment)
{
    AnalyticsExtensions::Log(analytics_.get(), eventName,
                             {{AnalyticsParameters::StageId, session.Stage().id},
                              {AnalyticsParameters::Payment, Text::AsciiToLower(ToString(payment))}});
    // The type is worked back from the event name, with ExtraBottle for every name not tested
    // below, so a further assist needs its own branch or listeners hear the wrong type.
    AssistType type = AssistType::ExtraBottle;
    if (eventName == AnalyticsEvents::UndoUsed) type = AssistType::Undo;
    else if (eventName == AnalyticsEvents::HintUsed) type = AssistType::Hint;
    else if (eventName == AnalyticsEvents::ExtraMovesUsed) type = AssistType::ExtraMoves;
    Granted.Raise(type, payment);
}

void AssistanceService::Count(std::int32_t Save::PlayerStatistics::*counter)
{
    // The member pointer lets one method serve different counters; the saturating add holds a full
    // counter at its maximum instead of overflowing.
    auto& value = store_->Data().statistics.*counter;
    value = SaturatingAdd<std::int32_t>(value, 1);
    store_->MarkDirty();
}

void AssistanceService::CountUndo() { Count(&Save::PlayerStatistics::undosUsed); }

AssistStatus AssistanceService::RequestUndo(const SessionPtr& session)
{
    CheckSession(session);
    // The session decides whether an undo is possible and allowed; here its answer only becomes a
    // status. PaymentRequired is the case that BuyUndo serves.
    switch (session->Undo()) {
    case Gameplay::UndoResult::Undone:
        CountUndo();
        // Logged as free also when a bought undo was spent: the coins were logged when it was bought.
        LogUse(AnalyticsEvents::UndoUsed, *session, AssistPayment::Free);
        return AssistStatus::Granted;
    case Gameplay::UndoResult::NothingToUndo: return AssistStatus::NotNeeded;
    case Gameplay::UndoResult::NoUndosLeft: return AssistStatus::PaymentRequired;
    default: return AssistStatus::Inactive;
    }
}

void AssistanceService::BuyUndo(const SessionPtr& session, AssistPayment payment, StatusCallback completed)
{
    CheckSession(session);
    if (session->IsSolved() || session->History().empty()) {
        Report(completed, session->IsSolved() || session->IsPaused() ? AssistStatus::Inactive : AssistStatus::NotNeeded);
        return;
    }
    // Capturing the session by shared pointer keeps the play alive while an advertisement runs.
    // The bare `this` relies on ShowRewarded dropping answers that come after the service is gone.
    Charge(AssistType::Undo, payment, [this, session, payment, completed = std::move(completed)](AssistStatus status) {
        if (status == AssistStatus::Granted) {
            // The bought undo is added to the session and then used at once. If the session
            // refuses to undo now, the status stays Granted, since the payment went through and
            // the bonus undo has been given.
            session->GrantBonusUndos(1);
            if (session->Undo() == Gameplay::UndoResult::Undone) {
                CountUndo();
                LogUse(AnalyticsEvents::UndoUsed, *session, payment);
            }
        }
        Report(completed, status);
    });
}

void AssistanceService::BuyExtraBottle(const SessionPtr& session, AssistPayment payment, StatusCallback completed)
{
    CheckSession(session);
    if (!session->CanAddExtraBottle()) {
        Report(completed, session->IsPaused() || session->IsSolved() ? AssistStatus::Inactive : AssistStatus::LimitReached);
        return;
    }
    Charge(AssistType::ExtraBottle, payment,
           [this, session, payment, completed = std::move(completed)](AssistStatus status) {
               if (status == AssistStatus::Granted) {
                   // Tested again after the payment, because an advertisement leaves time for the
                   // stage to be solved or paused.
                   if (session->AddExtraBottle()) {
                       Count(&Save::PlayerStatistics::extraBottlesUsed);
                       LogUse(AnalyticsEvents::ExtraBottleUsed, *session, payment);
                   } else {
                       // The play moved on while the payment was taken.
                       const std::int32_t price = config_.CoinCost(AssistType::ExtraBottle);
                       // Coins go back, a watched advertisement cannot. With a price of 0 there is
                       // nothing to return.
                       if (payment == AssistPayment::Coins && price > 0) wallet_->Add(price, "refund_extra_bottle");
                       status = session->IsSolved() ? AssistStatus::Inactive : AssistStatus::LimitReached;
                   }
               }
               Report(completed, status);
           });
}

void AssistanceService::BuyExtraMoves(const SessionPtr& session, AssistPayment payment, StatusCallback completed)
{
    CheckSession(session);
    if (!CountsMoves(*session) || session->IsSolved()) {
        Report(completed, session->IsSolved() ? AssistStatus::Inactive : AssistStatus::NotNeeded);
        return;
    }
    Charge(AssistType::ExtraMoves, payment, [this, session, payment, completed = std::move(completed)](AssistStatus status) {
        if (status == AssistStatus::Granted) {
            // At least one move is given for the payment: a configured 5 gives 5, while 0 or -3
            // gives 1.
            session->GrantExtraMoves(std::max(config_.extraMovesCount, 1));
            LogUse(AnalyticsEvents::ExtraMovesUsed, *session, payment);
        }
        Report(completed, status);
    });
}

void AssistanceService::BuyHint(const SessionPtr& session, const HintResult& hint, AssistPayment payment,
                                HintCallback completed)
{
    CheckSession(session);
    if (session->IsPaused() || session->IsSolved()) {
        Report(completed, AssistStatus::Inactive, hint);
        return;
    }
    // A hint computed for an earlier board is replaced before payment, so the player does not pay
    // for an outdated move.
    const HintResult current = hint.IsFor(session->Board()) ? hint : hints_->ComputeNow(*session);
    // A move the player's taps cannot make now is no hint, and is never charged for.
    if (current.Kind != HintKind::Move || !session->CanTapMove(current.Move.From, current.Move.To)) {
        Report(completed, AssistStatus::NotNeeded, current);
        return;
    }
    // The same hint that was checked is captured by value and reported, whatever the payment came
    // to, so the receiver has to look at the status before showing it.
    Charge(AssistType::Hint, payment,
           [this, session, payment, current, completed = std::move(completed)](AssistStatus status) {
               if (status == AssistStatus::Granted) {
                   session->RecordHintUsed();
                   Count(&Save::PlayerStatistics::hintsUsed);
                   LogUse(AnalyticsEvents::HintUsed, *session, payment);
               }
               Report(completed, status, current);
           });
}

void AssistanceService::BuyHint(const SessionPtr& session, AssistPayment payment, HintCallback completed)
{
    CheckSession(session);
    BuyHint(session, hints_->ComputeNow(*session), payment, std::move(completed));
}

void AssistanceService::ShowRewarded(std::string_view placement, RewardedCallback completed)
{
    // The view may point to text that is gone when the answer arrives, so the closure keeps its
    // own string.
    const std::string name(placement);
    AnalyticsExtensions::Log(analytics_.get(), AnalyticsEvents::RewardedAdStarted, {{AnalyticsParameters::Placement, name}});

    // One flag per request: a late or repeated answer of this advertisement is ignored, whatever
    // other requests do meanwhile.
    const auto answered = std::make_shared<bool>(false);
    showingRewardedAd_ = true;
    const std::weak_ptr<AssistanceService*> self = self_;

    // `completed` is copied rather than moved, because the catch branch below needs it too.
    const auto answer = [self, answered, name, completed](bool success) {
        const auto alive = self.lock();
        if (!alive || *answered) return;
        *answered = true;
        AssistanceService& service = **alive;
        // Cleared before any listener or callback runs, so one that starts the next advertisement
        // does not have its flag wiped afterwards.
        service.showingRewardedAd_ = false;
        if (success) {
            service.Count(&Save::PlayerStatistics::rewardedAdsWatched);
            service.RewardEarned.Raise(name);
        }
        AnalyticsExtensions::Log(service.analytics_.get(), AnalyticsEvents::RewardedAdCompleted,
                                 {{AnalyticsParameters::Placement, name}, {AnalyticsParameters::Success, success}});
        Report(completed, success);
    };

    // When the network has answered and then throws, the request is finished and the exception is
    // dropped. Otherwise the request is marked answered first, so that a late answer cannot report
    // a second time.
    try {
        ads_->ShowRewarded(name, answer);
    } catch (...) {
        // An advertisement network that fails counts as an advertisement not watched.
        if (*answered) return;
        *answered = true;
        showingRewardedAd_ = false;
        Report(completed, false);
    }
}

} // namespace Brimwell::Economy
