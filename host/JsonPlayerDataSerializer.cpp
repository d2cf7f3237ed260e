#include "host/JsonPlayerDataSerializer.h"

#include "core/Errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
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

[[noreturn]] void Refuse(const std::string& path, const char* expected)
{
    throw FormatError("Save field '" + path + "' must be " + expected + ".");
}

// Reads the fields of one JSON object; a missing or null field leaves the target as it was.
class Reader {
public:
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    const Json* Find(const char* key) const
    {
        const auto it = object_.find(key);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }

    std::string PathOf(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

    template <typename Int>
    void Integer(const char* key, Int& field) const
    {
        if (const Json* v = Find(key)) {
            field = ToInteger<Int>(*v, PathOf(key));
        }
    }

    template <typename Int>
    static Int ToInteger(const Json& v, const std::string& path)
    {
        static_assert(std::is_signed_v<Int>);
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                Refuse(path, "a whole number in range");
            }
            return static_cast<Int>(u);
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) {
                Refuse(path, "a whole number in range");
            }
            return static_cast<Int>(i);
        }
        Refuse(path, "a whole number");
    }

    void Number(const char* key, double& field) const
    {
        if (const Json* v = Find(key)) {
            if (!v->is_number()) {
                Refuse(PathOf(key), "a number");
            }
            const double value = v->get<double>();
            if (!std::isfinite(value)) {
                Refuse(PathOf(key), "a finite number");
            }
            field = value;
        }
    }

    void Boolean(const char* key, bool& field) const
    {
        if (const Json* v = Find(key)) {
            if (!v->is_boolean()) {
                Refuse(PathOf(key), "true or false");
            }
            field = v->get<bool>();
        }
    }

    static std::string ToText(const Json& v, const std::string& path)
    {
        if (v.is_null()) {
            return std::string();
        }
        if (!v.is_string()) {
            Refuse(path, "a text");
        }
        return v.get<std::string>();
    }

    void Text(const char* key, std::string& field) const
    {
        if (const Json* v = Find(key)) {
            field = ToText(*v, PathOf(key));
        }
    }

    void TextList(const char* key, std::vector<std::string>& field) const
    {
        const Json* v = Find(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_array()) {
            Refuse(PathOf(key), "a list of texts");
        }
        field.clear();
        for (const auto& item : *v) {
            field.push_back(ToText(item, PathOf(key) + "[]"));
        }
    }

    // Calls `read(Reader)` for each object of the list; null entries are skipped.
    template <typename ReadItem>
    void ObjectList(const char* key, ReadItem read) const
    {
        const Json* v = Find(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_array()) {
            Refuse(PathOf(key), "a list");
        }
        for (const auto& item : *v) {
            if (item.is_null()) {
                continue;
            }
            if (!item.is_object()) {
                Refuse(PathOf(key) + "[]", "an object");
            }
            read(Reader(item, PathOf(key) + "[]"));
        }
    }

    // The nested object under `key`, or none when it is missing or null.
    std::optional<Reader> Object(const char* key) const
    {
        const Json* v = Find(key);
        if (v == nullptr) {
            return std::nullopt;
        }
        if (!v->is_object()) {
            Refuse(PathOf(key), "an object");
        }
        return Reader(*v, PathOf(key));
    }

private:
    const Json& object_;
    std::string path_;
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
    if (r.Find("stages") != nullptr) {
        d.stages.clear();
    }
    r.ObjectList("stages", [&](const Reader& item) {
        Save::StageProgress s;
        item.Integer("stageId", s.stageId);
        item.Integer("bestStars", s.bestStars);
        item.Integer("bestMoves", s.bestMoves);
        item.Integer("completions", s.completions);
        item.Boolean("clearedWithoutHints", s.clearedWithoutHints);
        item.Boolean("clearedWithoutUndo", s.clearedWithoutUndo);
        d.stages.push_back(s);
    });
    r.TextList("ownedCosmetics", d.ownedCosmetics);
    if (r.Find("selectedCosmetics") != nullptr) {
        d.selectedCosmetics.clear();
    }
    r.ObjectList("selectedCosmetics", [&](const Reader& item) {
        Save::CosmeticSelection s;
        std::int32_t category = static_cast<std::int32_t>(s.category);
        item.Integer("category", category);
        s.category = static_cast<Cosmetics::CosmeticCategory>(category);
        item.Text("cosmeticId", s.cosmeticId);
        d.selectedCosmetics.push_back(std::move(s));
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
    // The depth check stops the parser before it builds anything deeper; it never recurses itself.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth) {
            throw FormatError("The save payload is nested deeper than 64 levels.");
        }
        return true;
    };
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const Json::exception& e) {
        throw FormatError(std::string("The save payload is not valid JSON: ") + e.what());
    }
    if (!root.is_object()) {
        throw FormatError("The save payload is not a JSON object.");
    }
    PlayerData data;
    Read(Reader(root, std::string()), data);
    return data;
}

} // namespace Brimwell::Runtime
