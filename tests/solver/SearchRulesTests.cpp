#include <gtest/gtest.h>

#include <vector>

#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "solver/SearchRules.h"
#include "solver/StateShape.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using Puzzle::RuleState;
using Puzzle::StageRules;

TEST(SearchRules, OnlyLiveMechanicsGetAPosition) {
    // Frozen 0 (2 moves), locked 1 (colour 3), hidden 2, bomb 3 (countdown 4).
    const auto rules = StageRules::Create(5, {{0, 2}}, {{1, 3}}, {{2, 1}}, 0, {}, {}, {}, {{3, 4}});
    EXPECT_EQ(SearchRules::Create(nullptr, nullptr, 5, 4), nullptr);
    EXPECT_EQ(SearchRules::Create(StageRules::Create(5, {}, {}, {{2, 1}}).get(), nullptr, 5, 4), nullptr);

    const auto fresh = SearchRules::Create(rules.get(), nullptr, 5, 4);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Special(), 3);
    EXPECT_EQ(fresh->OriginalOf(0), 0);
    EXPECT_EQ(fresh->OriginalOf(1), 1);
    EXPECT_EQ(fresh->OriginalOf(2), 3);
    EXPECT_FALSE(fresh->IsSpecialContainer(2));
    EXPECT_EQ(fresh->MaxFrozen(), 2);
    EXPECT_EQ(fresh->MaxBomb(), 4);
    EXPECT_EQ(fresh->BombMask(), 0b100u);
    EXPECT_TRUE(fresh->IsPermanent(2));  // a live bomb keeps its bottle apart

    // Thawed, opened and defused: nothing left to model.
    const RuleState spent(3, 1u << 1, 1u << 3, 0);
    EXPECT_EQ(SearchRules::Create(rules.get(), &spent, 5, 4), nullptr);
    // Partly played: one frozen move left, the bomb two moves plus two granted.
    const RuleState midway(1, 0, 0, 1);
    const auto later = SearchRules::Create(rules.get(), &midway, 5, 4);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->FrozenAt(0), 1);
    EXPECT_EQ(later->BombLeftAt(2), 4);
}

TEST(SearchRules, FrozenAndLockedBlocking) {
    const auto rules = StageRules::Create(4, {{0, 5}}, {{1, 4}, {2, 4}, {3, 6}});
    const RuleState twoMade(2, 0, 0, 0);
    const auto compiled = SearchRules::Create(rules.get(), &twoMade, 4, 4);
    ASSERT_NE(compiled, nullptr);
    for (uint32_t moves = 0; moves < 6; ++moves) {
        EXPECT_EQ(compiled->Blocked(0, SearchRules::Extra(moves, 0, 0)), moves < 3) << moves;
    }
    EXPECT_FALSE(compiled->Blocked(SearchRules::NoPosition, 0));
    // Completing a bottle of colour 4 (nibble 5) opens both locks of that colour at once, not the third.
    uint64_t next = 0;
    ASSERT_TRUE(compiled->Next(0, SearchRules::NoPosition, SearchRules::NoPosition, false, true, 5, next));
    EXPECT_EQ(SearchRules::Locks(next), 0b110u);
    EXPECT_FALSE(compiled->Blocked(1, next));
    EXPECT_FALSE(compiled->Blocked(2, next));
    EXPECT_TRUE(compiled->Blocked(3, next));
    EXPECT_TRUE(compiled->OpensLock(7, next));
    EXPECT_FALSE(compiled->OpensLock(5, next));
    // A pour that completes nothing opens nothing.
    ASSERT_TRUE(compiled->Next(0, 0, 1, true, false, 5, next));
    EXPECT_EQ(SearchRules::Locks(next), 0u);
}

TEST(SearchRules, BombCountdownAndDefusing) {
    // Bomb on container 0 with 2 moves left.
    const auto rules = StageRules::Create(3, {}, {}, {}, 0, {}, {}, {}, {{0, 2}});
    const auto compiled = SearchRules::Create(rules.get(), nullptr, 3, 4);
    ASSERT_NE(compiled, nullptr);
    const uint64_t depthOne = SearchRules::Extra(1, 0, 0);
    uint64_t next = 99;
    EXPECT_FALSE(compiled->Next(depthOne, 1, 2, false, false, 1, next));  // second move: it goes off
    EXPECT_EQ(next, 0u);
    ASSERT_TRUE(compiled->Next(depthOne, 0, 1, true, false, 1, next));  // emptied on the last count
    EXPECT_EQ(SearchRules::Defused(next), 1u);
    ASSERT_TRUE(compiled->Next(depthOne, 1, 0, false, true, 1, next));  // completed on the last count
    EXPECT_EQ(SearchRules::Defused(next), 1u);
    // Once defused, and with nothing frozen, the move count no longer matters and stays 0.
    EXPECT_EQ(SearchRules::Moves(next), 0u);
    uint64_t later = 0;
    ASSERT_TRUE(compiled->Next(next, 1, 2, false, false, 1, later));
    EXPECT_EQ(later, next);
}

TEST(SearchRules, MoveCountSaturatesOnceNothingDependsOnIt) {
    const auto rules = StageRules::Create(3, {{0, 2}}, {}, {}, 0, {{1, 0}});
    const auto compiled = SearchRules::Create(rules.get(), nullptr, 3, 4);
    ASSERT_NE(compiled, nullptr);
    uint64_t extra = 0;
    std::vector<uint64_t> seen;
    for (int i = 0; i < 5; ++i) {
        uint64_t next = 0;
        ASSERT_TRUE(compiled->Next(extra, 2, SearchRules::NoPosition, false, false, 1, next));
        extra = next;
        seen.push_back(extra);
    }
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 2, 2, 2}));
}

TEST(SearchRules, GrantedMovesBeyondOneByteNeverReachTheLockBits) {
    // Extra moves can push a countdown past 255; the byte-wide move count must not carry into the
    // unlock bits, which would open the lock of container 1 by counting.
    const auto rules = StageRules::Create(3, {}, {{1, 2}}, {}, 0, {}, {}, {}, {{0, 40}});
    const RuleState granted(0, 0, 0, 300);
    const auto compiled = SearchRules::Create(rules.get(), &granted, 3, 4);
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(compiled->MaxBomb(), SearchRules::MaxCountdown);
    uint64_t extra = 0;
    int survived = 0;
    while (true) {
        uint64_t next = 0;
        if (!compiled->Next(extra, 2, SearchRules::NoPosition, false, false, 1, next)) break;
        ASSERT_EQ(SearchRules::Locks(next), 0u);
        ASSERT_TRUE(compiled->Blocked(1, next));
        extra = next;
        ++survived;
    }
    EXPECT_EQ(survived, 254);  // it goes off no later than the game's own count would
}

TEST(SearchRules, SpecialContainersKeepTheirPositionsInTheKey) {
    const auto rules = StageRules::Create(4, {}, {}, {}, 0, {{2, 0}});
    const auto compiled = SearchRules::Create(rules.get(), nullptr, 4, 4);
    const StateShape shape(4, 4, compiled);
    EXPECT_EQ(shape.Words(), 2);
    std::vector<uint32_t> canonical(4);
    shape.Canonicalize(std::vector<uint32_t>{0x2u, 0x1u, 0x11u, 0x0u}, canonical);
    EXPECT_EQ(canonical, (std::vector<uint32_t>{0x11u, 0x0u, 0x1u, 0x2u}));
    std::vector<uint32_t> swappedPlain(4), swappedSpecial(4);
    shape.Canonicalize(std::vector<uint32_t>{0x0u, 0x2u, 0x11u, 0x1u}, swappedPlain);
    EXPECT_EQ(swappedPlain, canonical);
    shape.Canonicalize(std::vector<uint32_t>{0x2u, 0x1u, 0x0u, 0x11u}, swappedSpecial);
    EXPECT_NE(swappedSpecial, canonical);
    std::vector<uint64_t> key(2);
    shape.Pack(canonical, key, 0, SearchRules::Extra(3, 1, 1));
    EXPECT_EQ(shape.Extra(key, 0), 0x100000103ull);
    EXPECT_EQ(StateShape(24, 8, compiled).Words(), 13);
}
