/*
 * Builds the result record of a search and renders it as text for people to read. The status
 * decides what the rest may claim: both the optimal flag and the move count in the text depend on
 * it being Solved.
 */
#include "solver/SolveResult.h"

#include "core/Text.h"

namespace Brimwell::Solver {

std::string_view ToString(SolveStatus status) noexcept {
    switch (status) {
        case SolveStatus::Solved: return "Solved";
        case SolveStatus::Unsolvable: return "Unsolvable";
        case SolveStatus::LimitReached: return "LimitReached";
        case SolveStatus::Cancelled: return "Cancelled";
    }
    // Reached only by a value cast from outside the enumerators.
    return "Unknown";
}

SolveResult::SolveResult(SolveStatus status, std::vector<Puzzle::Move> moves, bool isOptimal, int expandedStates,
                         int storedStates, double elapsedMilliseconds, long long searchBytes)
    : status_(status),
      moves_(std::move(moves)),
      isOptimal_(isOptimal && status == SolveStatus::Solved),
      expandedStates_(expandedStates),
      storedStates_(storedStates),
      elapsedMilliseconds_(elapsedMilliseconds),
      searchBytes_(searchBytes) {}

const std::vector<Puzzle::Move>& SolveResult::NoMoves() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const std::vector<Puzzle::Move> none;
    return none;
}

std::string SolveResult::ToString() const {
    std::string solution;
    // Other statuses leave this part empty, giving text such as "Unsolvable, expanded 40".
    if (status_ == SolveStatus::Solved) {
        solution = Text::Format(" in {0} moves{1}", moves_.size(), isOptimal_ ? " (optimal)" : "");
    }
    return Text::Format("{0}{1}, expanded {2}, stored {3}, {4} ms", std::string(Solver::ToString(status_)), solution,
                        expandedStates_, storedStates_, Text::FixedDecimals(elapsedMilliseconds_, 1));
}

}  // namespace Brimwell::Solver
