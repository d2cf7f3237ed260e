#pragma once
// The stored mechanics of a stage, as the stage data holds them: one text of "container:value" pairs per
// mechanic («2:3,5:1»; empty when no container has it), the move limit and the tight flag. The field
// names are the keys of the stage data and keep its spelling and order. StageRules::TryParse reads a
// record into rules and StageRules::ToModifiers writes rules back in canonical form (containers
// ascending, each once).
#include <cstdint>
#include <string>

namespace Brimwell::Puzzle {

struct StageModifiers {
    std::string hidden;        // container:number of hidden bottom units, 1 to 7
    std::string frozen;        // container:moves until thawed, 1 to 15
    std::string locked;        // container:key colour, 0 to 14
    std::string capped;        // container:the one accepted colour, 0 to 14
    std::string necks;         // container:1 for each narrow-necked container
    std::string stones;        // container:number of stones, 1 to 7
    std::string bombs;         // container:bomb countdown in moves, 1 to 40
    std::int32_t moveLimit = 0;  // most moves allowed; 0 or less means none
    bool tight = false;          // the stage offers no extra bottle

    // No text, no move limit (0 or less) and not tight.
    bool IsEmpty() const noexcept;

    StageModifiers Clone() const { return *this; }

    // "none" when empty; otherwise "name [pairs]" for each non-empty text in field order, then
    // "limit N" and "tight", joined by single blanks: «hidden [0:2] bombs [3:12] limit 40 tight».
    std::string ToString() const;

    bool operator==(const StageModifiers&) const = default;
};

}  // namespace Brimwell::Puzzle
