/*
 * Turns a GameConfigAsset into JSON text and back, driven by one table per record type that pairs
 * each JSON key with a member. Writing encodes the asset into an ordered JSON tree through those
 * tables, then lays the tree out as text. Reading starts from a default asset and decodes the tree
 * over it, so a value that is absent, null or unusable leaves the default standing. Text that is
 * not a JSON object stops the read with a FormatError; a bad value inside it only adds a warning
 * that names its path. The tables and name lists are built once on first use or at compile time,
 * and no state passes from one call to the next.
 */
#include "host/GameConfigJson.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "engine/assets/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace Brimwell::Runtime {

namespace {

using Json = nlohmann::ordered_json;
using Achievements::AchievementDefinition;
using Achievements::AchievementMetric;
using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticDefinition;
using Cosmetics::CosmeticTier;
using Cosmetics::CosmeticUnlock;
using Progression::WorldDefinition;
using Puzzle::StageRuleFlags;

using Warnings = std::vector<std::string>;

// Joins the place and the complaint into one sentence. With path "config.economy.startingCoins"
// the entry begins "Game configuration: 'config.economy.startingCoins' must be", so a problem text
// has to read on from the quoted path.
void Warn(Warnings& warnings, const std::string& path, const std::string& problem)
{
    warnings.push_back("Game configuration: '" + path + "' " + problem);
}

// ---------------------------------------------------------------- enumeration names

template <typename E>
struct EnumNames;

template <>
struct EnumNames<CosmeticCategory> {
    // The order here is the order in which a refused value's warning lists the choices: "must be
    // one of Background, Bottle (or its number)". The strings are the stored spelling, so changing
    // one makes files that hold the old spelling fall back to the default.
    static constexpr std::array<std::pair<CosmeticCategory, const char*>, 2> values{{
        {CosmeticCategory::Background, "Background"},
        {CosmeticCategory::Bottle, "Bottle"},
    }};
    // The codecs reach the names through Values() alone, which lets this fixed array and the list
    // built at run time for AchievementMetric serve the same loops.
    static const auto& Values() { return values; }
};

template <>
struct EnumNames<CosmeticUnlock> {
    static constexpr std::array<std::pair<CosmeticUnlock, const char*>, 5> values{{
        {CosmeticUnlock::Default, "Default"},
        {CosmeticUnlock::Coins, "Coins"},
        {CosmeticUnlock::GrantOnly, "GrantOnly"},
        {CosmeticUnlock::Achievement, "Achievement"},
        {CosmeticUnlock::Stage, "Stage"},
    }};
    static const auto& Values() { return values; }
};

template <>
struct EnumNames<CosmeticTier> {
    static constexpr std::array<std::pair<CosmeticTier, const char*>, 4> values{{
        {CosmeticTier::Standard, "Standard"},
        {CosmeticTier::Rare, "Rare"},
        {CosmeticTier::Epic, "Epic"},
        {CosmeticTier::Legendary, "Legendary"},
    }};
    static const auto& Values() { return values; }
};

// The names of these two are the enumerations' own (ToString); only their members are listed here.
constexpr std::array<AchievementMetric, 16> Metrics{
    AchievementMetric::StagesCompleted,     AchievementMetric::ThreeStarStages,     AchievementMetric::StagesWithoutHints,
    AchievementMetric::StagesWithoutUndo,   AchievementMetric::BestStreak,          AchievementMetric::BottlesFilled,
    AchievementMetric::MovesMade,           AchievementMetric::DailyRewardsClaimed, AchievementMetric::DesignsOwned,
    AchievementMetric::PremiumDesignsOwned, AchievementMetric::MechanicStages,      AchievementMetric::HintsUsed,
    AchievementMetric::UndosUsed,           AchievementMetric::ExtraBottlesUsed,    AchievementMetric::PlayHours,
    AchievementMetric::CoinsEarned,
};

// The single flags, lowest bit first.
constexpr std::array<StageRuleFlags, 9> Flags{
    StageRuleFlags::HiddenLayers, StageRuleFlags::FrozenBottles, StageRuleFlags::LockedBottles,
    StageRuleFlags::MoveLimit,    StageRuleFlags::ColorCaps,     StageRuleFlags::NarrowNecks,
    StageRuleFlags::Stones,       StageRuleFlags::Bombs,         StageRuleFlags::Tight,
};

// Takes its members from Metrics. A metric missing from that array would be written as a bare
// number and refused when read, so a new one has to be added there too.
template <>
struct EnumNames<AchievementMetric> {
    static const std::vector<std::pair<AchievementMetric, std::string>>& Values()
    {
        // Built on the first call and kept until the program ends, because callers hold references
        // into it while they loop.
        static const auto values = [] {
            std::vector<std::pair<AchievementMetric, std::string>> list;
            for (const AchievementMetric metric : Metrics) list.emplace_back(metric, Achievements::ToString(metric));
            return list;
        }();
        return values;
    }
};

// True only for enumerations that have an EnumNames specialisation: the primary template has no
// body, so the expression fails for other types and the generic enumeration codecs drop out of
// overload resolution. StageRuleFlags has none on purpose of overloads: its combined values go to
// its own Encode and Decode.
template <typename E>
concept Named = requires { EnumNames<E>::Values(); };

// ---------------------------------------------------------------- records and their fields

template <typename R>
struct FieldOf {
    // Kept as a bare pointer in tables that live until the program ends, so it has to point to
    // text that lives as long, such as a string literal.
    const char* key;
    // Adds the member to the object under its key. Since the JSON type keeps insertion order, the
    // order of the fields in a table becomes the order of the keys in the file.
    std::function<void(const R&, Json&)> write;
    // Receives the value already looked up under the key, the full path for warnings and the list
    // they go to. It changes the record only when the value is usable.
    std::function<void(const Json&, R&, const std::string&, Warnings&)> read;
};

template <typename R>
struct Table;

// Works like Named: a type counts as a record once its Table is specialised. The compiler settles
// the answer at first use, so a specialisation has to stand before any code that asks for it.
template <typename R>
concept Described = requires { Table<R>::Fields(); };

// Every codec is declared before the tables so that each field finds its codec, nested records included.
Json Encode(std::int32_t value);
Json Encode(std::int64_t value);
Json Encode(float value);
Json Encode(bool value);
Json Encode(const std::string& value);
Json Encode(const std::vector<std::int32_t>& value);
Json Encode(StageRuleFlags value);
template <Named E>
Json Encode(E value);
template <Described R>
Json Encode(const R& record);
template <Described R>
Json Encode(const std::vector<R>& list);

// Lookup by argument type searches only the namespaces of the arguments, which for a std::int32_t
// or a record from Economy does not include this one. A codec declared after the tables would
// therefore not be found from inside Field.
void Decode(const Json& json, std::int32_t& target, const std::string& path, Warnings& warnings);
void Decode(const Json& json, std::int64_t& target, const std::string& path, Warnings& warnings);
void Decode(const Json& json, float& target, const std::string& path, Warnings& warnings);
void Decode(const Json& json, bool& target, const std::string& path, Warnings& warnings);
void Decode(const Json& json, std::string& target, const std::string& path, Warnings& warnings);
void Decode(const Json& json, std::vector<std::int32_t>& target, const std::string& path, Warnings& warnings);
void Decode(const Json& json, StageRuleFlags& target, const std::string& path, Warnings& warnings);
template <Named E>
void Decode(const Json& json, E& target, const std::string& path, Warnings& warnings);
template <Described R>
void Decode(const Json& json, R& target, const std::string& path, Warnings& warnings);
template <Described R>
void Decode(const Json& json, std::vector<R>& target, const std::string& path, Warnings& warnings);

// The type T comes from the member pointer and picks the Encode and Decode overloads at compile
// time. One line in a table thus covers both directions, and a member whose type has no codec
// fails to compile.
template <typename R, typename T>
FieldOf<R> Field(const char* key, T R::*member)
{
    // The lambdas capture the key and the member pointer by value, so they stay valid after Field
    // returns.
    return {key, [key, member](const R& record, Json& out) { out[key] = Encode(record.*member); },
            [member](const Json& json, R& record, const std::string& path, Warnings& warnings) {
                Decode(json, record.*member, path, warnings);
            }};
}

// The pattern for the record tables below. The key is the stored name and is independent of the
// member's name: a member can be renamed freely, while a changed key makes the old one in existing
// files an unknown field, which is warned about and ignored.
template <>
struct Table<Economy::EconomyConfig> {
    static const std::vector<FieldOf<Economy::EconomyConfig>>& Fields()
    {
        using R = Economy::EconomyConfig;
        // A static local, so the std::function objects are built once, on the first call, and the
        // returned reference stays valid for the loops in Encode and Decode.
        static const std::vector<FieldOf<R>> fields{
            Field("startingCoins", &R::startingCoins),
            Field("completionRewardByTier", &R::completionRewardByTier),
            Field("threeStarBonus", &R::threeStarBonus),
            Field("replayRewardFraction", &R::replayRewardFraction),
            Field("rewardedCompletionMultiplier", &R::rewardedCompletionMultiplier),
        };
        return fields;
    }
};

template <>
struct Table<Economy::AssistanceConfig> {
    static const std::vector<FieldOf<Economy::AssistanceConfig>>& Fields()
    {
        using R = Economy::AssistanceConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("undoCoinCost", &R::undoCoinCost),
            Field("hintCoinCost", &R::hintCoinCost),
            Field("extraBottleCoinCost", &R::extraBottleCoinCost),
            Field("extraMovesCoinCost", &R::extraMovesCoinCost),
            Field("extraMovesCount", &R::extraMovesCount),
            Field("undoAdEnabled", &R::undoAdEnabled),
            Field("hintAdEnabled", &R::hintAdEnabled),
            Field("extraBottleAdEnabled", &R::extraBottleAdEnabled),
            Field("extraMovesAdEnabled", &R::extraMovesAdEnabled),
        };
        return fields;
    }
};

template <>
struct Table<Gameplay::SessionConfig> {
    static const std::vector<FieldOf<Gameplay::SessionConfig>>& Fields()
    {
        using R = Gameplay::SessionConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("freeUndos", &R::freeUndos),
            Field("resetFreeUndosOnRestart", &R::resetFreeUndosOnRestart),
            Field("selectTargetOnInvalidPour", &R::selectTargetOnInvalidPour),
        };
        return fields;
    }
};

template <>
struct Table<Gameplay::StarConfig> {
    static const std::vector<FieldOf<Gameplay::StarConfig>>& Fields()
    {
        using R = Gameplay::StarConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("threeStarSlack", &R::threeStarSlack),
            Field("threeStarMinimumSlack", &R::threeStarMinimumSlack),
            Field("twoStarSlack", &R::twoStarSlack),
            Field("twoStarMinimumSlack", &R::twoStarMinimumSlack),
            Field("extraBottleCapsAtTwoStars", &R::extraBottleCapsAtTwoStars),
            Field("hintsCapAtTwoStars", &R::hintsCapAtTwoStars),
        };
        return fields;
    }
};

template <>
struct Table<Gameplay::HintConfig> {
    static const std::vector<FieldOf<Gameplay::HintConfig>>& Fields()
    {
        using R = Gameplay::HintConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("solverExpansions", &R::solverExpansions),
            Field("solverMilliseconds", &R::solverMilliseconds),
            Field("maxUndoProbe", &R::maxUndoProbe),
            Field("probeExpansions", &R::probeExpansions),
        };
        return fields;
    }
};

template <>
struct Table<DailyRewards::DailyRewardConfig> {
    static const std::vector<FieldOf<DailyRewards::DailyRewardConfig>>& Fields()
    {
        using R = DailyRewards::DailyRewardConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("rewards", &R::rewards),
            Field("allowAdDoubling", &R::allowAdDoubling),
            Field("resetCycleOnMissedDay", &R::resetCycleOnMissedDay),
        };
        return fields;
    }
};

template <>
struct Table<Ads::InterstitialConfig> {
    static const std::vector<FieldOf<Ads::InterstitialConfig>>& Fields()
    {
        using R = Ads::InterstitialConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("enabled", &R::enabled),
            Field("completionsBetween", &R::completionsBetween),
            Field("firstEligibleStage", &R::firstEligibleStage),
            Field("minSecondsBetween", &R::minSecondsBetween),
        };
        return fields;
    }
};

// Used for entries of a list, so an entry starts from AchievementDefinition's own initial values
// rather than from the built-in achievement at the same position. A key left out of an entry takes
// that initial value.
template <>
struct Table<AchievementDefinition> {
    static const std::vector<FieldOf<AchievementDefinition>>& Fields()
    {
        using R = AchievementDefinition;
        static const std::vector<FieldOf<R>> fields{
            Field("id", &R::id),
            Field("title", &R::title),
            Field("description", &R::description),
            Field("metric", &R::metric),
            Field("target", &R::target),
            Field("coinReward", &R::coinReward),
            Field("cosmeticReward", &R::cosmeticReward),
            Field("mechanic", &R::mechanic),
        };
        return fields;
    }
};

template <>
struct Table<CosmeticDefinition> {
    static const std::vector<FieldOf<CosmeticDefinition>>& Fields()
    {
        using R = CosmeticDefinition;
        static const std::vector<FieldOf<R>> fields{
            Field("id", &R::id),
            Field("displayName", &R::displayName),
            Field("category", &R::category),
            Field("unlock", &R::unlock),
            Field("coinPrice", &R::coinPrice),
            Field("unlockStage", &R::unlockStage),
            Field("tier", &R::tier),
        };
        return fields;
    }
};

// The reader takes each number by itself; how firstStage and lastStage relate within a world, or
// from one world to the next, is not looked at here.
template <>
struct Table<WorldDefinition> {
    static const std::vector<FieldOf<WorldDefinition>>& Fields()
    {
        using R = WorldDefinition;
        static const std::vector<FieldOf<R>> fields{
            Field("number", &R::number),
            Field("id", &R::id),
            Field("displayName", &R::displayName),
            Field("themeId", &R::themeId),
            Field("firstStage", &R::firstStage),
            Field("lastStage", &R::lastStage),
        };
        return fields;
    }
};

// The tables of the nested types have to come before this one, because its fields make the
// compiler decide whether each of those types is Described.
template <>
struct Table<Core::GameConfig> {
    static const std::vector<FieldOf<Core::GameConfig>>& Fields()
    {
        using R = Core::GameConfig;
        static const std::vector<FieldOf<R>> fields{
            Field("economy", &R::economy),
            Field("assistance", &R::assistance),
            Field("session", &R::session),
            Field("stars", &R::stars),
            Field("hints", &R::hints),
            Field("dailyRewards", &R::dailyRewards),
            Field("interstitials", &R::interstitials),
            Field("achievements", &R::achievements),
            Field("cosmetics", &R::cosmetics),
            Field("worlds", &R::worlds),
        };
        return fields;
    }
};

// The outermost record, where both Write and Read begin. Its keys open the paths in warnings, as
// in "config.economy.startingCoins".
template <>
struct Table<GameConfigAsset> {
    static const std::vector<FieldOf<GameConfigAsset>>& Fields()
    {
        using R = GameConfigAsset;
        static const std::vector<FieldOf<R>> fields{
            Field("config", &R::config),
            Field("simulateServicesInDevelopment", &R::simulateServicesInDevelopment),
        };
        return fields;
    }
};

// ---------------------------------------------------------------- writing

// The double nearest to the float's shortest decimal form, so the file shows 0.15 rather than the
// float's binary expansion, and reading it back gives the same float.
double ShortestFloat(float value)
{
    // JSON has no notation for infinity or NaN, and the library would print them as null, which
    // the reader takes as "keep the default". Zero is written instead.
    if (!std::isfinite(value)) return 0.0;
    // For 0.15f the text is "0.15", which parses to the double 0.15 and prints as 0.15. Widening
    // the float directly would print 0.15000000596046448.
    const std::string text = Text::FromFloat(value);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

Json Encode(std::int32_t value) { return value; }
Json Encode(std::int64_t value) { return value; }
Json Encode(float value) { return ShortestFloat(value); }
Json Encode(bool value) { return value; }
Json Encode(const std::string& value) { return value; }
Json Encode(const std::vector<std::int32_t>& value) { return value; }

// Written as names joined by ", " in the order of Flags, or "None" when no bit is set. Decode
// splits the text at the commas again.
Json Encode(StageRuleFlags value)
{
    const auto bits = static_cast<std::int32_t>(value);
    // Gathers the bits that found a name. If it differs from the whole value at the end, the text
    // would lose something, so the number is written in its place.
    std::int32_t named = 0;
    std::string text;
    for (const StageRuleFlags flag : Flags) {
        if (Puzzle::HasFlag(value, flag)) {
            named |= static_cast<std::int32_t>(flag);
            text += text.empty() ? "" : ", ";
            text += Puzzle::ToString(flag);
        }
    }
    if (named != bits) {
        return bits;  // bits without a name can only be kept as the number
    }
    return text.empty() ? std::string("None") : text;
}

// Writing the name rather than the number keeps stored files valid when the enumeration's members
// are renumbered. A value without a listed name goes out as its number.
template <Named E>
Json Encode(E value)
{
    for (const auto& [member, name] : EnumNames<E>::Values()) {
        if (member == value) {
            return name;
        }
    }
    return static_cast<std::int32_t>(value);
}

template <Described R>
Json Encode(const R& record)
{
    Json out = Json::object();
    for (const FieldOf<R>& field : Table<R>::Fields()) {
        field.write(record, out);
    }
    return out;
}

template <Described R>
Json Encode(const std::vector<R>& list)
{
    Json out = Json::array();
    for (const R& record : list) {
        out.push_back(Encode(record));
    }
    return out;
}

// ---------------------------------------------------------------- reading

bool WholeNumber(const Json& json, std::int64_t low, std::int64_t high, std::int64_t& number)
{
    // The parser stores whole numbers without a minus sign as unsigned, and is_number_integer() is
    // true for those as well, so this test has to come first. It compares before the cast, since a
    // value above the signed maximum would otherwise turn negative. The caller's high must not be
    // negative.
    if (json.is_number_unsigned()) {
        const std::uint64_t value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(high)) {
            return false;
        }
        number = static_cast<std::int64_t>(value);
    } else if (json.is_number_integer()) {
        number = json.get<std::int64_t>();
    } else if (json.is_number_float()) {
        // Numbers written with a point or an exponent arrive here: 1e3 gives 1000, while 3.5 is
        // refused because its truncated value, 3, differs. The range is tested before the cast,
        // since converting a double that does not fit the integer type is undefined; the negated
        // form also refuses NaN.
        const double value = json.get<double>();
        // A writer may put 3.0 for a whole number.
        if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high)) || std::trunc(value) != value) {
            return false;
        }
        number = static_cast<std::int64_t>(value);
    } else {
        return false;
    }
    return number >= low && number <= high;
}

void Decode(const Json& json, std::int32_t& target, const std::string& path, Warnings& warnings)
{
    std::int64_t number = 0;
    if (!WholeNumber(json, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), number)) {
        Warn(warnings, path, "must be a whole number from -2147483648 to 2147483647; the default is kept.");
        return;
    }
    target = static_cast<std::int32_t>(number);
}

void Decode(const Json& json, std::int64_t& target, const std::string& path, Warnings& warnings)
{
    std::int64_t number = 0;
    // Beyond 2^53 a double no longer holds every whole number, so only exact integers go that far.
    const std::int64_t limit = json.is_number_float() ? (std::int64_t{1} << 53) : std::numeric_limits<std::int64_t>::max();
    // The bounds depend on how the number was written. 9007199254740993 is exact as an integer and
    // passes, but 9007199254740993.0 is read as a double that cannot hold the last digit; limiting
    // doubles to 2^53 either way keeps the accepted range to magnitudes where neighbouring whole
    // numbers stay distinct.
    if (!WholeNumber(json, json.is_number_float() ? -limit : std::numeric_limits<std::int64_t>::min(), limit, number)) {
        Warn(warnings, path, "must be a whole number; the default is kept.");
        return;
    }
    target = number;
}

void Decode(const Json& json, float& target, const std::string& path, Warnings& warnings)
{
    // The size is tested while the value is still a double, because narrowing one beyond the float
    // range is undefined: 1e39 is a valid double but exceeds the largest float, about 3.4e38.
    // Whole numbers such as 2 are accepted too.
    if (!json.is_number() || std::fabs(json.get<double>()) > std::numeric_limits<float>::max()) {
        Warn(warnings, path, "must be a number; the default is kept.");
        return;
    }
    target = static_cast<float>(json.get<double>());
}

void Decode(const Json& json, bool& target, const std::string& path, Warnings& warnings)
{
    // Only the JSON literals count; 0, 1 and "true" in quotes are refused.
    if (!json.is_boolean()) {
        Warn(warnings, path, "must be true or false; the default is kept.");
        return;
    }
    target = json.get<bool>();
}

void Decode(const Json& json, std::string& target, const std::string& path, Warnings& warnings)
{
    if (!json.is_string()) {
        Warn(warnings, path, "must be a text; the default is kept.");
        return;
    }
    target = json.get<std::string>();
}

// All or nothing. Leaving out one bad entry would move the later ones to other positions, so [10,
// "x", 20] warns about entry [1] and leaves the target as it was. An empty list is valid and
// empties the target.
void Decode(const Json& json, std::vector<std::int32_t>& target, const std::string& path, Warnings& warnings)
{
    if (!json.is_array()) {
        Warn(warnings, path, "must be a list of whole numbers; the default is kept.");
        return;
    }
    // Collected apart from the target, so a failure halfway through leaves no mixture of old and
    // new values.
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i < json.size(); ++i) {
        std::int64_t number = 0;
        if (!WholeNumber(json[i], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), number)) {
            Warn(warnings, path + "[" + std::to_string(i) + "]",
                 "must be a whole number from -2147483648 to 2147483647; the whole list keeps its default.");
            return;
        }
        values.push_back(static_cast<std::int32_t>(number));
    }
    target = std::move(values);
}

// Accepts a number, "None" or a list of names, and changes the target only once the whole value
// has been understood.
void Decode(const Json& json, StageRuleFlags& target, const std::string& path, Warnings& warnings)
{
    std::int32_t all = 0;
    for (const StageRuleFlags flag : Flags) all |= static_cast<std::int32_t>(flag);
    const char* problem = "must be mechanic names joined by commas (\"FrozenBottles, Bombs\"), \"None\" or their "
                          "number; the default is kept.";
    std::int64_t number = 0;
    if (WholeNumber(json, 0, all, number)) {
        // The range check stops numbers above the combined flags; the mask stops those below it
        // that use a bit no flag has. With flags 1 and 4, for example, the combination is 5, and 2
        // would pass the range but fail here.
        if ((static_cast<std::int32_t>(number) & ~all) != 0) {
            Warn(warnings, path, problem);
            return;
        }
        target = static_cast<StageRuleFlags>(number);
        return;
    }
    if (!json.is_string()) {
        Warn(warnings, path, problem);
        return;
    }
    const std::string text = json.get<std::string>();
    // "None" counts only as the entire text. It is not among Flags, so "None, Bombs" fails in the
    // loop below.
    if (Text::TrimAscii(text) == "None") {
        target = StageRuleFlags::None;
        return;
    }
    StageRuleFlags flags = StageRuleFlags::None;
    // A view into text, which has to stay alive and unchanged until the loop ends.
    std::string_view rest = text;
    while (true) {
        // For "FrozenBottles, Bombs" the comma is at 13: the first part is "FrozenBottles", 14
        // characters are dropped, and " Bombs" is trimmed and matched next. Without a comma, find
        // gives npos and substr takes the whole remainder as the last part.
        const std::size_t comma = rest.find(',');
        const std::string_view part = Text::TrimAscii(rest.substr(0, comma));
        bool known = false;
        for (const StageRuleFlags flag : Flags) {
            if (part == Puzzle::ToString(flag)) {
                flags |= flag;
                known = true;
            }
        }
        // One unknown part refuses the whole text. An empty part is unknown as well, so an empty
        // text or a trailing comma ends here. A repeated name does no harm, since it sets the same
        // bit again.
        if (!known) {
            Warn(warnings, path, problem);
            return;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    target = flags;
}

// A text has to match a name exactly, with case and spaces; a number has to be that of a listed
// member. A number in quotes is a text and so matches only names.
template <Named E>
void Decode(const Json& json, E& target, const std::string& path, Warnings& warnings)
{
    std::string names;
    for (const auto& [member, name] : EnumNames<E>::Values()) {
        if (json.is_string() && json.get<std::string>() == name) {
            target = member;
            return;
        }
        std::int64_t number = 0;
        if (WholeNumber(json, 0, std::numeric_limits<std::int32_t>::max(), number) &&
            number == static_cast<std::int64_t>(member)) {
            target = member;
            return;
        }
        // Builds the list of choices during the search, so it is complete when the loop ends
        // without a match and the warning needs it.
        names += names.empty() ? "" : ", ";
        names += name;
    }
    Warn(warnings, path, "must be one of " + names + " (or its number); the default is kept.");
}

// Decodes over the record in place, which is how a partial object keeps the remaining defaults:
// {"economy": {"startingCoins": 50}} inside "config" changes that one value and nothing else.
template <Described R>
void Decode(const Json& json, R& target, const std::string& path, Warnings& warnings)
{
    if (json.is_null()) {
        return;
    }
    if (!json.is_object()) {
        Warn(warnings, path, "must be an object; its defaults are kept.");
        return;
    }
    const auto& fields = Table<R>::Fields();
    // Walks the keys of the file rather than the table, so the order in the file does not matter,
    // misspelled keys are noticed, and missing keys pass without a warning.
    for (const auto& [key, value] : json.items()) {
        // The outermost call passes an empty path, and the test keeps its keys from starting with
        // a dot: "config", then "config.economy".
        const std::string at = path.empty() ? key : path + "." + key;
        bool known = false;
        for (const FieldOf<R>& field : fields) {
            if (key == field.key) {
                known = true;
                // Null leaves a value as it was, like a missing key.
                if (!value.is_null()) {
                    field.read(value, target, at, warnings);
                }
            }
        }
        if (!known) {
            Warn(warnings, at, "names no field; it is ignored.");
        }
    }
}

// The list in the file replaces the default list as a whole; entries are not merged by id or
// position, and [] leaves the target empty. To change one default entry, a file has to repeat the
// others.
template <Described R>
void Decode(const Json& json, std::vector<R>& target, const std::string& path, Warnings& warnings)
{
    if (!json.is_array()) {
        Warn(warnings, path, "must be a list; the default list is kept.");
        return;
    }
    std::vector<R> list;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // The index is the position in the file, so warnings stay accurate after an earlier entry
        // was left out, even though the positions in the resulting list have shifted.
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!json[i].is_object()) {
            Warn(warnings, at, "must be an object; the entry is left out.");
            continue;
        }
        // A fresh record for each entry, so a key missing from one entry cannot pick up the value
        // of the entry before it.
        R record{};
        Decode(json[i], record, at, warnings);
        list.push_back(std::move(record));
    }
    target = std::move(list);
}

// ---------------------------------------------------------------- layout

// One line: {"id": "first_sort", "target": 1} or [10, 15, 20].
void WriteInline(const Json& json, std::string& out)
{
    if (json.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : json.items()) {
            out += first ? "" : ", ";
            first = false;
            // Passing the key through a JSON string adds the quotes and any escapes it needs.
            out += Json(key).dump() + ": ";
            WriteInline(value, out);
        }
        out += '}';
    } else if (json.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < json.size(); ++i) {
            out += i == 0 ? "" : ", ";
            WriteInline(json[i], out);
        }
        out += ']';
    } else {
        // Numbers, texts, booleans and null are printed by the library, which throws when a text
        // is not valid UTF-8; that exception leaves through Write.
        out += json.dump();
    }
}

// Records one key a line, lists of records one entry a line and lists of numbers on one line, so a
// diff of the file shows exactly which value or which row changed.
void WriteBlock(const Json& json, int depth, std::string& out)
{
    // Two spaces per level. At depth 0 the keys are indented by 2 and the closing brace by 0; the
    // value of "config" is written at depth 1, with its keys at 4 and its brace at 2. The opening
    // brace needs no indent, since it follows the key on the same line.
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (json.is_object() && !json.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, value] : json.items()) {
            out += indent + Json(key).dump() + ": ";
            WriteBlock(value, depth + 1, out);
            out += ++i < json.size() ? ",\n" : "\n";
        }
        // The first entry decides the layout for the whole list. Empty lists and objects skip both
        // block forms and come out as [] and {} on the key's line.
        out += closing + "}";
    } else if (json.is_array() && !json.empty() && json[0].is_object()) {
        out += "[\n";
        for (std::size_t i = 0; i < json.size(); ++i) {
            out += indent;
            WriteInline(json[i], out);
            out += i + 1 < json.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else {
        WriteInline(json, out);
    }
}

}  // namespace

// The order of keys comes from the tables and the layout from the values alone, so equal assets
// give identical text. The text ends with a newline.
std::string GameConfigJson::Write(const GameConfigAsset& asset)
{
    std::string text;
    WriteBlock(Encode(asset), 0, text);
    return text + "\n";
}

// Throws FormatError when nothing can be read from the text; otherwise returns an asset and
// appends a warning for each value it passed over. The caller's list is not cleared first.
GameConfigAsset GameConfigJson::Read(std::string_view text, std::vector<std::string>& warnings)
{
    // Runs on the raw text before the parser builds anything from it; a non-empty answer is the
    // error message.
    if (std::string problem = Engine::JsonNestingProblem("Game configuration", text); !problem.empty()) {
        throw FormatError(problem);
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        // Turns the library's exception into a FormatError, so callers need to handle just one
        // type for bad text. Numbers too large for a double, such as 1e999, also end here.
        throw FormatError(std::string("Game configuration: the text is not JSON (") + error.what() + ").");
    }
    if (!json.is_object()) {
        throw FormatError("Game configuration: the text must hold one JSON object.");
    }
    // The constructor fills in the built-in configuration, which is what "the default is kept"
    // refers to for values outside lists of records. The text {} therefore yields a default asset
    // and no warnings.
    GameConfigAsset asset;
    Decode(json, asset, "", warnings);
    return asset;
}

}  // namespace Brimwell::Runtime
