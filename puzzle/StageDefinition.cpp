/*
 * Turns a record's stored texts into layout, moves and rules on demand. Layout and rules each have
 * a one-entry cache keyed by their source values, so an edited field is noticed at the next call;
 * the solution is parsed every time.
 */
#include "puzzle/StageDefinition.h"

#include "core/Text.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/SolutionCodec.h"

namespace Brimwell::Puzzle {

std::shared_ptr<const PuzzleLayout> StageDefinition::GetLayout() const {
    LayoutKey key{layout, capacity};
    if (layoutCache_.value && layoutCache_.key == key) return layoutCache_.value;
    // Parsed before the cache is touched, so a bad text leaves the last good layout in place.
    auto parsed = std::make_shared<const PuzzleLayout>(LayoutCodec::Parse(layout, capacity));
    layoutCache_.key = std::move(key);
    // Replacing the entry does not disturb callers still holding the previous layout, since
    // ownership is shared.
    layoutCache_.value = std::move(parsed);
    return layoutCache_.value;
}

std::vector<Move> StageDefinition::GetSolution() const { return SolutionCodec::Parse(solution); }

std::shared_ptr<const StageRules> StageDefinition::GetRules() const {
    RulesKey key{modifiers, containerCount};
    if (rulesCache_.value && rulesCache_.key == key) return rulesCache_.value;
    // Missing modifiers are passed as null. An exception here leaves the earlier key and rules
    // paired.
    auto parsed = StageRules::Parse(modifiers ? &*modifiers : nullptr, containerCount);
    rulesCache_.key = std::move(key);
    rulesCache_.value = std::move(parsed);
    return rulesCache_.value;
}

bool StageDefinition::HasModifiers() const noexcept { return modifiers && !modifiers->IsEmpty(); }

StageDefinition StageDefinition::Clone() const {
    // This copy starts with empty caches; defaults are filled in on it alone, leaving the source's
    // missing records missing.
    StageDefinition copy = *this;
    if (!copy.metrics) copy.metrics = StageMetrics();
    if (!copy.modifiers) copy.modifiers = StageModifiers();
    return copy;
}

std::string StageDefinition::ToString() const {
    return Text::Format("Stage {0} ({1}, {2} colors, {3} containers, {4} moves)", id, Puzzle::ToString(tier), colorCount,
                        containerCount, minimumMoves);
}

}  // namespace Brimwell::Puzzle
