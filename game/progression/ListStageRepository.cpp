/*
 * Keeps shared stage records in a map by id, so a lookup needs no scan and an unknown id gives
 * null.
 */
#include "game/progression/ListStageRepository.h"

#include "core/Saturating.h"

namespace Brimwell::Progression {

ListStageRepository::ListStageRepository(const std::vector<std::shared_ptr<const Puzzle::StageDefinition>>& stages)
{
    for (const auto& stage : stages) {
        if (stage) {
            stages_[stage->id] = stage;
        }
    }
}

std::int32_t ListStageRepository::Count() const
{
    // The map's size is wider than the interface's 32-bit count, so it is clamped rather than
    // wrapped.
    return ClampTo<std::int32_t>(static_cast<std::int64_t>(stages_.size()));
}

std::shared_ptr<const Puzzle::StageDefinition> ListStageRepository::Get(std::int32_t stageId) const
{
    const auto it = stages_.find(stageId);
    return it == stages_.end() ? nullptr : it->second;
}

}  // namespace Brimwell::Progression
