// The snapshot of a play and its replay: how a stage in progress survives the end of the process.
#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/Errors.h"
#include "core/Text.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/PourRules.h"
#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Gameplay {

using Puzzle::PourRecord;

namespace {

char Symbol(int value) {
    CheckIndex(value, static_cast<long long>(PuzzleSession::Alphabet.size()));
    return PuzzleSession::Alphabet[static_cast<std::size_t>(value)];
}

// Exact lookup: unlike the layout text, the history text has no lower-case form.
int SymbolValue(char c) {
    const std::size_t at = PuzzleSession::Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// A decimal integer with one optional sign and surrounding blanks; false for anything else.
bool TryParseCount(std::string_view text, int& value) {
    text = Text::TrimAscii(text);
    // from_chars takes a '-' of its own, so after a '+' another sign must be refused here ("+-1").
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

int NonNegative(std::int32_t value) { return std::max<std::int32_t>(0, value); }

}  // namespace

std::string PuzzleSession::EncodeHistory(const std::vector<PourRecord>& records) {
    std::string text;
    text.reserve(records.size() * 4);
    for (const PourRecord& record : records) {
        text.push_back(Symbol(record.From));
        text.push_back(Symbol(record.To));
        text.push_back(Symbol(record.Amount));
        text.push_back(Symbol(record.Color));
    }
    return text;
}

bool PuzzleSession::TryDecodeHistory(std::string_view text, std::vector<PourRecord>& records) {
    records.clear();
    if (text.empty()) return true;
    if (text.size() % 4 != 0) return false;
    std::vector<PourRecord> decoded;
    decoded.reserve(text.size() / 4);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const int from = SymbolValue(text[i]);
        const int to = SymbolValue(text[i + 1]);
        const int amount = SymbolValue(text[i + 2]);
        const int color = SymbolValue(text[i + 3]);
        if (from < 0 || to < 0 || color < 0 || amount <= 0) return false;
        decoded.push_back(PourRecord(from, to, amount, color));
    }
    records = std::move(decoded);
    return true;
}

Save::SessionSnapshot PuzzleSession::CreateSnapshot() const {
    Save::SessionSnapshot snapshot;
    snapshot.stageId = stage_->id;
    snapshot.board = board_.ToString();
    snapshot.history = EncodeHistory(history_);
    snapshot.moveCount = MoveCount();
    snapshot.freeUndosRemaining = freeUndosRemaining_;
    snapshot.bonusUndosRemaining = bonusUndosRemaining_;
    snapshot.undosUsed = undosUsed_;
    snapshot.hintsUsed = hintsUsed_;
    snapshot.extraBottlesUsed = extraBottlesUsed_;
    snapshot.restarts = restarts_;
    snapshot.elapsedSeconds = elapsedSeconds_;
    snapshot.unlockedMask = static_cast<std::int64_t>(ruleState_.UnlockedMask());
    snapshot.defusedMask = static_cast<std::int64_t>(ruleState_.DefusedMask());
    std::string hidden;
    for (std::size_t i = 0; i < hidden_.size(); ++i) {
        if (i > 0) hidden.push_back(',');
        hidden += Text::FromInt(hidden_[i]);
    }
    snapshot.hiddenLayers = std::move(hidden);
    snapshot.bonusMoves = bonusMoves_;
    return snapshot;
}

std::shared_ptr<PuzzleSession> PuzzleSession::Restore(std::shared_ptr<const Puzzle::StageDefinition> stage,
                                                      const Save::SessionSnapshot* snapshot,
                                                      const SessionConfig* config) {
    if (!stage || snapshot == nullptr || snapshot->stageId != stage->id) return nullptr;
    // max(0, ...) as the live play counts it: a stage stored with a negative allowance must still resume.
    if (snapshot->extraBottlesUsed < 0 || snapshot->extraBottlesUsed > std::max(0, stage->maxExtraBottles)) {
        return nullptr;
    }
    std::vector<PourRecord> pours;
    if (!TryDecodeHistory(snapshot->history, pours)) return nullptr;

    auto session = std::make_shared<PuzzleSession>(std::move(stage), config);
    PuzzleSession& play = *session;

    // Only a stage record changed since the snapshot was written can get here; the board's limit would
    // throw, and a snapshot that no longer fits is just one more reason to start fresh.
    if (play.board_.ContainerCount() + snapshot->extraBottlesUsed > Puzzle::PuzzleLayout::MaxContainers) {
        return nullptr;
    }
    for (int i = 0; i < snapshot->extraBottlesUsed; ++i) {
        play.board_.AddEmptyContainer();
        play.hidden_.push_back(0);
        ++play.extraBottlesUsed_;
    }

    // The final masks make every pour of a genuine history legal again: masks only gain bits during an
    // attempt, and an open lock or a defused bomb only removes restrictions.
    play.bonusMoves_ = NonNegative(snapshot->bonusMoves);
    play.ruleState_ = Puzzle::RuleState(0, static_cast<std::uint64_t>(snapshot->unlockedMask),
                                        static_cast<std::uint64_t>(snapshot->defusedMask), play.bonusMoves_);
    for (const PourRecord& pour : pours) {
        const Puzzle::PourCheck check =
            Puzzle::PourRules::Evaluate(play.board_, pour.From, pour.To, play.rules_.get(), &play.ruleState_);
        if (!check.IsValid()) return nullptr;
        PourRecord record;
        if (!play.board_.TryPour(pour.From, pour.To, play.rules_.get(), &play.ruleState_, record)) return nullptr;
        if (!(record == pour)) return nullptr;
        play.ruleState_.AfterMove(play.rules_.get(), play.board_, record, nullptr, nullptr);
        play.history_.push_back(record);
        play.AdvanceSolutionPrefix(record);
    }
    if (play.board_.ToString() != snapshot->board) return nullptr;

    play.freeUndosRemaining_ = NonNegative(snapshot->freeUndosRemaining);
    play.bonusUndosRemaining_ = NonNegative(snapshot->bonusUndosRemaining);
    play.undosUsed_ = NonNegative(snapshot->undosUsed);
    play.hintsUsed_ = NonNegative(snapshot->hintsUsed);
    play.restarts_ = NonNegative(snapshot->restarts);
    // Written this way round so that a NaN read from a damaged file also becomes 0.
    play.elapsedSeconds_ = snapshot->elapsedSeconds > 0 ? snapshot->elapsedSeconds : 0.0;
    play.totalPours_ = play.MoveCount();

    // A stored count can only lower what the initial board hides, never raise it.
    const std::string_view hidden = snapshot->hiddenLayers;
    if (!hidden.empty()) {
        std::size_t index = 0;
        std::size_t start = 0;
        while (index < play.hidden_.size()) {
            const std::size_t comma = hidden.find(',', start);
            const std::string_view part =
                hidden.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            int value = 0;
            if (TryParseCount(part, value)) {
                int& count = play.hidden_[index];
                count = std::max(0, std::min(count, value));
            }
            ++index;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }

    play.solved_ = play.board_.IsSolved();
    play.stuck_ = play.ComputeStuck();
    if (play.solved_) return nullptr;
    return session;
}

}  // namespace Brimwell::Gameplay
