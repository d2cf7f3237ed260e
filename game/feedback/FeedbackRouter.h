#pragma once
// Turns what happens in the game into feedback cues for the sound and vibration player, which listens
// to Cue. It follows the game flow (a stage solved), the running play (selections, pours, completed
// containers, illegal pours, undos, extra bottles), the wallet (coins gained) and the assists (hints,
// rewarded advertisements, bought moves). Views raise the cues only they can time through Emit.
//
// While a presentation animates pours (PresentationTimesCues), the cues that must land with the
// animation - a pour, a completed container, the solved stage, the coins of a stage or achievement
// reward - are left to it and the router stays silent for those moments.
//
// The service container builds the one router after the flow, the wallet and the assists, which must
// outlive it. The router follows exactly one play at a time, from the flow's SessionStarted to the
// matching SessionEnded. Errors raised by Cue listeners reach the code whose event led to the cue.
// Main thread only.
#include "core/Event.h"
#include "game/feedback/FeedbackCue.h"

#include <memory>
#include <string_view>

namespace Brimwell::Economy {
class AssistanceService;
class Wallet;
}  // namespace Brimwell::Economy
namespace Brimwell::Gameplay {
class PuzzleSession;
}

namespace Brimwell::Core {

class GameFlow;

class FeedbackRouter {
public:
    // `flow` is required (ArgumentNullError("flow")); without a wallet or assists their cues never
    // occur. Subscribes to all three at once.
    FeedbackRouter(GameFlow* flow, Economy::Wallet* wallet, Economy::AssistanceService* assistance);
    ~FeedbackRouter();
    FeedbackRouter(const FeedbackRouter&) = delete;
    FeedbackRouter& operator=(const FeedbackRouter&) = delete;

    // Raises Cue with `cue`; views use it for the cues they time themselves.
    void Emit(FeedbackCue cue) const { Cue.Raise(cue); }

    bool PresentationTimesCues() const noexcept { return presentationTimesCues_; }
    // Set by the view root while it lives.
    void SetPresentationTimesCues(bool value) noexcept { presentationTimesCues_ = value; }

    // Follows `started` from now on, releasing the play followed before. A null play only releases.
    void Attach(const std::shared_ptr<Gameplay::PuzzleSession>& started);
    // Releases `ended` when it is the play being followed; any other play (or null) is ignored.
    void Detach(const std::shared_ptr<Gameplay::PuzzleSession>& ended);
    // The play being followed, or null.
    const std::shared_ptr<Gameplay::PuzzleSession>& Session() const noexcept { return session_; }

    // Whether a wallet source names a reward the result or achievement presentation animates: exactly
    // "stage_complete", or any text beginning with "achievement_".
    static bool IsStageReward(std::string_view source) noexcept;

    Event<FeedbackCue> Cue;

private:
    struct Subscriptions;

    void Release();
    void OnBalanceChanged(std::int64_t previous, std::int64_t next, std::string_view source) const;

    GameFlow* flow_;
    Economy::Wallet* wallet_;
    Economy::AssistanceService* assistance_;
    std::shared_ptr<Gameplay::PuzzleSession> session_;
    std::unique_ptr<Subscriptions> subscriptions_;
    bool presentationTimesCues_ = false;
};

}  // namespace Brimwell::Core
