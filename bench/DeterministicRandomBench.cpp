// Cost of the analysis random source per draw: the play-outs call it inside their inner loops, so each
// operation should stay at a few integer instructions. Prints ns per call; nothing asserts on time.
#include <benchmark/benchmark.h>

#include <array>
#include <climits>
#include <cstdint>
#include <numeric>

#include "puzzle/DeterministicRandom.h"

using Brimwell::Puzzle::DeterministicRandom;

static void NextUInt(benchmark::State& state) {
    DeterministicRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.NextUInt());
}
BENCHMARK(NextUInt);

static void NextBounded(benchmark::State& state) {
    DeterministicRandom random(1);
    const int bound = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(random.Next(bound));
}
BENCHMARK(NextBounded)->Arg(10)->Arg(552);

static void RangeWholeInt(benchmark::State& state) {
    DeterministicRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(INT_MIN, INT_MAX));
}
BENCHMARK(RangeWholeInt);

static void NextDouble(benchmark::State& state) {
    DeterministicRandom random(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.NextDouble());
}
BENCHMARK(NextDouble);

static void Shuffle24(benchmark::State& state) {
    DeterministicRandom random(1);
    std::array<int, 24> items{};
    std::iota(items.begin(), items.end(), 0);
    for (auto _ : state) {
        random.Shuffle(items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(Shuffle24);

static void SeedAndFirstDraw(benchmark::State& state) {
    std::uint64_t index = 0;
    for (auto _ : state) {
        DeterministicRandom random(DeterministicRandom::MixSeed(1, index++, 2));
        benchmark::DoNotOptimize(random.NextUInt());
    }
}
BENCHMARK(SeedAndFirstDraw);

BENCHMARK_MAIN();
