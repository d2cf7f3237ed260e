/*
 * Exercises PuzzleLayout as a checked value that does not change after construction. The
 * constructor refuses bad capacities, counts, fills and colours in a fixed order, the queries read
 * the stored units, and growing or permuting returns a new layout held to the same limits. The
 * remaining tests cover equality, the hash and the text form, which have to follow the exact
 * capacity and slot contents.
 */
#include "puzzle/PuzzleLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "tests/puzzle/ThrowsWithMessage.h"

namespace Brimwell::Puzzle {
namespace {

using Contents = std::vector<std::vector<int>>;
using Testing::ThrowsWithMessage;

// The message is the full error text, including the parameter line, so a case fails even if the
// right check fires with the wrong wording.
struct BadLayoutCase {
    const char* name;
    int capacity;
    Contents contents;
    std::string message;
};

TEST(PuzzleLayout, RejectsBadInputWithTheFirstFailedCheck) {
    // Capacity is checked first, then the container count, then the containers one by one, each
    // for its fill before its units. With capacity 2, {{99}, {1, 1, 1}} therefore reports colour
    // 99 in container 0, although container 1 is overfull. A container holding three 20s reports
    // its fill, not its colour.
    const std::vector<BadLayoutCase> cases = {
        {"capacity below 2", 1, {{0}}, "Capacity 1 is outside 2..8.\nParameter name: capacity"},
        {"capacity above 8", 9, {{0}}, "Capacity 9 is outside 2..8.\nParameter name: capacity"},
        {"capacity before count", 9, {}, "Capacity 9 is outside 2..8.\nParameter name: capacity"},
        {"no containers", 4, {}, "Container count 0 is outside 1..24.\nParameter name: contents"},
        {"25 containers", 4, Contents(25), "Container count 25 is outside 1..24.\nParameter name: contents"},
        {"overfull", 2, {{}, {1, 2, 3}}, "Container 1 holds 3 units but capacity is 2.\nParameter name: contents"},
        {"fill before units", 2, {{20, 20, 20}},
         "Container 0 holds 3 units but capacity is 2.\nParameter name: contents"},
        {"colour 15", 4, {{0, 15}},
         "Container 0 slot 1 has color 15; valid colors are 0..14.\nParameter name: contents"},
        {"negative colour", 4, {{0}, {-1}},
         "Container 1 slot 0 has color -1; valid colors are 0..14.\nParameter name: contents"},
        {"earlier container first", 2, {{99}, {1, 1, 1}},
         "Container 0 slot 0 has color 99; valid colors are 0..14.\nParameter name: contents"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ThrowsWithMessage<ArgumentError>([&] { (void)PuzzleLayout(c.capacity, c.contents); }, c.message))
            << c.name;
    }
}

TEST(PuzzleLayout, AcceptsTheLimits) {
    // The inner braces are one empty container, so the count is 1 and not the refused 0.
    const PuzzleLayout smallest(2, {{}});
    EXPECT_EQ(smallest.ContainerCount(), 1);
    const PuzzleLayout largest(8, Contents(24, std::vector<int>(8, 14)));
    EXPECT_EQ(largest.ContainerCount(), 24);
    // Only colour 14 occurs, yet the count is 15 because it follows the highest colour number.
    EXPECT_EQ(largest.ColorCount(), 15);
}

TEST(PuzzleLayout, ColorCountIsHighestColourPlusOne) {
    // Colours 1 to 4 are absent but still counted. Code that indexes a table by colour can size it
    // with this number.
    EXPECT_EQ(PuzzleLayout(4, {{0}, {5}}).ColorCount(), 6);
    EXPECT_EQ(PuzzleLayout(4, {{}, {}}).ColorCount(), 0);
    EXPECT_EQ(PuzzleLayout(4, {{0, 0}}).ColorCount(), 1);
}

TEST(PuzzleLayout, CountsUnitsRunsAndSpace) {
    // Runs: [0,0,1] has 2, [2,1,2,1] has 4, [3] has 1, the empty one none.
    const PuzzleLayout layout(4, {{0, 0, 1}, {2, 1, 2, 1}, {}, {3}});
    EXPECT_EQ(layout.Capacity(), 4);
    EXPECT_EQ(layout.ContainerCount(), 4);
    EXPECT_EQ(layout.TotalUnits(), 8);
    EXPECT_EQ(layout.FreeSlots(), 8);
    EXPECT_EQ(layout.EmptyContainerCount(), 1);
    EXPECT_EQ(layout.CountUnits(1), 3);
    EXPECT_EQ(layout.CountUnits(7), 0);
    EXPECT_EQ(layout.CountRuns(), 7);
    EXPECT_EQ(layout.GetFill(1), 4);
    // Slot 0 is the first unit listed for a container, not the top one.
    EXPECT_EQ(layout.GetUnit(1, 0), 2);
    EXPECT_EQ(layout.GetUnit(0, 2), 1);
}

TEST(PuzzleLayout, IndexOutsideTheUnitsIsAnIndexError) {
    const PuzzleLayout layout(4, {{0, 1}, {}});
    EXPECT_THROW(layout.GetFill(-1), IndexError);
    EXPECT_THROW(layout.GetFill(2), IndexError);
    // Slot 2 lies within the capacity of 4 but past the two units held. Reading a free slot is an
    // error rather than a special empty value.
    EXPECT_THROW(layout.GetUnit(0, 2), IndexError);
    EXPECT_THROW(layout.GetUnit(1, 0), IndexError);
    EXPECT_THROW(layout.GetUnit(0, -1), IndexError);
    EXPECT_THROW(layout.CopyContainer(2), IndexError);
}

TEST(PuzzleLayout, KeepsItsOwnCopyOfTheUnits) {
    Contents contents = {{0, 1}, {1}};
    const PuzzleLayout layout(3, contents);
    // Changing the caller's vectors after construction must not reach the layout, and neither must
    // changing the vector that CopyContainer hands out.
    contents[0][0] = 9;
    contents.push_back({2});
    EXPECT_EQ(layout.GetUnit(0, 0), 0);
    EXPECT_EQ(layout.ContainerCount(), 2);

    std::vector<int> copy = layout.CopyContainer(0);
    EXPECT_EQ(copy, (std::vector<int>{0, 1}));
    copy[1] = 5;
    EXPECT_EQ(layout.GetUnit(0, 1), 1);
}

TEST(PuzzleLayout, AddsEmptyContainersUpToTheLimit) {
    const PuzzleLayout layout(4, {{0, 1}, {1, 0}});
    EXPECT_EQ(layout.WithAddedEmptyContainers(0), layout);

    const PuzzleLayout grown = layout.WithAddedEmptyContainers(2);
    EXPECT_EQ(grown, PuzzleLayout(4, {{0, 1}, {1, 0}, {}, {}}));
    // The source layout keeps its two containers; growth happens only in the returned one.
    EXPECT_EQ(layout.ContainerCount(), 2);

    EXPECT_EQ(layout.WithAddedEmptyContainers(22).ContainerCount(), 24);
    EXPECT_TRUE(ThrowsWithMessage<ArgumentError>([&] { layout.WithAddedEmptyContainers(23); },
                                                 "Container count 25 is outside 1..24.\nParameter name: contents"));
    // 2 + 2147483647 does not fit in a 32-bit int. The sum has to be formed in a wider type, or it
    // could not appear as 2147483649 in the message.
    EXPECT_TRUE(ThrowsWithMessage<ArgumentError>(
        [&] { layout.WithAddedEmptyContainers(2147483647); },
        "Container count 2147483649 is outside 1..24.\nParameter name: contents"));
    // A negative count is refused as an argument of this method, with another error type and
    // parameter name than a total above the limit.
    EXPECT_TRUE(ThrowsWithMessage<ArgumentOutOfRangeError>(
        [&] { layout.WithAddedEmptyContainers(-1); },
        "Specified argument was out of the range of valid values.\nParameter name: count"));
}

TEST(PuzzleLayout, PermutesContainersAndColours) {
    const PuzzleLayout layout(3, {{0, 1}, {2}, {}});
    const std::vector<int> order = {2, 0, 1};
    const std::vector<int> colors = {2, 0, 1};
    // Entry i of the order names the old container that goes to place i, and the colour map is
    // indexed by the old colour. Place 0 takes old container 2, which is empty. Place 1 takes {0,
    // 1}, which becomes {2, 0}, and place 2 takes {2}, which becomes {1}.
    EXPECT_EQ(layout.Permute(order, colors), PuzzleLayout(3, {{}, {2, 0}, {1}}));

    const std::vector<int> identity = {0, 1, 2};
    EXPECT_EQ(layout.Permute(identity, identity), layout);
}

TEST(PuzzleLayout, PermuteRefusesOrdersThatLoseAContainer) {
    const PuzzleLayout layout(3, {{0, 1}, {2}, {}});
    const std::vector<int> colors = {0, 1, 2};
    const std::string message = "Container order must list every container once.\nParameter name: containerOrder";
    // In turn: too short, too long, a duplicate that drops container 2, an index past the end, a
    // negative index and an empty order.
    const std::vector<std::vector<int>> badOrders = {{0, 1}, {0, 1, 2, 0}, {0, 0, 1}, {0, 1, 3}, {-1, 0, 1}, {}};
    for (const auto& order : badOrders) {
        EXPECT_TRUE(ThrowsWithMessage<ArgumentError>([&] { layout.Permute(order, colors); }, message))
            << ::testing::PrintToString(order);
    }
}

TEST(PuzzleLayout, PermuteChecksTheColourMap) {
    const PuzzleLayout layout(3, {{0, 1}, {2}, {}});
    const std::vector<int> order = {0, 1, 2};
    // The layout uses colours 0 to 2, so a map of two entries has nothing for colour 2.
    const std::vector<int> shortMap = {0, 1};
    EXPECT_TRUE(ThrowsWithMessage<ArgumentError>(
        [&] { layout.Permute(order, shortMap); },
        "Color map must give a color for every color of the layout.\nParameter name: colorMap"));
    // The map is long enough but sends colour 2 to 15. The error is the constructor's own, naming
    // the slot in the permuted result.
    const std::vector<int> mapsOutside = {0, 1, 15};
    EXPECT_TRUE(ThrowsWithMessage<ArgumentError>(
        [&] { layout.Permute(order, mapsOutside); },
        "Container 1 slot 0 has color 15; valid colors are 0..14.\nParameter name: contents"));
}

TEST(PuzzleLayout, EqualityIsCapacityAndUnitsSlotBySlot) {
    const PuzzleLayout a(4, {{1}, {2}});
    EXPECT_EQ(a, a);
    EXPECT_EQ(a, PuzzleLayout(4, {{1}, {2}}));
    EXPECT_NE(a, PuzzleLayout(5, {{1}, {2}}));
    // The same units in the same sequence still differ when the container boundaries differ. An
    // extra empty container or another container order also makes layouts unequal.
    EXPECT_NE(a, PuzzleLayout(4, {{1, 2}}));
    EXPECT_NE(a, PuzzleLayout(4, {{1}, {2}, {}}));
    EXPECT_NE(a, PuzzleLayout(4, {{2}, {1}}));
}

TEST(PuzzleLayout, HashFollowsTheFixedFormula) {
    struct HashCase {
        int capacity;
        Contents contents;
        std::int32_t hash;
    };
    // These literal results pin the hash, so a change to the formula shows up here even if equal
    // layouts still hash alike. The first two cases hold the same units with different container
    // boundaries.
    const std::vector<HashCase> cases = {
        {2, {{1}, {2}}, 733784573},
        {2, {{1, 2}}, 23670456},
        {4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}, 265943284},
        {8, Contents(24, std::vector<int>(8, 14)), 391932392},  // wraps many times
    };
    for (const auto& c : cases) {
        const PuzzleLayout layout(c.capacity, c.contents);
        EXPECT_EQ(layout.GetHashCode(), c.hash) << layout.ToString();
        // std::hash is expected to give the same 32 bits read as an unsigned number.
        EXPECT_EQ(std::hash<PuzzleLayout>{}(layout), static_cast<std::uint32_t>(c.hash));
    }
}

TEST(PuzzleLayout, ToStringIsTheLayoutText) {
    // Commas separate containers, so four containers need three commas and the two empty ones
    // leave a pair at the end. Colours from 10 up are written as letters: 14 is E and 10 is A.
    EXPECT_EQ(PuzzleLayout(4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}).ToString(), "0011,1100,,");
    EXPECT_EQ(PuzzleLayout(8, {{14, 10, 9}}).ToString(), "EA9");
}

}  // namespace
}  // namespace Brimwell::Puzzle
