// Solver figures on a corpus of real stage shapes: capacity 4 with 9 to 14 colours and two empty
// bottles, the same with each mechanic, and hopeless positions that exhaust their limits. Each case runs
// the hint profile Fast(60000, 400) and the optimal profile, and reports the status, moves, expanded
// and stored states, milliseconds, expansions per second, the bytes the search held, and allocations
// per expansion (counted by the replaced global allocator below). Nothing here asserts on time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "puzzle/DeterministicRandom.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/PuzzleSolver.h"
#include "solver/StateTable.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// The replacements pair malloc with free themselves; the compiler cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Brimwell;
using namespace Brimwell::Solver;
using Puzzle::PuzzleLayout;
using Puzzle::StageRules;

namespace {

struct Case {
    std::string name;
    PuzzleLayout layout;
    std::shared_ptr<const StageRules> rules;
};

// Full shuffled columns of `colours` colours followed by `empties` empty bottles.
PuzzleLayout Deal(uint64_t seed, int colours, int capacity, int empties) {
    Puzzle::DeterministicRandom random(seed);
    std::vector<int> units;
    for (int c = 0; c < colours; ++c) units.insert(units.end(), static_cast<size_t>(capacity), c);
    random.Shuffle(units);
    std::vector<std::vector<int>> contents(static_cast<size_t>(colours + empties));
    for (size_t i = 0; i < units.size(); ++i) contents[i / static_cast<size_t>(capacity)].push_back(units[i]);
    return PuzzleLayout(capacity, contents);
}

std::vector<Case> Corpus() {
    std::vector<Case> cases;
    for (int colours = 9; colours <= 14; ++colours) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            cases.push_back({"plain/c" + std::to_string(colours) + "/s" + std::to_string(seed),
                             Deal(seed * 1000 + static_cast<uint64_t>(colours), colours, 4, 2), nullptr});
        }
    }
    // Mechanic stages: 11 colours, two empty bottles (a third with stones where stones are the point).
    const PuzzleLayout base = Deal(77, 11, 4, 2);
    const int n = base.ContainerCount();
    const int key = base.GetUnit(5, 3);
    cases.push_back({"mech/frozen", base, StageRules::Create(n, {{0, 3}, {1, 6}})});
    cases.push_back({"mech/locked", base, StageRules::Create(n, {}, {{2, key}})});
    cases.push_back({"mech/capped", base, StageRules::Create(n, {}, {}, {}, 0, {{n - 1, base.GetUnit(0, 3)}})});
    const std::vector<int> necks = {3, 4};
    cases.push_back({"mech/necks", base, StageRules::Create(n, {}, {}, {}, 0, {}, necks)});
    const PuzzleLayout roomy = base.WithAddedEmptyContainers(1);
    cases.push_back({"mech/stones", roomy, StageRules::Create(n + 1, {}, {}, {}, 0, {}, {}, {{n, 2}})});
    cases.push_back({"mech/bombs", base, StageRules::Create(n, {}, {}, {}, 0, {}, {}, {}, {{4, 28}, {6, 36}})});
    cases.push_back({"mech/combined", base,
                     StageRules::Create(n, {{0, 4}}, {{2, key}}, {}, 0, {}, std::vector<int>{3}, {}, {{6, 34}})});
    // Hopeless: colour 0 has five units, so no goal exists and the limits decide.
    cases.push_back({"hopeless/c9", Puzzle::LayoutCodec::Parse("7558,6010,4571,1833,0622,7244,7083,6254,8360,,,", 4),
                     nullptr});
    cases.push_back({"hopeless/c12", Puzzle::LayoutCodec::Parse(
                                         "7558,6010,4571,1833,0622,7244,7083,6254,8369,9AAA,BBB9,BA1B,,", 4),
                     nullptr});
    return cases;
}

void RunSolve(benchmark::State& state, const Case& c, SolverOptions options) {
    PuzzleSolver solver;
    const Puzzle::RuleState fresh;
    // Warm-up: the node arrays and the open queue reach their working size.
    SolveResult result = solver.Solve(c.layout, c.rules.get(), &fresh, options);
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        result = solver.Solve(c.layout, c.rules.get(), &fresh, options);
        allocs = allocations.load() - before;
        benchmark::DoNotOptimize(result);
    }
    state.counters["status"] = static_cast<double>(result.Status());
    state.counters["moves"] = static_cast<double>(result.Moves().size());
    state.counters["expanded"] = result.ExpandedStates();
    state.counters["stored"] = result.StoredStates();
    state.counters["ms"] = result.ElapsedMilliseconds();
    state.counters["exp_per_s"] =
        result.ElapsedMilliseconds() > 0 ? result.ExpandedStates() / (result.ElapsedMilliseconds() / 1000.0) : 0;
    state.counters["peak_bytes"] = static_cast<double>(solver.LastSearchBytes());
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["allocs_per_exp"] =
        result.ExpandedStates() > 0 ? static_cast<double>(allocs) / result.ExpandedStates() : 0;
    state.SetLabel(std::string(ToString(result.Status())));
}

void RegisterCorpus() {
    static const std::vector<Case> cases = Corpus();
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(("Hint/" + c.name).c_str(),
                                     [&c](benchmark::State& s) { RunSolve(s, c, SolverOptions::Fast(60000, 400)); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Optimal/" + c.name).c_str(),
                                     [&c](benchmark::State& s) { RunSolve(s, c, SolverOptions::Optimal(2000000)); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

// The hint profile over the whole plain corpus: the spread of wall times and the status mix.
void HintProfileSpread(benchmark::State& state) {
    static const std::vector<Case> cases = Corpus();
    std::vector<double> ms;
    int solved = 0, limited = 0, unsolvable = 0;
    for (auto _ : state) {
        ms.clear();
        solved = limited = unsolvable = 0;
        PuzzleSolver solver;
        for (const Case& c : cases) {
            const auto result = solver.Solve(c.layout, c.rules.get(), nullptr, SolverOptions::Fast(60000, 400));
            ms.push_back(result.ElapsedMilliseconds());
            solved += result.IsSolved() ? 1 : 0;
            limited += result.Status() == SolveStatus::LimitReached ? 1 : 0;
            unsolvable += result.Status() == SolveStatus::Unsolvable ? 1 : 0;
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = ms.back();
    state.counters["solved"] = solved;
    state.counters["limit"] = limited;
    state.counters["unsolvable"] = unsolvable;
}
BENCHMARK(HintProfileSpread)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hint's worst case on a hopeless position: the main search, then one extra-bottle probe and twelve
// undo probes of 15000 expansions each.
void WorstCaseHint(benchmark::State& state) {
    const PuzzleLayout hopeless = Puzzle::LayoutCodec::Parse("7558,6010,4571,1833,0622,7244,7083,6254,8360,,,", 4);
    const PuzzleLayout withBottle = hopeless.WithAddedEmptyContainers(1);
    double total = 0;
    for (auto _ : state) {
        PuzzleSolver solver;
        total = solver.Solve(hopeless, SolverOptions::Fast(60000, 400)).ElapsedMilliseconds();
        total += solver.Solve(withBottle, SolverOptions::Fast(15000, 0)).ElapsedMilliseconds();
        for (int probe = 0; probe < 12; ++probe) {
            total += solver.Solve(hopeless, SolverOptions::Fast(15000, 0)).ElapsedMilliseconds();
        }
    }
    state.counters["total_ms"] = total;
}
BENCHMARK(WorstCaseHint)->Unit(benchmark::kMillisecond)->Iterations(1);

// How far past a 400 ms budget a search runs before its next clock reading, and the cost of 1024
// expansions on the largest boards (which bounds that overshoot).
void TimeBudgetOvershoot(benchmark::State& state) {
    const PuzzleLayout hopeless = Puzzle::LayoutCodec::Parse(
        "7558,6010,4571,1833,0622,7244,7083,6254,8369,9AAA,BBB9,BA1B,CCCC,DDDD,EEEE,,,", 4);
    SolverOptions options = SolverOptions::Fast(50000000, 400);
    options.MaxStoredStates = 50000000;
    SolveResult result(SolveStatus::Cancelled, {}, false, 0, 0, 0);
    for (auto _ : state) {
        PuzzleSolver solver;
        result = solver.Solve(hopeless, options);
    }
    state.counters["status"] = static_cast<double>(result.Status());
    state.counters["expanded"] = result.ExpandedStates();
    state.counters["overshoot_ms"] = result.ElapsedMilliseconds() - 400.0;
    state.counters["ms_per_1024"] =
        result.ExpandedStates() > 0 ? result.ElapsedMilliseconds() * 1024.0 / result.ExpandedStates() : 0;
}
BENCHMARK(TimeBudgetOvershoot)->Unit(benchmark::kMillisecond)->Iterations(1);

// FindOrAdd of fresh keys up to a million, at a few key widths.
void StateTableInsert(benchmark::State& state) {
    const int words = static_cast<int>(state.range(0));
    std::vector<uint64_t> key(static_cast<size_t>(words));
    for (auto _ : state) {
        StateTable table(words, 4096);
        bool added = false;
        for (uint64_t i = 0; i < 1000000; ++i) {
            key[0] = i * 0x9E3779B97F4A7C15ull;
            benchmark::DoNotOptimize(table.FindOrAdd(key, added));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(StateTableInsert)->Arg(3)->Arg(4)->Arg(6)->Arg(13)->Unit(benchmark::kMillisecond);

// Move generation and child building on a 14-colour start.
void ExpandStart(benchmark::State& state) {
    const PuzzleLayout layout = Deal(14014, 14, 4, 2);
    const StateShape shape(layout.ContainerCount(), 4, nullptr);
    std::vector<uint32_t> actual(static_cast<size_t>(layout.ContainerCount()));
    for (int c = 0; c < layout.ContainerCount(); ++c) actual[static_cast<size_t>(c)] = Packed::FromLayout(layout, c);
    std::vector<uint32_t> canonical(actual.size());
    shape.Canonicalize(actual, canonical);
    Expander expander(shape);
    long long children = 0;
    for (auto _ : state) {
        expander.LoadSorted(canonical, 0);
        const int moves = expander.GenerateMoves();
        for (int m = 0; m < moves; ++m) {
            expander.BuildChild(m);
            benchmark::DoNotOptimize(expander.ChildKey().data());
        }
        children += moves;
    }
    state.SetItemsProcessed(children);
}
BENCHMARK(ExpandStart);

}  // namespace

int main(int argc, char** argv) {
    RegisterCorpus();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
