/*
 * Builds play sessions from short text sketches and turns their events into lines of text, so that
 * a test can compare a whole event sequence, order included, with a list of strings. A sketch
 * becomes a stage definition, and the session is constructed from that. An EventLog attached
 * afterwards sees only later events, so whatever construction settles is read from the session's
 * queries instead.
 */
#include "SessionTestSupport.h"

#include <algorithm>

#include "puzzle/PourFailure.h"

namespace Brimwell::Gameplay::Testing {

// Copies the texts unparsed, so a malformed layout or solution surfaces only when the session is
// constructed.
std::shared_ptr<Puzzle::StageDefinition> MakeStage(const StageSketch& sketch) {
    auto stage = std::make_shared<Puzzle::StageDefinition>();
    stage->id = sketch.id;
    stage->capacity = sketch.capacity;
    stage->layout = sketch.layout;
    // Empty containers count too: "00,11," has two commas and gives three containers.
    stage->containerCount = static_cast<int>(std::count(sketch.layout.begin(), sketch.layout.end(), ',')) + 1;
    stage->solution = sketch.solution;
    // A move takes two characters, source then target, so "0213" gives 2.
    stage->minimumMoves = static_cast<int>(sketch.solution.size() / 2);
    stage->maxExtraBottles = sketch.maxExtraBottles;
    Puzzle::StageModifiers modifiers;
    modifiers.hidden = sketch.hidden;
    modifiers.frozen = sketch.frozen;
    modifiers.locked = sketch.locked;
    modifiers.capped = sketch.capped;
    modifiers.necks = sketch.necks;
    modifiers.stones = sketch.stones;
    modifiers.bombs = sketch.bombs;
    modifiers.moveLimit = sketch.moveLimit;
    stage->modifiers = modifiers;
    return stage;
}

std::shared_ptr<PuzzleSession> MakeSession(const StageSketch& sketch, const SessionConfig* config) {
    return std::make_shared<PuzzleSession>(MakeStage(sketch), config);
}

namespace {

// Puts no space after a comma; expected strings in the tests must match this exactly.
std::string Call(const char* name, std::initializer_list<std::string> args) {
    std::string line = name;
    line += '(';
    bool first = true;
    for (const std::string& arg : args) {
        if (!first) line += ',';
        line += arg;
        first = false;
    }
    line += ')';
    return line;
}

std::string N(int value) { return std::to_string(value); }
std::string B(bool value) { return value ? "true" : "false"; }

std::string Record(const char* name, const Puzzle::PourRecord& r) {
    return Call(name, {N(r.From), N(r.To), N(r.Amount), N(r.Color)});
}

}  // namespace

// The handlers capture this and are not removed here, so the log must outlive the last event the
// session raises.
EventLog::EventLog(PuzzleSession& s) {
    s.SelectionChanged.Add([this](int previous, int current) { lines_.push_back(Call("SelectionChanged", {N(previous), N(current)})); });
    s.MoveApplied.Add([this](const Puzzle::PourRecord& r) { lines_.push_back(Record("MoveApplied", r)); });
    s.MoveUndone.Add([this](const Puzzle::PourRecord& r) { lines_.push_back(Record("MoveUndone", r)); });
    s.InvalidMove.Add([this](int from, int to, Puzzle::PourFailure f) {
        lines_.push_back(Call("InvalidMove", {N(from), N(to), Puzzle::ToString(f)}));
    });
    s.ContainerCompleted.Add([this](int c, int color) { lines_.push_back(Call("ContainerCompleted", {N(c), N(color)})); });
    s.ExtraBottleAdded.Add([this](int c) { lines_.push_back(Call("ExtraBottleAdded", {N(c)})); });
    s.Restarted.Add([this] { lines_.push_back("Restarted()"); });
    s.Solved.Add([this] { lines_.push_back("Solved()"); });
    s.StuckChanged.Add([this](bool stuck) { lines_.push_back(Call("StuckChanged", {B(stuck)})); });
    s.PausedChanged.Add([this](bool paused) { lines_.push_back(Call("PausedChanged", {B(paused)})); });
    s.LayersRevealed.Add([this](int c, int n) { lines_.push_back(Call("LayersRevealed", {N(c), N(n)})); });
    s.Unlocked.Add([this](int c) { lines_.push_back(Call("Unlocked", {N(c)})); });
    s.MovesGranted.Add([this](int n) { lines_.push_back(Call("MovesGranted", {N(n)})); });
    s.Defused.Add([this](int c) { lines_.push_back(Call("Defused", {N(c)})); });
    s.Exploded.Add([this](int c) { lines_.push_back(Call("Exploded", {N(c)})); });
}

// Swapping leaves the log empty, so a bare call discards the events of a test's setup.
std::vector<std::string> EventLog::Take() {
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
}

// Tap results are dropped. On stage "0,0,1,1", {0, 1, 2} selects 0, pours it into 1, then selects
// 2.
void TapAll(PuzzleSession& session, const std::vector<int>& containers) {
    for (const int c : containers) session.Tap(c);
}

}  // namespace Brimwell::Gameplay::Testing
