#pragma once
// The stages of the game by id (1-based). The host supplies it (the stage database asset, or a
// replacement through its hook); the progression service and the game flow read it on the main
// thread. Records are immutable once handed out and stay valid as long as the caller holds them.
#include "puzzle/StageDefinition.h"

#include <cstdint>
#include <memory>

namespace Brimwell::Progression {

class IStageRepository {
public:
    virtual ~IStageRepository() = default;
    // Number of stages.
    virtual std::int32_t Count() const = 0;
    // The record of `stageId`, or null when there is none.
    virtual std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t stageId) const = 0;
};

}  // namespace Brimwell::Progression
