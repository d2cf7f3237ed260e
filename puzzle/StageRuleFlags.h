#pragma once
// The set of mechanics a stage uses. Stored in stage records (`specialRules`) and in the player's record
// of mechanic tips already shown, so the bit values are fixed.
#include <cstdint>
#include <string>

namespace Brimwell::Puzzle {

enum class StageRuleFlags : std::int32_t {
    None = 0,
    HiddenLayers = 1,    // some container hides layers
    FrozenBottles = 2,   // some container is frozen
    LockedBottles = 4,   // some container is locked
    MoveLimit = 8,       // the stage has a move limit
    ColorCaps = 16,      // some container is capped
    NarrowNecks = 32,    // some container has a narrow neck
    Stones = 64,         // some container holds stones
    Bombs = 128,         // some container holds a bomb
    Tight = 256,         // the stage offers no extra bottle
};

constexpr StageRuleFlags operator|(StageRuleFlags a, StageRuleFlags b) noexcept {
    return static_cast<StageRuleFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr StageRuleFlags operator&(StageRuleFlags a, StageRuleFlags b) noexcept {
    return static_cast<StageRuleFlags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr StageRuleFlags& operator|=(StageRuleFlags& a, StageRuleFlags b) noexcept { return a = a | b; }
constexpr StageRuleFlags& operator&=(StageRuleFlags& a, StageRuleFlags b) noexcept { return a = a & b; }

// Every bit of `flag` is set in `flags` (a None flag is always contained).
constexpr bool HasFlag(StageRuleFlags flags, StageRuleFlags flag) noexcept { return (flags & flag) == flag; }

// The names of the set bits in ascending order joined by ", " ("FrozenBottles, Bombs"), "None" for 0.
// A value with bits outside the defined ones (only a cast of a stored number) gives its decimal number.
std::string ToString(StageRuleFlags flags);

}  // namespace Brimwell::Puzzle
