#pragma once
// What one recorded completion changed in the player's progress.
#include <cstdint>

namespace Brimwell::Progression {

struct CompletionRecord {
    bool FirstCompletion = false;
    std::int32_t PreviousStars = 0;  // the best before this completion
    std::int32_t Stars = 0;          // this completion's
    bool FirstThreeStars = false;
    bool NewBestMoves = false;
    std::int32_t UnlockedStage = 0;  // the stage this completion unlocked, 0 for none

    bool operator==(const CompletionRecord&) const = default;
};

}  // namespace Brimwell::Progression
