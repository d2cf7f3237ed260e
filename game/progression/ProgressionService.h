#pragma once
// Which stages are unlocked, completed and current, the best stars and moves of each, and what a
// completion changes. Finishing stage n unlocks stage n + 1. The service keeps no state of its own:
// everything lives in PlayerData (highestUnlockedStage, stages, statistics). A stage id the repository
// does not know is locked, uncompleted and starless. Main thread only; the store must outlive it.
#include "game/progression/CompletionRecord.h"
#include "game/progression/IStageRepository.h"
#include "game/progression/StageNode.h"
#include "game/progression/WorldCatalog.h"
#include "game/progression/WorldProgress.h"
#include "game/save/PlayerDataStore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brimwell::Progression {

class ProgressionService {
public:
    // Throws ArgumentNullError("stages").
    ProgressionService(Save::PlayerDataStore& store, std::shared_ptr<const IStageRepository> stages,
                       WorldCatalog worlds);

    const IStageRepository& Stages() const noexcept { return *stages_; }
    const WorldCatalog& Worlds() const noexcept { return worlds_; }

    std::int32_t StageCount() const;
    // The stored highest unlocked stage, kept within 1 .. the stage count.
    std::int32_t HighestUnlockedStage() const;
    std::int32_t HighestClearedStage() const;
    // The highest unlocked stage, or the one after it once that is completed.
    std::int32_t CurrentStage() const;
    bool IsUnlocked(std::int32_t stageId) const;
    bool IsCompleted(std::int32_t stageId) const;
    std::int32_t GetStars(std::int32_t stageId) const;
    std::int32_t GetBestMoves(std::int32_t stageId) const;
    // Best stars over all stages; a stage stored twice (an edited save) counts once.
    std::int32_t TotalStars() const;

    // Records a completion with 1 to 3 stars and marks the store dirty (no save). Throws
    // ArgumentOutOfRangeError("stars") for other stars, changing nothing.
    CompletionRecord RecordCompletion(std::int32_t stageId, std::int32_t stars, std::int32_t moves);

    WorldProgress GetWorldProgress(const WorldDefinition& world) const;

    // Clears `buffer` and fills it with the nodes of the existing stages from firstStageId to
    // firstStageId + count - 1.
    void GetStageNodes(std::int32_t firstStageId, std::int32_t count, std::vector<StageNode>& buffer) const;

private:
    Save::PlayerDataStore& store_;
    std::shared_ptr<const IStageRepository> stages_;
    WorldCatalog worlds_;
};

}  // namespace Brimwell::Progression
