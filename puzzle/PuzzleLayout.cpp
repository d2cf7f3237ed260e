/*
 * Validates a capacity and per-container unit lists, stores a copy, and answers queries by walking
 * the stored lists. The constructor is where every limit is enforced: WithAddedEmptyContainers and
 * Permute assemble plain vectors and hand them back to it, so derived layouts obey the same
 * bounds. Of the derived figures only the colour count is kept; totals, runs and the hash are
 * recomputed on each call.
 */
#include "puzzle/PuzzleLayout.h"

#include <algorithm>
#include <cstddef>

#include "core/Errors.h"
#include "core/Text.h"
#include "puzzle/LayoutCodec.h"

namespace Brimwell::Puzzle {

PuzzleLayout::PuzzleLayout(int capacity, std::span<const std::vector<int>> contents) : capacity_(capacity) {
    if (capacity < MinCapacity || capacity > MaxCapacity) {
        throw ArgumentError(Text::Format("Capacity {0} is outside {1}..{2}.", capacity, MinCapacity, MaxCapacity),
                            "capacity");
    }
    if (contents.empty() || contents.size() > static_cast<std::size_t>(MaxContainers)) {
        throw ArgumentError(Text::Format("Container count {0} is outside 1..{1}.", contents.size(), MaxContainers),
                            "contents");
    }
    // Starting at -1 makes a layout without units end with a colour count of 0. Units {0, 4} give
    // 5, because the count sizes lookups by colour.
    int highest = -1;
    for (std::size_t c = 0; c < contents.size(); ++c) {
        const std::vector<int>& units = contents[c];
        // The capacity has already been found to be at least 2, so this cast cannot turn a
        // negative number into a huge limit.
        if (units.size() > static_cast<std::size_t>(capacity)) {
            throw ArgumentError(
                Text::Format("Container {0} holds {1} units but capacity is {2}.", c, units.size(), capacity),
                "contents");
        }
        for (std::size_t slot = 0; slot < units.size(); ++slot) {
            const int color = units[slot];
            if (color < 0 || color >= MaxColors) {
                throw ArgumentError(Text::Format("Container {0} slot {1} has color {2}; valid colors are 0..{3}.", c,
                                                 slot, color, MaxColors - 1),
                                    "contents");
            }
            highest = std::max(highest, color);
        }
    }
    // Copied only once every check has passed; the span's storage may go away after construction.
    containers_.assign(contents.begin(), contents.end());
    colorCount_ = highest + 1;
}

int PuzzleLayout::GetFill(int container) const {
    CheckIndex(container, ContainerCount());
    return static_cast<int>(containers_[static_cast<std::size_t>(container)].size());
}

int PuzzleLayout::GetUnit(int container, int slot) const {
    CheckIndex(container, ContainerCount());
    const std::vector<int>& units = containers_[static_cast<std::size_t>(container)];
    // The slot is tested against the fill, not the capacity: with capacity 4 and units {2, 2},
    // slot 2 is an index error although it is free space.
    CheckIndex(slot, static_cast<long long>(units.size()));
    return units[static_cast<std::size_t>(slot)];
}

std::vector<int> PuzzleLayout::CopyContainer(int container) const {
    CheckIndex(container, ContainerCount());
    return containers_[static_cast<std::size_t>(container)];
}

int PuzzleLayout::TotalUnits() const noexcept {
    std::size_t total = 0;
    for (const auto& units : containers_) total += units.size();
    // At most 24 containers of 8 units, 192 in all, so the narrowing loses nothing.
    return static_cast<int>(total);
}

int PuzzleLayout::EmptyContainerCount() const noexcept {
    return static_cast<int>(std::ranges::count_if(containers_, [](const auto& units) { return units.empty(); }));
}

int PuzzleLayout::CountUnits(int color) const noexcept {
    std::ptrdiff_t count = 0;
    for (const auto& units : containers_) count += std::ranges::count(units, color);
    return static_cast<int>(count);
}

int PuzzleLayout::CountRuns() const noexcept {
    int runs = 0;
    for (const auto& units : containers_) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            // A unit starts a run when it is the lowest or differs from the one below; {1, 1, 2,
            // 1} has 3 runs. Testing i == 0 first keeps units[i - 1] in range and stops runs from
            // spanning containers.
            if (i == 0 || units[i] != units[i - 1]) ++runs;
        }
    }
    return runs;
}

PuzzleLayout PuzzleLayout::WithAddedEmptyContainers(int count) const {
    if (count < 0) throw ArgumentOutOfRangeError("count");
    // Checked before growing so that a huge count reports the container limit instead of exhausting memory.
    const long long total = static_cast<long long>(containers_.size()) + count;
    // The sum is 64-bit, so even a count of INT_MAX cannot wrap past this test. No lower test is
    // needed, as a layout has at least one container and count is not negative.
    if (total > MaxContainers) {
        throw ArgumentError(Text::Format("Container count {0} is outside 1..{1}.", total, MaxContainers), "contents");
    }
    std::vector<std::vector<int>> contents = containers_;
    contents.resize(static_cast<std::size_t>(total));
    return PuzzleLayout(capacity_, contents);
}

PuzzleLayout PuzzleLayout::Permute(std::span<const int> containerOrder, std::span<const int> colorMap) const {
    const std::size_t count = containers_.size();
    // A repeated or foreign entry would silently drop one container and duplicate another, so the order
    // must be a true permutation, not merely of the right length.
    bool orderValid = containerOrder.size() == count;
    std::vector<bool> seen(count, false);
    // A wrong length skips the loop, so a short order is never read past its end. With the right
    // length, in-range entries and no repeats, every container must appear.
    for (std::size_t k = 0; orderValid && k < count; ++k) {
        const int source = containerOrder[k];
        if (source < 0 || static_cast<std::size_t>(source) >= count || seen[static_cast<std::size_t>(source)]) {
            orderValid = false;
        } else {
            seen[static_cast<std::size_t>(source)] = true;
        }
    }
    if (!orderValid) throw ArgumentError("Container order must list every container once.", "containerOrder");
    // A longer map is accepted and its surplus entries are never read. Two colours may map to the
    // same one.
    if (colorMap.size() < static_cast<std::size_t>(colorCount_)) {
        throw ArgumentError("Color map must give a color for every color of the layout.", "colorMap");
    }
    std::vector<std::vector<int>> contents(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::vector<int>& source = containers_[static_cast<std::size_t>(containerOrder[k])];
        contents[k].reserve(source.size());
        // Each unit is below colorCount_, so the lookup stays inside the map. Order {1, 0} and map
        // {3, 0} turn {0, 1}, {1} into {0}, {3, 0}.
        for (const int unit : source) contents[k].push_back(colorMap[static_cast<std::size_t>(unit)]);
    }
    return PuzzleLayout(capacity_, contents);
}

bool PuzzleLayout::operator==(const PuzzleLayout& other) const noexcept {
    // colorCount_ is left out because it follows from the units.
    return this == &other || (capacity_ == other.capacity_ && containers_ == other.containers_);
}

std::int32_t PuzzleLayout::GetHashCode() const noexcept {
    std::uint32_t h = static_cast<std::uint32_t>(capacity_) * 397u;
    for (const auto& units : containers_) {
        // Runs for empty containers too, so adding one feeds the hash. Capacity 4 with the single
        // container {0} goes 1588, 49245, 1526596.
        h = h * 31u + 17u;
        for (const int unit : units) h = h * 31u + static_cast<std::uint32_t>(unit) + 1u;
    }
    return static_cast<std::int32_t>(h);
}

std::string PuzzleLayout::ToString() const { return LayoutCodec::Format(*this); }

}  // namespace Brimwell::Puzzle
