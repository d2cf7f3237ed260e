#pragma once
// The committed description of the game's stage content: how many worlds, what each world deals
// (colours rising across the world, capacity, empty bottles, the difficulty it aims for, how often and
// how many mechanics it mixes), when each mechanic is first shown and the settings of its values. With a
// seed it fixes every stage the content tool makes.
#include "puzzle/StageRuleFlags.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Content {

// A closed range of whole numbers.
struct IntRange {
    int low = 0;
    int high = 0;
};

// A range of figures, read from low at a world's first stage to high at its last.
struct FloatRange {
    double low = 0;
    double high = 0;
};

// One of the nine mechanics a stage can use, in the order of their flags.
enum class Mechanic { Hidden, Frozen, Locked, MoveLimit, Capped, Necks, Stones, Bombs, Tight };

inline constexpr int MechanicCount = 9;

// The flag a mechanic sets on the stage.
Puzzle::StageRuleFlags FlagOf(Mechanic mechanic) noexcept;
// "hidden", "frozen", "locked", "moveLimit", "capped", "necks", "stones", "bombs", "tight".
std::string_view NameOf(Mechanic mechanic) noexcept;
// False for a name outside that list.
bool TryMechanicFromName(std::string_view name, Mechanic& mechanic) noexcept;

struct WorldPlan {
    int world = 0;
    std::string theme;
    IntRange capacity{4, 4};    // drawn per deal
    IntRange colors{2, 4};      // from the first stage to the last, rounded
    IntRange empty{2, 2};       // empty bottles, drawn per deal
    FloatRange score{0, 10};    // difficulty aimed at, from the first stage to the last
    double mechanicShare = 0;   // share of stages (after the introductions) that use mechanics
    int maxMechanics = 1;       // most mechanics mixed on one stage
    int extraBottles = 1;       // extra bottles offered on stages that are not tight
};

// The stage where a mechanic is first shown, alone, on an easy deal; the `practice` stages after it use
// it alone too before it joins the mix.
struct Introduction {
    Mechanic mechanic = Mechanic::Hidden;
    int stage = 0;
    int practice = 0;
};

// Fixed settings for one stage (the tutorial stages), in place of what its world would give it.
struct StageOverride {
    int stage = 0;
    std::optional<int> colors;
    std::optional<IntRange> capacity;
    std::optional<IntRange> empty;
    std::optional<double> score;
};

// Value ranges of the mechanics; the generator draws within them per deal.
struct MechanicSettings {
    IntRange hiddenUnits{1, 2};     // bottom units hidden in one bottle
    IntRange hiddenBottles{1, 3};   // bottles that hide units
    IntRange frozenMoves{2, 6};
    IntRange stones{1, 2};
    IntRange bombMoves{10, 20};
    IntRange moveLimitSlack{2, 5};  // moves allowed beyond the stored solution
};

struct ContentPlan {
    std::string name;
    std::int32_t seed = 0;
    int stagesPerWorld = 100;
    int attempts = 16;              // deals per stage before the closest one is taken
    // An introduction deals at most this many colours (and at least three) and aims at most at this
    // score, whatever its world, so a new mechanic is met on an easy stage.
    int introductionColors = 4;
    double introductionScore = 10;
    // Score thresholds between tiers: below the first is Tutorial, at or above the last Master.
    std::vector<double> tierThresholds;
    // Limits of the analysis of each deal.
    int maxEnumeratedStates = 200000;
    int maxSolverExpansions = 300000;
    int fallbackProbeExpansions = 4000;
    int playouts = 48;
    std::vector<WorldPlan> worlds;
    std::vector<Introduction> introductions;
    std::vector<StageOverride> overrides;
    MechanicSettings mechanics;

    int StageCount() const noexcept { return stagesPerWorld * static_cast<int>(worlds.size()); }

    // Raises FormatError naming the key for a missing or malformed entry, and for a plan that cannot
    // work (no world, thresholds out of order, an introduction outside the stages).
    static ContentPlan Parse(std::string_view json);
    static ContentPlan Load(const std::filesystem::path& path);
};

}  // namespace Brimwell::Content
