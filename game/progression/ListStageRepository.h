#pragma once
// A stage repository over records held in memory, for hosts that replace the stage database and for
// tests.
#include "game/progression/IStageRepository.h"

#include <map>
#include <vector>

namespace Brimwell::Progression {

class ListStageRepository final : public IStageRepository {
public:
    // Null records are skipped; a later record with the same id replaces an earlier one.
    explicit ListStageRepository(const std::vector<std::shared_ptr<const Puzzle::StageDefinition>>& stages);

    // The number of distinct ids.
    std::int32_t Count() const override;
    std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t stageId) const override;

private:
    std::map<std::int32_t, std::shared_ptr<const Puzzle::StageDefinition>> stages_;
};

}  // namespace Brimwell::Progression
