/*
 * Checks that a layout's canonical text and hash stay the same when containers are reordered or
 * colours renamed, and change when the stacking, the number of empty containers or the capacity
 * differs. Layouts are parsed from text, where an empty entry is an empty container.
 */
#include "tools/stagegen/CanonicalHash.h"

#include "puzzle/LayoutCodec.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Brimwell::Content {
namespace {

using Puzzle::LayoutCodec;
using Puzzle::PuzzleLayout;

TEST(CanonicalHash, IgnoresContainerOrderAndColourNames)
{
    struct Case {
        const char* layout;
        int capacity;
        std::vector<int> order;   // new position k takes old container order[k]
        std::vector<int> colors;  // colour u becomes colors[u]
    };
    // In the first case the order 3, 1, 2, 0 with the colours swapped turns 0011,1100,, into
    // ,0011,,1100.
    const Case cases[] = {
        {"0011,1100,,", 4, {3, 1, 2, 0}, {1, 0}},
        {"012,120,201,,", 3, {4, 2, 0, 3, 1}, {2, 0, 1}},
        {"4311,0412,3224,4002,1330,,", 4, {6, 0, 5, 1, 4, 2, 3}, {3, 4, 0, 2, 1}},
        // Colours whose descriptions only differ further away in the layout.
        {"0123,1032,2301,3210,,", 4, {1, 0, 3, 2, 5, 4}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        const PuzzleLayout layout = LayoutCodec::Parse(c.layout, c.capacity);
        const PuzzleLayout renamed = layout.Permute(c.order, c.colors);
        EXPECT_EQ(CanonicalHash::Of(renamed), CanonicalHash::Of(layout)) << c.layout << " vs " << renamed.ToString();
        // Comparing the texts as well shows that the equal hashes come from one canonical form and
        // not from a collision.
        EXPECT_EQ(CanonicalHash::CanonicalText(renamed), CanonicalHash::CanonicalText(layout)) << c.layout;
    }
}

TEST(CanonicalHash, TellsDifferentLayoutsApart)
{
    struct Case {
        const char* a;
        const char* b;
        int capacity;
    };
    // Each pair is a near miss; the last one only swaps the two top units of one container.
    const Case cases[] = {
        {"0011,1100,,", "0101,1010,,", 4},   // same units, different stacking
        {"0011,1100,,", "0011,1100,", 4},    // one empty bottle fewer
        {"0012,1122,0012,,", "0012,1122,2100,,", 4},
        {"0011,2233,0213,,", "0011,2233,0231,,", 4},
    };
    for (const Case& c : cases) {
        const PuzzleLayout a = LayoutCodec::Parse(c.a, c.capacity);
        const PuzzleLayout b = LayoutCodec::Parse(c.b, c.capacity);
        EXPECT_NE(CanonicalHash::Of(a), CanonicalHash::Of(b)) << c.a << " vs " << c.b;
    }
    // The capacity is part of the identity.
    EXPECT_NE(CanonicalHash::Of(LayoutCodec::Parse("01,10,", 2)), CanonicalHash::Of(LayoutCodec::Parse("01,10,", 3)));
}

TEST(CanonicalHash, IsSixteenHexDigits)
{
    const std::string hash = CanonicalHash::Of(LayoutCodec::Parse("012,120,201,,", 3));
    // The width is fixed, so a hash with leading zeros has to keep them.
    ASSERT_EQ(hash.size(), 16u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
}

}  // namespace
}  // namespace Brimwell::Content
