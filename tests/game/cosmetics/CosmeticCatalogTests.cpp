/*
 * Checks the built-in catalog of backgrounds and bottles against a separate table of expected
 * designs, and the rules that CosmeticCatalog applies to any list it is given. CreateDefaultItems
 * builds the list for a given number of stages, and the catalog built from it answers lookups by
 * id, category and default. Names and renamed ids are kept apart from the items, so the tests
 * compare them with the catalog to make sure the ids agree. Changing a design, price or position
 * therefore means changing the expected table too.
 */
#include "game/cosmetics/CosmeticCatalog.h"

#include "core/Errors.h"
#include "game/cosmetics/CosmeticContent.h"
#include "game/cosmetics/CosmeticNames.h"
#include "game/text/PersianText.h"
#include "core/Utf8.h"
#include "tests/game/cosmetics/ExpectedDesigns.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

namespace Brimwell::Cosmetics {
namespace {

// Removes the zero-width non-joiners so that a name can be compared with the published text. The
// search resumes at the same position, because erasing moves the following bytes there; this also
// catches two marks in a row.
std::string WithoutZwnj(std::string_view text)
{
    std::string out(text);
    const std::string zwnj = "\u200c";
    for (std::size_t at = out.find(zwnj); at != std::string::npos; at = out.find(zwnj, at)) out.erase(at, zwnj.size());
    return out;
}

// Gives the tier as the text used in the expected table. A value outside the enum yields "?",
// which matches none of the four names.
std::string_view TierName(CosmeticTier tier)
{
    switch (tier) {
    case CosmeticTier::Standard: return "Standard";
    case CosmeticTier::Rare: return "Rare";
    case CosmeticTier::Epic: return "Epic";
    case CosmeticTier::Legendary: return "Legendary";
    }
    return "?";
}

// Compares one item with its expected row. The display name is checked against the title derived
// from the id, not against the Persian name.
void ExpectDesign(const CosmeticDefinition& item, std::string_view id, CosmeticCategory category,
                  CosmeticUnlock unlock, std::int32_t price, std::int32_t stage, std::string_view tier)
{
    SCOPED_TRACE(std::string(id));
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.displayName, CosmeticCatalog::Title(id));
    EXPECT_EQ(item.category, category);
    EXPECT_EQ(item.unlock, unlock);
    EXPECT_EQ(item.coinPrice, price);
    EXPECT_EQ(item.unlockStage, stage);
    EXPECT_EQ(TierName(item.tier), tier);
}

TEST(CosmeticCatalog, BuiltInCatalogHoldsThePublishedDesignsInOrder)
{
    const auto items = CosmeticCatalog::CreateDefaultItems(1000);
    ASSERT_EQ(items.size(), 144u);

    using C = CosmeticCategory;
    using U = CosmeticUnlock;
    // Moves through the list one item per check, so a design that is missing, extra or out of
    // place shows up as a mismatch from that point on.
    std::size_t at = 0;
    ExpectDesign(items[at++], "bg_classic", C::Background, U::Default, 0, 0, "Standard");
    for (const auto& p : Expected::PremiumBackgrounds) ExpectDesign(items[at++], p.id, C::Background, U::Coins, p.price, 0, p.tier);
    // Reward n unlocks at stage 20 * n, so the fiftieth needs stage 1000; the table itself counts
    // from 0.
    for (std::int32_t n = 1; n <= 50; ++n) {
        ExpectDesign(items[at++], Expected::StageRewards[n - 1].background.id, C::Background, U::Stage, 0, 20 * n, "Standard");
    }
    ExpectDesign(items[at++], "bg_neon", C::Background, U::GrantOnly, 0, 0, "Epic");
    ExpectDesign(items[at++], "bg_cyber", C::Background, U::Achievement, 0, 0, "Epic");
    ExpectDesign(items[at++], "bottle_glass", C::Bottle, U::Default, 0, 0, "Standard");
    for (const auto& p : Expected::PremiumBottles) ExpectDesign(items[at++], p.id, C::Bottle, U::Coins, p.price, 0, p.tier);
    for (std::int32_t n = 1; n <= 50; ++n) {
        ExpectDesign(items[at++], Expected::StageRewards[n - 1].bottle.id, C::Bottle, U::Stage, 0, 20 * n, "Standard");
    }

    // A set drops repeats, so its size equals the item count only if the ids are all different.
    std::set<std::string> ids;
    for (const auto& item : items) ids.insert(item.id);
    EXPECT_EQ(ids.size(), 144u);

    const CosmeticCatalog catalog(items);
    EXPECT_EQ(std::ranges::distance(catalog.InCategory(C::Background)), 73);
    EXPECT_EQ(std::ranges::distance(catalog.InCategory(C::Bottle)), 71);

    const auto priceSum = [](const auto& list) {
        return std::accumulate(list.begin(), list.end(), 0, [](int sum, const auto& p) { return sum + p.price; });
    };
    // The totals guard the price lists separately from the expected table: a price changed in both
    // places by mistake would still alter the sum.
    EXPECT_EQ(priceSum(CosmeticContent::PremiumBackgrounds()), 220500);
    EXPECT_EQ(priceSum(CosmeticContent::PremiumBottles()), 220900);
}

TEST(CosmeticCatalog, StageRewardsFollowTheStageCount)
{
    struct Case {
        std::int32_t stages;
        std::int32_t rewardsPerCategory;
    };
    // One reward per category for every 20 full stages, at most 50: 59 stages give 2, 19 give
    // none, and 5000 still give 50. Negative counts, down to the smallest integer, give none.
    for (const Case c : {Case{1000, 50}, Case{5000, 50}, Case{100, 5}, Case{59, 2}, Case{20, 1}, Case{19, 0}, Case{0, 0},
                         Case{-40, 0}, Case{std::numeric_limits<std::int32_t>::min(), 0}}) {
        SCOPED_TRACE(c.stages);
        const auto items = CosmeticCatalog::CreateDefaultItems(c.stages);
        // The 44 designs that do not depend on stages are always there; each reward step adds one
        // background and one bottle.
        EXPECT_EQ(items.size(), 44u + 2u * static_cast<std::size_t>(c.rewardsPerCategory));
        // Starting at 0 lets the same check cover lists without stage rewards, where 20 * 0 is
        // expected.
        std::int32_t highest = 0;
        for (const auto& item : items) {
            if (item.unlock == CosmeticUnlock::Stage) highest = std::max(highest, item.unlockStage);
        }
        EXPECT_EQ(highest, 20 * c.rewardsPerCategory);
    }
}

TEST(CosmeticCatalog, EveryDesignHasItsPublishedPersianName)
{
    std::vector<Expected::NamedId> published(Expected::Singles.begin(), Expected::Singles.end());
    for (const auto& row : Expected::StageRewards) {
        published.push_back(row.background);
        published.push_back(row.bottle);
    }
    for (const auto& p : Expected::PremiumBackgrounds) published.push_back({p.id, p.name});
    for (const auto& p : Expected::PremiumBottles) published.push_back({p.id, p.name});
    ASSERT_EQ(published.size(), 144u);

    for (const auto& entry : published) {
        SCOPED_TRACE(std::string(entry.id));
        const auto name = CosmeticNames::Get(entry.id);
        ASSERT_TRUE(name.has_value());
        // The non-joiners are the only difference from the published text.
        EXPECT_EQ(WithoutZwnj(*name), entry.name);
    }
    // The loop above goes from published names to the code; this one goes from catalog items to
    // names, so a design without a name is found too.
    for (const auto& item : CosmeticCatalog::CreateDefaultItems(1000)) EXPECT_TRUE(CosmeticNames::Has(item.id)) << item.id;
    EXPECT_FALSE(CosmeticNames::Get("").has_value());
    EXPECT_FALSE(CosmeticNames::Has("bg_unknown"));
    EXPECT_EQ(CosmeticContent::Names().size(), 144u);
}

// A non-joiner does something only between a letter that joins forward and one that joins back; one
// anywhere else is a typing slip that would never show.
TEST(CosmeticCatalog, NonJoinersSitOnlyWhereTheyBreakAJoin)
{
    // Counts the marks found, so that the test cannot pass merely because the names contain none.
    int marks = 0;
    for (const DesignName& entry : CosmeticContent::Names()) {
        // Decoded to code points so that the neighbours at i - 1 and i + 1 are whole letters and
        // not single bytes.
        const std::u32string text = Utf8::Decode(entry.name);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != Core::PersianText::Zwnj) continue;
            ++marks;
            SCOPED_TRACE(std::string(entry.id));
            // A mark at either end has no neighbour on one side; stopping here also keeps the
            // reads below within the text.
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, text.size());
            EXPECT_EQ(Core::PersianText::JoiningOf(text[i - 1]), Core::Joining::Dual);
            EXPECT_NE(Core::PersianText::JoiningOf(text[i + 1]), Core::Joining::None);
        }
    }
    EXPECT_GT(marks, 0);
    EXPECT_EQ(*CosmeticNames::Get("bottle_glass"), "شیشه\u200cای");
}

TEST(CosmeticCatalog, DuplicateIdIsRefused)
{
    std::vector<CosmeticDefinition> items{
        {"bg_opal", "Opal", CosmeticCategory::Background},
        {"bottle_sky", "Sky", CosmeticCategory::Bottle},
        {"bg_opal", "Opal", CosmeticCategory::Background},
    };
    try {
        CosmeticCatalog catalog(items);
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Duplicate cosmetic id 'bg_opal'.");
    }
}

TEST(CosmeticCatalog, ItemsWithoutIdOrWithUnknownCategoryAreDropped)
{
    // The value 5 lies outside the known categories. Such items are dropped without an error, so a
    // bad entry costs that design and not the whole catalog.
    const CosmeticCatalog catalog({
        {"", "Nameless", CosmeticCategory::Background},
        {"bg_five", "Five", static_cast<CosmeticCategory>(5)},
        {"bottle_sky", "Sky", CosmeticCategory::Bottle, CosmeticUnlock::Stage, 0, 20},
        // Dropped items take no part in the duplicate check.
        {"bg_five", "Five", static_cast<CosmeticCategory>(5)},
    });
    ASSERT_EQ(catalog.All().size(), 1u);
    EXPECT_EQ(catalog.All()[0].id, "bottle_sky");
    EXPECT_EQ(catalog.Get("bg_five"), nullptr);
    EXPECT_EQ(catalog.Get(""), nullptr);
    // Lookups are exact.
    EXPECT_EQ(catalog.Get("Bottle_Sky"), nullptr);
    // The remaining bottle unlocks by stage, and the lookup does not fall back to it when no
    // default design exists.
    EXPECT_EQ(catalog.DefaultFor(CosmeticCategory::Bottle), nullptr);
}

TEST(CosmeticCatalog, DefaultsOfTheBuiltInCatalog)
{
    const CosmeticCatalog catalog(CosmeticCatalog::CreateDefaultItems(1000));
    ASSERT_NE(catalog.DefaultFor(CosmeticCategory::Background), nullptr);
    ASSERT_NE(catalog.DefaultFor(CosmeticCategory::Bottle), nullptr);
    EXPECT_EQ(catalog.DefaultFor(CosmeticCategory::Background)->id, "bg_classic");
    EXPECT_EQ(catalog.DefaultFor(CosmeticCategory::Bottle)->id, "bottle_glass");
}

TEST(CosmeticCatalog, TitleFromId)
{
    struct Case {
        std::string_view id;
        std::string_view title;
    };
    // The title is what follows the first underscore, with later underscores turned into spaces
    // and the first letter of each word raised. So "bg__x" keeps a leading space, an id without an
    // underscore gives an empty title, and in "9lives" the digit starts the word, so the l stays
    // small.
    for (const Case c : {Case{"bg_mint_breeze", "Mint Breeze"}, Case{"bottle_neon_pink", "Neon Pink"},
                         Case{"bg__x", " X"}, Case{"bg_", ""}, Case{"bg_a_", "A "}, Case{"classic", ""},
                         Case{"", ""}, Case{"bg_9lives", "9lives"}}) {
        EXPECT_EQ(CosmeticCatalog::Title(c.id), c.title) << c.id;
    }
}

TEST(CosmeticCatalog, RenamedIdsLeadToCatalogDesigns)
{
    const CosmeticCatalog catalog(CosmeticCatalog::CreateDefaultItems(1000));
    EXPECT_EQ(CosmeticContent::RenamedIds().size(), 12u);
    // Both directions matter: an old id must no longer name an item of its own, and its
    // replacement must exist, or following the rename would lead nowhere.
    for (const auto& [oldId, newId] : CosmeticContent::RenamedIds()) {
        EXPECT_EQ(catalog.Get(oldId), nullptr) << oldId;
        EXPECT_NE(catalog.Get(newId), nullptr) << newId;
    }
    // An old id may lead to a design that is also sold.
    EXPECT_EQ(CosmeticContent::RenamedIds().at("skin_golden_tank"), "bottle_gold");
    const CosmeticDefinition* gold = catalog.Get("bottle_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->unlock, CosmeticUnlock::Coins);
    EXPECT_EQ(gold->coinPrice, 10000);
    EXPECT_EQ(gold->tier, CosmeticTier::Legendary);
}

} // namespace
} // namespace Brimwell::Cosmetics
