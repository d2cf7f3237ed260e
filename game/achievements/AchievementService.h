#pragma once
// Measures the player's progress toward each achievement from the player record, unlocks what has
// been reached, pays the coin and design rewards and keeps the new-achievement marks the achievements
// page clears. Unlocks and marks live in the player record (unlockedAchievements, newAchievements);
// the service keeps only its definitions and collaborators and never saves: the completion pipeline
// and the view root save after Evaluate.
//
// The service container builds the one instance and keeps it for the life of the process. Main
// thread only.
#include "core/Event.h"
#include "game/achievements/AchievementDefinition.h"
#include "game/cosmetics/CosmeticService.h"
#include "game/economy/Wallet.h"
#include "game/save/PlayerDataStore.h"
#include "puzzle/StageRuleFlags.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Brimwell::Achievements {

// The mechanics of a stage by id; StageRuleFlags::None for a stage the game does not know.
using StageRulesLookup = std::function<Puzzle::StageRuleFlags(std::int32_t stageId)>;

class AchievementService {
public:
    static constexpr std::string_view RewardSourcePrefix = "achievement_";

    // Keeps the definitions with an id, in order. Throws ArgumentNullError("store") or ("wallet"), in
    // that order. Without a design service no design is granted and no premium design counts; without
    // a stage lookup no stage counts toward a mechanic.
    AchievementService(std::vector<AchievementDefinition> definitions, std::shared_ptr<Save::PlayerDataStore> store,
                       std::shared_ptr<Economy::Wallet> wallet, std::shared_ptr<Cosmetics::CosmeticService> cosmetics,
                       StageRulesLookup stageRules);

    const std::vector<AchievementDefinition>& Definitions() const noexcept { return definitions_; }

    bool IsUnlocked(std::string_view id) const;
    // Definitions whose id is unlocked.
    std::int32_t UnlockedCount() const;
    bool IsNew(std::string_view id) const;
    std::int32_t NewCount() const;
    // Clears the new marks; raises nothing.
    void MarkSeen();

    // The current value of the definition's metric, 0 for a metric outside the enumeration. Counters
    // wider than 32 bits stop at 2147483647, and a damaged play time counts as 0 hours.
    std::int32_t GetProgress(const AchievementDefinition& definition) const;
    // Cleared stages (completions above 0) whose mechanics share a bit with `mechanic`, each once.
    std::int32_t StagesWith(Puzzle::StageRuleFlags mechanic) const;

    // One pass in definition order: unlocks every locked definition whose progress reached its
    // target, pays its coins and design with the source "achievement_<id>", marks it new and raises
    // Unlocked. Later definitions see the rewards of earlier ones in the same pass. Answers the
    // definitions unlocked by this call, in order.
    std::vector<AchievementDefinition> Evaluate();

    // Raised per newly unlocked achievement, after its rewards were paid.
    Event<const AchievementDefinition&> Unlocked;

private:
    Save::PlayerData& Data() const { return store_->Data(); }
    std::int32_t PremiumDesignsOwned() const;

    std::vector<AchievementDefinition> definitions_;
    std::shared_ptr<Save::PlayerDataStore> store_;
    std::shared_ptr<Economy::Wallet> wallet_;
    std::shared_ptr<Cosmetics::CosmeticService> cosmetics_;
    StageRulesLookup stageRules_;
};

} // namespace Brimwell::Achievements
