/*
 * Checks how stage rules are built and what they answer. Create takes short lists of container and
 * value pairs, tests them in a fixed order and reports the first bad entry. The constructor
 * instead takes one optional array per mechanic with an entry for each container, and checks the
 * lengths. Once built, the rules answer queries by container, with a neutral value where nothing
 * applies, and derive their flags and the list of special containers from the stored mechanics.
 */
#include "puzzle/StageRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Errors.h"

using Brimwell::ArgumentError;
using Brimwell::ArgumentOutOfRangeError;
using Brimwell::Puzzle::StageRuleFlags;
using Brimwell::Puzzle::StageRules;

namespace {

using Values = StageRules::ContainerValues;

// create holds the call without running it, so building the table throws nothing and each error
// appears inside the test's own try block.
struct CreateErrorCase {
    const char* name;
    std::function<void()> create;
    std::string message;  // the whole what() text
};

TEST(StageRulesCreate, RejectsTheFirstBadEntryWithItsExactText) {
    // The arguments run frozen, locked, hidden, move limit, capped, necks, stones, bombs, which is
    // not the order they are checked in. The container count is tested first, so -1 is reported
    // ahead of the frozen value 99, and the move limit is tested last. With no containers the
    // upper bound prints as -1 and an entry for container 0 is already outside.
    const std::vector<CreateErrorCase> cases = {
        {"frozen value", [] { StageRules::Create(4, {{3, 16}}); }, "frozen: value 16 for container 3 is outside 1..15."},
        {"bombs container", [] { StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{5, 10}}); },
         "bombs: container 5 is outside 0..3."},
        {"necks container", [] { StageRules::Create(4, {}, {}, {}, 0, {}, std::vector<int>{-1}); },
         "necks: container -1 is outside 0..3."},
        {"locked below 0", [] { StageRules::Create(4, {}, {{1, -1}}); }, "locked: value -1 for container 1 is outside 0..14."},
        {"hidden above 7", [] { StageRules::Create(4, {}, {}, {{0, 8}}); }, "hidden: value 8 for container 0 is outside 1..7."},
        {"capped above 14", [] { StageRules::Create(4, {}, {}, {}, 0, {{2, 15}}); },
         "capped: value 15 for container 2 is outside 0..14."},
        {"stones zero", [] { StageRules::Create(4, {}, {}, {}, 0, {}, {}, {{1, 0}}); },
         "stones: value 0 for container 1 is outside 1..7."},
        {"bombs above 40", [] { StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{0, 41}}); },
         "bombs: value 41 for container 0 is outside 1..40."},
        // The container is tested before the value of the same entry.
        {"container before value", [] { StageRules::Create(4, {{7, 99}}); }, "frozen: container 7 is outside 0..3."},
        // Entries in map order, maps in frozen, locked, hidden, capped, stones, bombs order, then necks.
        {"first entry of a map", [] { StageRules::Create(4, {{1, 2}, {2, 0}, {9, 1}}); },
         "frozen: value 0 for container 2 is outside 1..15."},
        {"frozen before locked", [] { StageRules::Create(4, {{0, 20}}, {{9, 1}}); },
         "frozen: value 20 for container 0 is outside 1..15."},
        {"bombs before necks", [] { StageRules::Create(4, {}, {}, {}, 0, {}, std::vector<int>{9}, {}, {{0, 50}}); },
         "bombs: value 50 for container 0 is outside 1..40."},
        {"necks before move limit", [] { StageRules::Create(4, {}, {}, {}, -1, {}, std::vector<int>{4}); },
         "necks: container 4 is outside 0..3."},
        {"no containers", [] { StageRules::Create(0, {{0, 1}}); }, "frozen: container 0 is outside 0..-1."},
        {"negative count",
         [] { StageRules::Create(-1, {{0, 99}}); },
         "Specified argument was out of the range of valid values.\nParameter name: containerCount"},
        {"negative move limit", [] { StageRules::Create(4, {{0, 1}}, {}, {}, -1); },
         "Specified argument was out of the range of valid values.\nParameter name: moveLimit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.create();
            // The test goes on with the next row after this, which FAIL would prevent.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(StageRulesCreate, RangeErrorsNameNoArgumentButCountErrorsDo) {
    try {
        StageRules::Create(2, {{0, 16}});
        FAIL();
    } catch (const ArgumentError& e) {
        // The message for a bad entry already names the mechanic and container, so the error
        // carries no parameter name.
        EXPECT_EQ(e.ParamName(), "");
    }
    EXPECT_THROW(StageRules::Create(2, {}, {}, {}, -5), ArgumentOutOfRangeError);
}

TEST(StageRulesCreate, StoresEveryMechanicAndAcceptsTheRangeBounds) {
    // The values sit on the edges of their ranges, such as 1 and 15 for frozen or 0 and 14 for
    // locks. Containers 0 and 6 carry two mechanics each: 0 is frozen and has a bomb, 6 is narrow
    // and has a bomb.
    const auto rules = StageRules::Create(8, {{0, 1}, {1, 15}}, {{2, 0}, {3, 14}}, {{4, 7}}, 30, {{5, 14}},
                                          std::vector<int>{6}, {{7, 7}}, {{6, 40}, {0, 1}}, true);
    EXPECT_EQ(rules->ContainerCount(), 8);
    EXPECT_EQ(rules->FrozenMoves(1), 15);
    EXPECT_EQ(rules->LockColor(2), 0);
    EXPECT_EQ(rules->LockColor(3), 14);
    EXPECT_EQ(rules->HiddenCount(4), 7);
    EXPECT_EQ(rules->CapColor(5), 14);
    EXPECT_TRUE(rules->IsNarrow(6));
    EXPECT_EQ(rules->Stones(7), 7);
    EXPECT_EQ(rules->BombMoves(6), 40);
    EXPECT_EQ(rules->MoveLimit(), 30);
    EXPECT_TRUE(rules->HasMoveLimit());
    EXPECT_TRUE(rules->IsTight());
    // The maximum runs over all containers: frozen values 1 and 15 give 15, and bombs 40 and 1
    // give 40.
    EXPECT_EQ(rules->MaxFrozen(), 15);
    EXPECT_EQ(rules->MaxBomb(), 40);
    EXPECT_TRUE(rules->HasHiddenLayers());
    // Container 4 only hides layers, so it is the one container left out.
    EXPECT_EQ(rules->SpecialContainers(), (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
    // 511 is all nine flags together, so no mechanic set above may be missing from the result.
    EXPECT_EQ(rules->Flags(), static_cast<StageRuleFlags>(511));
}

TEST(StageRules, HiddenLayersMoveLimitAndTightMakeNoContainerSpecial) {
    // Hidden layers belong to containers 0 and 2 and still do not make them special, and the limit
    // and tight name no container.
    const auto rules = StageRules::Create(3, {}, {}, {{0, 2}, {2, 1}}, 12, {}, {}, {}, {}, true);
    EXPECT_FALSE(rules->HasPourRules());
    EXPECT_TRUE(rules->SpecialContainers().empty());
    EXPECT_EQ(rules->Flags(), StageRuleFlags::HiddenLayers | StageRuleFlags::MoveLimit | StageRuleFlags::Tight);
}

TEST(StageRules, PermanenceAndSpecialListFollowEachMechanic) {
    // Containers 0 to 5 get one mechanic each, in the order frozen, locked, capped, narrow,
    // stones, bomb, and 6 stays plain. Caps, necks and stones count as permanent; frozen, locked
    // and bomb containers do not.
    const auto rules =
        StageRules::Create(7, {{0, 3}}, {{1, 2}}, {}, 0, {{2, 4}}, std::vector<int>{3}, {{4, 2}}, {{5, 9}});
    const std::vector<bool> permanent = {false, false, true, true, true, false, false};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(rules->IsPermanent(c), permanent[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(rules->SpecialContainers(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(rules->IsFrozen(0));
    EXPECT_TRUE(rules->IsLocked(1));
    EXPECT_TRUE(rules->IsCapped(2));
    EXPECT_TRUE(rules->HasBomb(5));
    // Stones take up room: 2 stones in a container of capacity 6 leave 4. Container 0 has none and
    // keeps all 6.
    EXPECT_EQ(rules->CapacityOf(4, 6), 4);
    EXPECT_EQ(rules->CapacityOf(0, 6), 6);
}

TEST(StageRules, QueriesOutsideTheContainersAnswerNeutralValues) {
    // Both containers carry each of the per-container mechanics, so a query that slipped to a
    // neighbouring entry would give a value that is not neutral.
    const auto rules =
        StageRules::Create(2, {{0, 3}, {1, 3}}, {{0, 1}, {1, 1}}, {{0, 1}, {1, 1}}, 0, {{0, 1}, {1, 1}},
                           std::vector<int>{0, 1}, {{0, 1}, {1, 1}}, {{0, 1}, {1, 1}});
    // -1 and 2 lie directly beside the valid indexes 0 and 1, and the others lie well past them.
    for (const int c : {-1, 2, 23, 1000}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(rules->FrozenMoves(c), 0);
        EXPECT_EQ(rules->LockColor(c), -1);
        EXPECT_EQ(rules->HiddenCount(c), 0);
        EXPECT_EQ(rules->CapColor(c), -1);
        EXPECT_FALSE(rules->IsNarrow(c));
        EXPECT_EQ(rules->Stones(c), 0);
        EXPECT_EQ(rules->BombMoves(c), 0);
        EXPECT_FALSE(rules->IsPermanent(c));
        // The neutral answer here is the capacity passed in, unchanged.
        EXPECT_EQ(rules->CapacityOf(c, 4), 4);
    }
    // At reads the entry when the index is inside the array and otherwise returns its last
    // argument: index 1 gives 6, index 2 is one past the end and gives -1.
    EXPECT_EQ(StageRules::At(std::vector<int>{5, 6}, 1, -1), 6);
    EXPECT_EQ(StageRules::At(std::vector<int>{5, 6}, 2, -1), -1);
    EXPECT_EQ(StageRules::Filled(3, -1), (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(StageRules::Filled(0, 7).empty());
}

TEST(StageRules, NoneHasNoContainersAndNoMechanic) {
    const StageRules& none = *StageRules::None();
    EXPECT_EQ(none.ContainerCount(), 0);
    EXPECT_FALSE(none.HasPourRules());
    EXPECT_FALSE(none.HasMoveLimit());
    EXPECT_FALSE(none.IsTight());
    EXPECT_EQ(none.Flags(), StageRuleFlags::None);
    // Each call returns the same object, so None can be recognised by comparing pointers.
    EXPECT_EQ(StageRules::None(), StageRules::None());
}

TEST(StageRulesConstructor, CopiesItsArraysSoTheCallerCannotChangeSharedRules) {
    std::vector<int> frozen = {0, 4, 0};
    std::vector<bool> narrow = {false, false, true};
    const StageRules rules(3, frozen, std::nullopt, std::nullopt, std::nullopt, narrow, std::nullopt, std::nullopt, 0,
                           false);
    // These edits come after construction. Rules that still looked at the caller's arrays would
    // now show container 0 frozen for 9 moves and container 1 not frozen at all.
    frozen[1] = 0;
    frozen[0] = 9;
    narrow[2] = false;
    EXPECT_EQ(rules.FrozenMoves(0), 0);
    EXPECT_EQ(rules.FrozenMoves(1), 4);
    EXPECT_TRUE(rules.IsNarrow(2));
    // Container 1 is listed for being frozen and container 2 for its narrow neck, both as they
    // were at construction.
    EXPECT_EQ(rules.SpecialContainers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(rules.LockColor(0), -1);  // a missing array stands for neutral values
}

TEST(StageRulesConstructor, RejectsArraysOfTheWrongLength) {
    try {
        // The two values would be valid for frozen, so it is the length that fails: 2 entries for
        // 4 containers.
        StageRules(4, std::vector<int>{1, 2}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt, 0, false);
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_EQ(std::string(e.what()), "frozenMoves has 2 entries but the rules have 4 containers.\nParameter name: frozenMoves");
    }
    // An array that is too long is refused as well, here 3 entries for 2 containers.
    EXPECT_THROW(StageRules(2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::vector<bool>{true, false, true},
                            std::nullopt, std::nullopt, 0, false),
                 ArgumentError);
    // An empty array is not a missing one: std::nullopt stands for neutral values, but an array
    // that is given needs an entry for each container, here one.
    EXPECT_THROW(StageRules(1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::vector<int>{}, 0, false),
                 ArgumentError);
    // All arrays are missing, so the negative count has to be rejected for its own sake.
    EXPECT_THROW(StageRules(-1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, 0, false),
                 ArgumentOutOfRangeError);
}

}  // namespace
