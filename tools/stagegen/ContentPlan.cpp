/*
 * Reads a content plan from JSON into a ContentPlan and stops with a FormatError at the first
 * entry it refuses. Small readers fetch single values, check their type and fall back to the
 * default already in the structure; Parse then checks the limits. It goes from general settings to
 * worlds and only then to introductions and stage overrides, because their stage numbers are
 * checked against a total that depends on the worlds. Load only fetches the file's bytes and hands
 * them to Parse. The mechanic helpers translate between enum values, plan names and stage flags.
 */
#include "tools/stagegen/ContentPlan.h"

#include "core/Errors.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>

namespace Brimwell::Content {

namespace {

using Json = nlohmann::json;

// Indexed by the value of Mechanic, in both directions, so the order here must match the enum. A
// swapped pair would still build but would read plans as the wrong mechanic.
constexpr std::array<std::string_view, MechanicCount> Names{
    "hidden", "frozen", "locked", "moveLimit", "capped", "necks", "stones", "bombs", "tight",
};

// Does not return, so callers go on after a failed check without a branch of their own. Path and
// key together name the spot, as in "Content plan: 'worlds[0].capacity' must lie within 2..8."
[[noreturn]] void Fail(const std::string& key, const std::string& problem)
{
    throw FormatError("Content plan: '" + key + "' " + problem);
}

// Hands back a reference into the given object, which must outlive its use.
const Json& Require(const Json& object, const std::string& key, const std::string& path)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        Fail(path + key, "is missing.");
    }
    return *it;
}

// The fallback stands in only for a missing key. A key that is present with another type, null
// included, is an error, and so is 4.0, which the JSON library holds as a floating-point number.
int ReadInt(const Json& object, const std::string& key, const std::string& path, int fallback, bool required = false)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            Fail(path + key, "is missing.");
        }
        return fallback;
    }
    if (!it->is_number_integer()) {
        Fail(path + key, "must be a whole number.");
    }
    return it->get<int>();
}

// Whole numbers are accepted too, so a plan can write 10 as well as 10.5.
double ReadDouble(const Json& object, const std::string& key, const std::string& path, double fallback)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        Fail(path + key, "must be a number.");
    }
    return it->get<double>();
}

IntRange ReadIntRange(const Json& object, const std::string& key, const std::string& path, IntRange fallback)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    // A single number stands for a range of one value: 5 becomes {5, 5}.
    if (it->is_number_integer()) {
        return {it->get<int>(), it->get<int>()};
    }
    // The size is tested before the elements are read, since indexing past the end of a constant
    // JSON array is undefined.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer()) {
        Fail(path + key, "must be a whole number or a pair [low, high].");
    }
    IntRange range{(*it)[0].get<int>(), (*it)[1].get<int>()};
    // Callers build on this order: with low no greater than high, testing low against the bottom
    // limit and high against the top one covers the whole range.
    if (range.high < range.low) {
        Fail(path + key, "has its high end below its low end.");
    }
    return range;
}

// Has no fallback, so the key must be there. The two ends are not compared, because they are the
// values at the first and last stage and may also fall.
FloatRange ReadFloatRange(const Json& object, const std::string& key, const std::string& path)
{
    const Json& value = Require(object, key, path);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        Fail(path + key, "must be a pair [first, last].");
    }
    return {value[0].get<double>(), value[1].get<double>()};
}

}  // namespace

// The switch has no default, so compilers that check enum switches can point out a mechanic added
// without a flag. The return after it covers values outside the enum.
Puzzle::StageRuleFlags FlagOf(Mechanic mechanic) noexcept
{
    using Puzzle::StageRuleFlags;
    switch (mechanic) {
    case Mechanic::Hidden: return StageRuleFlags::HiddenLayers;
    case Mechanic::Frozen: return StageRuleFlags::FrozenBottles;
    case Mechanic::Locked: return StageRuleFlags::LockedBottles;
    case Mechanic::MoveLimit: return StageRuleFlags::MoveLimit;
    case Mechanic::Capped: return StageRuleFlags::ColorCaps;
    case Mechanic::Necks: return StageRuleFlags::NarrowNecks;
    case Mechanic::Stones: return StageRuleFlags::Stones;
    case Mechanic::Bombs: return StageRuleFlags::Bombs;
    case Mechanic::Tight: return StageRuleFlags::Tight;
    }
    return StageRuleFlags::None;
}

// The value is used as an index without a check, so it must be one of the enum's own.
std::string_view NameOf(Mechanic mechanic) noexcept { return Names[static_cast<std::size_t>(mechanic)]; }

// The match is exact, including case, and the output keeps its old value when nothing matches.
bool TryMechanicFromName(std::string_view name, Mechanic& mechanic) noexcept
{
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            mechanic = static_cast<Mechanic>(i);
            return true;
        }
    }
    return false;
}

ContentPlan ContentPlan::Parse(std::string_view text)
{
    Json root;
    // The library's own exception is turned into FormatError, so callers meet one type for bad
    // syntax and bad content alike.
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw FormatError(std::string("Content plan is not valid JSON: ") + e.what());
    }
    if (!root.is_object()) {
        throw FormatError("Content plan: the top level must be an object.");
    }
    // Starts with the defaults from the header. Passing a member as its own fallback leaves it
    // unchanged when the key is missing.
    ContentPlan plan;
    const Json& name = Require(root, "name", "");
    if (!name.is_string()) {
        Fail("name", "must be a text.");
    }
    plan.name = name.get<std::string>();
    // Marked as required, so the 0 is never used as a seed by omission.
    plan.seed = ReadInt(root, "seed", "", 0, true);
    plan.stagesPerWorld = ReadInt(root, "stagesPerWorld", "", plan.stagesPerWorld);
    // With two stages or more, a world's first and last stage are different ones.
    if (plan.stagesPerWorld < 2) {
        Fail("stagesPerWorld", "must be at least 2.");
    }
    plan.attempts = ReadInt(root, "attempts", "", plan.attempts);
    if (plan.attempts < 1) {
        Fail("attempts", "must be at least 1.");
    }
    plan.introductionColors = ReadInt(root, "introductionColors", "", plan.introductionColors);
    if (plan.introductionColors < 3 || plan.introductionColors > 15) {
        Fail("introductionColors", "must lie within 3..15.");
    }
    plan.introductionScore = ReadDouble(root, "introductionScore", "", plan.introductionScore);
    // The whole block may be left out, and so may any key within it.
    if (const auto it = root.find("analysis"); it != root.end()) {
        plan.maxEnumeratedStates = ReadInt(*it, "maxEnumeratedStates", "analysis.", plan.maxEnumeratedStates);
        plan.maxSolverExpansions = ReadInt(*it, "maxSolverExpansions", "analysis.", plan.maxSolverExpansions);
        plan.fallbackProbeExpansions =
            ReadInt(*it, "fallbackProbeExpansions", "analysis.", plan.fallbackProbeExpansions);
        plan.playouts = ReadInt(*it, "playouts", "analysis.", plan.playouts);
    }

    const Json& tiers = Require(root, "tierThresholds", "");
    // Six boundaries separate seven tiers, so a list of another length could not be matched to
    // them.
    if (!tiers.is_array() || tiers.size() != 6) {
        Fail("tierThresholds", "must list the six scores between the seven tiers.");
    }
    for (const Json& value : tiers) {
        if (!value.is_number()) {
            Fail("tierThresholds", "must hold numbers.");
        }
        // Equal neighbours are refused as well, since 20 followed by 20 would leave a tier that no
        // score can reach. The emptiness test must come first because back() needs an element.
        if (!plan.tierThresholds.empty() && value.get<double>() <= plan.tierThresholds.back()) {
            Fail("tierThresholds", "must rise strictly.");
        }
        plan.tierThresholds.push_back(value.get<double>());
    }

    const Json& worlds = Require(root, "worlds", "");
    if (!worlds.is_array() || worlds.empty()) {
        Fail("worlds", "must be a non-empty list.");
    }
    // A world's number is its place in the list counted from 1, so reordering the entries
    // renumbers the worlds and their stages.
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const Json& w = worlds[i];
        const std::string path = "worlds[" + std::to_string(i) + "].";
        if (!w.is_object()) {
            Fail("worlds[" + std::to_string(i) + "]", "must be an object.");
        }
        WorldPlan world;
        world.world = static_cast<int>(i) + 1;
        // A missing theme, or one that is not a text, leaves the field empty and raises no error.
        if (const auto theme = w.find("theme"); theme != w.end() && theme->is_string()) {
            world.theme = theme->get<std::string>();
        }
        world.capacity = ReadIntRange(w, "capacity", path, world.capacity);
        world.colors = ReadIntRange(w, "colors", path, world.colors);
        world.empty = ReadIntRange(w, "empty", path, world.empty);
        // The one world setting without a default, so every world has to state it.
        world.score = ReadFloatRange(w, "score", path);
        world.mechanicShare = ReadDouble(w, "mechanicShare", path, world.mechanicShare);
        world.maxMechanics = ReadInt(w, "maxMechanics", path, world.maxMechanics);
        world.extraBottles = ReadInt(w, "extraBottles", path, world.extraBottles);
        if (world.capacity.low < 2 || world.capacity.high > 8) {
            Fail(path + "capacity", "must lie within 2..8.");
        }
        if (world.colors.low < 2 || world.colors.high > 15) {
            Fail(path + "colors", "must lie within 2..15.");
        }
        // Counts one bottle per colour plus the empty ones, at the top of both ranges: 15 colours
        // leave room for at most 9 empty bottles, as 15 + 9 = 24.
        if (world.empty.low < 1 || world.colors.high + world.empty.high > 24) {
            Fail(path + "empty", "must be at least 1 and leave room within 24 bottles.");
        }
        if (world.maxMechanics < 1 || world.maxMechanics > MechanicCount) {
            Fail(path + "maxMechanics", "must lie within 1..9.");
        }
        plan.worlds.push_back(std::move(world));
    }

    // Must come after the worlds, because StageCount multiplies by their number and would still be
    // 0 before them. Three worlds of 100 stages allow introductions at 2..300.
    if (const auto it = root.find("introductions"); it != root.end()) {
        if (!it->is_array()) {
            Fail("introductions", "must be a list.");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            const std::string path = "introductions[" + std::to_string(i) + "].";
            Introduction intro;
            const Json& mechanic = Require(entry, "mechanic", path);
            // The type test runs first, as reading a text out of another JSON type throws the
            // library's exception instead of FormatError.
            if (!mechanic.is_string() || !TryMechanicFromName(mechanic.get<std::string>(), intro.mechanic)) {
                Fail(path + "mechanic", "must name one of the nine mechanics.");
            }
            intro.stage = ReadInt(entry, "stage", path, 0, true);
            intro.practice = ReadInt(entry, "practice", path, 0);
            if (intro.stage < 2 || intro.stage > plan.StageCount()) {
                Fail(path + "stage", "must be a stage after the first.");
            }
            // Refusing repeats keeps the list to one entry per mechanic, so this scan stays short.
            for (const Introduction& earlier : plan.introductions) {
                if (earlier.mechanic == intro.mechanic) {
                    Fail(path + "mechanic", "is introduced twice.");
                }
            }
            plan.introductions.push_back(intro);
        }
    }

    if (const auto it = root.find("stages"); it != root.end()) {
        if (!it->is_array()) {
            Fail("stages", "must be a list.");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            const std::string path = "stages[" + std::to_string(i) + "].";
            StageOverride stage;
            stage.stage = ReadInt(entry, "stage", path, 0, true);
            if (stage.stage < 1 || stage.stage > plan.StageCount()) {
                Fail(path + "stage", "must be one of the plan's stages.");
            }
            // Keys are looked up before reading so that an absent one leaves the optional empty,
            // which differs from a set value. The fallbacks passed below are therefore never used.
            if (entry.contains("colors")) {
                stage.colors = ReadInt(entry, "colors", path, 2);
            }
            if (entry.contains("capacity")) {
                stage.capacity = ReadIntRange(entry, "capacity", path, {});
            }
            if (entry.contains("empty")) {
                stage.empty = ReadIntRange(entry, "empty", path, {});
            }
            if (entry.contains("score")) {
                stage.score = ReadDouble(entry, "score", path, 0);
            }
            plan.overrides.push_back(stage);
        }
    }

    if (const auto it = root.find("mechanics"); it != root.end()) {
        // A reference into the plan, so the reads below change the plan itself and keep its
        // defaults for absent keys.
        MechanicSettings& m = plan.mechanics;
        m.hiddenUnits = ReadIntRange(*it, "hiddenUnits", "mechanics.", m.hiddenUnits);
        m.hiddenBottles = ReadIntRange(*it, "hiddenBottles", "mechanics.", m.hiddenBottles);
        m.frozenMoves = ReadIntRange(*it, "frozenMoves", "mechanics.", m.frozenMoves);
        m.stones = ReadIntRange(*it, "stones", "mechanics.", m.stones);
        m.bombMoves = ReadIntRange(*it, "bombMoves", "mechanics.", m.bombMoves);
        m.moveLimitSlack = ReadIntRange(*it, "moveLimitSlack", "mechanics.", m.moveLimitSlack);
        // The upper limit is one below the largest capacity a world may ask for, 8.
        if (m.hiddenUnits.low < 1 || m.hiddenUnits.high > 7) {
            Fail("mechanics.hiddenUnits", "must lie within 1..7.");
        }
        if (m.hiddenBottles.low < 1) {
            Fail("mechanics.hiddenBottles", "must be at least 1.");
        }
        if (m.frozenMoves.low < 1 || m.frozenMoves.high > 15) {
            Fail("mechanics.frozenMoves", "must lie within 1..15.");
        }
        if (m.stones.low < 1 || m.stones.high > 7) {
            Fail("mechanics.stones", "must lie within 1..7.");
        }
        if (m.bombMoves.low < 1 || m.bombMoves.high > 40) {
            Fail("mechanics.bombMoves", "must lie within 1..40.");
        }
        // Only the lower end is limited. A slack of 0 is allowed and grants no moves beyond the
        // stored solution.
        if (m.moveLimitSlack.low < 0) {
            Fail("mechanics.moveLimitSlack", "cannot be negative.");
        }
    }
    return plan;
}

ContentPlan ContentPlan::Load(const std::filesystem::path& path)
{
    // Binary mode passes the bytes on without line-ending conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw FormatError("Content plan file " + path.string() + " cannot be read.");
    }
    std::ostringstream text;
    // An empty file yields an empty text, which Parse then rejects as invalid JSON.
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace Brimwell::Content
