/*
 * Turns the JSON text of a cue table into rows for a FeedbackPlayer, gathering warnings for the
 * caller instead of logging them. TryLoad fetches the text and passes it to TryRead, which checks
 * the nesting, parses, and hands each array element to ReadRow. ReadRow resolves names through
 * CueNamed and the clip finder, and returns an entry or an empty optional. A bad row costs a
 * warning, while a bad document fails the whole read and leaves the caller's contents untouched.
 */
#include "host/FeedbackCueTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/JsonNesting.h"
#include "engine/audio/ClipLibrary.h"

namespace Brimwell::Runtime {

namespace {

using Json = nlohmann::json;

// Derived from the last enumerator, so the cue values must run from 0 without gaps and Purchase
// must stay last. A cue numbered after it would be unknown to CueNamed and absent from AllCues.
constexpr std::int32_t CueCount = static_cast<std::int32_t>(Core::FeedbackCue::Purchase) + 1;

std::string RowName(std::size_t index, const std::optional<Core::FeedbackCue>& cue) {
    std::string name = "row " + std::to_string(index);
    if (cue) name += " (" + Core::ToString(*cue) + ")";
    return name;
}

std::optional<FeedbackPlayer::CueEntry> ReadRow(const Json& row, std::size_t index,
                                                const FeedbackCueTable::ClipFinder& clips,
                                                std::vector<std::string>& warnings) {
    if (!row.is_object()) {
        warnings.push_back("[Sound] Cue table " + RowName(index, {}) + " is not an object; it is skipped.");
        return std::nullopt;
    }
    const auto cueField = row.find("cue");
    // A missing or non-string "cue" becomes no cue here, so it takes the same path as an unknown
    // name.
    const std::optional<Core::FeedbackCue> cue =
        cueField != row.end() && cueField->is_string() ? FeedbackCueTable::CueNamed(cueField->get<std::string>())
                                                       : std::nullopt;
    if (!cue) {
        const std::string named = cueField != row.end() ? Engine::JsonExcerpt(cueField->dump()) : "nothing";
        warnings.push_back("[Sound] Cue table " + RowName(index, {}) + " names no known cue (" + named +
                           "); it is skipped.");
        return std::nullopt;
    }
    const std::string where = "[Sound] Cue table " + RowName(index, cue);

    FeedbackPlayer::CueEntry entry;
    entry.cue = *cue;
    if (const auto it = row.find("clips"); it != row.end()) {
        if (!it->is_array()) {
            warnings.push_back(where + ": 'clips' must be a list of file names.");
        } else {
            for (const Json& clip : *it) {
                if (!clip.is_string()) {
                    warnings.push_back(where + ": a clip must be a file name, not " + Engine::JsonExcerpt(clip.dump()) + ".");
                    // The null keeps its place among the alternatives: with one of two clips
                    // unreadable, a pick can still land on the silent one.
                    entry.clips.push_back(nullptr);
                    continue;
                }
                std::string error;
                // An empty finder makes each named clip missing, with an empty reason in the
                // warning.
                auto found = clips ? clips(clip.get<std::string>(), error) : nullptr;
                if (!found) warnings.push_back(where + ": clip \"" + Engine::JsonExcerpt(clip.get<std::string>()) + "\" is missing (" +
                                           Engine::JsonExcerpt(error) + ").");
                entry.clips.push_back(std::move(found));
            }
        }
    }
    // Leaves `out` untouched when the key is absent or the value is unusable, so the entry's
    // default stands.
    const auto number = [&](const char* key, float& out) {
        const auto it = row.find(key);
        if (it == row.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            warnings.push_back(where + ": '" + key + "' must be a number.");
            return;
        }
        out = it->get<float>();
    };
    number("volume", entry.volume);
    // A volume of 1.5 becomes 1 and -0.2 becomes 0. The warning is built before the clamp so that
    // it shows the value from the table.
    if (entry.volume < 0.0f || entry.volume > 1.0f) {
        warnings.push_back(where + ": volume " + std::to_string(entry.volume) + " is outside 0..1 and is clamped.");
        entry.volume = std::clamp(entry.volume, 0.0f, 1.0f);
    }
    number("pitchVariation", entry.pitchVariation);
    if (const auto it = row.find("haptic"); it != row.end()) {
        const auto haptic = it->is_string() ? HapticStrengthNamed(it->get<std::string>()) : std::nullopt;
        if (haptic) entry.haptic = *haptic;
        else warnings.push_back(where + ": haptic " + Engine::JsonExcerpt(it->dump()) + " is not a strength; None is used.");
    }
    return entry;
}

}  // namespace

std::optional<Core::FeedbackCue> FeedbackCueTable::CueNamed(std::string_view name) {
    // Compares against Core::ToString, so the names accepted in the table are exactly what that
    // function returns, case included.
    for (std::int32_t value = 0; value < CueCount; ++value) {
        const auto cue = static_cast<Core::FeedbackCue>(value);
        if (Core::ToString(cue) == name) return cue;
    }
    return std::nullopt;
}

std::vector<Core::FeedbackCue> FeedbackCueTable::AllCues() {
    std::vector<Core::FeedbackCue> cues;
    for (std::int32_t value = 0; value < CueCount; ++value) cues.push_back(static_cast<Core::FeedbackCue>(value));
    return cues;
}

bool FeedbackCueTable::TryRead(std::string_view text, const ClipFinder& clips, Contents& contents, std::string& error) {
    // The nesting check comes before the parse, so text that is too deep is refused without
    // building a document from it.
    if (std::string problem = Engine::JsonNestingProblem("the cue table", text); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    // The false turns parse exceptions off; a syntax error comes back as a discarded value
    // instead.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "the cue table is not JSON";
        return false;
    }
    // The test below asks for an object first, so the end iterator taken here for a non-object is
    // neither compared nor followed.
    const auto cues = document.is_object() ? document.find("cues") : document.end();
    if (!document.is_object() || cues == document.end() || !cues->is_array()) {
        error = "the cue table has no \"cues\" list";
        return false;
    }
    Contents read;
    std::map<Core::FeedbackCue, std::size_t> firstRow;
    for (std::size_t index = 0; index < cues->size(); ++index) {
        auto row = ReadRow((*cues)[index], index, clips, read.warnings);
        if (row) {
            // emplace keeps the first index it was given: rows 2, 5 and 7 for one cue give two
            // warnings, both pointing to row 2.
            const auto [first, inserted] = firstRow.emplace(row->cue, index);
            if (!inserted) {
                read.warnings.push_back("[Sound] Cue table " + RowName(index, row->cue) + " repeats row " +
                                        std::to_string(first->second) + "; the later row plays.");
            }
        }
        // Empty rows are stored too, so a row's index here equals its index in the "cues" array
        // and matches the numbers in the warnings.
        read.rows.push_back(std::move(row));
    }
    // Handed over in one move at the end, so a caller that gets false still has its old contents.
    contents = std::move(read);
    error.clear();
    return true;
}

bool FeedbackCueTable::TryLoad(const std::string& name, Contents& contents, std::string& error) {
    std::string text;
    if (!Engine::ClipLibrary::ReadText(name, text, error)) return false;
    if (!TryRead(text, Engine::ClipLibrary::Find, contents, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

}  // namespace Brimwell::Runtime
