#pragma once
// Every canonical state reachable from a stage's start, numbered in the order a breadth-first visit
// found them (the start is state 0), with the pours between them stored as compressed rows: the edges
// of state s are FirstEdge(s) .. EndEdge(s) - 1, each with its target state and the canonical source and
// destination positions of the first pour that leads there. Goal states are recorded but never
// expanded, so no edge starts at one, and between two states there is at most one edge each way (a
// pour may lead back to its own state: that edge is kept).
//
// A complete space (every reachable state processed) also knows each state's distance in moves to the
// nearest goal, -1 for a dead state from which no goal is reachable. An incomplete one (state limit,
// cancellation or memory) has no distances; its unprocessed states read as having no edges.
//
// Built once by StateSpaceExplorer and never changed afterwards, so a finished space may be read from
// several threads. It owns its state table and arrays.
#include <cstdint>
#include <span>
#include <vector>

#include "solver/StateShape.h"
#include "solver/StateTable.h"

namespace Brimwell::Solver {

class StateSpace {
public:
    static constexpr int StartIndex = 0;

    const StateShape& Shape() const noexcept { return shape_; }
    // State number = table id.
    const StateTable& Table() const noexcept { return table_; }

    bool IsComplete() const noexcept { return isComplete_; }
    int StateCount() const noexcept { return table_.Count(); }
    int EdgeCount() const noexcept { return static_cast<int>(edgeTarget_.size()); }
    // The lowest-numbered goal state of a complete space; -1 without one or when incomplete.
    int GoalIndex() const noexcept { return goalIndex_; }
    // Moves to the nearest goal per state (-1: dead); empty for an incomplete space.
    std::span<const int> Distance() const noexcept { return distance_; }

    bool IsGoal(int state) const;
    // Complete, with a goal, and the start is not dead.
    bool IsSolvable() const noexcept;
    // States from which no goal is reachable; 0 for an incomplete space.
    int DeadStateCount() const noexcept;

    // State and edge numbers outside the space raise IndexError.
    int FirstEdge(int state) const;
    int EndEdge(int state) const;
    int EdgeTarget(int edge) const;
    int EdgeFrom(int edge) const;
    int EdgeTo(int edge) const;

    // The state's canonical codes (Shape().ContainerCount() entries).
    void Decode(int state, std::span<uint32_t> containers) const;
    // The state's key (Shape().Words() words).
    void CopyKey(int state, std::span<uint64_t> destination) const;

    // Bytes held by the table, the edge rows and the distances.
    int64_t ApproximateBytes() const noexcept;

private:
    friend class StateSpaceExplorer;

    StateSpace(StateShape shape, StateTable table, bool isComplete, int goalIndex, std::vector<int> edgeStart,
               std::vector<int> edgeTarget, std::vector<uint8_t> edgeFrom, std::vector<uint8_t> edgeTo,
               std::vector<int> distance);

    StateShape shape_;
    StateTable table_;
    bool isComplete_;
    int goalIndex_;
    std::vector<int> edgeStart_;  // StateCount + 1 entries
    std::vector<int> edgeTarget_;
    std::vector<uint8_t> edgeFrom_;
    std::vector<uint8_t> edgeTo_;
    std::vector<int> distance_;
};

}  // namespace Brimwell::Solver
