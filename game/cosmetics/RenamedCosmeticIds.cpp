/*
 * Builds the id translation table on the first call and hands every caller a reference to that one
 * map.
 */
#include "game/cosmetics/RenamedCosmeticIds.h"

namespace Brimwell::Cosmetics {

const std::map<std::string, std::string, std::less<>>& RenamedCosmeticIds()
{
    // No current id on the right is also a key on the left, so one lookup reaches the final id and
    // a rewritten save passes through unchanged.
    static const std::map<std::string, std::string, std::less<>> renamed{
        // old id                   current id
        {"theme_classic_mixworks", "bg_classic"},
        {"theme_candy_mixworks",   "bg_candy"},
        {"theme_space_mixworks",   "bg_space"},
        {"theme_toy_mixworks",     "bg_toy"},
        {"theme_ocean_mixworks",   "bg_ocean"},
        {"theme_volcano_mixworks", "bg_volcano"},
        {"theme_neon_mixworks",    "bg_neon"},
        {"theme_cyber_mixworks",   "bg_cyber"},
        {"skin_glass_tank",        "bottle_glass"},
        {"skin_golden_tank",       "bottle_gold"},
        {"skin_steel_tank",        "bottle_silver"},
        {"skin_chemical_flask",    "bottle_potion"},
    };
    return renamed;
}

} // namespace Brimwell::Cosmetics
