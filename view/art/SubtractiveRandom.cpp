#include "view/art/SubtractiveRandom.h"

#include "core/Errors.h"

namespace Brimwell::View {
namespace {

constexpr std::int32_t Seed = 161803398;

// a - b as a wrapping 32-bit machine computes it, then raised by M when negative. The conversion of
// the 64-bit difference to 32 bits is modular (C++20), so no signed overflow happens on the way.
std::int32_t Difference(std::int32_t a, std::int32_t b) {
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
    return wrapped < 0 ? wrapped + SubtractiveRandom::M : wrapped;
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    const std::int32_t s = seed == INT32_MIN ? M : (seed < 0 ? -seed : seed);
    std::int32_t mj = Seed - s;  // stays within 32 bits: s is at most M
    state_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        state_[static_cast<std::size_t>(ii)] = mk;
        mk = Difference(mj, mk);
        mj = state_[static_cast<std::size_t>(ii)];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            auto& slot = state_[static_cast<std::size_t>(i)];
            slot = Difference(slot, state_[static_cast<std::size_t>(1 + (i + 30) % 55)]);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

std::int32_t SubtractiveRandom::Sample() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::int64_t>(state_[static_cast<std::size_t>(inext_)]) -
                                                   static_cast<std::int64_t>(state_[static_cast<std::size_t>(inextp_)]));
    std::int32_t r = wrapped;
    if (r == M) r = M - 1;
    if (r < 0) r += M;
    state_[static_cast<std::size_t>(inext_)] = r;
    return r;
}

double SubtractiveRandom::NextUnit() { return Sample() * (1.0 / M); }

std::int32_t SubtractiveRandom::NextBelow(std::int32_t n) {
    if (n < 0) throw ArgumentOutOfRangeError("n", "'n' must be greater than or equal to zero.");
    return static_cast<std::int32_t>(NextUnit() * n);
}

std::int32_t SubtractiveRandom::NextInRange(std::int32_t min, std::int32_t max) {
    if (min > max) throw ArgumentOutOfRangeError("min", "'min' cannot be greater than 'max'.");
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    // Below max, so the sum fits in 32 bits.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(NextUnit() * static_cast<double>(range)) + min);
}

}  // namespace Brimwell::View
