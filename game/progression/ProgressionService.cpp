/*
 * Answers progress questions by combining the stored player data with the repository's stage
 * count, and applies completions to that data. Stored values may lie outside the stages that
 * exist, so the reading methods clamp them or do their sums in 64 bits. RecordCompletion is the
 * one method here that changes the data; the others recompute their answers on each call, so a
 * completion shows at once. Stage ids are taken to run from 1 to the repository's count.
 */
#include "game/progression/ProgressionService.h"

#include "core/Errors.h"
#include "core/Saturating.h"

#include <algorithm>

namespace Brimwell::Progression {

ProgressionService::ProgressionService(Save::PlayerDataStore& store, std::shared_ptr<const IStageRepository> stages,
                                       WorldCatalog worlds)
    : store_(store), stages_(std::move(stages)), worlds_(std::move(worlds))
{
    // Tests the member because the parameter has already been moved from.
    if (!stages_) {
        throw ArgumentNullError("stages");
    }
}

std::int32_t ProgressionService::StageCount() const { return stages_->Count(); }

std::int32_t ProgressionService::HighestUnlockedStage() const
{
    // With no stages at all this still gives 1, which is why IsUnlocked also compares the id with
    // the stage count.
    return std::min(std::max(1, store_.Data().highestUnlockedStage), std::max(1, StageCount()));
}

std::int32_t ProgressionService::HighestClearedStage() const
{
    // Widened before subtracting so that the smallest stored value can't overflow. With 100 stages
    // all finished the stored value is 101, giving 100; a stored 0 gives -1, raised to 0.
    const std::int64_t cleared = static_cast<std::int64_t>(store_.Data().highestUnlockedStage) - 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(0, cleared), StageCount()));
}

std::int32_t ProgressionService::CurrentStage() const
{
    const std::int32_t highest = HighestUnlockedStage();
    // RecordCompletion already moves the unlocked stage on, so this step matters only when the
    // stored data has the highest stage completed but the next one not unlocked.
    if (IsCompleted(highest) && highest < StageCount()) {
        return highest + 1;
    }
    return highest;
}

bool ProgressionService::IsUnlocked(std::int32_t stageId) const
{
    return stageId > 0 && stageId <= StageCount() && stageId <= HighestUnlockedStage();
}

bool ProgressionService::IsCompleted(std::int32_t stageId) const
{
    const auto* progress = store_.Data().FindStage(stageId);
    return progress != nullptr && progress->completions > 0;
}

std::int32_t ProgressionService::GetStars(std::int32_t stageId) const
{
    const auto* progress = store_.Data().FindStage(stageId);
    return progress ? progress->bestStars : 0;
}

std::int32_t ProgressionService::GetBestMoves(std::int32_t stageId) const
{
    const auto* progress = store_.Data().FindStage(stageId);
    // 0 means no best yet, the same reading RecordCompletion relies on.
    return progress ? progress->bestMoves : 0;
}

std::int32_t ProgressionService::TotalStars() const
{
    const auto& data = store_.Data();
    std::int64_t total = 0;
    for (const auto& progress : data.stages) {
        // Only the record every lookup resolves to counts, so a repeated id adds its stars once.
        if (data.FindStage(progress.stageId) == &progress) {
            total += progress.bestStars;
        }
    }
    return ClampTo<std::int32_t>(total);
}

CompletionRecord ProgressionService::RecordCompletion(std::int32_t stageId, std::int32_t stars, std::int32_t moves)
{
    // Checked before GetOrAddStage so that a rejected call leaves no new stage record behind.
    if (stars < 1 || stars > 3) {
        throw ArgumentOutOfRangeError("stars");
    }
    auto& data = store_.Data();
    auto& progress = data.GetOrAddStage(stageId);
    // Copied before any update: `progress` refers to the stored record, and the comparisons below
    // need the old values.
    const std::int32_t previousStars = progress.bestStars;
    const std::int32_t previousMoves = progress.bestMoves;
    const std::int32_t previousCompletions = progress.completions;

    progress.completions = SaturatingAdd(progress.completions, 1);
    if (stars > previousStars) {
        progress.bestStars = stars;
    }
    // Only a strictly lower count is a new best. From 0, 12 moves set the best to 12; a later 12
    // or 15 leaves it there.
    const bool newBestMoves = previousMoves == 0 || moves < previousMoves;
    if (newBestMoves) {
        progress.bestMoves = moves;
    }
    const bool firstCompletion = previousCompletions == 0;
    if (firstCompletion) {
        data.statistics.stagesCompleted = SaturatingAdd(data.statistics.stagesCompleted, 1);
    }
    // Counts a stage once, when its best first reaches 3; later three-star plays find
    // previousStars already at 3.
    const bool firstThreeStars = stars == 3 && previousStars < 3;
    if (firstThreeStars) {
        data.statistics.threeStarStages = SaturatingAdd(data.statistics.threeStarStages, 1);
    }

    std::int32_t unlocked = 0;
    const std::int64_t next = static_cast<std::int64_t>(stageId) + 1;
    // Replaying an earlier stage unlocks nothing: with 9 stored, finishing stage 5 gives next = 6
    // and the stored value stays. Finishing stage 100 of 100 stores 101 but reports 0.
    if (data.highestUnlockedStage < next) {
        // After the last stage the stored value still moves on; HighestUnlockedStage stays clamped.
        data.highestUnlockedStage = ClampTo<std::int32_t>(next);
        unlocked = next > StageCount() ? 0 : static_cast<std::int32_t>(next);
    }
    store_.MarkDirty();

    CompletionRecord record;
    record.FirstCompletion = firstCompletion;
    record.PreviousStars = previousStars;
    record.Stars = stars;
    record.FirstThreeStars = firstThreeStars;
    record.NewBestMoves = newBestMoves;
    record.UnlockedStage = unlocked;
    return record;
}

WorldProgress ProgressionService::GetWorldProgress(const WorldDefinition& world) const
{
    WorldProgress result;
    result.World = world;
    result.Unlocked = IsUnlocked(world.firstStage);
    // Stage ids start at 1, so a range reaching below that holds no more stages than from 1.
    const std::int32_t first = std::max(1, world.firstStage);
    // Clips the world to the stages that exist. A world of 101 to 200 with 150 stages counts 101
    // to 150, so its maximum is 150 stars, not 300.
    const std::int32_t last = std::min(world.lastStage, StageCount());
    // An empty range returns with only the world and its unlocked flag filled in.
    if (first > last) {
        return result;
    }
    const auto& data = store_.Data();
    std::int64_t stars = 0;
    std::int32_t completed = 0;
    // The end test sits after the body so that `id` is not incremented past `last`, which could be
    // the largest 32-bit value.
    for (std::int32_t id = first;; ++id) {
        const auto* progress = data.FindStage(id);
        if (progress != nullptr && progress->completions != 0) {
            stars += progress->bestStars;
            ++completed;
        }
        if (id == last) {
            break;
        }
    }
    result.CompletedStages = completed;
    result.Stars = ClampTo<std::int32_t>(stars);
    result.MaxStars = ClampTo<std::int32_t>(3 * (static_cast<std::int64_t>(last) - first + 1));
    return result;
}

void ProgressionService::GetStageNodes(std::int32_t firstStageId, std::int32_t count,
                                       std::vector<StageNode>& buffer) const
{
    buffer.clear();
    const std::int32_t first = std::max(1, firstStageId);
    // Counted from the id as given, not the raised `first`: from -1 with count 5 the range ends at
    // 3, giving nodes 1, 2 and 3. A count of 0 or less leaves the buffer empty.
    const std::int64_t last =
        std::min<std::int64_t>(StageCount(), static_cast<std::int64_t>(firstStageId) + count - 1);
    for (std::int64_t id64 = first; id64 <= last; ++id64) {
        const auto id = static_cast<std::int32_t>(id64);
        StageNode node;
        node.StageId = id;
        // Completion is tested first because a completed stage is normally unlocked too and would
        // otherwise show as current.
        if (IsCompleted(id)) {
            node.State = StageNodeState::Completed;
        } else if (IsUnlocked(id)) {
            node.State = StageNodeState::Current;
        } else {
            node.State = StageNodeState::Locked;
        }
        node.Stars = GetStars(id);
        const auto stage = stages_->Get(id);
        // An id without a repository record still gets a node, with the Tutorial tier.
        node.Tier = stage ? stage->tier : Puzzle::DifficultyTier::Tutorial;
        buffer.push_back(node);
    }
}

}  // namespace Brimwell::Progression
