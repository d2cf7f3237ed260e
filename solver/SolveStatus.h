#pragma once
// What a search came to. Running out of expansions, stored states, memory or time is LimitReached, a
// search that exhausted every reachable state is Unsolvable: both are answers, not errors.
#include <string_view>

namespace Brimwell::Solver {

enum class SolveStatus : int {
    Solved = 0,
    Unsolvable = 1,
    LimitReached = 2,
    Cancelled = 3,
};

std::string_view ToString(SolveStatus status) noexcept;

}  // namespace Brimwell::Solver
