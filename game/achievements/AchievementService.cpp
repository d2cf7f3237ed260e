/*
 * Compares achievement targets with values read live from the player record and, when one is
 * reached, records the unlock and pays its rewards. No progress is cached: Evaluate asks
 * GetProgress for each locked definition when its turn comes, so a change made earlier in the pass
 * is seen. The queries and MarkSeen work on the same two id lists that Evaluate appends to.
 * Changes only mark the store dirty, so the caller still has to save.
 */
#include "game/achievements/AchievementService.h"

#include "core/Errors.h"
#include "core/Saturating.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

namespace Brimwell::Achievements {

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::int32_t CountOf(std::size_t size)
{
    // The limit is applied while the value is still a size_t; casting first could turn a huge size
    // into a negative count.
    return static_cast<std::int32_t>(std::min<std::size_t>(size, std::numeric_limits<std::int32_t>::max()));
}

// Wide lifetime counters as progress: 0 .. 2147483647.
std::int32_t Limited(std::int64_t value) { return ClampTo<std::int32_t>(std::max<std::int64_t>(value, 0)); }

// Whole hours of play. The seconds come from the save file, where a damaged record may hold NaN, an
// infinity or a huge or negative number; converting those to an integer would be undefined.
std::int32_t WholeHours(double playSeconds)
{
    const double hours = playSeconds / 3600.0;
    // Written as a negated comparison because every comparison with NaN is false: this form sends
    // NaN to 0 together with zero and negative times, where "hours <= 0.0" would let it through.
    if (!(hours > 0.0)) return 0;
    if (hours >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    // The cast drops the fraction: 5400 seconds are 1.5 hours and count as 1, while 3599 seconds
    // count as 0.
    return static_cast<std::int32_t>(hours);
}

} // namespace

AchievementService::AchievementService(std::vector<AchievementDefinition> definitions,
                                       std::shared_ptr<Save::PlayerDataStore> store,
                                       std::shared_ptr<Economy::Wallet> wallet,
                                       std::shared_ptr<Cosmetics::CosmeticService> cosmetics,
                                       StageRulesLookup stageRules)
    : store_(std::move(store)), wallet_(std::move(wallet)), cosmetics_(std::move(cosmetics)), stageRules_(std::move(stageRules))
{
    // The checks read the members because the parameters have already been moved from. The design
    // service and the stage lookup may be empty and are tested where they are used.
    if (!store_) throw ArgumentNullError("store");
    if (!wallet_) throw ArgumentNullError("wallet");
    std::erase_if(definitions, [](const AchievementDefinition& d) { return d.id.empty(); });
    definitions_ = std::move(definitions);
}

bool AchievementService::IsUnlocked(std::string_view id) const { return Contains(Data().unlockedAchievements, id); }

// Counts definitions, not recorded ids, so an unlock whose definition has left the configuration
// is not included. NewCount differs: it takes the length of the recorded list as it is.
std::int32_t AchievementService::UnlockedCount() const
{
    return CountOf(static_cast<std::size_t>(std::count_if(definitions_.begin(), definitions_.end(),
                                                          [this](const auto& d) { return IsUnlocked(d.id); })));
}

bool AchievementService::IsNew(std::string_view id) const { return Contains(Data().newAchievements, id); }

std::int32_t AchievementService::NewCount() const { return CountOf(Data().newAchievements.size()); }

void AchievementService::MarkSeen()
{
    auto& marks = Data().newAchievements;
    // Leaving early keeps the store from being marked dirty when there was nothing to clear.
    if (marks.empty()) return;
    marks.clear();
    store_->MarkDirty();
}

std::int32_t AchievementService::PremiumDesignsOwned() const
{
    if (!cosmetics_) return 0;
    const auto& catalog = cosmetics_->Catalog();
    const auto& owned = Data().ownedCosmetics;
    return CountOf(static_cast<std::size_t>(std::count_if(owned.begin(), owned.end(), [&](const std::string& id) {
        // An owned id that the catalog does not know gives null and is skipped, though
        // DesignsOwned still counts it.
        const Cosmetics::CosmeticDefinition* item = catalog.Get(id);
        return item != nullptr && item->unlock == Cosmetics::CosmeticUnlock::Coins;
    })));
}

std::int32_t AchievementService::GetProgress(const AchievementDefinition& definition) const
{
    const Save::PlayerData& data = Data();
    const Save::PlayerStatistics& stats = data.statistics;
    // A metric value outside the enumeration matches no case and reaches the 0 below, so with a
    // positive target it stays locked.
    switch (definition.metric) {
    case AchievementMetric::StagesCompleted: return stats.stagesCompleted;
    case AchievementMetric::ThreeStarStages: return stats.threeStarStages;
    case AchievementMetric::StagesWithoutHints: return stats.stagesWithoutHints;
    case AchievementMetric::StagesWithoutUndo: return stats.stagesWithoutUndo;
    case AchievementMetric::BestStreak: return data.streak.best;
    case AchievementMetric::BottlesFilled: return stats.bottlesFilled;
    case AchievementMetric::MovesMade: return Limited(stats.totalMoves);
    case AchievementMetric::DailyRewardsClaimed: return data.dailyReward.totalClaims;
    case AchievementMetric::DesignsOwned: return CountOf(data.ownedCosmetics.size());
    case AchievementMetric::PremiumDesignsOwned: return PremiumDesignsOwned();
    case AchievementMetric::MechanicStages: return StagesWith(definition.mechanic);
    case AchievementMetric::HintsUsed: return stats.hintsUsed;
    case AchievementMetric::UndosUsed: return stats.undosUsed;
    case AchievementMetric::ExtraBottlesUsed: return stats.extraBottlesUsed;
    case AchievementMetric::PlayHours: return WholeHours(stats.playSeconds);
    case AchievementMetric::CoinsEarned: return Limited(stats.coinsEarned);
    }
    return 0;
}

std::int32_t AchievementService::StagesWith(Puzzle::StageRuleFlags mechanic) const
{
    if (mechanic == Puzzle::StageRuleFlags::None || !stageRules_) return 0;
    // A damaged record may list a stage twice; it still counts once.
    std::unordered_set<std::int32_t> counted;
    for (const Save::StageProgress& progress : Data().stages) {
        // Only matching stages enter the set, and an entry without completions is passed over
        // without blocking a later entry for the same stage that has some.
        if (progress.completions <= 0 || counted.contains(progress.stageId)) continue;
        if ((stageRules_(progress.stageId) & mechanic) != Puzzle::StageRuleFlags::None) counted.insert(progress.stageId);
    }
    return CountOf(counted.size());
}

std::vector<AchievementDefinition> AchievementService::Evaluate()
{
    std::vector<AchievementDefinition> unlocked;
    for (const AchievementDefinition& definition : definitions_) {
        if (IsUnlocked(definition.id)) continue;
        // A target of 0 is met by a progress of 0, so such a definition unlocks on the first pass.
        if (GetProgress(definition) < definition.target) continue;

        Save::PlayerData& data = Data();
        // The id is recorded before anything is paid or raised, so an Evaluate call made from an
        // Unlocked handler skips this achievement instead of paying it twice. It also means a
        // second definition with the same id is skipped later in the pass.
        data.unlockedAchievements.push_back(definition.id);
        data.newAchievements.push_back(definition.id);
        const std::string source = std::string(RewardSourcePrefix) + definition.id;
        if (definition.coinReward > 0) wallet_->Add(definition.coinReward, source);
        if (!definition.cosmeticReward.empty() && cosmetics_) cosmetics_->Grant(definition.cosmeticReward, source);
        store_->MarkDirty();
        unlocked.push_back(definition);
        Unlocked.Raise(definition);
    }
    return unlocked;
}

} // namespace Brimwell::Achievements
