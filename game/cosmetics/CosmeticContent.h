#pragma once
// The built-in design content: which designs exist, their prices and tiers, the stage rewards in
// unlock order, and the Persian names. Built once, read-only afterwards, safe from any thread.
#include "game/cosmetics/CosmeticTier.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace Brimwell::Cosmetics {

// A design sold for coins.
struct PremiumDesign {
    std::string_view id;
    std::int32_t price = 0;
    CosmeticTier tier = CosmeticTier::Standard;
};

// A design id with its Persian display name.
struct DesignName {
    std::string_view id;
    std::string_view name;
};

class CosmeticContent {
public:
    CosmeticContent() = delete;

    // One stage-reward design per category every this many stages.
    static constexpr std::int32_t StageRewardInterval = 20;
    // The stage count the built-in catalog is made for.
    static constexpr std::int32_t DefaultStageCount = 1000;
    static constexpr std::string_view DefaultBackground = "bg_classic";
    static constexpr std::string_view DefaultBottle = "bottle_glass";
    // The reward of the 1000-stage achievement.
    static constexpr std::string_view AchievementBackground = "bg_cyber";
    // Neither sold nor won; owned only through an old save's renamed id or an explicit grant.
    static constexpr std::string_view GrantOnlyBackground = "bg_neon";

    // 50 ids each, in unlock order: the n-th (from 1) unlocks with stage 20 * n.
    static std::span<const std::string_view> StageBackgrounds();
    static std::span<const std::string_view> StageBottles();
    // 20 each, in ascending price.
    static std::span<const PremiumDesign> PremiumBackgrounds();
    static std::span<const PremiumDesign> PremiumBottles();
    // Old id -> current id, applied by the save migrator.
    static const std::map<std::string, std::string, std::less<>>& RenamedIds();

    // How many entries of a stage-reward list of `designs` entries a game of `stageCount` stages uses:
    // stageCount / 20, kept within 0 .. designs.
    static std::int32_t StageRewardCount(std::int32_t stageCount, std::size_t designs);

    // The Persian name of every built-in design, in catalog order (144 entries).
    static std::span<const DesignName> Names();
};

} // namespace Brimwell::Cosmetics
