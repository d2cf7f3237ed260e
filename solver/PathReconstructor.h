#pragma once
// Turns a chain of canonical keys found by a search back into moves on the layout's own containers.
// Canonical positions do not say which actual container was poured, so each step replays the actual
// position and takes the first pour (source ascending, then destination) whose canonical result is the
// next key in the chain, never one out of a complete container, which the player cannot tap.
//
// Made for one reconstruction and dropped afterwards; not shared between threads.
#include <cstdint>
#include <span>
#include <vector>

#include "puzzle/Move.h"
#include "solver/StateShape.h"

namespace Brimwell::Solver {

class PathReconstructor {
public:
    explicit PathReconstructor(const StateShape& shape);

    // `start`: the start codes in the layout's container order. `keys`: the chain from the start key to
    // the goal key, Words() words per key, back to back. One move per step; none for a chain of one key.
    // A step that no legal pour reproduces raises InvalidOperationError
    // "Solver path is inconsistent at step {0}.".
    std::vector<Puzzle::Move> Reconstruct(std::span<const uint32_t> start, std::span<const uint64_t> keys);

private:
    bool TryFindMove(std::span<const uint64_t> target, int& from, int& to, uint64_t& next);
    bool TryNextExtra(std::span<const uint32_t> containers, int from, int to, uint64_t& next) const noexcept;
    bool IsLegal(std::span<const uint32_t> containers, int from, int to) const noexcept;
    void Apply(std::span<uint32_t> containers, int from, int to) const noexcept;
    int Amount(std::span<const uint32_t> containers, int from, int to) const noexcept;
    int Room(int container) const noexcept;
    int PositionOf(int container) const noexcept;
    static bool KeysEqual(std::span<const uint64_t> a, std::span<const uint64_t> b) noexcept;

    StateShape shape_;
    const SearchRules* rules_;
    int count_;
    int capacity_;
    std::vector<uint32_t> actual_;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> canonical_;
    std::vector<uint64_t> key_;
    std::vector<int> positionOf_;
    uint64_t extra_ = 0;
};

}  // namespace Brimwell::Solver
