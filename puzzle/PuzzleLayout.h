#pragma once
// The starting position of a stage: a list of containers, each holding its colour units bottom first,
// all with one shared capacity. A layout is checked once when it is built and never changes afterwards,
// so every PuzzleLayout in the system has a capacity of 2 to 8, 1 to 24 containers, no container above
// the capacity and every unit a colour from 0 to 14. Being immutable, a layout built on the main thread
// may be read by the hint worker without locking.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Puzzle {

class PuzzleLayout {
public:
    static constexpr int MinCapacity = 2;
    static constexpr int MaxCapacity = 8;
    static constexpr int MaxColors = 15;
    static constexpr int MaxContainers = 24;

    // Copies `contents` (container by container, units bottom first; an empty inner list is an empty
    // container). Raises ArgumentError at the first failed check, in this order: capacity ("capacity"),
    // container count, then per container its fill and each of its units ("contents").
    PuzzleLayout(int capacity, std::span<const std::vector<int>> contents);
    PuzzleLayout(int capacity, const std::vector<std::vector<int>>& contents)
        : PuzzleLayout(capacity, std::span<const std::vector<int>>(contents)) {}
    PuzzleLayout(int capacity, std::initializer_list<std::vector<int>> contents)
        : PuzzleLayout(capacity, std::span<const std::vector<int>>(contents.begin(), contents.size())) {}

    int Capacity() const noexcept { return capacity_; }
    // Highest colour present plus 1 (0 when the layout holds no unit) - not the number of distinct colours.
    int ColorCount() const noexcept { return colorCount_; }
    int ContainerCount() const noexcept { return static_cast<int>(containers_.size()); }

    // Index errors (IndexError) for a container or slot outside the stored units; nothing else is checked.
    int GetFill(int container) const;
    int GetUnit(int container, int slot) const;
    std::vector<int> CopyContainer(int container) const;

    int TotalUnits() const noexcept;
    int FreeSlots() const noexcept { return ContainerCount() * capacity_ - TotalUnits(); }
    int EmptyContainerCount() const noexcept;
    int CountUnits(int color) const noexcept;
    // Maximal stretches of equal adjacent units over all containers; an empty container has none.
    int CountRuns() const noexcept;

    // The same layout followed by `count` empty containers; the 24-container limit still applies.
    // A negative count raises ArgumentOutOfRangeError("count").
    PuzzleLayout WithAddedEmptyContainers(int count) const;

    // A layout whose container k is this layout's container containerOrder[k] with every unit u
    // replaced by colorMap[u]. containerOrder must list every container exactly once and colorMap must
    // cover every colour in use (ArgumentError "containerOrder" / "colorMap"); the mapped colours go
    // through the usual checks.
    PuzzleLayout Permute(std::span<const int> containerOrder, std::span<const int> colorMap) const;

    // Same capacity, same number of containers, same units slot by slot.
    bool operator==(const PuzzleLayout& other) const noexcept;

    // Capacity * 397, then per container h = h * 31 + 17 and per unit h = h * 31 + unit + 1, wrapping
    // 32-bit arithmetic. Hint and stage caches key on this exact value.
    std::int32_t GetHashCode() const noexcept;

    // The layout text (LayoutCodec::Format).
    std::string ToString() const;

private:
    int capacity_;
    int colorCount_ = 0;
    std::vector<std::vector<int>> containers_;
};

}  // namespace Brimwell::Puzzle

template <>
struct std::hash<Brimwell::Puzzle::PuzzleLayout> {
    std::size_t operator()(const Brimwell::Puzzle::PuzzleLayout& layout) const noexcept {
        return static_cast<std::uint32_t>(layout.GetHashCode());
    }
};
