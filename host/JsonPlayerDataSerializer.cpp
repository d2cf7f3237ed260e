#include "host/JsonPlayerDataSerializer.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "engine/assets/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>

namespace Brimwell::Runtime {

namespace {

using Ordered = nlohmann::ordered_json;
using Json = nlohmann::json;
using Save::PlayerData;

// ---------------------------------------------------------------- writing

double Finite(double value) { return std::isfinite(value) ? value : 0.0; }

Ordered StringList(const std::vector<std::string>& list)
{
    Ordered array = Ordered::array();
    for (const auto& item : list) {
        array.push_back(item);
    }
    return array;
}

Ordered ToJson(const Save::SessionSnapshot& s)
{
    Ordered o;
    o["stageId"] = s.stageId;
    o["board"] = s.board;
    o["history"] = s.history;
    o["moveCount"] = s.moveCount;
    o["freeUndosRemaining"] = s.freeUndosRemaining;
    o["bonusUndosRemaining"] = s.bonusUndosRemaining;
    o["undosUsed"] = s.undosUsed;
    o["hintsUsed"] = s.hintsUsed;
    o["extraBottlesUsed"] = s.extraBottlesUsed;
    o["restarts"] = s.restarts;
    o["elapsedSeconds"] = Finite(s.elapsedSeconds);
    o["unlockedMask"] = s.unlockedMask;
    o["defusedMask"] = s.defusedMask;
    o["hiddenLayers"] = s.hiddenLayers;
    o["bonusMoves"] = s.bonusMoves;
    return o;
}

Ordered ToJson(const PlayerData& d)
{
    Ordered o;
    o["version"] = d.version;
    o["coins"] = d.coins;
    o["highestUnlockedStage"] = d.highestUnlockedStage;
    Ordered stages = Ordered::array();
    for (const auto& s : d.stages) {
        Ordered st;
        st["stageId"] = s.stageId;
        st["bestStars"] = s.bestStars;
        st["bestMoves"] = s.bestMoves;
        st["completions"] = s.completions;
        st["clearedWithoutHints"] = s.clearedWithoutHints;
        st["clearedWithoutUndo"] = s.clearedWithoutUndo;
        stages.push_back(std::move(st));
    }
    o["stages"] = std::move(stages);
    o["ownedCosmetics"] = StringList(d.ownedCosmetics);
    Ordered selected = Ordered::array();
    for (const auto& s : d.selectedCosmetics) {
        Ordered sel;
        sel["category"] = static_cast<std::int32_t>(s.category);
        sel["cosmeticId"] = s.cosmeticId;
        selected.push_back(std::move(sel));
    }
    o["selectedCosmetics"] = std::move(selected);
    o["newCosmetics"] = StringList(d.newCosmetics);
    o["dailyReward"] = Ordered{{"lastClaimDay", d.dailyReward.lastClaimDay},
                               {"nextRewardIndex", d.dailyReward.nextRewardIndex},
                               {"totalClaims", d.dailyReward.totalClaims}};
    o["streak"] = Ordered{{"lastActiveDay", d.streak.lastActiveDay},
                          {"current", d.streak.current},
                          {"best", d.streak.best}};
    o["unlockedAchievements"] = StringList(d.unlockedAchievements);
    o["newAchievements"] = StringList(d.newAchievements);
    o["settings"] = Ordered{{"musicEnabled", d.settings.musicEnabled},
                            {"sfxEnabled", d.settings.sfxEnabled},
                            {"hapticsEnabled", d.settings.hapticsEnabled}};
    const auto& st = d.statistics;
    Ordered stats;
    stats["stagesCompleted"] = st.stagesCompleted;
    stats["totalCompletions"] = st.totalCompletions;
    stats["threeStarStages"] = st.threeStarStages;
    stats["stagesWithoutHints"] = st.stagesWithoutHints;
    stats["stagesWithoutUndo"] = st.stagesWithoutUndo;
    stats["totalMoves"] = st.totalMoves;
    stats["bottlesFilled"] = st.bottlesFilled;
    stats["undosUsed"] = st.undosUsed;
    stats["hintsUsed"] = st.hintsUsed;
    stats["extraBottlesUsed"] = st.extraBottlesUsed;
    stats["restarts"] = st.restarts;
    stats["coinsEarned"] = st.coinsEarned;
    stats["coinsSpent"] = st.coinsSpent;
    stats["rewardedAdsWatched"] = st.rewardedAdsWatched;
    stats["interstitialsShown"] = st.interstitialsShown;
    stats["playSeconds"] = Finite(st.playSeconds);
    o["statistics"] = std::move(stats);
    o["adPacing"] = Ordered{{"completionsSinceInterstitial", d.adPacing.completionsSinceInterstitial},
                            {"lastInterstitialUtcTicks", d.adPacing.lastInterstitialUtcTicks}};
    o["activeSession"] = d.activeSession ? ToJson(*d.activeSession) : Ordered(nullptr);
    o["seenMechanics"] = d.seenMechanics;
    o["createdUtcTicks"] = d.createdUtcTicks;
    o["lastSavedUtcTicks"] = d.lastSavedUtcTicks;
    return o;
}

// ---------------------------------------------------------------- reading
//
// A value of the wrong shape or out of its field's range is never taken, but it does not make the
// whole copy unreadable either: the field keeps its default and the rest of the record is read. A
// refused copy sends the save service to ".bak", and a ".bak" written by the same build carries the
// same drift, so refusing would reset the player; losing one field costs far less.

// Reads the fields of one JSON object. A field that is missing, null, of the wrong type or out of
// range leaves the target as it was, which is the record's default.
class Reader {
public:
    explicit Reader(const Json& object) : object_(object) {}

    const Json* Find(const char* key) const
    {
        const auto it = object_.find(key);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }

    template <typename Int>
    void Integer(const char* key, Int& field) const
    {
        if (const Json* v = Find(key)) {
            if (const auto value = ToInteger<Int>(*v)) {
                field = *value;
            }
        }
    }

    // Only whole-number tokens count: 2.5, 1e20 and 5.0 are not taken for an integer field.
    template <typename Int>
    static std::optional<Int> ToInteger(const Json& v)
    {
        static_assert(std::is_signed_v<Int>);
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                return std::nullopt;
            }
            return static_cast<Int>(u);
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
                return std::nullopt;
            }
            return static_cast<Int>(i);
        }
        return std::nullopt;
    }

    void Number(const char* key, double& field) const
    {
        if (const Json* v = Find(key); v != nullptr && v->is_number()) {
            const double value = v->get<double>();
            if (std::isfinite(value)) {
                field = value;
            }
        }
    }

    void Boolean(const char* key, bool& field) const
    {
        if (const Json* v = Find(key); v != nullptr && v->is_boolean()) {
            field = v->get<bool>();
        }
    }

    void Text(const char* key, std::string& field) const
    {
        if (const Json* v = Find(key); v != nullptr && v->is_string()) {
            field = v->get<std::string>();
        }
    }

    // A null entry reads as "" (the text of a null), an entry of any other type is dropped: a number
    // is no design or achievement id, and an invented "" would be worse than a missing entry.
    void TextList(const char* key, std::vector<std::string>& field) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_array()) {
            return;
        }
        field.clear();
        for (const auto& item : *v) {
            if (item.is_null()) {
                field.emplace_back();
            } else if (item.is_string()) {
                field.push_back(item.get<std::string>());
            }
        }
    }

    // Fills `field` with `read(Reader)` for each object of the list. Null entries and entries that are
    // not objects are dropped, since a record made up of defaults would claim what the player never
    // did; an object with some bad fields is kept, with those fields at their defaults.
    template <typename Item, typename ReadItem>
    void ObjectList(const char* key, std::vector<Item>& field, ReadItem read) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_array()) {
            return;
        }
        field.clear();
        for (const auto& item : *v) {
            if (item.is_object()) {
                field.push_back(read(Reader(item)));
            }
        }
    }

    // The nested object under `key`, or none when it is missing, null or not an object.
    std::optional<Reader> Object(const char* key) const
    {
        const Json* v = Find(key);
        if (v == nullptr || !v->is_object()) {
            return std::nullopt;
        }
        return Reader(*v);
    }

private:
    const Json& object_;
};

void Read(const Reader& r, Save::SessionSnapshot& s)
{
    r.Integer("stageId", s.stageId);
    r.Text("board", s.board);
    r.Text("history", s.history);
    r.Integer("moveCount", s.moveCount);
    r.Integer("freeUndosRemaining", s.freeUndosRemaining);
    r.Integer("bonusUndosRemaining", s.bonusUndosRemaining);
    r.Integer("undosUsed", s.undosUsed);
    r.Integer("hintsUsed", s.hintsUsed);
    r.Integer("extraBottlesUsed", s.extraBottlesUsed);
    r.Integer("restarts", s.restarts);
    r.Number("elapsedSeconds", s.elapsedSeconds);
    r.Integer("unlockedMask", s.unlockedMask);
    r.Integer("defusedMask", s.defusedMask);
    r.Text("hiddenLayers", s.hiddenLayers);
    r.Integer("bonusMoves", s.bonusMoves);
}

void Read(const Reader& r, PlayerData& d)
{
    r.Integer("version", d.version);
    r.Integer("coins", d.coins);
    r.Integer("highestUnlockedStage", d.highestUnlockedStage);
    r.ObjectList("stages", d.stages, [](const Reader& item) {
        Save::StageProgress s;
        item.Integer("stageId", s.stageId);
        item.Integer("bestStars", s.bestStars);
        item.Integer("bestMoves", s.bestMoves);
        item.Integer("completions", s.completions);
        item.Boolean("clearedWithoutHints", s.clearedWithoutHints);
        item.Boolean("clearedWithoutUndo", s.clearedWithoutUndo);
        return s;
    });
    r.TextList("ownedCosmetics", d.ownedCosmetics);
    r.ObjectList("selectedCosmetics", d.selectedCosmetics, [](const Reader& item) {
        Save::CosmeticSelection s;
        std::int32_t category = static_cast<std::int32_t>(s.category);
        item.Integer("category", category);
        s.category = static_cast<Cosmetics::CosmeticCategory>(category);
        item.Text("cosmeticId", s.cosmeticId);
        return s;
    });
    r.TextList("newCosmetics", d.newCosmetics);
    if (const auto o = r.Object("dailyReward")) {
        o->Integer("lastClaimDay", d.dailyReward.lastClaimDay);
        o->Integer("nextRewardIndex", d.dailyReward.nextRewardIndex);
        o->Integer("totalClaims", d.dailyReward.totalClaims);
    }
    if (const auto o = r.Object("streak")) {
        o->Integer("lastActiveDay", d.streak.lastActiveDay);
        o->Integer("current", d.streak.current);
        o->Integer("best", d.streak.best);
    }
    r.TextList("unlockedAchievements", d.unlockedAchievements);
    r.TextList("newAchievements", d.newAchievements);
    if (const auto o = r.Object("settings")) {
        o->Boolean("musicEnabled", d.settings.musicEnabled);
        o->Boolean("sfxEnabled", d.settings.sfxEnabled);
        o->Boolean("hapticsEnabled", d.settings.hapticsEnabled);
    }
    if (const auto o = r.Object("statistics")) {
        auto& st = d.statistics;
        o->Integer("stagesCompleted", st.stagesCompleted);
        o->Integer("totalCompletions", st.totalCompletions);
        o->Integer("threeStarStages", st.threeStarStages);
        o->Integer("stagesWithoutHints", st.stagesWithoutHints);
        o->Integer("stagesWithoutUndo", st.stagesWithoutUndo);
        o->Integer("totalMoves", st.totalMoves);
        o->Integer("bottlesFilled", st.bottlesFilled);
        o->Integer("undosUsed", st.undosUsed);
        o->Integer("hintsUsed", st.hintsUsed);
        o->Integer("extraBottlesUsed", st.extraBottlesUsed);
        o->Integer("restarts", st.restarts);
        o->Integer("coinsEarned", st.coinsEarned);
        o->Integer("coinsSpent", st.coinsSpent);
        o->Integer("rewardedAdsWatched", st.rewardedAdsWatched);
        o->Integer("interstitialsShown", st.interstitialsShown);
        o->Number("playSeconds", st.playSeconds);
    }
    if (const auto o = r.Object("adPacing")) {
        o->Integer("completionsSinceInterstitial", d.adPacing.completionsSinceInterstitial);
        o->Integer("lastInterstitialUtcTicks", d.adPacing.lastInterstitialUtcTicks);
    }
    if (const auto o = r.Object("activeSession")) {
        Save::SessionSnapshot snapshot;
        Read(*o, snapshot);
        // A default-filled record is how "no stage in progress" may also be stored.
        if (snapshot.stageId != 0) {
            d.activeSession = std::move(snapshot);
        }
    }
    r.Integer("seenMechanics", d.seenMechanics);
    r.Integer("createdUtcTicks", d.createdUtcTicks);
    r.Integer("lastSavedUtcTicks", d.lastSavedUtcTicks);
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// True for a number too large for a double (1e400, or a few hundred digits). The standard reader
// answers "out of range" for values too small to tell from 0 as well, which the JSON library reads
// as 0, so the library has the last word.
bool Overflows(std::string_view token)
{
    double value = 0.0;
    const char* const end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    if (error != std::errc::result_out_of_range || stop != end) {
        return false; // in range, or malformed (1e400.5), which the parse of the whole text refuses
    }
    try {
        [[maybe_unused]] const Json parsed = Json::parse(token);
        return false;
    } catch (const Json::out_of_range&) {
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// One pass over the text before the JSON library sees it (after the nesting check, so nothing deeper
// is ever built): it swaps each number too large for a double for "[]". The library would
// refuse such a number as broken text, making the whole copy unreadable over one field; "[]" is of
// the wrong type for every field, so the field keeps its default like any other out-of-range value.
// Answers `text` itself, or `rewritten` when a number was swapped.
std::string_view Prepare(std::string_view text, std::string& rewritten)
{
    bool swapped = false;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Skip the string; an escaped character never ends it. An unterminated string is left
            // for the parser to refuse.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() && IsNumberChar(text[end])) {
                ++end;
            }
            if (Overflows(text.substr(i, end - i))) {
                rewritten.append(text.substr(copied, i - copied));
                rewritten.append("[]");
                copied = end;
                swapped = true;
            }
            i = end;
        } else {
            ++i;
        }
    }
    if (!swapped) {
        return text;
    }
    rewritten.append(text.substr(copied));
    return rewritten;
}

} // namespace

std::string JsonPlayerDataSerializer::Serialize(const PlayerData& data) const
{
    return ToJson(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<PlayerData> JsonPlayerDataSerializer::Deserialize(std::string_view text) const
{
    if (IsBlank(text)) {
        return std::nullopt;
    }
    if (text.size() > MaxTextBytes) {
        throw FormatError("The save payload is larger than 16 MiB.");
    }
    if (std::string problem = Engine::JsonNestingProblem("The save payload", text, MaxDepth); !problem.empty()) {
        throw FormatError(problem);
    }
    std::string rewritten;
    const std::string_view prepared = Prepare(text, rewritten);
    Json root;
    try {
        root = Json::parse(prepared.begin(), prepared.end());
    } catch (const Json::exception& e) {
        throw FormatError("The save payload is not valid JSON: " + Text::EscapeControls(e.what()));
    }
    if (!root.is_object()) {
        throw FormatError("The save payload is not a JSON object.");
    }
    PlayerData data;
    Read(Reader(root), data);
    return data;
}

} // namespace Brimwell::Runtime
