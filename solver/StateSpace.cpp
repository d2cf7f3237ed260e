/*
 * Read side of a finished state graph: the constructor takes over prepared arrays, and the readers
 * check a number before they index with it. To walk the moves of a state, take edge numbers from
 * FirstEdge up to but not including EndEdge and pass each to EdgeTarget, EdgeFrom and EdgeTo. What
 * is said about goals and dead states is read from the distances.
 */
#include "solver/StateSpace.h"

#include <algorithm>
#include <utility>

#include "core/Errors.h"

namespace Brimwell::Solver {

// Nothing is checked here. The three edge arrays must have equal lengths, because EdgeCount
// measures only the targets and still bounds reads of the other two.
StateSpace::StateSpace(StateShape shape, StateTable table, bool isComplete, int goalIndex, std::vector<int> edgeStart,
                       std::vector<int> edgeTarget, std::vector<uint8_t> edgeFrom, std::vector<uint8_t> edgeTo,
                       std::vector<int> distance)
    : shape_(std::move(shape)),
      table_(std::move(table)),
      isComplete_(isComplete),
      goalIndex_(goalIndex),
      edgeStart_(std::move(edgeStart)),
      edgeTarget_(std::move(edgeTarget)),
      edgeFrom_(std::move(edgeFrom)),
      edgeTo_(std::move(edgeTo)),
      distance_(std::move(distance)) {}

bool StateSpace::IsGoal(int state) const {
    CheckIndex(state, StateCount());
    // The emptiness test guards the read in an incomplete space, where even a recorded goal
    // answers false.
    return !distance_.empty() && distance_[static_cast<size_t>(state)] == 0;
}

bool StateSpace::IsSolvable() const noexcept {
    return isComplete_ && goalIndex_ >= 0 && !distance_.empty() && distance_[0] >= 0;
}

int StateSpace::DeadStateCount() const noexcept {
    return static_cast<int>(std::count_if(distance_.begin(), distance_.end(), [](int d) { return d < 0; }));
}

int StateSpace::FirstEdge(int state) const {
    CheckIndex(state, StateCount());
    return edgeStart_[static_cast<size_t>(state)];
}

int StateSpace::EndEdge(int state) const {
    CheckIndex(state, StateCount());
    // The closing extra entry makes this read valid for the last state too. With starts {0, 2, 2,
    // 5}, state 1 has no edges and state 2 has edges 2 to 4.
    return edgeStart_[static_cast<size_t>(state) + 1];
}

int StateSpace::EdgeTarget(int edge) const {
    CheckIndex(edge, EdgeCount());
    return edgeTarget_[static_cast<size_t>(edge)];
}

int StateSpace::EdgeFrom(int edge) const {
    CheckIndex(edge, EdgeCount());
    return edgeFrom_[static_cast<size_t>(edge)];
}

int StateSpace::EdgeTo(int edge) const {
    CheckIndex(edge, EdgeCount());
    return edgeTo_[static_cast<size_t>(edge)];
}

void StateSpace::Decode(int state, std::span<uint32_t> containers) const {
    CheckIndex(state, StateCount());
    if (containers.size() < static_cast<size_t>(shape_.ContainerCount())) {
        throw ArgumentError("Destination array is not long enough.", "containers");
    }
    shape_.Unpack(table_.KeyArena(), table_.KeyOffset(state), containers);
}

void StateSpace::CopyKey(int state, std::span<uint64_t> destination) const {
    CheckIndex(state, StateCount());
    if (destination.size() < static_cast<size_t>(shape_.Words())) {
        throw ArgumentError("Destination array is not long enough.", "destination");
    }
    table_.CopyKey(state, destination);
}

int64_t StateSpace::ApproximateBytes() const noexcept {
    // Capacity is counted rather than size, so room left over from growth or trimming is included.
    const auto bytes = [](const auto& v) { return static_cast<int64_t>(v.capacity() * sizeof(v[0])); };
    return table_.ApproximateBytes() + bytes(edgeStart_) + bytes(edgeTarget_) + bytes(edgeFrom_) + bytes(edgeTo_) +
           bytes(distance_);
}

}  // namespace Brimwell::Solver
