#pragma once
// A pour that was done: `Amount` units of `Color` went from `From` to `To`. The unit of a play's
// history; Board::Revert takes it back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "puzzle/Move.h"

namespace Brimwell::Puzzle {

struct PourRecord {
    int From = 0;
    int To = 0;
    int Amount = 0;
    int Color = 0;

    constexpr PourRecord() noexcept = default;
    constexpr PourRecord(int from, int to, int amount, int color) noexcept
        : From(from), To(to), Amount(amount), Color(color) {}

    // Qualified because the member function shares the type's name.
    constexpr Puzzle::Move Move() const noexcept { return Puzzle::Move(From, To); }

    constexpr bool operator==(const PourRecord&) const noexcept = default;

    // ((From * 397 ^ To) * 397 ^ Amount) * 397 ^ Color, wrapping 32-bit arithmetic.
    constexpr std::int32_t GetHashCode() const noexcept {
        std::uint32_t h = static_cast<std::uint32_t>(From);
        h = (h * 397u) ^ static_cast<std::uint32_t>(To);
        h = (h * 397u) ^ static_cast<std::uint32_t>(Amount);
        h = (h * 397u) ^ static_cast<std::uint32_t>(Color);
        return static_cast<std::int32_t>(h);
    }

    // "0->1 x2 (color 1)".
    std::string ToString() const;
};

}  // namespace Brimwell::Puzzle

template <>
struct std::hash<Brimwell::Puzzle::PourRecord> {
    std::size_t operator()(const Brimwell::Puzzle::PourRecord& record) const noexcept {
        return static_cast<std::uint32_t>(record.GetHashCode());
    }
};
