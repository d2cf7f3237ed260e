#pragma once
// Everything the hint computation needs of a play, copied on the main thread so that the computation
// can run on the hint worker without touching the live session. The layout is a copy, the history a
// copy, the rule state a clone; the stage rules are the play's own immutable instance, shared read-only.
// Built by HintService::CreateRequest (or by hand in tools and tests); read-only afterwards.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "puzzle/Move.h"
#include "puzzle/PourRecord.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Gameplay {

struct HintRequest {
    // The play's board, true colours (hidden layers included), extra bottles included.
    Puzzle::PuzzleLayout Current;
    // The play's pours, oldest first.
    std::vector<Puzzle::PourRecord> History;
    // The play still follows the stage's stored solution, whose next move is StoredNext ((-1, -1) when not).
    bool OnStoredSolution = false;
    Puzzle::Move StoredNext{-1, -1};
    bool CanAddExtraBottle = false;
    // Missing: no mechanics.
    std::shared_ptr<const Puzzle::StageRules> Rules;
    // Missing: a fresh play's state.
    std::optional<Puzzle::RuleState> State;
    // The stage's stored solution, whole (empty when it stores none or the request was built by hand).
    std::vector<Puzzle::Move> StoredSolution;
    // The play's move count when the request was made.
    int MoveCount = 0;
    // Pours left under the stage's move limit when the request was made; no limit: the int maximum.
    int MovesLeft = std::numeric_limits<int>::max();
    // Carried for callers; the computation does not read it.
    int StageId = 0;
    // The plan cache's epoch when the request was made. A plan found for the request is kept only while
    // the cache has not been cleared since, so a search still running for the previous stage cannot
    // refill the cache of the new one. Missing (a request built by hand): the epoch when Compute starts.
    std::optional<std::uint64_t> CacheEpoch;

    explicit HintRequest(Puzzle::PuzzleLayout current) : Current(std::move(current)) {}
};

}  // namespace Brimwell::Gameplay
