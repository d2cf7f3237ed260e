#pragma once
// One running pour animation of the board: the pour as the play applied it, the two bottle views, the
// routine that animates it, and the sweep of the source's pour pose that later pours steer clear of.
#include "engine/core/Routine.h"
#include "puzzle/PourRecord.h"

namespace Brimwell::View {

class BottleView;

struct Pour {
    Puzzle::PourRecord Record;
    BottleView* From = nullptr;
    BottleView* To = nullptr;
    Engine::RoutineHandle Routine;
    // Horizontal extent, in the board's frame, that the source sweeps in its pour pose.
    float MinX = 0;
    float MaxX = 0;
    // Height of the lip target in the board's frame.
    float LipY = 0;
    // Side, extent and lip height are known; other pours take this one into account only from then on.
    bool Placed = false;
    // The lip target was raised because this pour crowds another.
    bool Raised = false;
};

}  // namespace Brimwell::View
