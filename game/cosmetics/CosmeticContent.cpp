/*
 * Holds the built-in designs as constant tables and serves them in two shapes: plain columns, from
 * which the catalog is built, and pairs of id and Persian name. Each row keeps an id beside its
 * name, so both shapes come from the same source and cannot drift apart. Column cuts the ids,
 * prices and tiers out of the rows at compile time, while BuildNames walks the same rows once at
 * run time, on the first call of Names. The spans handed out refer to static storage, so callers
 * may keep them without copying.
 */
#include "game/cosmetics/CosmeticContent.h"

#include "game/cosmetics/RenamedCosmeticIds.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Brimwell::Cosmetics {

namespace {

// Persian names carry U+200C (zero-width non-joiner) where the words are written apart but touch: the
// shaper breaks the join there and then drops the mark.

struct SingleRow {
    std::string_view id;
    std::string_view name;
};

// The designs outside the lists: the two defaults, the grant-only one and the achievement reward.
constexpr std::array<SingleRow, 4> SingleRows{{
    {"bg_classic",    "بنفش کلاسیک"},
    {"bg_neon",       "شب نئونی"},
    {"bg_cyber",      "شهر سایبری"},
    {"bottle_glass",  "شیشه\u200cای"},
}};

// One step of the stage rewards. The catalog indexes both id columns with the same n, so the
// background and bottle of a row unlock together: row 7, bg_peach_sunset and bottle_cherry, at
// stage 140. Inserting or moving a row therefore changes the unlock stage of the rows after it.
// The array length is written out by hand: a row too many does not compile, but a row too few
// leaves an empty one at the end, which the catalog constructor drops for its empty id.
struct StageRewardRow {
    std::string_view background;
    std::string_view bottle;
    std::string_view backgroundName;
    std::string_view bottleName;
};

// Row n (from 1) unlocks with stage 20 * n.
constexpr std::array<StageRewardRow, 50> StageRewardRows{{
    // background id        bottle id            background name, bottle name
    {"bg_candy",             "bottle_sky",        "آبنبات", "آبی آسمانی"},
    {"bg_space",             "bottle_rose",       "فضای بی\u200cکران", "رز"},
    {"bg_toy",               "bottle_mint",       "اسباب\u200cبازی", "نعنایی"},
    {"bg_ocean",             "bottle_sunny",      "اقیانوس", "آفتابی"},
    {"bg_volcano",           "bottle_grape",      "آتشفشان", "انگوری"},
    {"bg_mint_breeze",       "bottle_ocean",      "نسیم نعنایی", "اقیانوسی"},
    {"bg_peach_sunset",      "bottle_cherry",     "غروب هلویی", "گیلاسی"},
    {"bg_lavender_hills",    "bottle_forest",     "تپه\u200cهای اسطوخودوس", "جنگلی"},
    {"bg_starry_pines",      "bottle_candy",      "کاجهای پرستاره", "آبنباتی"},
    {"bg_desert_dunes",      "bottle_frost",      "تپه\u200cهای شنی", "یخ\u200cزده"},
    {"bg_snowy_pines",       "bottle_lemon",      "کاجهای برفی", "لیمویی"},
    {"bg_cherry_pagoda",     "bottle_night",      "معبد شکوفه", "شبانه"},
    {"bg_deep_sea",          "bottle_coral",      "اعماق دریا", "مرجانی"},
    {"bg_city_dusk",         "bottle_lilac",      "شهر در غروب", "یاسی"},
    {"bg_aurora",            "bottle_copper",     "شفق قطبی", "مسی"},
    {"bg_autumn_hills",      "bottle_jade",       "تپه\u200cهای پاییزی", "یشمی"},
    {"bg_tropical_isles",    "bottle_berry",      "جزیره\u200cهای گرمسیری", "تمشکی"},
    {"bg_candy_clouds",      "bottle_sand",       "ابرهای پشمکی", "شنی"},
    {"bg_emerald_forest",    "bottle_bubble",     "جنگل زمردی", "حبابی"},
    {"bg_persian_night",     "bottle_sunset",     "شب ایرانی", "غروب"},
    {"bg_golden_peaks",      "bottle_ice",        "قله\u200cهای طلایی", "یخی"},
    {"bg_moonlit_lake",      "bottle_honey",      "دریاچه\u200cی مهتابی", "عسلی"},
    {"bg_bubblegum",         "bottle_potion",     "آدامس بادکنکی", "معجون"},
    {"bg_galaxy",            "bottle_flower",     "کهکشان", "گلدار"},
    {"bg_rain_forest",       "bottle_silver",     "جنگل بارانی", "نقره\u200cای"},
    {"bg_ice_crystals",      "bottle_pearl",      "بلورهای یخ", "مرواریدی"},
    {"bg_lava_lake",         "bottle_emerald",    "دریاچه\u200cی گدازه", "زمردی"},
    {"bg_sunflower_field",   "bottle_lava",       "مزرعه\u200cی آفتابگردان", "گدازه"},
    {"bg_winter_village",    "bottle_galaxy",     "دهکده\u200cی زمستانی", "کهکشانی"},
    {"bg_synthwave",         "bottle_sakura",     "موج رترو", "ساکورا"},
    {"bg_coral_reef",        "bottle_mosaic",     "صخره\u200cی مرجانی", "کاشی\u200cکاری"},
    {"bg_red_canyon",        "bottle_royal",      "دره\u200cی سرخ", "سلطنتی"},
    {"bg_pastel_dream",      "bottle_rainbow",    "رویای پاستلی", "رنگین\u200cکمانی"},
    {"bg_stormy_sea",        "bottle_crystal",    "دریای طوفانی", "بلوری"},
    {"bg_magic_forest",      "bottle_bronze",     "جنگل جادویی", "برنزی"},
    {"bg_castle_dusk",       "bottle_wave",       "قلعه در غروب", "موج"},
    {"bg_honeycomb",         "bottle_neon_blue",  "کندوی عسل", "نئون آبی"},
    {"bg_arctic_night",      "bottle_marble",     "شب قطبی", "مرمری"},
    {"bg_tea_terraces",      "bottle_garden",     "مزرعه\u200cی چای", "باغ"},
    {"bg_turquoise_dome",    "bottle_starlight",  "گنبد فیروزه\u200cای", "نور ستاره"},
    {"bg_sunset_beach",      "bottle_ruby",       "ساحل غروب", "یاقوتی"},
    {"bg_ringed_planet",     "bottle_arctic",     "سیاره\u200cی حلقه\u200cدار", "قطبی"},
    {"bg_crystal_cave",      "bottle_dune",       "غار بلور", "کویری"},
    {"bg_floating_isles",    "bottle_orchid",     "جزیره\u200cهای معلق", "ارکیده"},
    {"bg_midnight_garden",   "bottle_obsidian",   "باغ نیمه\u200cشب", "شبق"},
    {"bg_misty_peaks",       "bottle_aurora",     "قله\u200cهای مه\u200cآلود", "شفق"},
    {"bg_opal",              "bottle_carnival",   "اوپال", "کارناوال"},
    {"bg_royal_purple",      "bottle_sapphire",   "بنفش سلطنتی", "یاقوت کبود"},
    {"bg_celestial",         "bottle_platinum",   "آسمانی", "پلاتینی"},
    {"bg_rainbow_kingdom",   "bottle_champion",   "سرزمین رنگین\u200cکمان", "قهرمان"},
}};

// The part the catalog needs is nested as one PremiumDesign, so Column can lift it out whole. The
// name stays outside because the catalog makes its own title from the id.
struct PremiumRow {
    PremiumDesign design;
    std::string_view name;
};

// The order here becomes the catalog order, since AppendCategory adds the rows as they stand. The
// tier is stored, not worked out from the price: in both premium tables Rare ends at 3000, Epic
// runs from 4000 to 9000 and Legendary starts at 10000, so a price moved across those bounds does
// not take its tier along.
constexpr std::array<PremiumRow, 20> PremiumBackgroundRows{{
    // id                     price  tier                      name
    {{"bg_balloon_sky",        1500,  CosmeticTier::Rare},       "آسمان بادکنکی"},
    {{"bg_firefly_meadow",     2000,  CosmeticTier::Rare},       "دشت شب\u200cتاب"},
    {{"bg_snow_globe",         2500,  CosmeticTier::Rare},       "گوی برفی"},
    {{"bg_jellyfish_bay",      3000,  CosmeticTier::Rare},       "خلیج عروس دریایی"},
    {{"bg_sakura_temple",      4000,  CosmeticTier::Epic},       "معبد ساکورا"},
    {{"bg_nebula_drift",       5000,  CosmeticTier::Epic},       "سحابی"},
    {{"bg_candy_kingdom",      5500,  CosmeticTier::Epic},       "سرزمین آبنبات"},
    {{"bg_lantern_festival",   6000,  CosmeticTier::Epic},       "جشن فانوسها"},
    {{"bg_neon_rain",          7000,  CosmeticTier::Epic},       "باران نئونی"},
    {{"bg_aurora_deluxe",      8000,  CosmeticTier::Epic},       "شفق درخشان"},
    {{"bg_sunken_palace",      9000,  CosmeticTier::Epic},       "قصر غرق\u200cشده"},
    {{"bg_golden_persia",      10000, CosmeticTier::Legendary},  "پارس طلایی"},
    {{"bg_phoenix_sky",        12000, CosmeticTier::Legendary},  "آسمان ققنوس"},
    {{"bg_galaxy_swirl",       14000, CosmeticTier::Legendary},  "گرداب کهکشان"},
    {{"bg_rainbow_falls",      16000, CosmeticTier::Legendary},  "آبشار رنگین\u200cکمان"},
    {{"bg_crystal_kingdom",    18000, CosmeticTier::Legendary},  "قلمرو بلور"},
    {{"bg_diamond_night",      20000, CosmeticTier::Legendary},  "شب الماس"},
    {{"bg_dream_clouds",       22000, CosmeticTier::Legendary},  "ابرهای رویایی"},
    {{"bg_starlight_ocean",    25000, CosmeticTier::Legendary},  "اقیانوس ستاره\u200cها"},
    {{"bg_emperor_garden",     30000, CosmeticTier::Legendary},  "باغ شاهی"},
}};

// Ids must differ from those of the stage table too, because the catalog throws on a repeat:
// bottle_galaxy is the reward of stage 580, bottle_galaxy_deluxe is sold for 5000 coins.
constexpr std::array<PremiumRow, 20> PremiumBottleRows{{
    // id                     price  tier                      name
    {{"bottle_neon_pink",      1200,  CosmeticTier::Rare},       "نئون صورتی"},
    {{"bottle_candy_cane",     1800,  CosmeticTier::Rare},       "عصای آبنباتی"},
    {{"bottle_bubble_tea",     2400,  CosmeticTier::Rare},       "چای حبابی"},
    {{"bottle_frost_queen",    3000,  CosmeticTier::Rare},       "ملکه\u200cی یخ"},
    {{"bottle_sakura_bloom",   4000,  CosmeticTier::Epic},       "شکوفه\u200cی ساکورا"},
    {{"bottle_galaxy_deluxe",  5000,  CosmeticTier::Epic},       "کهکشان درخشان"},
    {{"bottle_lava_core",      6000,  CosmeticTier::Epic},       "هسته\u200cی آتشین"},
    {{"bottle_ocean_pearl",    6500,  CosmeticTier::Epic},       "مروارید دریا"},
    {{"bottle_steampunk",      7000,  CosmeticTier::Epic},       "چرخ\u200cدنده"},
    {{"bottle_rainbow_prism",  8000,  CosmeticTier::Epic},       "منشور رنگین\u200cکمان"},
    {{"bottle_jade_dynasty",   9000,  CosmeticTier::Epic},       "یشم امپراتور"},
    {{"bottle_gold",           10000, CosmeticTier::Legendary},  "طلایی"},
    {{"bottle_persian_gold",   12000, CosmeticTier::Legendary},  "طلای پارسی"},
    {{"bottle_crystal_heart",  14000, CosmeticTier::Legendary},  "قلب بلورین"},
    {{"bottle_diamond",        16000, CosmeticTier::Legendary},  "الماس"},
    {{"bottle_phoenix",        18000, CosmeticTier::Legendary},  "ققنوس"},
    {{"bottle_dragon",         20000, CosmeticTier::Legendary},  "اژدها"},
    {{"bottle_aurora_deluxe",  22000, CosmeticTier::Legendary},  "شفق شاهانه"},
    {{"bottle_royal_crown",    25000, CosmeticTier::Legendary},  "تاج شاهی"},
    {{"bottle_celestial",      30000, CosmeticTier::Legendary},  "افلاکی"},
}};

// Copies one field of each row into an array of its own. A span needs its elements side by side in
// memory, and a field inside an array of rows is not laid out that way. N carries over, so a
// column is as long as its table.
template <typename Row, std::size_t N, typename Pick>
constexpr auto Column(const std::array<Row, N>& rows, Pick pick)
{
    // The element type is whatever `pick` returns, so `pick` must return a value: an array of
    // references is not allowed. The elements are value-initialised first and then overwritten, so
    // the type also needs a default constructor.
    std::array<decltype(pick(rows[0])), N> column{};
    for (std::size_t i = 0; i < N; ++i) column[i] = pick(rows[i]);
    return column;
}

// Both stage columns come from one table and so have equal length and matching positions: index 0
// holds "bg_candy" here and "bottle_sky" in the next.
constexpr auto StageBackgroundIds = Column(StageRewardRows, [](const StageRewardRow& r) { return r.background; });
constexpr auto StageBottleIds = Column(StageRewardRows, [](const StageRewardRow& r) { return r.bottle; });
// Id, price and tier travel together and the name is left behind; the first element is
// bg_balloon_sky, 1500, Rare.
constexpr auto PremiumBackgroundDesigns = Column(PremiumBackgroundRows, [](const PremiumRow& r) { return r.design; });
constexpr auto PremiumBottleDesigns = Column(PremiumBottleRows, [](const PremiumRow& r) { return r.design; });

// Lists the names in the order CreateDefaultItems lists its designs, backgrounds before bottles: 1
// + 20 + 50 + 2, then 1 + 20 + 50, 144 in all. Unlike that list it ignores the stage count, so a
// design has its name here even in a game too short to unlock it.
std::vector<DesignName> BuildNames()
{
    std::vector<DesignName> names;
    // Rows are picked by position. Reordering SingleRows would change where these entries land in
    // the list, but not which name goes with which id.
    const auto single = [&](std::size_t i) { names.push_back({SingleRows[i].id, SingleRows[i].name}); };
    single(0);
    for (const auto& row : PremiumBackgroundRows) names.push_back({row.design.id, row.name});
    for (const auto& row : StageRewardRows) names.push_back({row.background, row.backgroundName});
    // Rows 1 and 2 close the backgrounds at indices 71 and 72; row 3, the default bottle, opens
    // the second half at index 73.
    single(1);
    single(2);
    single(3);
    for (const auto& row : PremiumBottleRows) names.push_back({row.design.id, row.name});
    for (const auto& row : StageRewardRows) names.push_back({row.bottle, row.bottleName});
    return names;
}

} // namespace

// The whole column, whatever the stage count; the caller cuts it to length with StageRewardCount.
std::span<const std::string_view> CosmeticContent::StageBackgrounds() { return StageBackgroundIds; }
std::span<const std::string_view> CosmeticContent::StageBottles() { return StageBottleIds; }
std::span<const PremiumDesign> CosmeticContent::PremiumBackgrounds() { return PremiumBackgroundDesigns; }
std::span<const PremiumDesign> CosmeticContent::PremiumBottles() { return PremiumBottleDesigns; }

// The std::less<> comparator lets callers search with a string_view without building a std::string
// first.
const std::map<std::string, std::string, std::less<>>& CosmeticContent::RenamedIds() { return RenamedCosmeticIds(); }

// Whole intervals only: at 20 stages per reward, 1000 stages give 50 and 250 give 12, the last 10
// stages adding nothing. 5000 stages would give 250 but are held to the 50 designs there are.
std::int32_t CosmeticContent::StageRewardCount(std::int32_t stageCount, std::size_t designs)
{
    // A negative stage count is raised to 0 before the division; otherwise -40 would come out as
    // -2, and the minimum below would let it through.
    const std::int64_t count = std::max<std::int32_t>(stageCount, 0) / StageRewardInterval;
    // Compared as signed 64-bit numbers, since `designs` is unsigned. The result is no larger than
    // `count`, which came from 32 bits, so narrowing it back loses nothing.
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(designs)));
}

std::span<const DesignName> CosmeticContent::Names()
{
    // Built on the first call, and the language makes that initialisation happen once even if
    // threads race to it. The vector is const and lives until the program ends, which keeps the
    // returned span valid.
    static const std::vector<DesignName> names = BuildNames();
    return names;
}

} // namespace Brimwell::Cosmetics
