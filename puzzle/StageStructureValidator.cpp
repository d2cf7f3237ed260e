/*
 * Checks a stage record against itself and returns readable issues, an empty list when nothing is
 * found. Validate needs a capacity in range to parse the layout and a parsed layout for the rest,
 * so a failure of either ends the check; other findings add up, and one run can report several.
 * ValidateLayout and ValidateModifiers append to the same list, the second by reading the stored
 * modifiers into StageRules and comparing them with the layout's fills and colours and the stage's
 * move counts. The solution is parsed and its moves counted, but they are not played out here.
 */
#include "puzzle/StageStructureValidator.h"

#include <memory>
#include <optional>

#include "core/Text.h"
#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/Move.h"
#include "puzzle/SolutionCodec.h"
#include "puzzle/StageRuleFlags.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Puzzle {

using Text::Format;

std::vector<std::string> StageStructureValidator::Validate(const StageDefinition* stage) {
    if (stage == nullptr) return {"Stage is null."};
    const StageDefinition& s = *stage;
    std::vector<std::string> issues;

    if (s.id <= 0) issues.push_back(Format("Stage id {0} must be positive.", s.id));
    if (s.world <= 0) issues.push_back(Format("World {0} must be positive.", s.world));
    if (s.maxExtraBottles < 0) issues.push_back("maxExtraBottles cannot be negative.");
    if (s.capacity < PuzzleLayout::MinCapacity || s.capacity > PuzzleLayout::MaxCapacity) {
        issues.push_back(Format("Capacity {0} is outside {1}..{2}.", s.capacity, PuzzleLayout::MinCapacity,
                                PuzzleLayout::MaxCapacity));
        // The layout is parsed with this capacity, so nothing below can be judged without it;
        // issues found so far are still returned.
        return issues;
    }

    std::optional<PuzzleLayout> parsed;
    std::string error;
    if (!LayoutCodec::TryParse(s.layout, s.capacity, parsed, error)) {
        issues.push_back("Layout does not parse: " + error);
        return issues;
    }
    const PuzzleLayout& layout = *parsed;

    ValidateLayout(layout, issues);
    // The parsed layout is the reference, and the stored counts are compared with it.
    if (s.colorCount != layout.ColorCount()) {
        issues.push_back(Format("colorCount is {0} but the layout uses {1} colors.", s.colorCount, layout.ColorCount()));
    }
    if (s.containerCount != layout.ContainerCount()) {
        issues.push_back(Format("containerCount is {0} but the layout has {1} containers.", s.containerCount,
                                layout.ContainerCount()));
    }
    // Widened so that a huge stored extra-bottle count cannot wrap into a small sum.
    if (static_cast<long long>(layout.ContainerCount()) + s.maxExtraBottles > PuzzleLayout::MaxContainers) {
        issues.push_back("Container count plus extra bottles exceeds the supported maximum.");
    }

    // An unreadable solution does not end the check, because the modifiers are tested against the
    // stored minimumMoves and not against the moves read here.
    std::vector<Move> moves;
    if (SolutionCodec::TryParse(s.solution, moves, error)) {
        if (static_cast<long long>(moves.size()) != s.minimumMoves) {
            issues.push_back(Format("minimumMoves is {0} but the stored solution has {1} moves.", s.minimumMoves,
                                    moves.size()));
        }
    } else {
        issues.push_back("Solution does not parse: " + error);
    }
    if (s.minimumMoves <= 0) issues.push_back("minimumMoves must be positive (the stage must not start solved).");

    ValidateModifiers(s, layout, issues);

    if (s.canonicalHash.empty()) issues.push_back("canonicalHash is missing.");
    if (!s.metrics.has_value()) issues.push_back("metrics are missing.");
    return issues;
}

void StageStructureValidator::ValidateLayout(const PuzzleLayout& layout, std::vector<std::string>& issues) {
    const int colors = layout.ColorCount();
    // Without colours the tests below have nothing to work on, so this one issue stands for them.
    if (colors == 0) {
        issues.push_back("Layout has no colored units.");
        return;
    }
    for (int color = 0; color < colors; ++color) {
        const int units = layout.CountUnits(color);
        if (units != layout.Capacity()) {
            issues.push_back(Format("Color {0} has {1} units; every color must have exactly {2}.", color, units,
                                    layout.Capacity()));
        }
    }
    // With every colour filling one container, equal numbers leave no room to pour: 4 colours of 4
    // units are 16 units, which fill 4 containers of 4.
    if (colors >= layout.ContainerCount()) {
        issues.push_back(Format("Layout needs more containers ({0}) than colors ({1}) to be playable.",
                                layout.ContainerCount(), colors));
    }
    if (Board(layout).IsSolved()) issues.push_back("Layout is already solved.");
}

void StageStructureValidator::ValidateModifiers(const StageDefinition& stage, const PuzzleLayout& layout,
                                                std::vector<std::string>& issues) {
    std::shared_ptr<const StageRules> parsed;
    std::string error;
    // A stage without modifiers passes null, which TryParse reads as no mechanic.
    const StageModifiers* modifiers = stage.modifiers ? &*stage.modifiers : nullptr;
    // The count comes from the layout, not from the stored containerCount, so a wrong stored count
    // does not cause false range errors here.
    if (!StageRules::TryParse(modifiers, layout.ContainerCount(), parsed, error)) {
        issues.push_back("Modifiers do not parse: " + error);
        return;
    }
    const StageRules& rules = *parsed;
    const int capacity = layout.Capacity();
    const int colors = layout.ColorCount();

    for (int c = 0; c < layout.ContainerCount(); ++c) {
        const int fill = layout.GetFill(c);
        const int hidden = rules.HiddenCount(c);
        // Hiding 2 of 3 units passes, hiding 3 of 3 does not. The test for hidden > 0 keeps an
        // empty container without the mechanic, 0 of 0, from being reported.
        if (hidden > 0 && hidden >= fill) {
            issues.push_back(
                Format("Container {0} hides {1} of its {2} units; its top must stay visible.", c, hidden, fill));
        }
        const int lock = rules.LockColor(c);
        // The rules accept key colours up to 14 whatever the layout; with 5 colours in use,
        // numbered 0 to 4, a key of 5 is reported here.
        if (lock >= 0 && lock >= colors) {
            issues.push_back(
                Format("Container {0} is locked with key color {1}, which the layout does not use.", c, lock));
        }
        const int cap = rules.CapColor(c);
        if (cap >= 0 && cap >= colors) {
            issues.push_back(Format("Container {0} is capped for color {1}, which the layout does not use.", c, cap));
        }
        const int stones = rules.Stones(c);
        // With capacity 4, 2 stones leave room for 2 units, so a fill of 3 is reported. The first
        // test is needed for an empty container with 4 stones, where 0 < 0 would let it through.
        if (stones > 0 && (stones >= capacity || capacity - stones < fill)) {
            issues.push_back(
                Format("Container {0} has {1} stones but holds {2} of {3} units.", c, stones, fill, capacity));
        }
        if (rules.HasBomb(c) && (fill == 0 || (fill == capacity && IsSingleColor(layout, c)))) {
            issues.push_back(Format("Container {0} has a bomb but starts empty or complete.", c));
        }
    }

    if (rules.IsTight() && stage.maxExtraBottles != 0) {
        issues.push_back(
            Format("A tight stage offers no extra bottle, but maxExtraBottles is {0}.", stage.maxExtraBottles));
    }
    // A limit of 0 means none and must not be compared; a limit equal to the minimum is accepted.
    if (rules.MoveLimit() > 0 && rules.MoveLimit() < stage.minimumMoves) {
        issues.push_back(
            Format("The move limit {0} is below the minimum of {1} moves.", rules.MoveLimit(), stage.minimumMoves));
    }
    // Compares the whole set, so a stored flag without its mechanic is reported just like a
    // mechanic without its flag.
    if (rules.Flags() != stage.specialRules) {
        issues.push_back(Format("specialRules is {0} but the modifiers use {1}.", ToString(stage.specialRules),
                                ToString(rules.Flags())));
    }
}

bool StageStructureValidator::IsSingleColor(const PuzzleLayout& layout, int container) {
    const int fill = layout.GetFill(container);
    // Slot 0 is the reference. With no unit or a single one the loop does not run and the answer
    // is true, which is why the bomb test asks for an empty container separately.
    for (int slot = 1; slot < fill; ++slot) {
        if (layout.GetUnit(container, slot) != layout.GetUnit(container, 0)) return false;
    }
    return true;
}

}  // namespace Brimwell::Puzzle
