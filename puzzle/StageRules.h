#pragma once
// The immutable mechanics of one stage for one container count: per container its frozen count, lock
// colour, hidden layers, cap colour, narrow neck, stones and bomb countdown, plus the stage-wide move
// limit and tight flag. Built once per stage (the stage record caches it) and never changed, so one
// instance is shared by the play, the hint worker and the solver without locking; the constructor
// copies what it is given for that reason.
//
// Per-container queries answer the neutral value (0, -1 or false) for an index outside the rules'
// containers, so extra bottles added during a play have no mechanic.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/StageModifiers.h"
#include "puzzle/StageRuleFlags.h"

namespace Brimwell::Puzzle {

class StageRules {
public:
    static constexpr int MaxFrozenMoves = 15;
    static constexpr int MaxBombMoves = 40;

    // (container, value) entries in the order they were read; the order decides which bad entry is
    // reported first.
    using ContainerValues = std::vector<std::pair<int, int>>;

    // Each given array must have exactly `count` entries (ArgumentError naming the array otherwise); a
    // missing one stands for `count` neutral values. A negative count raises
    // ArgumentOutOfRangeError("count"). Values are taken as they are: Create is the checking way in.
    StageRules(int count, std::optional<std::vector<int>> frozenMoves, std::optional<std::vector<int>> lockColor,
               std::optional<std::vector<int>> hidden, std::optional<std::vector<int>> capColor,
               std::optional<std::vector<bool>> narrow, std::optional<std::vector<int>> stones,
               std::optional<std::vector<int>> bombMoves, int moveLimit, bool tight);

    // Rules for 0 containers with no mechanic, no move limit, not tight.
    static const std::shared_ptr<const StageRules>& None();

    // The checking way to build rules. Raises ArgumentOutOfRangeError("containerCount") for a negative
    // count; then, reading frozen (1..15), locked (0..14), hiddenLayers (1..7), capped (0..14), stones
    // (1..7) and bombs (1..40) in that order and each in its own order, ArgumentError (no argument name)
    // for a container outside 0..containerCount-1 or a value outside the range; then the same container
    // test for necks; then ArgumentOutOfRangeError("moveLimit") for a negative moveLimit. A container
    // listed twice in one map takes its last value.
    static std::shared_ptr<const StageRules> Create(int containerCount, const ContainerValues& frozen = {},
                                                    const ContainerValues& locked = {},
                                                    const ContainerValues& hiddenLayers = {}, int moveLimit = 0,
                                                    const ContainerValues& capped = {},
                                                    std::span<const int> necks = {},
                                                    const ContainerValues& stones = {},
                                                    const ContainerValues& bombs = {}, bool tight = false);

    int ContainerCount() const noexcept { return count_; }
    int MoveLimit() const noexcept { return moveLimit_; }
    bool HasMoveLimit() const noexcept { return moveLimit_ > 0; }
    bool IsTight() const noexcept { return tight_; }
    int MaxFrozen() const noexcept { return maxFrozen_; }
    int MaxBomb() const noexcept { return maxBomb_; }
    bool HasHiddenLayers() const noexcept { return hasHiddenLayers_; }
    // Some container is frozen, locked, capped, narrow, holds stones or a bomb. Without one, pours
    // follow the plain rules (hidden layers, a move limit and the tight flag change no pour).
    bool HasPourRules() const noexcept { return !special_.empty(); }
    // Ascending indices of the containers that make HasPourRules true.
    const std::vector<int>& SpecialContainers() const noexcept { return special_; }
    StageRuleFlags Flags() const noexcept;

    int FrozenMoves(int c) const noexcept { return At(frozenMoves_, c, 0); }
    int LockColor(int c) const noexcept { return At(lockColor_, c, -1); }
    int HiddenCount(int c) const noexcept { return At(hidden_, c, 0); }
    int CapColor(int c) const noexcept { return At(capColor_, c, -1); }
    bool IsNarrow(int c) const noexcept { return At(narrow_, c, false); }
    int Stones(int c) const noexcept { return At(stones_, c, 0); }
    int BombMoves(int c) const noexcept { return At(bombMoves_, c, 0); }
    bool IsFrozen(int c) const noexcept { return FrozenMoves(c) > 0; }
    bool IsLocked(int c) const noexcept { return LockColor(c) >= 0; }
    bool IsCapped(int c) const noexcept { return CapColor(c) >= 0; }
    bool HasBomb(int c) const noexcept { return BombMoves(c) > 0; }
    // Capped, narrow or holding stones: the mechanic lasts the whole play.
    bool IsPermanent(int c) const noexcept { return IsCapped(c) || IsNarrow(c) || Stones(c) > 0; }
    // Room of the container on a board of `boardCapacity`: the stones take up the bottom.
    int CapacityOf(int c, int boardCapacity) const noexcept { return boardCapacity - Stones(c); }

    // values[c], or `none` for an index outside the array.
    template <typename T>
    static T At(const std::vector<T>& values, int c, T none) noexcept {
        return c >= 0 && static_cast<std::size_t>(c) < values.size() ? static_cast<T>(values[static_cast<std::size_t>(c)])
                                                                       : none;
    }
    // `count` entries equal to `value` (none for a count of 0 or less).
    template <typename T>
    static std::vector<T> Filled(int count, T value) {
        return std::vector<T>(count > 0 ? static_cast<std::size_t>(count) : 0u, value);
    }

    // Reading the modifiers text. A missing record, or one with no text, no move limit (below 1) and
    // not tight, gives rules with no mechanic for the container count (None() for 0). Otherwise every
    // text is read (necks first, then frozen, locked, hidden, capped, stones, bombs) before Create tests
    // containers and ranges. True with `rules` set and `error` empty; false with `rules` = None() and
    // the error text (an argument error's text carries its "\nParameter name: " line). A negative
    // container count is such a false answer, never an exception.
    static bool TryParse(const StageModifiers* modifiers, int containerCount,
                         std::shared_ptr<const StageRules>& rules, std::string& error);
    static bool TryParse(const StageModifiers& modifiers, int containerCount,
                         std::shared_ptr<const StageRules>& rules, std::string& error) {
        return TryParse(&modifiers, containerCount, rules, error);
    }
    // Raises FormatError with the error text of TryParse.
    static std::shared_ptr<const StageRules> Parse(const StageModifiers* modifiers, int containerCount);
    static std::shared_ptr<const StageRules> Parse(const StageModifiers& modifiers, int containerCount) {
        return Parse(&modifiers, containerCount);
    }

    // One mechanic's text as (container, value) entries in text order; `what` names the mechanic in the
    // FormatError messages. Nothing is trimmed; digits only; leading zeros are fine.
    static ContainerValues ParsePairs(std::string_view text, std::string_view what);

    // The canonical modifiers of these rules.
    StageModifiers ToModifiers() const;

    // "i:v" for each index ascending whose value differs from `none`, joined by ','.
    static std::string FormatPairs(std::span<const int> values, int none);

    // ToModifiers().ToString().
    std::string ToString() const;

private:
    int count_;
    std::vector<int> frozenMoves_;
    std::vector<int> lockColor_;
    std::vector<int> hidden_;
    std::vector<int> capColor_;
    std::vector<bool> narrow_;
    std::vector<int> stones_;
    std::vector<int> bombMoves_;
    int moveLimit_;
    bool tight_;
    std::vector<int> special_;
    int maxFrozen_ = 0;
    int maxBomb_ = 0;
    bool hasHiddenLayers_ = false;
};

}  // namespace Brimwell::Puzzle
