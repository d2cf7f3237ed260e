/*
 * Checks how a set of rule flags is printed and which bits a set of rules reports.
 */
#include "puzzle/StageRuleFlags.h"

#include <gtest/gtest.h>

#include <vector>

#include "puzzle/StageRules.h"

using Brimwell::Puzzle::StageRuleFlags;
using Brimwell::Puzzle::StageRules;

namespace {

struct FlagsCase {
    StageRuleFlags flags;
    const char* text;
};

TEST(StageRuleFlags, TextNamesTheSetBitsInAscendingOrder) {
    // 511 is the sum of the nine named bits, 1 to 256. 1024 has no name, so the whole value is
    // printed as the number 1025, even though bit 1 has one.
    const std::vector<FlagsCase> cases = {
        {StageRuleFlags::None, "None"},
        {StageRuleFlags::MoveLimit | StageRuleFlags::ColorCaps, "MoveLimit, ColorCaps"},
        {StageRuleFlags::Bombs | StageRuleFlags::FrozenBottles, "FrozenBottles, Bombs"},
        {static_cast<StageRuleFlags>(511),
         "HiddenLayers, FrozenBottles, LockedBottles, MoveLimit, ColorCaps, NarrowNecks, Stones, Bombs, Tight"},
        {static_cast<StageRuleFlags>(1024 | 1), "1025"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.flags), c.text);
}

TEST(StageRuleFlags, FlagsOfRulesWithAMoveLimitAndACapAre24) {
    // The limit of 20 sets bit 8 and the cap on container 0 sets bit 16, which add up to 24.
    const auto rules = StageRules::Create(3, {}, {}, {}, 20, {{0, 2}});
    EXPECT_EQ(static_cast<int>(rules->Flags()), 24);
    EXPECT_EQ(ToString(rules->Flags()), "MoveLimit, ColorCaps");
}

}  // namespace
