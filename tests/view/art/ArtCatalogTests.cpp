/*
 * Pins down the catalog as a plain value, without any manifest: its list of named slots, its
 * colours by code, its picture lookups by number and the bottle's sizes in world units. The
 * lookups are tried at both ends of their range and just past them, since each has its own answer
 * there: magenta, an empty slot or the last picture. The device is needed by the one test that
 * fills the slots with blank sprites.
 */
#include "view/art/ArtCatalog.h"

#include "../ViewTestDevice.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Color;

namespace {

// An opaque colour from 8-bit channels. It divides by 255 in single precision, so the results can
// be compared with == against the catalog's.
Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace

TEST(ArtCatalog, SlotsAreTheFullListOnceEach) {
    const auto slots = ArtCatalog::SpriteSlots();
    ASSERT_EQ(slots.size(), 149u);
    std::set<std::string_view> names;
    // insert reports false for a name already in the set, so a slot listed twice fails here under
    // its own name.
    for (const auto& slot : slots) EXPECT_TRUE(names.insert(slot.name).second) << slot.name;
    for (const char* name : {"logo", "coinPile1", "coinPile5", "worldName10", "digit9", "motifs", "toggleKnob"})
        EXPECT_TRUE(names.contains(name)) << name;
    ArtCatalog catalog;
    // The address of the member itself comes back, so a caller can fill the slot through it; an
    // unknown name gives null.
    EXPECT_EQ(catalog.FindSprite("digit3"), &catalog.digit3);
    EXPECT_EQ(catalog.FindSprite("nope"), nullptr);
    EXPECT_EQ(ArtCatalog::MaterialSlots().size(), 6u);
}

TEST(ArtCatalog, LiquidColoursByCode) {
    ArtCatalog catalog;
    const Color magenta{1, 0, 1, 1};
    EXPECT_EQ(catalog.liquidColors.size(), 15u);
    EXPECT_EQ(catalog.Liquid(0), Rgb(0xFF, 0x3B, 0x47));
    // 14 is the last of the 15 default colours, and 15 below is the first code without one.
    EXPECT_EQ(catalog.Liquid(14), Rgb(0x8C, 0x9A, 0x2A));
    EXPECT_EQ(catalog.Liquid(15), magenta);
    EXPECT_EQ(catalog.Liquid(-1), magenta);
    EXPECT_EQ(catalog.Liquid(ArtCatalog::StoneColor), Rgb(0x8A, 0x83, 0x7B));
    EXPECT_EQ(catalog.Liquid(ArtCatalog::HiddenColor), Rgb(0x6E, 0x73, 0x85));
    // 97 and 100 lie close to the special codes but match neither, so they fall to magenta like
    // any unknown code.
    EXPECT_EQ(catalog.Liquid(97), magenta);
    EXPECT_EQ(catalog.Liquid(100), magenta);

    // A shorter authored list: the codes past its end are magenta, stone and hidden still resolve.
    catalog.liquidColors.resize(12);
    for (int code : {12, 13, 14}) EXPECT_EQ(catalog.Liquid(code), magenta) << code;
    EXPECT_EQ(catalog.Liquid(11), Rgb(0x9A, 0xA6, 0xB2));
    catalog.liquidColors.clear();
    EXPECT_EQ(catalog.Liquid(0), magenta);
    // Stone has a field of its own outside the list, so its code 98 resolves even with the list
    // empty.
    EXPECT_EQ(catalog.Liquid(98), catalog.stoneLiquid);
}

TEST(ArtCatalog, DefaultListIsFreshEachTime) {
    auto a = ArtCatalog::DefaultLiquidColors();
    a[0] = Color{0, 0, 0, 0};
    EXPECT_EQ(ArtCatalog::DefaultLiquidColors()[0], Rgb(0xFF, 0x3B, 0x47));
    for (const Color& c : ArtCatalog::DefaultLiquidColors()) EXPECT_EQ(c.a, 1.0f);
}

TEST(ArtCatalog, HexIgnoresBitsAboveTwentyThree) {
    EXPECT_EQ(ArtCatalog::Hex(0x3B1F7A), Rgb(59, 31, 122));
    EXPECT_EQ(ArtCatalog::Hex(0x7F3B1F7A), Rgb(59, 31, 122));
    // As a signed 32-bit number this is negative. Its sign bits must not reach the red channel,
    // which stays 0x3B = 59.
    EXPECT_EQ(ArtCatalog::Hex(static_cast<std::int32_t>(0xFF3B1F7Au)), Rgb(59, 31, 122));
    EXPECT_EQ(ArtCatalog::Hex(0), Rgb(0, 0, 0));
}

// Each slot gets a sprite named after it, so the name that comes back tells which slot a lookup
// chose.
TEST(ArtCatalog, DigitWorldNameAndCoinPileLookups) {
    ArtCatalog catalog;
    for (const auto& slot : ArtCatalog::SpriteSlots())
        catalog.*slot.field = Testing::BlankSprite(2, 2, 100, std::string(slot.name));
    // An empty slot reads as "none", so a table row can expect one without going through null.
    const auto name = [](const ArtCatalog::SpritePtr& s) { return s ? s->name : std::string("none"); };

    const struct {
        int value;
        const char* digit;
        const char* world;
        const char* pile;
    } table[] = {
        {-1, "digit9", "none", "coinPile5"},
        {0, "digit0", "none", "coinPile1"},
        {1, "digit1", "worldName1", "coinPile2"},
        {3, "digit3", "worldName3", "coinPile4"},
        {4, "digit4", "worldName4", "coinPile5"},
        {8, "digit8", "worldName8", "coinPile5"},
        {9, "digit9", "worldName9", "coinPile5"},
        {10, "digit9", "worldName10", "coinPile5"},
        {11, "digit9", "none", "coinPile5"},
    };
    // Digits outside 0 to 9 give digit9, and world names outside 1 to 10 give nothing. Piles count
    // from zero, so value 3 is coinPile4, and from 4 up as well as below zero it is coinPile5.
    for (const auto& row : table) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(name(catalog.Digit(row.value)), row.digit);
        EXPECT_EQ(name(catalog.WorldName(row.value)), row.world);
        EXPECT_EQ(name(catalog.CoinPile(row.value)), row.pile);
    }
    EXPECT_EQ(name(catalog.CoinPile(2)), "coinPile3");
}

TEST(BottleMetrics, WorldUnitsForEveryCapacity) {
    const BottleMetrics m;
    // Texels over pixels per unit: 100 / 160 = 0.625 for a slot, and 172 / 160 = 1.075 for the
    // width.
    EXPECT_FLOAT_EQ(m.SlotHeight(), 0.625f);
    EXPECT_FLOAT_EQ(m.Width(), 1.075f);
    EXPECT_FLOAT_EQ(m.LiquidWidth(), 0.775f);
    EXPECT_FLOAT_EQ(m.LiquidBottom(), 0.09375f);
    EXPECT_FLOAT_EQ(m.LiquidRadius(), 0.25f);
    const struct {
        int capacity;
        float height, interior, mouth;
    } table[] = {
        {2, 1.825f, 1.5375f, 1.76875f},
        {3, 2.45f, 2.1625f, 2.39375f},
        {4, 3.075f, 2.7875f, 3.01875f},
        {8, 5.575f, 5.2875f, 5.51875f},
    };
    // The picture shows capacity 4 at 492 texels, and each slot more or less changes that by 100.
    // Capacity 2 gives (492 - 200) / 160 = 1.825.
    for (const auto& row : table) {
        SCOPED_TRACE(row.capacity);
        EXPECT_FLOAT_EQ(m.Height(row.capacity), row.height);
        EXPECT_FLOAT_EQ(m.InteriorHeight(row.capacity), row.interior);
        EXPECT_FLOAT_EQ(m.Mouth(row.capacity), row.mouth);
    }
    // The same single-precision steps as the formulas: (492 + 100 x 4) / 160 exactly.
    EXPECT_EQ(m.Height(8), (492.0f + 400.0f) / 160.0f);
    // Compared with == and not within a tolerance, so the order counts: two divisions, then the
    // subtraction.
    EXPECT_EQ(m.Mouth(4), 492.0f / 160.0f - 9.0f / 160.0f);
    // The capacity difference never overflows, even at the ends of the range.
    EXPECT_LT(m.Height(std::numeric_limits<std::int32_t>::min()), 0.0f);
    // The lowest value less the base capacity of 4 does not fit in 32 bits; wrapped round, it
    // would turn positive and fail the check above.
    EXPECT_GT(m.Height(std::numeric_limits<std::int32_t>::max()), 0.0f);
}
