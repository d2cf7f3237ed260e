/*
 * Repairs a record in place: drops entries without an id, maps renamed cosmetic ids to their
 * replacements, removes duplicate owned ids and brings counters into range. Stage records that
 * share an id are not merged.
 */
#include "game/save/PlayerDataMigrator.h"

#include "game/cosmetics/RenamedCosmeticIds.h"

#include <algorithm>
#include <unordered_set>

namespace Brimwell::Save {

namespace {

void Rename(std::string& id)
{
    const auto& renamed = Cosmetics::RenamedCosmeticIds();
    if (const auto it = renamed.find(id); it != renamed.end()) {
        // One step only: a replacement that is itself listed as renamed is not looked up again.
        id = it->second;
    }
}

template <typename T, typename Predicate>
void RemoveIf(std::vector<T>& list, Predicate predicate)
{
    list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

} // namespace

void PlayerDataMigrator::Upgrade(PlayerData& data)
{
    data.version = PlayerData::CurrentVersion;

    // Lists and nested records cannot be missing in this representation; the serializer already
    // turned a missing or null one into its empty or default form.
    RemoveIf(data.stages, [](const StageProgress& s) { return s.stageId <= 0; });
    RemoveIf(data.selectedCosmetics, [](const CosmeticSelection& s) { return s.cosmeticId.empty(); });
    RemoveIf(data.newCosmetics, [](const std::string& id) { return id.empty(); });

    // Renaming comes before the duplicate check because two ids can become equal: with A renamed
    // to B, the list A, B turns into B, B and then into B.
    for (auto& id : data.ownedCosmetics) {
        Rename(id);
    }
    std::vector<std::string> owned;
    std::unordered_set<std::string> seen;
    for (auto& id : data.ownedCosmetics) {
        // insert copies the id into the set, so the string can be moved out afterwards; the first
        // occurrence keeps its place.
        if (!id.empty() && seen.insert(id).second) {
            owned.push_back(std::move(id));
        }
    }
    data.ownedCosmetics = std::move(owned);
    for (auto& selection : data.selectedCosmetics) {
        Rename(selection.cosmeticId);
    }
    for (auto& id : data.newCosmetics) {
        Rename(id);
    }

    data.coins = std::max<std::int64_t>(data.coins, 0);
    data.highestUnlockedStage = std::max(data.highestUnlockedStage, 1);
    data.dailyReward.nextRewardIndex = std::max(data.dailyReward.nextRewardIndex, 0);
    for (auto& stage : data.stages) {
        stage.bestStars = std::clamp(stage.bestStars, 0, 3);
        stage.bestMoves = std::max(stage.bestMoves, 0);
        stage.completions = std::max(stage.completions, 0);
    }

    // Removing stages shifts the positions of those behind them.
    data.InvalidateIndex();
}

} // namespace Brimwell::Save
