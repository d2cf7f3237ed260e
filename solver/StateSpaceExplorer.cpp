/*
 * Builds the state graph by using the state table as its own work queue: the packed start goes in
 * first, states are expanded in id order, and new children join at the end. One row of edges per
 * state is written alongside. Reaching the limit, cancellation and exhausted memory all lead to
 * the same finishing steps, which trim the rows to fully processed states. Only when every stored
 * state was processed does ComputeDistances walk the edges backwards from the goals.
 */
#include "solver/StateSpaceExplorer.h"

#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "puzzle/PuzzleLayout.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/SearchRules.h"

namespace Brimwell::Solver {

namespace {

constexpr int InitialStates = 4096;
constexpr size_t InitialEdges = 16384;
constexpr int PollInterval = 4096;

}  // namespace

StateSpace StateSpaceExplorer::Explore(const Puzzle::PuzzleLayout& layout, int maxStates,
                                       CancellationToken cancellation) {
    return Explore(layout, nullptr, maxStates, cancellation);
}

StateSpace StateSpaceExplorer::Explore(const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
                                       int maxStates, CancellationToken cancellation) {
    const int count = layout.ContainerCount();
    const int capacity = layout.Capacity();
    StateShape shape(count, capacity, SearchRules::Create(rules, nullptr, count, capacity));
    Expander expander(shape);
    StateTable table(shape.Words(), InitialStates);

    std::vector<uint32_t> start(static_cast<size_t>(count));
    std::vector<uint32_t> canonical(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) start[static_cast<size_t>(c)] = Packed::FromLayout(layout, c);
    shape.Canonicalize(start, canonical);
    std::vector<uint64_t> key(static_cast<size_t>(shape.Words()));
    shape.Pack(canonical, key, 0, 0);
    bool added = false;
    // The table is still empty, so the start gets id 0, the entry IsSolvable looks at.
    table.FindOrAdd(key, added);

    std::vector<int> edgeStart;
    std::vector<int> edgeTarget;
    std::vector<uint8_t> edgeFrom;
    std::vector<uint8_t> edgeTo;
    std::vector<int> goals;
    int processed = 0;
    try {
        edgeStart.reserve(InitialStates);
        edgeTarget.reserve(InitialEdges);
        edgeFrom.reserve(InitialEdges);
        edgeTo.reserve(InitialEdges);
        // The count is read again on each pass because the body adds states. The loop ends by
        // itself once s catches up with the last one stored.
        for (int s = 0; s < table.Count(); ++s) {
            // The limit is tested between states, so the table can end above it. With a limit of
            // 100 and 98 states stored, a state with 5 new children brings the count to 103, and
            // the next pass stops.
            if (table.Count() > maxStates) break;
            // State 0 is polled too, so a token cancelled beforehand gives a space holding only
            // the start, without edges.
            if (s % PollInterval == 0 && cancellation.IsCancellationRequested()) break;
            const int first = static_cast<int>(edgeTarget.size());
            // The row start is recorded before any edge is added. If this state is cut off, that
            // entry tells the trimming below where its partial row begins.
            edgeStart.push_back(first);
            expander.Load(table.KeyArena(), table.KeyOffset(s));
            if (Packed::IsSolved(expander.Current(), count)) {
                goals.push_back(s);
                // A goal counts as processed although it is not expanded; otherwise a space with a
                // goal could never be complete. Its row stays empty.
                processed = s + 1;
                continue;
            }
            const int moves = expander.GenerateMoves();
            for (int m = 0; m < moves; ++m) {
                expander.BuildChild(m);
                // A lost child is dropped before it reaches the table, so it gets neither a state
                // number nor an edge.
                if (expander.ChildLost() && !expander.ChildSolved()) continue;
                // Room for the row ends of every state, new ones included, is made here, where running out
                // of memory only stops the enumeration; the rows are completed after it without allocating.
                if (edgeStart.capacity() < static_cast<size_t>(table.Count()) + 2) {
                    // With n states stored, n + 2 entries cover the one state the next FindOrAdd
                    // can add plus the closing row end.
                    edgeStart.reserve(2 * (static_cast<size_t>(table.Count()) + 2));
                }
                const int target = table.FindOrAdd(expander.ChildKey(), added);
                bool known = false;
                // Different pours can give the same canonical child. Only this state's own row is
                // searched, from first onwards, so the earliest pour is the one kept.
                for (size_t e = static_cast<size_t>(first); e < edgeTarget.size() && !known; ++e) {
                    known = edgeTarget[e] == target;
                }
                if (known) continue;
                // Any of these three appends can throw and leave the arrays with different
                // lengths; the resizing after the loop makes them equal again.
                edgeTarget.push_back(target);
                edgeFrom.push_back(static_cast<uint8_t>(expander.MoveFrom(m)));
                edgeTo.push_back(static_cast<uint8_t>(expander.MoveTo(m)));
            }
            processed = s + 1;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory ends the enumeration like the state limit does: the caller gets a partial space.
    } catch (const std::length_error&) {
    }

    // A state interrupted by an exception was not counted as processed, so the two numbers differ
    // and the space is incomplete.
    bool complete = processed == table.Count();
    // A state cut off halfway keeps none of its edges, and unprocessed states read as having none.
    const size_t keptEdges =
        edgeStart.size() > static_cast<size_t>(processed) ? static_cast<size_t>(edgeStart[static_cast<size_t>(processed)])
                                                          : edgeTarget.size();
    edgeTarget.resize(keptEdges);
    edgeFrom.resize(keptEdges);
    edgeTo.resize(keptEdges);
    // The first resize drops the start of a row that was cut off, the second fills in the empty
    // rows and the closing entry. With 3 states processed, starts {0, 4, 7, 9} and 11 edges
    // written, 9 edges are kept, the starts shrink to {0, 4, 7} and every further entry becomes 9.
    edgeStart.resize(static_cast<size_t>(processed));
    edgeStart.resize(static_cast<size_t>(table.Count()) + 1, static_cast<int>(keptEdges));

    std::vector<int> distance;
    int goalIndex = -1;
    if (complete) {
        try {
            distance = ComputeDistances(table.Count(), goals, edgeStart, edgeTarget);
            // Goals were collected in ascending order, so the first is the lowest. This comes
            // after the distances so that a failure there leaves the index at -1.
            if (!goals.empty()) goalIndex = goals.front();
        } catch (const std::bad_alloc&) {
            complete = false;  // no room for the distances: a space without them is an incomplete one
        }
    }
    return StateSpace(std::move(shape), std::move(table), complete, goalIndex, std::move(edgeStart),
                      std::move(edgeTarget), std::move(edgeFrom), std::move(edgeTo), std::move(distance));
}

std::vector<int> StateSpaceExplorer::ComputeDistances(int stateCount, std::span<const int> goals,
                                                      std::span<const int> edgeStart,
                                                      std::span<const int> edgeTarget) {
    const size_t states = static_cast<size_t>(stateCount);
    std::vector<int> distance(states, -1);
    if (goals.empty()) return distance;

    // Predecessor rows by counting sort; filling them source by source keeps each row ascending.
    std::vector<int> reverseStart(states + 1, 0);
    // Counts go one place up so that the running sum turns them into row starts. For 3 states and
    // targets {1, 2, 1} the counts {0, 0, 2, 1} become {0, 0, 2, 3}: state 1 owns places 0 and 1,
    // state 2 owns place 2.
    for (const int target : edgeTarget) ++reverseStart[static_cast<size_t>(target) + 1];
    for (size_t s = 0; s < states; ++s) reverseStart[s + 1] += reverseStart[s];
    std::vector<int> predecessors(edgeTarget.size());
    // A separate write position per row, because reverseStart is still needed intact for the
    // search.
    std::vector<int> next(reverseStart.begin(), reverseStart.end() - 1);
    for (size_t s = 0; s < states; ++s) {
        for (int e = edgeStart[s]; e < edgeStart[s + 1]; ++e) {
            const size_t target = static_cast<size_t>(edgeTarget[static_cast<size_t>(e)]);
            predecessors[static_cast<size_t>(next[target]++)] = static_cast<int>(s);
        }
    }

    std::vector<int> queue;
    // A state is queued only when its distance is first set, so this room is enough and the queue
    // never reallocates.
    queue.reserve(states);
    for (const int goal : goals) {
        // All goals enter at distance 0 before the search begins, so the first visit to a state
        // comes from its nearest goal.
        distance[static_cast<size_t>(goal)] = 0;
        queue.push_back(goal);
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t state = static_cast<size_t>(queue[head]);
        const int d = distance[state] + 1;
        for (int p = reverseStart[state]; p < reverseStart[state + 1]; ++p) {
            const int predecessor = predecessors[static_cast<size_t>(p)];
            // The queue runs in order of distance, so a value already set cannot be improved. This
            // also stops cycles and edges that lead back to their own state.
            if (distance[static_cast<size_t>(predecessor)] >= 0) continue;
            distance[static_cast<size_t>(predecessor)] = d;
            queue.push_back(predecessor);
        }
    }
    return distance;
}

}  // namespace Brimwell::Solver
