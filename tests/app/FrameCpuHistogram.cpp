/*
 * Counts frame times in fixed bins and answers percentiles by adding up the bins from the fastest.
 */
#include "tests/app/FrameCpuHistogram.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::Testing {

void FrameCpuHistogram::Add(double milliseconds)
{
    const double clamped = std::max(0.0, milliseconds);
    // A time of 0.015 ms falls in bin 1, which Percentile reports by its upper edge, 0.02 ms.
    const int bin = std::min(Bins - 1, static_cast<int>(clamped / BinMilliseconds));
    ++bins_[static_cast<std::size_t>(bin)];
    ++count_;
    sum_ += clamped;
    max_ = std::max(max_, clamped);
}

double FrameCpuHistogram::Percentile(double fraction) const
{
    if (count_ == 0) return 0;
    // Rounding up gives a whole rank: 0.95 of 10 frames asks for the 10th.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (int i = 0; i < Bins; ++i) {
        seen += bins_[static_cast<std::size_t>(i)];
        if (seen >= std::max<std::uint64_t>(wanted, 1)) return (i + 1) * BinMilliseconds;
    }
    return max_;
}

void FrameCpuHistogram::Clear()
{
    bins_.fill(0);
    count_ = 0;
    sum_ = 0;
    max_ = 0;
}

}  // namespace Brimwell::Testing
