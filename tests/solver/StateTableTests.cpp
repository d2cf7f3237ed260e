/*
 * Tests the two containers behind the search. StateTable gives each distinct key of fixed width
 * the next free number from 0, finds it again by hash and full comparison, and keeps the numbers
 * when it grows. BucketQueue returns the lowest priority first and, within one priority, the
 * latest push. Both are also run against a std::map under long random use, where growth and reuse
 * are most likely to go wrong.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "core/Errors.h"
#include "solver/BucketQueue.h"
#include "solver/StateTable.h"

using namespace Brimwell;
using namespace Brimwell::Solver;

TEST(StateTable, HashVectors) {
    // Fixed values catch any change to the hash function. One zero word and two zero words must
    // differ, so the key length or each word has to influence the result.
    EXPECT_EQ(StateTable::Hash(std::vector<uint64_t>{0}), 0x8511B0AFu);
    EXPECT_EQ(StateTable::Hash(std::vector<uint64_t>{0, 0}), 0x6B9C9352u);
    EXPECT_EQ(StateTable::Hash(std::vector<uint64_t>{0x633}), 0x722F82A9u);
}

TEST(StateTable, IdsAddedFlagAndGrowthPoint) {
    StateTable table(2, 4096);
    EXPECT_EQ(table.KeyCapacity(), 4096u);
    EXPECT_EQ(table.SlotCount(), 8192u);
    bool added = false;
    EXPECT_EQ(table.FindOrAdd(std::vector<uint64_t>{1, 2}, added), 0);
    EXPECT_TRUE(added);
    EXPECT_EQ(table.FindOrAdd(std::vector<uint64_t>{1, 2}, added), 0);
    EXPECT_FALSE(added);
    EXPECT_EQ(table.FindOrAdd(std::vector<uint64_t>{2, 1}, added), 1);  // word order matters
    EXPECT_TRUE(added);
    // These 4094 keys join the two above and fill the table to exactly 4096 without growth. The
    // next new key doubles both the key room and the slots.
    for (uint64_t i = 2; i < 4096; ++i) table.FindOrAdd(std::vector<uint64_t>{i, ~i}, added);
    EXPECT_EQ(table.Count(), 4096);
    EXPECT_EQ(table.KeyCapacity(), 4096u);
    EXPECT_EQ(table.SlotCount(), 8192u);
    table.FindOrAdd(std::vector<uint64_t>{9999, 9999}, added);
    EXPECT_EQ(table.KeyCapacity(), 8192u);
    EXPECT_EQ(table.SlotCount(), 16384u);
    std::vector<uint64_t> copy(2);
    table.CopyKey(1, copy);
    EXPECT_EQ(copy, (std::vector<uint64_t>{2, 1}));
    // Number 4096 is the key that caused the growth, and its first word must be found at the
    // offset given for it.
    EXPECT_EQ(table.KeyArena()[table.KeyOffset(4096)], 9999u);
}

TEST(StateTable, ClearForgetsKeysButKeepsItsMemory) {
    StateTable table(1, 16);
    bool added = false;
    for (uint64_t i = 0; i < 100; ++i) table.FindOrAdd(std::vector<uint64_t>{i * 977}, added);
    const auto bytes = table.ApproximateBytes();
    // Starting at 16, the room doubles to 128 for 100 keys, with 256 slots. Four bytes for each of
    // those 384 entries and eight for each one-word key make 2560.
    EXPECT_EQ(bytes, 4 * (128 + 256) + 8 * 128);
    EXPECT_EQ(table.Find(std::vector<uint64_t>{977}), 1);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    // Old keys must not be found through slots left over from before the clear.
    for (uint64_t i = 0; i < 100; ++i) EXPECT_EQ(table.Find(std::vector<uint64_t>{i * 977}), -1);
    EXPECT_EQ(table.ApproximateBytes(), bytes);
    // Numbering restarts too: this key had number 5 before and now gets 0.
    EXPECT_EQ(table.FindOrAdd(std::vector<uint64_t>{5 * 977}, added), 0);
}

TEST(StateTable, AgreesWithAMapAcrossManyGrowths) {
    // Keys that differ only in one word and many near-equal values stress probing and growth.
    std::mt19937_64 random(3);
    StateTable table(3, 16);
    std::map<std::vector<uint64_t>, int> reference;
    for (int i = 0; i < 60000; ++i) {
        // There are 64 * 4 * 512 = 131072 possible keys, so 60000 draws give both new keys and
        // many repeats.
        std::vector<uint64_t> key = {random() % 64, random() % 4, random() % 512};
        bool added = false;
        const int id = table.FindOrAdd(key, added);
        // The map's size before the insertion is the next unused number, which is how the table
        // should count as well.
        const auto [it, inserted] = reference.emplace(key, static_cast<int>(reference.size()));
        ASSERT_EQ(added, inserted);
        ASSERT_EQ(id, it->second);
    }
    EXPECT_EQ(table.Count(), static_cast<int>(reference.size()));
    // At most half the slots are taken, so a search for an absent key can end at a free slot.
    EXPECT_GE(table.SlotCount(), 2u * reference.size());
    for (const auto& [key, id] : reference) EXPECT_EQ(table.Find(key), id);
    // The first word is always drawn below 64, so this key was never added.
    EXPECT_EQ(table.Find(std::vector<uint64_t>{64, 0, 0}), -1);
}

TEST(StateTable, KeysWithTheSameHashStayApart) {
    // Draw keys until two different ones share a 32-bit hash (a birthday search: some 10^5 keys); the
    // table must keep them as two states.
    std::mt19937_64 random(12);
    std::unordered_map<uint32_t, std::vector<uint64_t>> byHash;
    std::vector<uint64_t> first, second;
    while (first.empty()) {
        std::vector<uint64_t> key = {random(), random() & 0xFFFF};
        const auto [it, inserted] = byHash.emplace(StateTable::Hash(key), key);
        // Drawing the same key twice is no collision, so the keys themselves are compared too.
        if (!inserted && it->second != key) {
            first = it->second;
            second = key;
        }
    }
    StateTable table(2, 16);
    bool added = false;
    EXPECT_EQ(table.FindOrAdd(first, added), 0);
    // The second key is looked up before it is added. A table that compared hashes alone would
    // return 0 here.
    EXPECT_EQ(table.Find(second), -1);
    EXPECT_EQ(table.FindOrAdd(second, added), 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(table.Find(first), 0);
    EXPECT_EQ(table.Find(second), 1);
}

TEST(BucketQueue, LastInFirstOutWithinAPriority) {
    BucketQueue queue;
    for (const int v : {7, 8, 9}) queue.Push(5, v);
    queue.Push(6, 4);
    EXPECT_EQ(queue.Count(), 4);
    std::vector<std::pair<int, int>> popped;
    int p = -1, v = -1;
    while (queue.TryPop(p, v)) popped.emplace_back(p, v);
    EXPECT_EQ(popped, (std::vector<std::pair<int, int>>{{5, 9}, {5, 8}, {5, 7}, {6, 4}}));
    EXPECT_FALSE(queue.TryPop(p, v));
    // The last successful pop left 6 and 4, so zeros show that a failed pop resets both outputs.
    EXPECT_EQ(p, 0);
    EXPECT_EQ(v, 0);
}

TEST(BucketQueue, GrowthAndNegativePriority) {
    BucketQueue queue;
    EXPECT_EQ(queue.PrioritySlots(), 64u);
    queue.Push(200, 1);
    // Priority 200 does not fit in 64 slots, and doubling passes 128 before it reaches 256.
    EXPECT_EQ(queue.PrioritySlots(), 256u);
    try {
        queue.Push(-1, 1);
        FAIL();
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "priority");
    }
    // The refused push must leave the earlier entry as the only one.
    EXPECT_EQ(queue.Count(), 1);
    for (int i = 0; i < 100; ++i) queue.Push(3, i);  // past the first bucket size of 32
    int p = 0, v = 0;
    EXPECT_TRUE(queue.TryPop(p, v));
    EXPECT_EQ(p, 3);
    EXPECT_EQ(v, 99);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_FALSE(queue.TryPop(p, v));
    // Before the clear, 99 entries of priority 3 and one of priority 200 remained. None may come
    // back, and the queue must work again without being rebuilt.
    queue.Push(10, 5);
    EXPECT_TRUE(queue.TryPop(p, v));
    EXPECT_EQ(p, 10);
}

TEST(BucketQueue, AgreesWithAReferenceUnderInterleavedUse) {
    std::mt19937 random(5);
    BucketQueue queue;
    // Reference order: lowest priority, then the latest push.
    std::map<std::pair<int, int>, int> reference;  // (priority, -sequence) -> value
    // The negated sequence puts later pushes first: two pushes at priority 5 become (5, 0) and (5,
    // -1), and the map begins with the second.
    int sequence = 0;
    for (int step = 0; step < 50000; ++step) {
        // Two steps in three push, so the queue grows while pops are mixed in. Pushes also land
        // below the priority popped last, and the queue has to go back for them.
        if (random() % 3 != 0) {
            const int priority = static_cast<int>(random() % 300);
            const int value = static_cast<int>(random());
            queue.Push(priority, value);
            reference[{priority, -sequence++}] = value;
        } else {
            int p = 0, v = 0;
            const bool got = queue.TryPop(p, v);
            ASSERT_EQ(got, !reference.empty());
            if (!got) continue;
            const auto first = reference.begin();
            ASSERT_EQ(p, first->first.first);
            ASSERT_EQ(v, first->second);
            reference.erase(first);
        }
        ASSERT_EQ(queue.Count(), static_cast<int>(reference.size()));
    }
}
