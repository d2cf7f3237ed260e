#include "solver/PuzzleSolver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <new>
#include <stdexcept>

#include "puzzle/Board.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/PathReconstructor.h"
#include "solver/SearchRules.h"
#include "solver/StateShape.h"
#include "solver/StateTable.h"

namespace Brimwell::Solver {

namespace {

constexpr int InitialNodes = 1024;
constexpr int InitialStates = 4096;
constexpr int PollInterval = 1024;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The stored-state limit that keeps a search of `words`-word keys within `bytes`. Every array grows by
// doubling, so the limit is the largest power of two of states whose arrays fit, less one expansion's
// worth of children, which may be stored before the limit is next looked at.
int StatesWithin(long long bytes, int words, int containers) {
    const long long perState = PuzzleSolver::BytesPerState(words);
    long long states = 1;
    while (states * 2 * perState <= bytes) states *= 2;
    const long long children = static_cast<long long>(containers) * containers;
    return static_cast<int>(std::clamp<long long>(states - children, 1, INT_MAX));
}

}  // namespace

PuzzleSolver::PuzzleSolver() {
    parent_.resize(InitialNodes);
    cost_.resize(InitialNodes);
    expandedAt_.resize(InitialNodes);
    estimate_.resize(InitialNodes);
}

void PuzzleSolver::EnsureNodeCapacity(size_t required) {
    size_t capacity = parent_.size();
    if (capacity >= required) return;
    while (capacity < required) capacity *= 2;
    // All four or none: growing them one by one would leave the first ones longer when a later one runs
    // out of memory, and the next search, trusting parent_'s length, would write past the others.
    std::vector<int> parent(capacity);
    std::vector<int> cost(capacity);
    std::vector<int> expandedAt(capacity);
    std::vector<uint8_t> estimate(capacity);
    std::copy(parent_.begin(), parent_.end(), parent.begin());
    std::copy(cost_.begin(), cost_.end(), cost.begin());
    std::copy(expandedAt_.begin(), expandedAt_.end(), expandedAt.begin());
    std::copy(estimate_.begin(), estimate_.end(), estimate.begin());
    parent_.swap(parent);
    cost_.swap(cost);
    expandedAt_.swap(expandedAt);
    estimate_.swap(estimate);
}

SolveResult PuzzleSolver::Solve(const Puzzle::PuzzleLayout& layout, const SolverOptions& options,
                                CancellationToken cancellation) {
    return Solve(layout, nullptr, nullptr, options, cancellation);
}

SolveResult PuzzleSolver::Solve(const Puzzle::Board& board, const SolverOptions& options,
                                CancellationToken cancellation) {
    return Solve(board.ToLayout(), nullptr, nullptr, options, cancellation);
}

SolveResult PuzzleSolver::Solve(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                                const Puzzle::RuleState* state, const SolverOptions& options,
                                CancellationToken cancellation) {
    const Clock::time_point started = Clock::now();
    lastSearchBytes_ = 0;
    const int count = layout.ContainerCount();
    const int capacity = layout.Capacity();

    auto searchRules = SearchRules::Create(rules, state, count, capacity);
    const StateShape shape(count, capacity, searchRules);
    Expander expander(shape);

    std::vector<uint32_t> start(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) start[static_cast<size_t>(c)] = Packed::FromLayout(layout, c);
    std::vector<uint32_t> canonical(static_cast<size_t>(count));
    shape.Canonicalize(start, canonical);

    if (Packed::IsSolved(canonical, count)) {
        return SolveResult(SolveStatus::Solved, {}, true, 0, 1, MillisecondsSince(started));
    }
    // A bomb that has already gone off ends the play: no pour is allowed any more.
    if (rules != nullptr) {
        const Puzzle::RuleState fresh;
        if ((state != nullptr ? *state : fresh).HasExploded(rules)) {
            return SolveResult(SolveStatus::Unsolvable, {}, false, 0, 1, MillisecondsSince(started));
        }
    }

    const int64_t weight =
        std::clamp<int64_t>(options.HeuristicWeight, 1, MaxHeuristicWeight);
    const bool optimal = options.HeuristicWeight < 2;
    int expanded = 0;
    int stored = 1;

    std::unique_ptr<StateTable> table;
    auto finish = [&](SolveStatus status, std::vector<Puzzle::Move> moves) {
        if (table) {
            stored = table->Count();
            lastSearchBytes_ = table->ApproximateBytes() +
                               static_cast<int64_t>(parent_.size()) * static_cast<int64_t>(3 * sizeof(int) + 1) +
                               open_.ApproximateBytes();
        }
        return SolveResult(status, std::move(moves), optimal, expanded, stored, MillisecondsSince(started),
                           lastSearchBytes_);
    };
    int storedLimit = options.MaxStoredStates;
    if (options.MaxSearchBytes > 0) {
        storedLimit = std::min(storedLimit, StatesWithin(options.MaxSearchBytes, shape.Words(), count));
    }
    const int depthLimit = options.MaxDepth > 0 ? options.MaxDepth : INT_MAX;

    try {
        table = std::make_unique<StateTable>(shape.Words(), InitialStates);
        std::vector<uint64_t> key(static_cast<size_t>(shape.Words()));
        shape.Pack(canonical, key, 0, 0);
        bool added = false;
        table->FindOrAdd(key, added);
        parent_[0] = -1;
        cost_[0] = 0;
        expandedAt_[0] = -1;
        estimate_[0] = static_cast<uint8_t>(std::min(255, Packed::Heuristic(canonical, count, bottomCounts_)));
        open_.Clear();
        open_.Push(static_cast<int>(weight * estimate_[0]), 0);

        while (true) {
            int priority = 0;
            int node = 0;
            if (!open_.TryPop(priority, node)) return finish(SolveStatus::Unsolvable, {});
            const size_t n = static_cast<size_t>(node);
            const int g = cost_[n];
            if (g + weight * estimate_[n] != priority) continue;  // stale: the node's cost dropped since
            if (expandedAt_[n] >= 0 && expandedAt_[n] <= g) continue;
            expandedAt_[n] = g;
            // Its children would lie beyond the depth bound. Reached again by a shorter path, it is
            // expanded then, so with a bound Unsolvable still proves there is no solution within it.
            if (g >= depthLimit) continue;
            stored = table->Count();
            ++expanded;
            if (expanded > options.MaxExpandedStates || stored > storedLimit) {
                return finish(SolveStatus::LimitReached, {});
            }
            if (expanded % PollInterval == 0) {
                if (cancellation.IsCancellationRequested()) return finish(SolveStatus::Cancelled, {});
                if (options.MaxMilliseconds > 0 &&
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() >
                        options.MaxMilliseconds) {
                    return finish(SolveStatus::LimitReached, {});
                }
            }

            expander.Load(table->KeyArena(), table->KeyOffset(node));
            const int moveCount = expander.GenerateMoves();
            for (int m = 0; m < moveCount; ++m) {
                expander.BuildChild(m);
                // Tested before the lost flag: a pour that solves the board wins even when a bomb's count
                // runs out with it, as in the play.
                if (expander.ChildSolved()) {
                    std::vector<uint64_t> chain(expander.ChildKey().begin(), expander.ChildKey().end());
                    for (int id = node; id >= 0; id = parent_[static_cast<size_t>(id)]) {
                        const auto stateKey = table->KeyArena().subspan(table->KeyOffset(id),
                                                                        static_cast<size_t>(shape.Words()));
                        chain.insert(chain.end(), stateKey.begin(), stateKey.end());
                    }
                    // Reverse key by key so the chain runs from the start to the goal.
                    const size_t words = static_cast<size_t>(shape.Words());
                    const size_t keys = chain.size() / words;
                    for (size_t a = 0, b = keys - 1; a < b; ++a, --b) {
                        std::swap_ranges(chain.begin() + static_cast<std::ptrdiff_t>(a * words),
                                         chain.begin() + static_cast<std::ptrdiff_t>((a + 1) * words),
                                         chain.begin() + static_cast<std::ptrdiff_t>(b * words));
                    }
                    PathReconstructor reconstructor(shape);
                    return finish(SolveStatus::Solved, reconstructor.Reconstruct(start, chain));
                }
                if (expander.ChildLost()) continue;
                // The estimate never exceeds the pours still needed (one pour lowers it by at most one),
                // so a child whose cost and estimate pass the depth bound has no solution within it.
                if (g + 1 + expander.ChildEstimate() > depthLimit) continue;
                EnsureNodeCapacity(static_cast<size_t>(table->Count()) + 1);
                const int id = table->FindOrAdd(expander.ChildKey(), added);
                const size_t c = static_cast<size_t>(id);
                if (added) {
                    parent_[c] = node;
                    cost_[c] = g + 1;
                    expandedAt_[c] = -1;
                    estimate_[c] = static_cast<uint8_t>(std::min(255, expander.ChildEstimate()));
                    open_.Push(static_cast<int>(g + 1 + weight * estimate_[c]), id);
                } else if (cost_[c] > g + 1) {
                    parent_[c] = node;
                    cost_[c] = g + 1;
                    open_.Push(static_cast<int>(g + 1 + weight * estimate_[c]), id);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Out of memory is a limit like any other: the caller gets an answer, not a crash.
        return finish(SolveStatus::LimitReached, {});
    } catch (const std::length_error&) {
        return finish(SolveStatus::LimitReached, {});
    }
}

}  // namespace Brimwell::Solver
