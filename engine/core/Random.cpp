/*
 * Draws every number from one shared Mersenne Twister, locked per draw, so a seeded run repeats
 * only if its calls come in the same order.
 */
#include "engine/core/Random.h"

#include <mutex>
#include <random>

namespace Brimwell::Engine {

namespace {

struct RandomState {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

RandomState& State() {
    static RandomState state;
    return state;
}

std::uint32_t Next() {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<std::uint32_t>(s.engine());
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
}

float Random::Value() {
    // 24 bits: every value is an exact float, and both 0 and 1 can come up.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Keeps the high half of the product, so pick stays below span. For a = 2, b = 5, a draw of
    // 2^31 gives pick 1 and result 3.
    const std::uint64_t pick = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(pick));
}

}  // namespace Brimwell::Engine
