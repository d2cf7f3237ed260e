// Stage-analysis figures: the enumeration at the analyser's default limit of 400000 states (explored
// states per second, edges per state, bytes per state) and whole analyses, complete and through the
// solver fallback, on stages dealt from fixed seeds plus the hand-made fixtures with mechanics. Nothing
// here asserts on time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/DeterministicRandom.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/StageRules.h"
#include "solver/AnalysisOptions.h"
#include "solver/PuzzleAnalyzer.h"
#include "solver/StateSpaceExplorer.h"
#include "tests/fixtures/StageFixtures.h"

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

// Full shuffled columns of `colours` colours at capacity 4 followed by `empties` empty bottles.
PuzzleLayout Deal(uint64_t seed, int colours, int empties) {
    Puzzle::DeterministicRandom random(seed);
    std::vector<int> units;
    for (int c = 0; c < colours; ++c) units.insert(units.end(), 4, c);
    random.Shuffle(units);
    std::vector<std::vector<int>> contents(static_cast<size_t>(colours + empties));
    for (size_t i = 0; i < units.size(); ++i) contents[i / 4].push_back(units[i]);
    return PuzzleLayout(4, contents);
}

std::vector<Case> Corpus() {
    std::vector<Case> cases;
    // Two empty bottles keep spaces in the thousands; a third takes 8 colours to a few hundred thousand
    // states and 10 colours past the limit.
    for (const int colours : {6, 8, 10}) {
        for (const int empties : {2, 3}) {
            cases.push_back({"c" + std::to_string(colours) + "e" + std::to_string(empties),
                             Deal(1, colours, empties), nullptr});
        }
    }
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        cases.push_back({"fixture/" + name, *stage.GetLayout(), stage.GetRules()});
    }
    return cases;
}

void Explore(benchmark::State& state, const Case& c) {
    const AnalysisOptions defaults;
    int states = 0;
    int edges = 0;
    int64_t bytes = 0;
    bool complete = false;
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const StateSpace space = StateSpaceExplorer::Explore(c.layout, c.rules.get(), defaults.MaxEnumeratedStates);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        states = space.StateCount();
        edges = space.EdgeCount();
        bytes = space.ApproximateBytes();
        complete = space.IsComplete();
    }
    state.counters["states"] = states;
    state.counters["complete"] = complete ? 1 : 0;
    state.counters["states_per_s"] = seconds > 0 ? states * static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["edges_per_state"] = states > 0 ? static_cast<double>(edges) / states : 0;
    state.counters["bytes_per_state"] = states > 0 ? static_cast<double>(bytes) / states : 0;
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void Analyze(benchmark::State& state, const Case& c) {
    PuzzleAnalyzer analyzer;
    PuzzleAnalysis analysis;
    for (auto _ : state) {
        analysis = analyzer.Analyze(c.layout, c.rules.get());
        benchmark::DoNotOptimize(analysis);
    }
    state.counters["ms"] = analysis.ElapsedMilliseconds();
    state.counters["complete"] = analysis.StateSpaceComplete() ? 1 : 0;
    state.counters["moves"] = analysis.MinimumMoves();
    state.counters["states"] = analysis.ReachableStates();
    state.SetLabel(analysis.ToString());
}

void Register() {
    static const std::vector<Case> cases = Corpus();
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(("Explore/" + c.name).c_str(), [&c](benchmark::State& s) { Explore(s, c); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Analyze/" + c.name).c_str(), [&c](benchmark::State& s) { Analyze(s, c); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
