#pragma once
// Lists every structural problem of one stage record as an English issue text: fields out of range, a
// layout that does not parse or cannot be a fair puzzle, a stored solution that does not match the
// minimum, mechanics that do not fit the layout or the record's flags. For the tooling that prepares
// stage data; the running game never calls it. It never raises for bad data, and after a failed
// capacity test, an unreadable layout or unreadable modifiers it skips the checks that depend on them,
// so one fault is reported once. The stored solution is not replayed here (SolutionVerifier does that).
#include <string>
#include <vector>

#include "puzzle/PuzzleLayout.h"
#include "puzzle/StageDefinition.h"

namespace Brimwell::Puzzle {

class StageStructureValidator {
public:
    StageStructureValidator() = delete;

    // The issues in a fixed order (record fields, layout, counts, solution, mechanics, provenance);
    // empty when the stage is sound. A missing stage gives the single issue "Stage is null.".
    static std::vector<std::string> Validate(const StageDefinition* stage);
    static std::vector<std::string> Validate(const StageDefinition& stage) { return Validate(&stage); }

    // The layout's own checks: colours used, units per colour, room to play, not already solved.
    static void ValidateLayout(const PuzzleLayout& layout, std::vector<std::string>& issues);

    // The mechanics read for the layout's container count (not the stored one), checked container by
    // container against the layout, then against the record's extra bottles, minimum and flags.
    static void ValidateModifiers(const StageDefinition& stage, const PuzzleLayout& layout,
                                  std::vector<std::string>& issues);

    // All units of the container are equal (also for 0 or 1 unit).
    static bool IsSingleColor(const PuzzleLayout& layout, int container);
};

}  // namespace Brimwell::Puzzle
