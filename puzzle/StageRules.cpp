/*
 * Turns the stored pair texts of a stage into per-container arrays and back. Text goes through
 * ParsePairs, which checks form and repeats, then Create, which checks containers and ranges and
 * fills neutral arrays, then the constructor, which derives the special list, the maxima and the
 * hidden-layer flag. TryParse drives that path and turns the errors raised on the way into a
 * message, which Parse raises again. ToModifiers runs the path backwards through FormatPairs. The
 * derived fields are worked out once, in the constructor, so they hold only while the arrays stay
 * unchanged.
 */
#include "puzzle/StageRules.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <unordered_set>

#include "core/Errors.h"
#include "core/Text.h"

namespace Brimwell::Puzzle {

namespace {

// A given array is copied so that no caller keeps a handle on shared rules; a wrong length would
// otherwise turn every later lookup into a read past its end.
template <typename T>
std::vector<T> TakeArray(std::optional<std::vector<T>>&& values, int count, T neutral, const char* name) {
    if (!values) return StageRules::Filled(count, neutral);
    if (values->size() != static_cast<std::size_t>(count)) {
        throw ArgumentError(Text::Format("{0} has {1} entries but the rules have {2} containers.", name,
                                         values->size(), count),
                            name);
    }
    return std::move(*values);
}

// Copies one checked map into its array; the first bad entry decides.
void CopyMap(const StageRules::ContainerValues& map, const char* name, int lower, int upper, std::vector<int>& target) {
    // The target's length is the container count, so with no containers the first entry of a map
    // is already rejected.
    const int count = static_cast<int>(target.size());
    for (const auto& [container, value] : map) {
        if (container < 0 || container >= count) {
            throw ArgumentError(Text::Format("{0}: container {1} is outside 0..{2}.", name, container, count - 1));
        }
        if (value < lower || value > upper) {
            throw ArgumentError(Text::Format("{0}: value {1} for container {2} is outside {3}..{4}.", name, value,
                                             container, lower, upper));
        }
        // Entries before a bad one have been written by the time it throws; that does no harm
        // because Create passes in local arrays, which are dropped with the exception.
        target[static_cast<std::size_t>(container)] = value;
    }
}

// Digits only, no sign, no white space, fitting a 32-bit int.
bool ReadDecimal(std::string_view text, int& value) {
    if (text.empty()) return false;
    // from_chars would accept a leading minus and would stop quietly at the first foreign
    // character, so both are ruled out here.
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The status catches overflow: "2147483648" is all digits but does not fit, and from_chars
    // then leaves value as it was.
    return status == std::errc() && end == text.data() + text.size();
}

// A negative move limit counts as none here, but next to a text or the tight flag the record goes
// on to Create, which rejects it.
bool HasNoMechanics(const StageModifiers& m) {
    return m.hidden.empty() && m.frozen.empty() && m.locked.empty() && m.capped.empty() && m.necks.empty() &&
           m.stones.empty() && m.bombs.empty() && m.moveLimit < 1 && !m.tight;
}

}  // namespace

StageRules::StageRules(int count, std::optional<std::vector<int>> frozenMoves, std::optional<std::vector<int>> lockColor,
                       std::optional<std::vector<int>> hidden, std::optional<std::vector<int>> capColor,
                       std::optional<std::vector<bool>> narrow, std::optional<std::vector<int>> stones,
                       std::optional<std::vector<int>> bombMoves, int moveLimit, bool tight)
    : count_(count), moveLimit_(moveLimit), tight_(tight) {
    // Tested before TakeArray casts the count to size_t, where a negative number would become a
    // huge length.
    if (count < 0) throw ArgumentOutOfRangeError("count");
    frozenMoves_ = TakeArray(std::move(frozenMoves), count, 0, "frozenMoves");
    // Colour 0 is a real colour, so "no lock" and "no cap" are -1 where the other arrays use 0 or
    // false. These neutral values must match the fallbacks of the accessors in the header.
    lockColor_ = TakeArray(std::move(lockColor), count, -1, "lockColor");
    hidden_ = TakeArray(std::move(hidden), count, 0, "hidden");
    capColor_ = TakeArray(std::move(capColor), count, -1, "capColor");
    narrow_ = TakeArray(std::move(narrow), count, false, "narrow");
    stones_ = TakeArray(std::move(stones), count, 0, "stones");
    bombMoves_ = TakeArray(std::move(bombMoves), count, 0, "bombMoves");

    // Needs the finished arrays, since IsPermanent reads caps, necks and stones. Going upwards
    // keeps special_ sorted, and a container with several mechanics is still entered once.
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (frozenMoves_[i] > 0 || lockColor_[i] >= 0 || IsPermanent(c) || bombMoves_[i] > 0) special_.push_back(c);
        maxFrozen_ = std::max(maxFrozen_, frozenMoves_[i]);
        maxBomb_ = std::max(maxBomb_, bombMoves_[i]);
        if (hidden_[i] > 0) hasHiddenLayers_ = true;
    }
}

const std::shared_ptr<const StageRules>& StageRules::None() {
    // A function-local static is built on the first call, and the language makes that safe when
    // several threads arrive together.
    static const std::shared_ptr<const StageRules> none = std::make_shared<const StageRules>(
        0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, false);
    return none;
}

std::shared_ptr<const StageRules> StageRules::Create(int containerCount, const ContainerValues& frozen,
                                                     const ContainerValues& locked,
                                                     const ContainerValues& hiddenLayers, int moveLimit,
                                                     const ContainerValues& capped, std::span<const int> necks,
                                                     const ContainerValues& stones, const ContainerValues& bombs,
                                                     bool tight) {
    if (containerCount < 0) throw ArgumentOutOfRangeError("containerCount");
    // Filled with neutral values first, so a container that no map mentions has no mechanic.
    auto frozenMoves = Filled(containerCount, 0);
    auto lockColor = Filled(containerCount, -1);
    auto hidden = Filled(containerCount, 0);
    auto capColor = Filled(containerCount, -1);
    auto narrow = Filled(containerCount, false);
    auto stoneCounts = Filled(containerCount, 0);
    auto bombMoves = Filled(containerCount, 0);

    CopyMap(frozen, "frozen", 1, MaxFrozenMoves, frozenMoves);
    CopyMap(locked, "locked", 0, 14, lockColor);
    CopyMap(hiddenLayers, "hidden", 1, 7, hidden);
    CopyMap(capped, "capped", 0, 14, capColor);
    CopyMap(stones, "stones", 1, 7, stoneCounts);
    CopyMap(bombs, "bombs", 1, MaxBombMoves, bombMoves);
    // Necks carry no value, so a container listed twice just sets the same flag again.
    for (const int container : necks) {
        if (container < 0 || container >= containerCount) {
            throw ArgumentError(
                Text::Format("{0}: container {1} is outside 0..{2}.", "necks", container, containerCount - 1));
        }
        narrow[static_cast<std::size_t>(container)] = true;
    }
    // The constructor takes the limit unchecked, so a negative one has to be stopped here.
    if (moveLimit < 0) throw ArgumentOutOfRangeError("moveLimit");

    return std::make_shared<const StageRules>(containerCount, std::move(frozenMoves), std::move(lockColor),
                                              std::move(hidden), std::move(capColor), std::move(narrow),
                                              std::move(stoneCounts), std::move(bombMoves), moveLimit, tight);
}

// The maxima start at 0 and so exceed it exactly when some entry does, which saves a scan for
// frozen containers and bombs. Locks and caps are tested with >= 0 because colour 0 counts. A
// container frozen for 3 moves and a limit of 40 give 2 + 8 = 10.
StageRuleFlags StageRules::Flags() const noexcept {
    StageRuleFlags flags = StageRuleFlags::None;
    if (hasHiddenLayers_) flags |= StageRuleFlags::HiddenLayers;
    if (maxFrozen_ > 0) flags |= StageRuleFlags::FrozenBottles;
    if (std::any_of(lockColor_.begin(), lockColor_.end(), [](int v) { return v >= 0; })) {
        flags |= StageRuleFlags::LockedBottles;
    }
    if (moveLimit_ > 0) flags |= StageRuleFlags::MoveLimit;
    if (std::any_of(capColor_.begin(), capColor_.end(), [](int v) { return v >= 0; })) {
        flags |= StageRuleFlags::ColorCaps;
    }
    if (std::find(narrow_.begin(), narrow_.end(), true) != narrow_.end()) flags |= StageRuleFlags::NarrowNecks;
    if (std::any_of(stones_.begin(), stones_.end(), [](int v) { return v > 0; })) flags |= StageRuleFlags::Stones;
    if (maxBomb_ > 0) flags |= StageRuleFlags::Bombs;
    if (tight_) flags |= StageRuleFlags::Tight;
    return flags;
}

StageRules::ContainerValues StageRules::ParsePairs(std::string_view text, std::string_view what) {
    ContainerValues pairs;
    // An empty text means no pairs; in the loop it would be one empty piece and raise an error.
    if (text.empty()) return pairs;
    // A damaged record may list a great many pairs; finding repeats by scanning the earlier ones would
    // make reading it quadratic.
    std::unordered_set<int> seen;
    std::size_t start = 0;
    // For "2:3,5:1" the first comma is at 3, giving "2:3", and the next piece starts at 4 and runs
    // to the end. A trailing comma leaves an empty last piece, which has no colon and is refused.
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                           : comma - start);
        // Exactly one ':' gives exactly two parts; each must then be a plain decimal number.
        const std::size_t colon = piece.find(':');
        int container = 0;
        int value = 0;
        if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos ||
            !ReadDecimal(piece.substr(0, colon), container) || !ReadDecimal(piece.substr(colon + 1), value)) {
            throw FormatError(Text::Format("{0}: '{1}' is not container:value.", what, Text::EscapeControls(piece)));
        }
        // Repeats are compared as numbers, so "2:1,02:3" lists container 2 twice.
        if (!seen.insert(container).second) throw FormatError(Text::Format("{0}: container {1} is listed twice.", what, container));
        pairs.emplace_back(container, value);
        // Must come before start moves on: npos + 1 wraps to 0 and would read the text again from
        // the beginning.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pairs;
}

bool StageRules::TryParse(const StageModifiers* modifiers, int containerCount, std::shared_ptr<const StageRules>& rules,
                          std::string& error) {
    rules = None();
    error.clear();
    try {
        if (modifiers == nullptr || HasNoMechanics(*modifiers)) {
            // A negative count also takes this way, so that Create raises the error which the
            // handlers below turn into a false answer.
            if (containerCount != 0) rules = Create(containerCount);
            return true;
        }
        const StageModifiers& m = *modifiers;
        const ContainerValues neckPairs = ParsePairs(m.necks, "necks");
        std::vector<int> necks;
        necks.reserve(neckPairs.size());
        for (const auto& [container, value] : neckPairs) {
            // Create receives bare container numbers, so the value has to be checked here;
            // otherwise "3:2" would be accepted and written back as "3:1".
            if (value != 1) {
                throw FormatError(Text::Format(
                    "necks: container {0} has {1}; a narrow neck is written as container:1.", container, value));
            }
            necks.push_back(container);
        }
        // With frozen "0:99" and bombs "x" the message is about bombs: the malformed text fails
        // here, before Create looks at the range of 99.
        const ContainerValues frozen = ParsePairs(m.frozen, "frozen");
        const ContainerValues locked = ParsePairs(m.locked, "locked");
        const ContainerValues hidden = ParsePairs(m.hidden, "hidden");
        const ContainerValues capped = ParsePairs(m.capped, "capped");
        const ContainerValues stones = ParsePairs(m.stones, "stones");
        const ContainerValues bombs = ParsePairs(m.bombs, "bombs");
        // The maps share one type, so swapping two of them would still compile; the order is
        // Create's, not the field order of StageModifiers.
        rules = Create(containerCount, frozen, locked, hidden, m.moveLimit, capped, necks, stones, bombs, m.tight);
        return true;
    } catch (const ArgumentError& e) {
        error = e.what();
    } catch (const FormatError& e) {
        error = e.what();
    }
    rules = None();
    return false;
}

std::shared_ptr<const StageRules> StageRules::Parse(const StageModifiers* modifiers, int containerCount) {
    std::shared_ptr<const StageRules> rules;
    std::string error;
    // Callers of Parse have one exception type to handle, whether the text was malformed or a
    // value out of range.
    if (!TryParse(modifiers, containerCount, rules, error)) throw FormatError(error);
    return rules;
}

// The arrays hold no trace of the original spelling, so a frozen text "05:01,2:3" comes back as
// "2:3,5:1".
StageModifiers StageRules::ToModifiers() const {
    StageModifiers m;
    m.hidden = FormatPairs(hidden_, 0);
    m.frozen = FormatPairs(frozenMoves_, 0);
    m.locked = FormatPairs(lockColor_, -1);
    m.capped = FormatPairs(capColor_, -1);
    // vector<bool> packs its bits and cannot be viewed as a span of int; widened to 0 and 1, the
    // flags give the container:1 form that TryParse expects.
    std::vector<int> necks(narrow_.begin(), narrow_.end());
    m.necks = FormatPairs(necks, 0);
    m.stones = FormatPairs(stones_, 0);
    m.bombs = FormatPairs(bombMoves_, 0);
    m.moveLimit = moveLimit_;
    m.tight = tight_;
    return m;
}

// The values 0, 3, 0, 0, 2 with none = 0 give "1:3,4:2". For colours none is -1, so that an entry
// of colour 0 is still written.
std::string StageRules::FormatPairs(std::span<const int> values, int none) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == none) continue;
        if (!text.empty()) text += ',';
        text += Text::FromInt(static_cast<long long>(i));
        text += ':';
        text += Text::FromInt(values[i]);
    }
    return text;
}

std::string StageRules::ToString() const { return ToModifiers().ToString(); }

}  // namespace Brimwell::Puzzle
