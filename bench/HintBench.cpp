// Hint figures on real stage shapes (capacity 4, 9 to 14 colours, two empty bottles; the same with each
// mechanic), through the whole hint path of the game: a request copied from a play, then Compute.
//   FirstHint   a fresh search for the first hint of the stage (the cache cleared before each),
//   FromPlan    the next hint after the hinted move was played, answered from the plan cache,
//   BudgetSpent real shapes that can never be solved and are too large to prove so: the main search runs
//               to its expansion or time budget and answers NotFound without probing,
//   LostPosition positions that can never be solved, twelve pours into the play: the main search proves
//               it, then the extra-bottle probe and the undo probe twelve pours back run (that one lost,
//               every shallower depth is lost too), the worst a lost position without a stored solution
//               can cost.
// Each benchmark reports the median and worst milliseconds over its cases and the answers it got.
// Nothing here asserts on time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/Board.h"
#include "puzzle/DeterministicRandom.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/StageDefinition.h"
#include "puzzle/StageRules.h"
#include "solver/PuzzleSolver.h"

using namespace Brimwell;
using Gameplay::HintKind;
using Gameplay::HintResult;
using Gameplay::HintService;
using Gameplay::PuzzleSession;
using Puzzle::PuzzleLayout;
using Puzzle::StageRules;

namespace {

using Clock = std::chrono::steady_clock;

// Shuffled full columns; `counts` gives the units of each colour, then `empties` empty bottles.
PuzzleLayout Deal(uint64_t seed, const std::vector<int>& counts, int capacity, int empties) {
    Puzzle::DeterministicRandom random(seed);
    std::vector<int> units;
    for (size_t c = 0; c < counts.size(); ++c) units.insert(units.end(), static_cast<size_t>(counts[c]), static_cast<int>(c));
    random.Shuffle(units);
    const size_t columns = (units.size() + static_cast<size_t>(capacity) - 1) / static_cast<size_t>(capacity);
    std::vector<std::vector<int>> contents(columns + static_cast<size_t>(empties));
    for (size_t i = 0; i < units.size(); ++i) contents[i / static_cast<size_t>(capacity)].push_back(units[i]);
    return PuzzleLayout(capacity, contents);
}

std::vector<int> Even(int colours, int capacity) { return std::vector<int>(static_cast<size_t>(colours), capacity); }

std::shared_ptr<Puzzle::StageDefinition> Stage(const PuzzleLayout& layout, const std::shared_ptr<const StageRules>& rules) {
    auto stage = std::make_shared<Puzzle::StageDefinition>();
    stage->id = 1;
    stage->capacity = layout.Capacity();
    stage->containerCount = layout.ContainerCount();
    stage->colorCount = layout.ColorCount();
    stage->layout = layout.ToString();
    if (rules) stage->modifiers = rules->ToModifiers();
    return stage;
}

struct Corpus {
    std::vector<std::string> names;
    std::vector<std::shared_ptr<Puzzle::StageDefinition>> stages;
};

Corpus RealShapes() {
    Corpus corpus;
    for (int colours = 9; colours <= 14; ++colours) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            corpus.names.push_back("plain/c" + std::to_string(colours) + "/s" + std::to_string(seed));
            corpus.stages.push_back(Stage(Deal(seed * 1000 + static_cast<uint64_t>(colours), Even(colours, 4), 4, 2), nullptr));
        }
    }
    const PuzzleLayout base = Deal(77, Even(11, 4), 4, 2);
    const int n = base.ContainerCount();
    const int key = base.GetUnit(5, 3);
    const std::pair<const char*, std::shared_ptr<const StageRules>> mechanics[] = {
        {"frozen", StageRules::Create(n, {{0, 3}, {1, 6}})},
        {"locked", StageRules::Create(n, {}, {{2, key}})},
        {"capped", StageRules::Create(n, {}, {}, {}, 0, {{n - 1, base.GetUnit(0, 3)}})},
        {"necks", StageRules::Create(n, {}, {}, {}, 0, {}, std::vector<int>{3, 7})},
        {"bombs", StageRules::Create(n, {}, {}, {}, 0, {}, {}, {}, {{4, 25}})},
    };
    for (const auto& [name, rules] : mechanics) {
        corpus.names.push_back(std::string("mech/") + name);
        corpus.stages.push_back(Stage(base, rules));
    }
    return corpus;
}

// Real shapes with one colour a unit over a bottle's room: never solvable, and far too large to prove it.
Corpus HopelessRealShapes() {
    Corpus corpus;
    for (int colours = 9; colours <= 14; colours += 1) {
        std::vector<int> counts = Even(colours, 4);
        counts[0] = 5;
        counts[1] = 3;
        corpus.names.push_back("hopeless/c" + std::to_string(colours));
        corpus.stages.push_back(Stage(Deal(500 + static_cast<uint64_t>(colours), counts, 4, 2), nullptr));
    }
    return corpus;
}

// Never solvable: one colour has a unit more than a bottle holds. Twelve random pours are played so the
// undo probe has its full depth to try. A deal is kept only when the main search can prove it hopeless
// within its budget (otherwise it stops at its limit and no probe runs, which FirstHint covers), and of
// those the ones whose proof took the most expansions.
struct LostPlay {
    std::shared_ptr<PuzzleSession> session;
    int mainExpansions = 0;
};

std::vector<LostPlay> LostPlays(const Gameplay::HintConfig& config, size_t wanted) {
    std::vector<LostPlay> plays;
    Solver::PuzzleSolver solver;
    const Solver::SolverOptions main{3, config.solverExpansions, 6000000, 0};
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        const int colours = 6 + static_cast<int>(seed % 6);
        const int empties = 1 + static_cast<int>((seed / 6) % 2);
        std::vector<int> counts = Even(colours, 4);
        counts[0] = 5;
        counts[1] = 3;
        auto session = std::make_shared<PuzzleSession>(Stage(Deal(seed, counts, 4, empties), nullptr));
        Puzzle::DeterministicRandom random(seed * 31 + 7);
        std::vector<Puzzle::Move> moves;
        for (int pour = 0; pour < 12; ++pour) {
            Puzzle::Board board(session->Board().ToLayout());
            board.GetLegalMoves(moves, true);
            if (moves.empty()) break;
            const Puzzle::Move move = moves[static_cast<size_t>(random.Next(static_cast<int>(moves.size())))];
            session->TryMove(move.From, move.To);
        }
        if (session->MoveCount() < 12) continue;
        const Solver::SolveResult proof = solver.Solve(session->Board().ToLayout(), main);
        if (proof.Status() != Solver::SolveStatus::Unsolvable) continue;
        plays.push_back({session, proof.ExpandedStates()});
    }
    std::sort(plays.begin(), plays.end(),
              [](const LostPlay& a, const LostPlay& b) { return a.mainExpansions > b.mainExpansions; });
    if (plays.size() > wanted) plays.resize(wanted);
    return plays;
}

void Report(benchmark::State& state, std::vector<double> ms, int moves, int other) {
    std::sort(ms.begin(), ms.end());
    state.counters["cases"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0.0 : ms.back();
    state.counters["move_answers"] = moves;
    state.counters["other_answers"] = other;
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void FirstHint(benchmark::State& state, const Corpus& corpus) {
    HintService hints;
    std::vector<double> ms;
    int moves = 0;
    int other = 0;
    for (auto _ : state) {
        for (const auto& stage : corpus.stages) {
            const auto session = std::make_shared<PuzzleSession>(stage);
            hints.ClearCache();
            const auto started = Clock::now();
            const HintResult hint = hints.ComputeNow(*session);
            ms.push_back(Milliseconds(started));
            (hint.Kind == HintKind::Move ? moves : other) += 1;
        }
    }
    Report(state, ms, moves, other);
}

void FromPlan(benchmark::State& state, const Corpus& corpus) {
    HintService hints;
    std::vector<double> ms;
    int moves = 0;
    int other = 0;
    for (auto _ : state) {
        for (const auto& stage : corpus.stages) {
            const auto session = std::make_shared<PuzzleSession>(stage);
            hints.ClearCache();
            const HintResult first = hints.ComputeNow(*session);
            if (!first.HasMove() || !session->TryMove(first.Move.From, first.Move.To)) continue;
            const auto started = Clock::now();
            const HintResult next = hints.ComputeNow(*session);
            ms.push_back(Milliseconds(started));
            (next.Kind == HintKind::Move ? moves : other) += 1;
        }
    }
    Report(state, ms, moves, other);
    state.counters["searches"] = static_cast<double>(hints.SearchCount());
}

void LostPosition(benchmark::State& state) {
    const Gameplay::HintConfig config;
    static const std::vector<LostPlay> plays = LostPlays(config, 8);
    HintService hints(config);
    std::vector<double> ms;
    int moves = 0;
    int other = 0;
    for (auto _ : state) {
        for (const LostPlay& play : plays) {
            const auto started = Clock::now();
            const HintResult hint = hints.ComputeNow(*play.session);
            ms.push_back(Milliseconds(started));
            (hint.Kind == HintKind::Move ? moves : other) += 1;
        }
    }
    Report(state, ms, moves, other);
    state.counters["main_expanded_max"] = plays.empty() ? 0 : plays.front().mainExpansions;
    state.counters["main_expanded_min"] = plays.empty() ? 0 : plays.back().mainExpansions;
}

}  // namespace

int main(int argc, char** argv) {
    static const Corpus corpus = RealShapes();
    benchmark::RegisterBenchmark("FirstHint", [](benchmark::State& s) { FirstHint(s, corpus); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("FromPlan", [](benchmark::State& s) { FromPlan(s, corpus); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    static const Corpus hopeless = HopelessRealShapes();
    benchmark::RegisterBenchmark("BudgetSpent", [](benchmark::State& s) { FirstHint(s, hopeless); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("LostPosition", LostPosition)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
