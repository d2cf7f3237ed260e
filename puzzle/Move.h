#pragma once
// One pour request: pour from container `From` into container `To`. A plain value; whether the pour is
// legal is decided by PourRules against a board, never here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Brimwell::Puzzle {

struct Move {
    int From = 0;
    int To = 0;

    constexpr Move() noexcept = default;
    constexpr Move(int from, int to) noexcept : From(from), To(to) {}

    constexpr bool operator==(const Move&) const noexcept = default;

    // From * 397 ^ To in wrapping 32-bit arithmetic; stored caches and keys rely on this exact value.
    constexpr std::int32_t GetHashCode() const noexcept {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(From) * 397u) ^ static_cast<std::uint32_t>(To));
    }

    // "3->5".
    std::string ToString() const;
};

}  // namespace Brimwell::Puzzle

template <>
struct std::hash<Brimwell::Puzzle::Move> {
    std::size_t operator()(const Brimwell::Puzzle::Move& move) const noexcept {
        return static_cast<std::uint32_t>(move.GetHashCode());
    }
};
