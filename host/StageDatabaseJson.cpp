/*
 * Converts the stage database to and from JSON text and moves that text to and from disk. Writing
 * runs from Write through the ToJson overloads. Reading runs from Load through Read and
 * ReadDatabase to ReadStage; FieldReader checks types and ranges, and ParseTracker remembers which
 * stage a syntax error lies in. An absent key other than a stage's id keeps the field's default,
 * while a present key with a bad value raises FormatError, so no half-read database is handed out.
 * The keys in ToJson and in the reading functions form pairs and must change together.
 */
#include "host/StageDatabaseJson.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "engine/assets/JsonNesting.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PuzzleLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

namespace Brimwell::Runtime {

namespace {

// Written in field order; read into a map, since a damaged file may hold a great many unknown keys
// and the ordered type finds each key by a linear search.
using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;
using Puzzle::DifficultyTier;
using Puzzle::StageDefinition;
using Puzzle::StageMetrics;
using Puzzle::StageModifiers;
using Puzzle::StageRuleFlags;

// ---------------------------------------------------------------- writing

// The double nearest to the float's shortest decimal form, so the file shows 0.25 or 0.3333333 rather
// than the float's exact binary expansion, and reading it back gives the same float.
double ShortestFloat(float value)
{
    // JSON has no form for NaN or infinity. The library would write null, which FieldReader::Float
    // refuses when the file is read back.
    if (!std::isfinite(value)) {
        return 0.0;
    }
    char text[32];
    // For 0.1f the text is "0.1", and the double parsed from it is written as 0.1; the float
    // widened directly would be written as 0.10000000149011612. The shortest form of a float fits
    // well within the 32 characters.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0.0;
    std::from_chars(text, written.ptr, result);
    return result;
}

Ordered ToJson(const StageModifiers& m)
{
    Ordered o;
    o["hidden"] = m.hidden;
    o["frozen"] = m.frozen;
    o["locked"] = m.locked;
    o["capped"] = m.capped;
    o["necks"] = m.necks;
    o["stones"] = m.stones;
    o["bombs"] = m.bombs;
    o["moveLimit"] = m.moveLimit;
    o["tight"] = m.tight;
    return o;
}

Ordered ToJson(const StageMetrics& m)
{
    Ordered o;
    o["reachableStates"] = m.reachableStates;
    o["stateSpaceComplete"] = m.stateSpaceComplete;
    o["deadStateRatio"] = ShortestFloat(m.deadStateRatio);
    o["deadEndRisk"] = ShortestFloat(m.deadEndRisk);
    o["averageBranching"] = ShortestFloat(m.averageBranching);
    o["averageOptimalChoices"] = ShortestFloat(m.averageOptimalChoices);
    o["forcedSteps"] = m.forcedSteps;
    o["temporaryMoves"] = m.temporaryMoves;
    o["greedySolveRate"] = ShortestFloat(m.greedySolveRate);
    o["randomSolveRate"] = ShortestFloat(m.randomSolveRate);
    o["initialRuns"] = m.initialRuns;
    o["freeSlots"] = m.freeSlots;
    o["emptyContainers"] = m.emptyContainers;
    return o;
}

Ordered ToJson(const StageDefinition& s)
{
    Ordered o;
    o["id"] = s.id;
    // Stored as a number, like specialRules below, so renumbering the enumeration changes the
    // meaning of files already written.
    o["tier"] = static_cast<std::int32_t>(s.tier);
    o["world"] = s.world;
    o["capacity"] = s.capacity;
    o["colorCount"] = s.colorCount;
    o["containerCount"] = s.containerCount;
    o["layout"] = s.layout;
    o["minimumMoves"] = s.minimumMoves;
    o["minimumMovesProven"] = s.minimumMovesProven;
    o["solution"] = s.solution;
    o["difficultyScore"] = ShortestFloat(s.difficultyScore);
    o["theme"] = s.theme;
    o["maxExtraBottles"] = s.maxExtraBottles;
    o["specialRules"] = static_cast<std::int32_t>(s.specialRules);
    // An absent record is written as an explicit null, which Nested reads back as an empty
    // optional.
    o["modifiers"] = s.modifiers ? ToJson(*s.modifiers) : Ordered(nullptr);
    o["canonicalHash"] = s.canonicalHash;
    o["generatorProfile"] = s.generatorProfile;
    o["generatorSeed"] = s.generatorSeed;
    o["metrics"] = s.metrics ? ToJson(*s.metrics) : Ordered(nullptr);
    return o;
}

// ---------------------------------------------------------------- reading

// Reads the keys of one JSON object, naming the object (for example «stages[4] (id 5)») and the key
// path in every error.
class FieldReader {
public:
    // Keeps a reference to the object, so the JSON value must outlive the reader. The prefix
    // carries the outer key of a nested record, so that an error names 'modifiers.moveLimit' and
    // not just 'moveLimit'.
    FieldReader(const Json& object, std::string where, std::string prefix = {})
        : object_(object), where_(std::move(where)), prefix_(std::move(prefix))
    {
    }

    // Null means that the key is absent. A key that holds a JSON null is found, and the readers
    // below refuse it, except Nested.
    const Json* Find(const char* key) const
    {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // A full message reads: Stage database: stages[4] (id 5): 'specialRules' is outside 0..511.
    [[noreturn]] void Fail(const char* key, const std::string& problem) const
    {
        std::string message = "Stage database: ";
        if (!where_.empty()) {
            message += where_ + ": ";
        }
        throw FormatError(message + "'" + prefix_ + key + "' " + problem);
    }

    // Sets the target only after every check has passed. The default bounds are those of int32,
    // which keeps the final cast exact; bounds passed in must lie within them, and `high` must not
    // be negative because it is also compared as an unsigned number.
    void Int(const char* key, std::int32_t& target, std::int64_t low = std::numeric_limits<std::int32_t>::min(),
             std::int64_t high = std::numeric_limits<std::int32_t>::max()) const
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        std::int64_t number = 0;
        if (value->is_number_integer()) {
            // Compared unsigned before the conversion: 18446744073709551615 read as a signed
            // 64-bit number would become -1 and could pass the range test below.
            if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
                Fail(key, OutOfRange(low, high));
            }
            number = value->get<std::int64_t>();
        } else if (value->is_number_float() && IsWhole(value->get<double>())) {
            // Some writers put 3.0 for a whole number; anything with a fraction is refused below.
            number = static_cast<std::int64_t>(value->get<double>());
        } else {
            Fail(key, "must be a whole number.");
        }
        if (number < low || number > high) {
            Fail(key, OutOfRange(low, high));
        }
        target = static_cast<std::int32_t>(number);
    }

    void Float(const char* key, float& target) const
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_number()) {
            Fail(key, "must be a number.");
        }
        const double number = value->get<double>();
        // Tested before narrowing, since 1e39 is finite as a double but beyond the largest float,
        // and casting such a value is undefined.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            Fail(key, "must be a finite 32-bit number.");
        }
        target = static_cast<float>(number);
    }

    void Bool(const char* key, bool& target) const
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_boolean()) {
            Fail(key, "must be true or false.");
        }
        target = value->get<bool>();
    }

    void String(const char* key, std::string& target) const
    {
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (!value->is_string()) {
            Fail(key, "must be a text.");
        }
        target = value->get<std::string>();
    }

    // Calls `read` with a reader of the nested object; a null value resets `target`.
    template <typename Record, typename ReadFn>
    void Nested(const char* key, std::optional<Record>& target, ReadFn read) const
    {
        // An absent key leaves the target alone, null empties it, and an object replaces it as a
        // whole.
        const Json* value = Find(key);
        if (value == nullptr) {
            return;
        }
        if (value->is_null()) {
            target.reset();
            return;
        }
        if (!value->is_object()) {
            Fail(key, "must be an object or null.");
        }
        // Starts from a fresh record, so keys missing in the object get the record's defaults and
        // not values the target held before. The target changes only once `read` has returned
        // without a throw.
        Record record;
        read(FieldReader(*value, where_, prefix_ + key + "."), record);
        target = std::move(record);
    }

private:
    static bool IsWhole(double number)
    {
        // The size limit keeps the later cast to a 64-bit integer defined: 1e20 is whole but would
        // not fit, so it is refused. 3.0 passes and 2.5 does not.
        return std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15;
    }

    static std::string OutOfRange(std::int64_t low, std::int64_t high)
    {
        return "is outside " + std::to_string(low) + ".." + std::to_string(high) + ".";
    }

    const Json& object_;
    std::string where_;
    std::string prefix_;
};

// Checks types only. Whether the texts make sense for the stage is decided in ReadStage, by
// StageRules::TryParse.
void ReadModifiers(const FieldReader& r, StageModifiers& m)
{
    r.String("hidden", m.hidden);
    r.String("frozen", m.frozen);
    r.String("locked", m.locked);
    r.String("capped", m.capped);
    r.String("necks", m.necks);
    r.String("stones", m.stones);
    r.String("bombs", m.bombs);
    r.Int("moveLimit", m.moveLimit);
    r.Bool("tight", m.tight);
}

void ReadMetrics(const FieldReader& r, StageMetrics& m)
{
    r.Int("reachableStates", m.reachableStates);
    r.Bool("stateSpaceComplete", m.stateSpaceComplete);
    r.Float("deadStateRatio", m.deadStateRatio);
    r.Float("deadEndRisk", m.deadEndRisk);
    r.Float("averageBranching", m.averageBranching);
    r.Float("averageOptimalChoices", m.averageOptimalChoices);
    r.Int("forcedSteps", m.forcedSteps);
    r.Int("temporaryMoves", m.temporaryMoves);
    r.Float("greedySolveRate", m.greedySolveRate);
    r.Float("randomSolveRate", m.randomSolveRate);
    r.Int("initialRuns", m.initialRuns);
    r.Int("freeSlots", m.freeSlots);
    r.Int("emptyContainers", m.emptyContainers);
}

// The nine lowest bits, 1 + 2 + 4 and so on up to 256. A flag with a higher bit needs a larger
// limit here, or ReadStage refuses every stage that uses it.
constexpr std::int32_t AllRuleFlags = 511;

// Containers in a layout text as the layout codec splits it: the trimmed text cut at each separator.
std::int64_t LayoutContainers(std::string_view layout)
{
    // Without this test a blank layout would count as one container, because the sum below starts
    // at 1.
    if (Text::IsNullOrWhiteSpace(layout)) {
        return 0;
    }
    const std::string_view body = Text::TrimAscii(layout);
    // Two separators give three containers. Empty pieces count as well, so a separator at the very
    // end adds one.
    return 1 + static_cast<std::int64_t>(std::count(body.begin(), body.end(), Puzzle::LayoutCodec::ContainerSeparator));
}

// Reads one entry of the list, or answers null for a null entry. The order of the steps matters:
// the id comes first so that later errors can name it, and the container count is checked before
// the modifiers are parsed against it.
std::shared_ptr<const StageDefinition> ReadStage(const Json& value, std::size_t index)
{
    std::string where = "stages[" + std::to_string(index) + "]";
    if (!value.is_object()) {
        if (value.is_null()) {
            return nullptr;  // an absent entry; lookups skip it
        }
        throw FormatError("Stage database: " + where + " must be a stage object or null.");
    }
    auto stage = std::make_shared<StageDefinition>();
    // This reader can name only the position in the list; it is replaced by `r` as soon as the id
    // is known.
    FieldReader first(value, where);
    if (first.Find("id") == nullptr) {
        first.Fail("id", "is missing.");
    }
    first.Int("id", stage->id);
    const FieldReader r(value, where + " (id " + std::to_string(stage->id) + ")");
    std::int32_t tier = 0;
    // Read as a plain number within the bounds of the enumeration and cast afterwards, so a number
    // past Master never becomes a tier. Without the key the tier is 0.
    r.Int("tier", tier, 0, static_cast<std::int32_t>(DifficultyTier::Master));
    stage->tier = static_cast<DifficultyTier>(tier);
    r.Int("world", stage->world);
    r.Int("capacity", stage->capacity);
    r.Int("colorCount", stage->colorCount);
    r.Int("containerCount", stage->containerCount);
    r.String("layout", stage->layout);
    // The rules and the board are sized by this count, so a damaged one must not reach them. Only a
    // record without a board (no layout, no count) may have none.
    const std::int64_t inLayout = LayoutContainers(stage->layout);
    if (stage->containerCount < 0 || stage->containerCount > Puzzle::PuzzleLayout::MaxContainers) {
        r.Fail("containerCount", Text::Format("is outside 1..{0}.", Puzzle::PuzzleLayout::MaxContainers));
    }
    // The count and the text must agree: a layout with two separators needs a containerCount of 3.
    if (inLayout != stage->containerCount) {
        r.Fail("containerCount",
               Text::Format("is {0} but the layout has {1} containers.", stage->containerCount, inLayout));
    }
    // The count equals the layout's by now, so 0 means a blank layout. If the capacity is 0 as
    // well, the record has no board and skips the capacity range; with any other capacity the
    // range applies.
    const bool noBoard = stage->containerCount == 0 && stage->capacity == 0;
    if (!noBoard && (stage->capacity < Puzzle::PuzzleLayout::MinCapacity ||
                     stage->capacity > Puzzle::PuzzleLayout::MaxCapacity)) {
        r.Fail("capacity", Text::Format("is outside {0}..{1}.", Puzzle::PuzzleLayout::MinCapacity,
                                        Puzzle::PuzzleLayout::MaxCapacity));
    }
    r.Int("minimumMoves", stage->minimumMoves);
    r.Bool("minimumMovesProven", stage->minimumMovesProven);
    r.String("solution", stage->solution);
    r.Float("difficultyScore", stage->difficultyScore);
    r.String("theme", stage->theme);
    r.Int("maxExtraBottles", stage->maxExtraBottles);
    std::int32_t flags = 0;
    r.Int("specialRules", flags, 0, AllRuleFlags);
    stage->specialRules = static_cast<StageRuleFlags>(flags);
    r.Nested("modifiers", stage->modifiers, ReadModifiers);
    if (stage->modifiers) {
        // Checked here, where the error can name the stage, rather than when the stage first starts.
        std::shared_ptr<const Puzzle::StageRules> rules;
        std::string problem;
        // The parsed rules are dropped afterwards; only the verdict and the problem text are used.
        if (!Puzzle::StageRules::TryParse(&*stage->modifiers, stage->containerCount, rules, problem)) {
            r.Fail("modifiers", "do not read: " + Text::EscapeControls(problem));
        }
    }
    r.String("canonicalHash", stage->canonicalHash);
    r.String("generatorProfile", stage->generatorProfile);
    r.Int("generatorSeed", stage->generatorSeed);
    r.Nested("metrics", stage->metrics, ReadMetrics);
    return stage;
}

// Follows the parse so that an error inside the stage list can name the stage it is in.
class ParseTracker {
public:
    // The depth is the number of containers already open: keys of the top object arrive at 1,
    // entries of the "stages" list at 2 and keys of one entry at 3. Deeper events are ignored, so
    // an "id" inside a nested object is not taken for the stage's.
    void See(int depth, nlohmann::json::parse_event_t event, const Json& parsed)
    {
        using Event = nlohmann::json::parse_event_t;
        const bool opens = event == Event::object_start || event == Event::array_start;
        if (depth == 1) {
            if (event == Event::key) {
                stagesKey_ = parsed.is_string() && parsed.get_ref<const std::string&>() == "stages";
            } else if (event == Event::array_start && stagesKey_) {
                inStages_ = true;
            } else if (event == Event::array_end || event == Event::object_end) {
                inStages_ = false;
            }
        } else if (depth == 2 && inStages_ && (opens || event == Event::value)) {
            // An entry is counted once, when it begins: by its start event if it is an object or
            // list, by its value event if it is null or a plain value. End events are left out, as
            // they would count objects twice. The first entry sets the index to 0.
            stage_ = stage_ ? *stage_ + 1 : 0;
            // Otherwise an error ahead of this entry's own id would be reported under the id of
            // the entry before.
            id_.reset();
            idKey_ = false;
        } else if (depth == 3 && inStages_) {
            if (event == Event::key) {
                // Each key sets the flag anew, so only the value that directly follows "id" is
                // taken.
                idKey_ = parsed.is_string() && parsed.get_ref<const std::string&>() == "id";
            } else if (event == Event::value && idKey_ && parsed.is_number_integer()) {
                id_ = parsed.get<std::int64_t>();
            }
        }
    }

    // «stages[4] (id 5): » while inside the stage list, otherwise empty.
    std::string Where() const
    {
        // Just after the list opens, and before its first entry, there is no index to name yet.
        if (!inStages_ || !stage_) {
            return {};
        }
        std::string where = "stages[" + std::to_string(*stage_) + "]";
        if (id_) {
            where += " (id " + std::to_string(*id_) + ")";
        }
        return where + ": ";
    }

private:
    bool stagesKey_ = false;
    bool inStages_ = false;
    bool idKey_ = false;
    std::optional<std::size_t> stage_;
    std::optional<std::int64_t> id_;
};

StageDatabase ReadDatabase(const Json& root)
{
    if (!root.is_object()) {
        throw FormatError("Stage database: the top level must be an object.");
    }
    const FieldReader r(root, "");
    std::string planName;
    std::string generatedAtUtc;
    std::int32_t planSeed = 0;
    std::string validationSummary;
    r.String("planName", planName);
    r.String("generatedAtUtc", generatedAtUtc);
    r.Int("planSeed", planSeed);
    r.String("validationSummary", validationSummary);
    std::vector<StageDatabase::StagePointer> stages;
    // A file without this key gives a database with no stages.
    if (const Json* list = r.Find("stages")) {
        if (!list->is_array()) {
            r.Fail("stages", "must be a list.");
        }
        stages.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Null entries are kept, so each stage has the same index in memory as in the file and
            // in error messages.
            stages.push_back(ReadStage((*list)[i], i));
        }
    }
    return StageDatabase::FromStored(std::move(planName), std::move(generatedAtUtc), planSeed,
                                     std::move(validationSummary), std::move(stages));
}

}  // namespace

std::string StageDatabaseJson::Write(const StageDatabase& database)
{
    Ordered root;
    root["planName"] = database.PlanName();
    root["generatedAtUtc"] = database.GeneratedAtUtc();
    root["planSeed"] = database.PlanSeed();
    root["validationSummary"] = database.ValidationSummary();
    Ordered stages = Ordered::array();
    for (const auto& stage : database.Stages()) {
        // A null entry keeps its place in the file, so the positions survive a write and a read.
        stages.push_back(stage ? ToJson(*stage) : Ordered(nullptr));
    }
    root["stages"] = std::move(stages);
    // Indents by two spaces. The library throws its type_error here if a text is not valid UTF-8.
    return root.dump(2) + "\n";
}

StageDatabase StageDatabaseJson::Read(std::string_view text)
{
    if (std::string problem = Engine::JsonNestingProblem("Stage database", text); !problem.empty()) {
        throw FormatError(problem);
    }
    // Lives outside the try block because the handler asks it where the parse stopped.
    ParseTracker tracker;
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(),
                           [&tracker](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
                               // The callback only watches; returning true keeps the value,
                               // whereas false would drop it from the result.
                               tracker.See(depth, event, parsed);
                               return true;
                           });
    } catch (const nlohmann::json::exception& e) {
        // The whole family: a number too large for a double is out_of_range, not parse_error.
        throw FormatError("Stage database is not valid JSON: " + tracker.Where() + Text::EscapeControls(e.what()));
    }
    return ReadDatabase(root);
}

bool StageDatabaseJson::TryRead(std::string_view text, StageDatabase& database, std::string& error)
{
    try {
        // Assigned only after Read has returned, so a text that fails leaves the caller's database
        // as it was. Exceptions other than FormatError, such as running out of memory, pass
        // through.
        database = Read(text);
        error.clear();
        return true;
    } catch (const FormatError& e) {
        error = e.what();
        return false;
    }
}

StageDatabase StageDatabaseJson::Load(const std::filesystem::path& path)
{
    std::error_code code;
    // The form with an error code reports a missing file as a FormatError instead of a filesystem
    // exception. Asking for the size first lets an oversized file be refused before its content is
    // read into memory.
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        throw FormatError("Stage database file " + path.string() + " cannot be read: " + code.message() + ".");
    }
    if (size > MaxFileBytes) {
        throw FormatError("Stage database file " + path.string() + " is larger than " +
                          std::to_string(MaxFileBytes) + " bytes.");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        throw FormatError("Stage database file " + path.string() + " cannot be read.");
    }
    try {
        return Read(text.str());
    } catch (const FormatError& e) {
        // Puts the path in front, so the message names the file, then the stage, then the key.
        throw FormatError(path.string() + ": " + e.what());
    }
}

void StageDatabaseJson::Save(const StageDatabase& database, const std::filesystem::path& path)
{
    // The text is complete before any file is opened, so a throw from Write leaves the disk
    // untouched.
    const std::string text = Write(database);
    // The text goes to a neighbouring file that is then renamed over the target, so a failed write
    // does not damage the old file. Both names share one directory because a rename does not work
    // across file systems.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the test, since buffered output may fail only on its way to the file. The
        // end of this block closes the stream before the rename.
        out.flush();
        if (!out) {
            throw InvalidOperationError("Cannot write the stage database file " + temporary.string() + ".");
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        throw InvalidOperationError("Cannot replace the stage database file " + path.string() + ": " +
                                    code.message() + ".");
    }
}

}  // namespace Brimwell::Runtime
