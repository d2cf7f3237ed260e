#pragma once
// What one tap on a container did. The values are stable: analytics and tests read them as numbers.

namespace Brimwell::Gameplay {

enum class TapResult : int {
    Selected = 0,
    Deselected = 1,
    Poured = 2,
    InvalidPour = 3,
    IgnoredEmpty = 4,
    IgnoredComplete = 5,
    Ignored = 6,
};

const char* ToString(TapResult result) noexcept;

}  // namespace Brimwell::Gameplay
