#pragma once
// The stored form of a stage in progress: kept in the player record as "activeSession" and rebuilt into
// a play by PuzzleSession::Restore, which replays the history and checks it against the board text.
// The field names and their order are the keys of the save file's JSON; change neither.
#include <cstdint>
#include <string>

namespace Brimwell::Save {

struct SessionSnapshot {
    std::int32_t stageId = 0;
    // Layout text of the board when the snapshot was taken, extra bottles included as empty containers.
    std::string board;
    // Four symbols per pour (From, To, Amount, Color) in history order, no separator.
    std::string history;
    // Written for readers of the file; Restore ignores it and counts the history instead.
    std::int32_t moveCount = 0;
    std::int32_t freeUndosRemaining = 0;
    std::int32_t bonusUndosRemaining = 0;
    std::int32_t undosUsed = 0;
    std::int32_t hintsUsed = 0;
    std::int32_t extraBottlesUsed = 0;
    std::int32_t restarts = 0;
    double elapsedSeconds = 0.0;
    // The rule state's unsigned 64-bit masks stored bit for bit, so negative values are ordinary.
    std::int64_t unlockedMask = 0;
    std::int64_t defusedMask = 0;
    // Hidden layers still covering each container, decimals joined by "," in container order.
    std::string hiddenLayers;
    std::int32_t bonusMoves = 0;

    bool operator==(const SessionSnapshot&) const = default;
};

}  // namespace Brimwell::Save
