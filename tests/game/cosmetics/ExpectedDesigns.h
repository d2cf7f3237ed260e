/*
 * Keeps the expected ids, names, prices and tiers in constexpr tables, so a test can walk them
 * without any set-up or run-time cost. The stage rewards are found by position and carry no stage
 * number, which makes the order of their rows part of the data. The premium rows state their price
 * and tier themselves and are sorted by rising price. The structs are aggregates filled by
 * position, so a reordered field changes the meaning of each row that uses it.
 */
#pragma once
// The design content as the game's content plan publishes it, kept apart from the game's own tables so
// a test can compare the two. The names are written as published: without any U+200C.
#include <array>
#include <cstdint>
#include <string_view>

namespace Brimwell::Cosmetics::Expected {

// Pairs a design's id with its display name. Both are views of string literals, which live as long
// as the program, so a copy stays valid and allocates nothing.
struct NamedId {
    // The prefix tells the category: bg_ for a background and bottle_ for a bottle. The tests rely
    // on the same prefixes when they filter ids.
    std::string_view id;
    // Comparing string views compares code units, not what is seen on screen. A name that looks
    // the same but holds an extra joiner such as U+200C is unequal, so a name from the game has to
    // be brought to this form before the two are compared. The size is likewise a number of code
    // units, not of letters.
    std::string_view name;
};

// The two designs won together at one stage. The stage follows from the row, counted from 1: array
// index 0 is row 1 and stage 20, index 1 is stage 40, and index 49 is stage 1000. Inserting or
// removing a row in the middle therefore shifts the stage of each row after it.
struct StageReward {
    // Comes first in the inner braces of a row. Both fields have the same type, so swapping them
    // would still compile and would put a bottle where a background is expected.
    NamedId background;
    NamedId bottle;
};

// A design sold for coins. Name comes last here, after price and tier, so a NamedId row cannot
// simply be extended into one of these.
struct Premium {
    std::string_view id;
    // In coins, and above zero in each row of both tables. Zero would mean a free design and a
    // negative price could not be paid at all.
    std::int32_t price;
    // Held as text, so it has to match the published spelling exactly, capital letter included.
    // Three values occur: Rare, Epic and Legendary.
    std::string_view tier;
    std::string_view name;
};

// bg_classic, bg_neon, bg_cyber, bottle_glass.
inline constexpr std::array<NamedId, 4> Singles{{
    {"bg_classic",    "بنفش کلاسیک"},
    {"bg_neon",       "شب نئونی"},
    {"bg_cyber",      "شهر سایبری"},
    {"bottle_glass",  "شیشهای"},
}};

// Row n unlocks with stage 20 * n.
inline constexpr std::array<StageReward, 50> StageRewards{{
    {{"bg_candy",            "آبنبات"}, {"bottle_sky",       "آبی آسمانی"}},
    {{"bg_space",            "فضای بیکران"}, {"bottle_rose",      "رز"}},
    {{"bg_toy",              "اسباببازی"}, {"bottle_mint",      "نعنایی"}},
    {{"bg_ocean",            "اقیانوس"}, {"bottle_sunny",     "آفتابی"}},
    {{"bg_volcano",          "آتشفشان"}, {"bottle_grape",     "انگوری"}},
    {{"bg_mint_breeze",      "نسیم نعنایی"}, {"bottle_ocean",     "اقیانوسی"}},
    {{"bg_peach_sunset",     "غروب هلویی"}, {"bottle_cherry",    "گیلاسی"}},
    {{"bg_lavender_hills",   "تپههای اسطوخودوس"}, {"bottle_forest",    "جنگلی"}},
    {{"bg_starry_pines",     "کاجهای پرستاره"}, {"bottle_candy",     "آبنباتی"}},
    {{"bg_desert_dunes",     "تپههای شنی"}, {"bottle_frost",     "یخزده"}},
    {{"bg_snowy_pines",      "کاجهای برفی"}, {"bottle_lemon",     "لیمویی"}},
    {{"bg_cherry_pagoda",    "معبد شکوفه"}, {"bottle_night",     "شبانه"}},
    {{"bg_deep_sea",         "اعماق دریا"}, {"bottle_coral",     "مرجانی"}},
    {{"bg_city_dusk",        "شهر در غروب"}, {"bottle_lilac",     "یاسی"}},
    {{"bg_aurora",           "شفق قطبی"}, {"bottle_copper",    "مسی"}},
    {{"bg_autumn_hills",     "تپههای پاییزی"}, {"bottle_jade",      "یشمی"}},
    {{"bg_tropical_isles",   "جزیرههای گرمسیری"}, {"bottle_berry",     "تمشکی"}},
    {{"bg_candy_clouds",     "ابرهای پشمکی"}, {"bottle_sand",      "شنی"}},
    {{"bg_emerald_forest",   "جنگل زمردی"}, {"bottle_bubble",    "حبابی"}},
    {{"bg_persian_night",    "شب ایرانی"}, {"bottle_sunset",    "غروب"}},
    {{"bg_golden_peaks",     "قلههای طلایی"}, {"bottle_ice",       "یخی"}},
    {{"bg_moonlit_lake",     "دریاچهی مهتابی"}, {"bottle_honey",     "عسلی"}},
    {{"bg_bubblegum",        "آدامس بادکنکی"}, {"bottle_potion",    "معجون"}},
    {{"bg_galaxy",           "کهکشان"}, {"bottle_flower",    "گلدار"}},
    {{"bg_rain_forest",      "جنگل بارانی"}, {"bottle_silver",    "نقرهای"}},
    {{"bg_ice_crystals",     "بلورهای یخ"}, {"bottle_pearl",     "مرواریدی"}},
    {{"bg_lava_lake",        "دریاچهی گدازه"}, {"bottle_emerald",   "زمردی"}},
    {{"bg_sunflower_field",  "مزرعهی آفتابگردان"}, {"bottle_lava",      "گدازه"}},
    {{"bg_winter_village",   "دهکدهی زمستانی"}, {"bottle_galaxy",    "کهکشانی"}},
    {{"bg_synthwave",        "موج رترو"}, {"bottle_sakura",    "ساکورا"}},
    {{"bg_coral_reef",       "صخرهی مرجانی"}, {"bottle_mosaic",    "کاشیکاری"}},
    {{"bg_red_canyon",       "درهی سرخ"}, {"bottle_royal",     "سلطنتی"}},
    {{"bg_pastel_dream",     "رویای پاستلی"}, {"bottle_rainbow",   "رنگینکمانی"}},
    {{"bg_stormy_sea",       "دریای طوفانی"}, {"bottle_crystal",   "بلوری"}},
    {{"bg_magic_forest",     "جنگل جادویی"}, {"bottle_bronze",    "برنزی"}},
    {{"bg_castle_dusk",      "قلعه در غروب"}, {"bottle_wave",      "موج"}},
    {{"bg_honeycomb",        "کندوی عسل"}, {"bottle_neon_blue", "نئون آبی"}},
    {{"bg_arctic_night",     "شب قطبی"}, {"bottle_marble",    "مرمری"}},
    {{"bg_tea_terraces",     "مزرعهی چای"}, {"bottle_garden",    "باغ"}},
    {{"bg_turquoise_dome",   "گنبد فیروزهای"}, {"bottle_starlight", "نور ستاره"}},
    {{"bg_sunset_beach",     "ساحل غروب"}, {"bottle_ruby",      "یاقوتی"}},
    {{"bg_ringed_planet",    "سیارهی حلقهدار"}, {"bottle_arctic",    "قطبی"}},
    {{"bg_crystal_cave",     "غار بلور"}, {"bottle_dune",      "کویری"}},
    {{"bg_floating_isles",   "جزیرههای معلق"}, {"bottle_orchid",    "ارکیده"}},
    {{"bg_midnight_garden",  "باغ نیمهشب"}, {"bottle_obsidian",  "شبق"}},
    {{"bg_misty_peaks",      "قلههای مهآلود"}, {"bottle_aurora",    "شفق"}},
    {{"bg_opal",             "اوپال"}, {"bottle_carnival",  "کارناوال"}},
    {{"bg_royal_purple",     "بنفش سلطنتی"}, {"bottle_sapphire",  "یاقوت کبود"}},
    {{"bg_celestial",        "آسمانی"}, {"bottle_platinum",  "پلاتینی"}},
    {{"bg_rainbow_kingdom",  "سرزمین رنگینکمان"}, {"bottle_champion",  "قهرمان"}},
}};

// Tier and price move together: Rare runs up to 3000, Epic from 4000 to 9000 and Legendary from
// 10000. A price moved across one of these borders needs its tier looked at too. The first row, at
// 1500, is the design the purchase test buys, so a new price there also changes that test's
// numbers. The array size is spelled out: one row too many fails to compile, but a missing row
// would leave an empty entry at the end.
inline constexpr std::array<Premium, 20> PremiumBackgrounds{{
    {"bg_balloon_sky",        1500,  "Rare",      "آسمان بادکنکی"},
    {"bg_firefly_meadow",     2000,  "Rare",      "دشت شبتاب"},
    {"bg_snow_globe",         2500,  "Rare",      "گوی برفی"},
    {"bg_jellyfish_bay",      3000,  "Rare",      "خلیج عروس دریایی"},
    {"bg_sakura_temple",      4000,  "Epic",      "معبد ساکورا"},
    {"bg_nebula_drift",       5000,  "Epic",      "سحابی"},
    {"bg_candy_kingdom",      5500,  "Epic",      "سرزمین آبنبات"},
    {"bg_lantern_festival",   6000,  "Epic",      "جشن فانوسها"},
    {"bg_neon_rain",          7000,  "Epic",      "باران نئونی"},
    {"bg_aurora_deluxe",      8000,  "Epic",      "شفق درخشان"},
    {"bg_sunken_palace",      9000,  "Epic",      "قصر غرقشده"},
    {"bg_golden_persia",      10000, "Legendary", "پارس طلایی"},
    {"bg_phoenix_sky",        12000, "Legendary", "آسمان ققنوس"},
    {"bg_galaxy_swirl",       14000, "Legendary", "گرداب کهکشان"},
    {"bg_rainbow_falls",      16000, "Legendary", "آبشار رنگینکمان"},
    {"bg_crystal_kingdom",    18000, "Legendary", "قلمرو بلور"},
    {"bg_diamond_night",      20000, "Legendary", "شب الماس"},
    {"bg_dream_clouds",       22000, "Legendary", "ابرهای رویایی"},
    {"bg_starlight_ocean",    25000, "Legendary", "اقیانوس ستارهها"},
    {"bg_emperor_garden",     30000, "Legendary", "باغ شاهی"},
}};

// The same tier borders as the backgrounds, but the prices differ row by row: the cheapest bottle
// is 1200 against 1500, and 6500 and 2400 occur only here. The two tables therefore cannot share
// one price list.
inline constexpr std::array<Premium, 20> PremiumBottles{{
    {"bottle_neon_pink",      1200,  "Rare",      "نئون صورتی"},
    {"bottle_candy_cane",     1800,  "Rare",      "عصای آبنباتی"},
    {"bottle_bubble_tea",     2400,  "Rare",      "چای حبابی"},
    {"bottle_frost_queen",    3000,  "Rare",      "ملکهی یخ"},
    {"bottle_sakura_bloom",   4000,  "Epic",      "شکوفهی ساکورا"},
    {"bottle_galaxy_deluxe",  5000,  "Epic",      "کهکشان درخشان"},
    {"bottle_lava_core",      6000,  "Epic",      "هستهی آتشین"},
    {"bottle_ocean_pearl",    6500,  "Epic",      "مروارید دریا"},
    {"bottle_steampunk",      7000,  "Epic",      "چرخدنده"},
    {"bottle_rainbow_prism",  8000,  "Epic",      "منشور رنگینکمان"},
    {"bottle_jade_dynasty",   9000,  "Epic",      "یشم امپراتور"},
    {"bottle_gold",           10000, "Legendary", "طلایی"},
    {"bottle_persian_gold",   12000, "Legendary", "طلای پارسی"},
    {"bottle_crystal_heart",  14000, "Legendary", "قلب بلورین"},
    {"bottle_diamond",        16000, "Legendary", "الماس"},
    {"bottle_phoenix",        18000, "Legendary", "ققنوس"},
    {"bottle_dragon",         20000, "Legendary", "اژدها"},
    {"bottle_aurora_deluxe",  22000, "Legendary", "شفق شاهانه"},
    {"bottle_royal_crown",    25000, "Legendary", "تاج شاهی"},
    {"bottle_celestial",      30000, "Legendary", "افلاکی"},
}};

} // namespace Brimwell::Cosmetics::Expected
