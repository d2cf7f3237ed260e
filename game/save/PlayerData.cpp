/*
 * Finds stage records by id through a lazily built map from id to position in `stages`, and
 * compares whole records. The list is public and can change without the map knowing, so Lookup
 * checks validity, length and the id at the found position. Const lookups write this cache too, so
 * they belong on the same thread as the changes.
 */
#include "game/save/PlayerData.h"

namespace Brimwell::Save {

void PlayerData::RebuildIndex() const
{
    stageIndex_.clear();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Assignment lets a later duplicate overwrite an earlier one: ids 4, 7, 4 leave 4 at
        // position 2 and 7 at position 1, two entries for a length of 3.
        stageIndex_[stages[i].stageId] = i;
    }
    indexedLength_ = stages.size();
    indexValid_ = true;
}

std::optional<std::size_t> PlayerData::Lookup(std::int32_t stageId) const
{
    // Built against the list length rather than the entry count, so a record that repeats an id does
    // not force a rebuild on every lookup.
    if (!indexValid_ || indexedLength_ != stages.size()) {
        RebuildIndex();
    }
    auto it = stageIndex_.find(stageId);
    if (it != stageIndex_.end() && stages[it->second].stageId != stageId) {
        // The list was rearranged behind the index; positions are cheap to recompute.
        RebuildIndex();
        // The rebuild cleared the map, so the old iterator is no longer valid.
        it = stageIndex_.find(stageId);
    }
    if (it == stageIndex_.end()) {
        return std::nullopt;
    }
    return it->second;
}

StageProgress* PlayerData::FindStage(std::int32_t stageId)
{
    const auto at = Lookup(stageId);
    return at ? &stages[*at] : nullptr;
}

const StageProgress* PlayerData::FindStage(std::int32_t stageId) const
{
    const auto at = Lookup(stageId);
    return at ? &stages[*at] : nullptr;
}

StageProgress& PlayerData::GetOrAddStage(std::int32_t stageId)
{
    if (const auto at = Lookup(stageId)) {
        return stages[*at];
    }
    StageProgress added;
    added.stageId = stageId;
    stages.push_back(added);
    // Lookup has just left the index valid, so recording this one entry and the new length spares
    // the next call a rebuild.
    stageIndex_[stageId] = stages.size() - 1;
    indexedLength_ = stages.size();
    return stages.back();
}

void PlayerData::InvalidateIndex() const
{
    indexValid_ = false;
    stageIndex_.clear();
}

bool PlayerData::operator==(const PlayerData& other) const
{
    // Written out because a defaulted comparison would include the index; a field added to the
    // record must be added here too.
    return version == other.version && coins == other.coins && highestUnlockedStage == other.highestUnlockedStage &&
           stages == other.stages && ownedCosmetics == other.ownedCosmetics &&
           selectedCosmetics == other.selectedCosmetics && newCosmetics == other.newCosmetics &&
           dailyReward == other.dailyReward && streak == other.streak &&
           unlockedAchievements == other.unlockedAchievements && newAchievements == other.newAchievements &&
           settings == other.settings && statistics == other.statistics && adPacing == other.adPacing &&
           activeSession == other.activeSession && seenMechanics == other.seenMechanics &&
           createdUtcTicks == other.createdUtcTicks && lastSavedUtcTicks == other.lastSavedUtcTicks;
}

} // namespace Brimwell::Save
