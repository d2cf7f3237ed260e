#pragma once
// Frame CPU times kept as a histogram of 10 us bins up to 250 ms (slower frames count in the last bin),
// so a run of millions of frames holds a fixed amount of memory while its percentiles stay exact to the
// bin.
#include <array>
#include <cstdint>

namespace Brimwell::Testing {

class FrameCpuHistogram {
public:
    static constexpr double BinMilliseconds = 0.01;
    static constexpr int Bins = 25000;

    void Add(double milliseconds);
    // The time at or below which `fraction` (0..1) of the frames ran; 0 without frames.
    double Percentile(double fraction) const;
    double Mean() const { return count_ == 0 ? 0 : sum_ / static_cast<double>(count_); }
    double Max() const { return max_; }
    std::uint64_t Count() const { return count_; }
    void Clear();

private:
    std::array<std::uint32_t, Bins> bins_{};
    std::uint64_t count_ = 0;
    double sum_ = 0;
    double max_ = 0;
};

}  // namespace Brimwell::Testing
