#pragma once
// Whether a pour is legal and how much it moves. The plain rules are the base every stage shares; the
// overloads taking StageRules add the stage mechanics on top and fall back to the plain ones when a
// stage has no special container. Stateless and allocation-free.
#include "puzzle/IBoardView.h"
#include "puzzle/PourCheck.h"

namespace Brimwell::Puzzle {

class StageRules;
class RuleState;

class PourRules {
public:
    PourRules() = delete;

    // In this order: InvalidContainer, SameContainer, SourceEmpty, DestinationFull, ColorMismatch;
    // otherwise valid with the source's top run limited by the destination's room.
    static PourCheck Evaluate(const IBoardView& board, int from, int to) noexcept;
    static PourCheck Evaluate(const IBoardView& board, int from, int to, const StageRules* rules,
                              const RuleState* state);

    // The pour would only move a one-colour stack into an empty container, or it starts at a complete
    // container (full, one colour), which the player's taps cannot select. With mechanics, a one-colour
    // stack poured from or into a permanent bottle or a pending bomb keeps its meaning.
    static bool IsPointless(const IBoardView& board, int from, int to);
    static bool IsPointless(const IBoardView& board, int from, int to, const StageRules* rules,
                            const RuleState* state);
};

}  // namespace Brimwell::Puzzle
