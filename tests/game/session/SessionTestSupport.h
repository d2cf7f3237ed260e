#pragma once
// Small hand-made stages and an event recorder for the play-session tests.
#include <memory>
#include <string>
#include <vector>

#include "game/session/PuzzleSession.h"
#include "puzzle/StageDefinition.h"

namespace Brimwell::Gameplay::Testing {

// A stage in the terms a test reads best: the layout text (bottom first, ',' between containers) and
// the mechanics as "container:value" texts.
struct StageSketch {
    int capacity = 2;
    std::string layout;
    std::string solution;
    int maxExtraBottles = 1;
    std::string hidden;
    std::string frozen;
    std::string locked;
    std::string capped;
    std::string necks;
    std::string stones;
    std::string bombs;
    int moveLimit = 0;
    int id = 7;
};

std::shared_ptr<Puzzle::StageDefinition> MakeStage(const StageSketch& sketch);
std::shared_ptr<PuzzleSession> MakeSession(const StageSketch& sketch, const SessionConfig* config = nullptr);

// Records every event of a session as one line of text, e.g. "MoveApplied(0,1,2,0)".
class EventLog {
public:
    explicit EventLog(PuzzleSession& session);
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The lines recorded since the last call.
    std::vector<std::string> Take();

private:
    std::vector<std::string> lines_;
};

// Taps each container in turn.
void TapAll(PuzzleSession& session, const std::vector<int>& containers);

}  // namespace Brimwell::Gameplay::Testing
