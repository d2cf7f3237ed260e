// Hint and search figures on the committed stages (assets/stages/stages.json):
//   memory   the bytes every hint search held (main search and probes), for each of the 1000 stages from
//            its start and from mid-way along its stored solution with one pour off it; the stored
//            solution is withheld, so each position is searched. One line per stage, then the maximum.
//   latency  hint milliseconds, p50 / p99 / max, over the 50 hardest stages (by difficulty score): from
//            the start and from mid-play positions (a quarter, half and three quarters along the stored
//            solution with one pour off it, and three random pours in), the plan cache cleared before
//            each, through the whole hint path the game takes.
//   rate     expansions per second of the optimal search, warm (the best of five runs on one solver),
//            on fixed instances: the hardest plain stages, an unsolvable instance lifted from stage 938
//            (one unit recoloured), and the bomb stages.
//   bombs    hint answers on 100 positions a few random pours into each bomb stage (880, 920, 996).
//   sets     searched hints on two sets of stages, every 20th stage (A) and stages 951-1000 (B): from the
//            start with the stored solution withheld, and after 5, 10 and 20 random tappable pours (two
//            plays each), the plan cache cleared before each. p50 / p99 / max of the hint thread's CPU
//            time and of wall time, the answers, and the positions that got no advice although undoing
//            every pour leads to a start whose stored solution the taps win (every committed stage's does).
//   bounded  the hint search from the start of every stage with a move limit, unbounded and bounded by
//            the limit: expansions and milliseconds of both, the stages where the bound costs most, and
//            stage 991 (limit 50, where the unbounded search finds a plan of 51).
// Usage: StageHintBench [rate] [latency] [memory] [bombs] [sets] [bounded] [untimed]   (all parts when
// none is named). "untimed" drops the main search's time budget from "sets", so that its answers do not
// depend on the speed of the run (under callgrind, say); at full speed no search comes near the budget.
// Nothing is asserted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "host/StageDatabaseJson.h"
#include "puzzle/Board.h"
#include "puzzle/PuzzleLayout.h"
#include "solver/PuzzleSolver.h"

using namespace Brimwell;
using Gameplay::HintRequest;
using Gameplay::HintService;
using Gameplay::PuzzleSession;
using Gameplay::TapResult;
using Puzzle::Move;
using Stage = Runtime::StageDatabase::StagePointer;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Stage> LoadStages() {
    const auto database = Runtime::StageDatabaseJson::Load(std::string(BRIMWELL_SOURCE_DIR) + "/assets/stages/stages.json");
    return {database.Stages().begin(), database.Stages().end()};
}

bool Tap(PuzzleSession& session, Move move) {
    return session.Tap(move.From) == TapResult::Selected && session.Tap(move.To) == TapResult::Poured;
}

std::vector<Move> TappableMoves(const PuzzleSession& session) {
    std::vector<Move> moves;
    const int count = session.Board().ContainerCount();
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            if (session.CanTapMove(from, to)) moves.emplace_back(from, to);
        }
    }
    return moves;
}

// The play after `steps` moves of the stored solution and, when `offPath`, one pour off it.
std::shared_ptr<PuzzleSession> PlayTo(const Stage& stage, std::size_t steps, bool offPath) {
    auto session = std::make_shared<PuzzleSession>(stage);
    const auto solution = stage->GetSolution();
    steps = std::min(steps, solution.empty() ? 0 : solution.size() - 1);
    for (std::size_t i = 0; i < steps; ++i) Tap(*session, solution[i]);
    if (offPath) {
        std::vector<Move> moves = TappableMoves(*session);
        std::erase(moves, solution[steps]);
        if (!moves.empty()) Tap(*session, moves.front());
    }
    return session;
}

std::shared_ptr<PuzzleSession> RandomPours(const Stage& stage, int pours, unsigned seed) {
    auto session = std::make_shared<PuzzleSession>(stage);
    std::mt19937 random(seed);
    for (int i = 0; i < pours && !session->IsSolved(); ++i) {
        const std::vector<Move> moves = TappableMoves(*session);
        if (moves.empty()) break;
        Tap(*session, moves[random() % moves.size()]);
    }
    return session;
}

Gameplay::HintConfig Untimed() {
    Gameplay::HintConfig config;
    config.solverMilliseconds = 0;
    return config;
}

// The peak bytes of the hint searches for the session's position, the stored solution withheld.
long long SearchedHintBytes(HintService& hints, const PuzzleSession& session) {
    HintRequest request = hints.CreateRequest(session);
    request.OnStoredSolution = false;
    request.StoredSolution.clear();
    hints.ClearCache();
    hints.ResetPeakSearchBytes();
    hints.Compute(request);
    return hints.PeakSearchBytes();
}

void Memory(const std::vector<Stage>& stages) {
    HintService hints(Untimed());
    std::printf("memory: bytes held by the largest hint search, per stage (start, mid-way one pour off)\n");
    long long worst = 0;
    int worstStage = 0;
    std::vector<long long> all;
    for (const Stage& stage : stages) {
        const long long start = SearchedHintBytes(hints, *PlayTo(stage, 0, false));
        const long long middle = SearchedHintBytes(hints, *PlayTo(stage, stage->GetSolution().size() / 2, true));
        std::printf("stage %4d  %10lld  %10lld\n", stage->id, start, middle);
        all.push_back(start);
        all.push_back(middle);
        if (std::max(start, middle) > worst) {
            worst = std::max(start, middle);
            worstStage = stage->id;
        }
    }
    std::sort(all.begin(), all.end());
    std::printf("memory: %zu searches, median %.2f MB, max %.2f MB (stage %d), bound 64 MB\n", all.size(),
                static_cast<double>(all[all.size() / 2]) / (1 << 20), static_cast<double>(worst) / (1 << 20), worstStage);
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

void Latency(const std::vector<Stage>& stages) {
    std::vector<Stage> hardest = stages;
    std::sort(hardest.begin(), hardest.end(),
              [](const Stage& a, const Stage& b) { return a->difficultyScore > b->difficultyScore; });
    hardest.resize(std::min<std::size_t>(50, hardest.size()));
    HintService hints;  // the game's own budgets, time included
    std::vector<double> start;
    std::vector<double> midPlay;
    int noAdvice = 0;
    const auto time = [&](const PuzzleSession& session, bool withhold, std::vector<double>& into) {
        hints.ClearCache();
        const auto began = Clock::now();
        HintRequest request = hints.CreateRequest(session);
        if (withhold) {
            request.OnStoredSolution = false;
            request.StoredSolution.clear();
        }
        const auto hint = hints.Compute(request);
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        if (hint.Kind == Gameplay::HintKind::NotFound) ++noAdvice;
    };
    for (const Stage& stage : hardest) {
        const std::size_t n = stage->GetSolution().size();
        time(*PlayTo(stage, 0, false), true, start);
        for (const std::size_t steps : {n / 4, n / 2, 3 * n / 4}) time(*PlayTo(stage, steps, true), false, midPlay);
        time(*RandomPours(stage, 3, static_cast<unsigned>(stage->id)), false, midPlay);
    }
    std::vector<double> all = start;
    all.insert(all.end(), midPlay.begin(), midPlay.end());
    const auto line = [](const char* name, const std::vector<double>& v) {
        std::printf("latency %-9s %3zu positions  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", name, v.size(),
                    Percentile(v, 0.5), Percentile(v, 0.99), *std::max_element(v.begin(), v.end()));
    };
    std::printf("latency: the 50 hardest stages (stages %d..%d by score)\n", hardest.back()->id, hardest.front()->id);
    line("start", start);
    line("mid-play", midPlay);
    line("all", all);
    std::printf("latency: %d answers without advice\n", noAdvice);
}

void RateOf(const char* name, const Puzzle::PuzzleLayout& layout, const Puzzle::StageRules* rules,
            int expansions = 2000000) {
    Solver::PuzzleSolver solver;
    double best = 0;
    Solver::SolveResult last = solver.Solve(layout, rules, nullptr, Solver::SolverOptions::Optimal(expansions));
    for (int run = 0; run < 5; ++run) {
        last = solver.Solve(layout, rules, nullptr, Solver::SolverOptions::Optimal(expansions));
        best = std::max(best, last.ExpandedStates() / std::max(1e-9, last.ElapsedMilliseconds() / 1000.0));
    }
    std::printf("rate %-30s %s  %.2f M expansions/s\n", name, last.ToString().c_str(), best / 1e6);
}

Puzzle::PuzzleLayout Lifted(const Puzzle::PuzzleLayout& layout) {
    std::vector<std::vector<int>> contents;
    bool changed = false;
    for (int c = 0; c < layout.ContainerCount(); ++c) {
        std::vector<int> units;
        for (int s = 0; s < layout.GetFill(c); ++s) units.push_back(layout.GetUnit(c, s));
        if (!changed && !units.empty() && units.back() != 0) {
            units.back() = 0;
            changed = true;
        }
        contents.push_back(units);
    }
    return Puzzle::PuzzleLayout(layout.Capacity(), contents);
}

void Rate(const std::vector<Stage>& stages) {
    const auto stageById = [&](int id) { return stages[static_cast<std::size_t>(id - 1)]; };
    for (const int id : {938, 939, 940, 1000}) {
        const Stage stage = stageById(id);
        const auto rules = stage->GetRules();
        RateOf(("stage " + std::to_string(id) + (rules->HasPourRules() ? "" : " (plain)")).c_str(), *stage->GetLayout(),
               rules->HasPourRules() ? rules.get() : nullptr);
    }
    // Stage 938 with one unit of its topmost non-zero colour turned into colour 0: no goal exists, so
    // the search runs until its limit (200,000 expansions here).
    RateOf("stage 938 lifted (unsolvable)", Lifted(*stageById(938)->GetLayout()), nullptr, 200000);
    for (const int id : {880, 920, 996}) {
        const Stage stage = stageById(id);
        const auto rules = stage->GetRules();
        RateOf(("stage " + std::to_string(id) + " (" + rules->ToString() + ")").c_str(), *stage->GetLayout(), rules.get());
    }
}

// Positions a few random pours into the bomb stages, as a player who tries things out meets them.
void Bombs(const std::vector<Stage>& stages) {
    HintService hints;
    for (const int id : {880, 920, 996}) {
        const Stage stage = stages[static_cast<std::size_t>(id - 1)];
        int moves = 0, undo = 0, none = 0, other = 0;
        double worst = 0;
        for (unsigned seed = 1; seed <= 100; ++seed) {
            const auto session = RandomPours(stage, 2 + static_cast<int>(seed % 4), seed);
            hints.ClearCache();
            const auto began = Clock::now();
            const auto hint = hints.ComputeNow(*session);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - began).count());
            if (hint.Kind == Gameplay::HintKind::Move) {
                ++moves;
            } else if (hint.Kind == Gameplay::HintKind::UndoRecommended) {
                ++undo;
            } else if (hint.Kind == Gameplay::HintKind::NotFound) {
                ++none;
                std::printf("bombs: stage %d seed %u: no advice\n", id, seed);
            } else {
                ++other;
            }
        }
        std::printf("bombs: stage %d, 100 positions: %d moves, %d undo advice, %d other advice, %d without advice, "
                    "slowest %.1f ms\n", id, moves, undo, other, none, worst);
    }
}

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Whether the taps win the stage from its start by its stored solution.
bool StoredSolutionWins(const Stage& stage) {
    const auto session = std::make_shared<PuzzleSession>(stage);
    for (const Move& move : stage->GetSolution()) {
        if (!Tap(*session, move)) return false;
    }
    return session->IsSolved();
}

void Sets(const std::vector<Stage>& stages, bool untimed) {
    struct Set {
        const char* name;
        std::vector<Stage> stages;
    };
    Set sets[2] = {{"A (every 20th)", {}}, {"B (951-1000)", {}}};
    for (const Stage& stage : stages) {
        if (stage->id % 20 == 0) sets[0].stages.push_back(stage);
        if (stage->id >= 951) sets[1].stages.push_back(stage);
    }
    HintService hints(untimed ? Untimed() : Gameplay::HintConfig{});  // otherwise the game's own budgets
    for (const Set& set : sets) {
        std::vector<double> cpu;
        std::vector<double> wall;
        struct Slow {
            double ms;
            std::string what;
        };
        std::vector<Slow> slowest;
        int moves = 0, undo = 0, bottle = 0, winnable = 0, noAdvice = 0, noAdviceStart = 0;
        const auto hint = [&](const Stage& stage, const PuzzleSession& session, bool wins, bool start, unsigned seed,
                              int pours) {
            HintRequest request = hints.CreateRequest(session);
            request.OnStoredSolution = false;
            if (start) request.StoredSolution.clear();
            hints.ClearCache();
            const double cpuBegan = ThreadCpuMilliseconds();
            const auto began = Clock::now();
            const auto answer = hints.Compute(request);
            wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
            cpu.push_back(ThreadCpuMilliseconds() - cpuBegan);
            slowest.push_back({cpu.back(), "stage " + std::to_string(stage->id) + (start ? " start" : " seed " + std::to_string(seed)) +
                                               ", " + std::to_string(pours) + " pours in: " + answer.ToString()});
            std::sort(slowest.begin(), slowest.end(), [](const Slow& a, const Slow& b) { return a.ms > b.ms; });
            if (slowest.size() > 3) slowest.pop_back();
            winnable += wins ? 1 : 0;
            switch (answer.Kind) {
                case Gameplay::HintKind::Move: ++moves; break;
                case Gameplay::HintKind::UndoRecommended: ++undo; break;
                case Gameplay::HintKind::ExtraBottleRecommended: ++bottle; break;
                default:
                    if (wins) {
                        ++noAdvice;
                        if (start) ++noAdviceStart;
                        std::printf("sets: no advice on stage %d (%s, seed %u, %d pours in, %d moves left)\n",
                                    stage->id, start ? "start" : "mid-play", seed, pours, session.MovesLeft());
                    }
                    break;
            }
        };
        for (const Stage& stage : set.stages) {
            const bool wins = StoredSolutionWins(stage);
            hint(stage, *std::make_shared<PuzzleSession>(stage), wins, true, 0, 0);
            for (const int pours : {5, 10, 20}) {
                for (unsigned play = 1; play <= 2; ++play) {
                    const unsigned seed = static_cast<unsigned>(stage->id) * 100 + static_cast<unsigned>(pours) + play;
                    const auto session = RandomPours(stage, pours, seed);
                    if (session->IsSolved()) continue;
                    hint(stage, *session, wins, false, seed, session->MoveCount());
                }
            }
        }
        std::printf("sets %-15s %3zu positions  cpu p50 %6.2f p99 %6.2f max %6.2f ms  wall p50 %6.2f p99 %6.2f max "
                    "%6.2f ms\n",
                    set.name, cpu.size(), Percentile(cpu, 0.5), Percentile(cpu, 0.99), *std::max_element(cpu.begin(), cpu.end()),
                    Percentile(wall, 0.5), Percentile(wall, 0.99), *std::max_element(wall.begin(), wall.end()));
        std::printf("sets %-15s answers: %d moves, %d undo, %d extra bottle; %d of %d winnable positions (%.1f %%) "
                    "without advice (%d of them at the start)\n",
                    set.name, moves, undo, bottle, noAdvice, winnable,
                    winnable == 0 ? 0.0 : 100.0 * noAdvice / winnable, noAdviceStart);
        for (const Slow& slow : slowest) std::printf("sets %-15s slow: %6.2f ms cpu, %s\n", set.name, slow.ms, slow.what.c_str());
    }
}

void Bounded(const std::vector<Stage>& stages) {
    Solver::PuzzleSolver solver;
    const auto search = [&](const Stage& stage, int depth) {
        Solver::SolverOptions options = Solver::SolverOptions::Fast(Gameplay::HintConfig{}.solverExpansions, 0);
        options.MaxDepth = depth;
        options.MaxSearchBytes = 64LL << 20;
        return solver.Solve(*stage->GetLayout(), stage->GetRules().get(), nullptr, options);
    };
    struct Row {
        int stage;
        Solver::SolveResult unbounded;
        Solver::SolveResult bounded;
    };
    std::vector<Row> rows;
    long long unboundedExpanded = 0, boundedExpanded = 0;
    double unboundedMs = 0, boundedMs = 0;
    int withinLimit = 0;
    for (const Stage& stage : stages) {
        const int limit = stage->GetRules()->MoveLimit();
        if (limit <= 0) continue;
        Row row{stage->id, search(stage, 0), search(stage, limit)};
        unboundedExpanded += row.unbounded.ExpandedStates();
        boundedExpanded += row.bounded.ExpandedStates();
        unboundedMs += row.unbounded.ElapsedMilliseconds();
        boundedMs += row.bounded.ElapsedMilliseconds();
        withinLimit += row.bounded.IsSolved() && static_cast<int>(row.bounded.Moves().size()) <= limit ? 1 : 0;
        rows.push_back(std::move(row));
    }
    std::printf("bounded: %zu stages with a move limit, searched from the start with the hint's budget: unbounded %lld "
                "expansions %.1f ms, bounded by the limit %lld expansions %.1f ms; %d plans within the limit\n",
                rows.size(), unboundedExpanded, unboundedMs, boundedExpanded, boundedMs, withinLimit);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.bounded.ExpandedStates() - a.unbounded.ExpandedStates() > b.bounded.ExpandedStates() - b.unbounded.ExpandedStates();
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i >= 3 && rows[i].stage != 991) continue;
        std::printf("bounded: stage %4d  unbounded %s\n                 bounded   %s\n", rows[i].stage,
                    rows[i].unbounded.ToString().c_str(), rows[i].bounded.ToString().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Stage> stages = LoadStages();
    std::vector<std::string> parts(argv + 1, argv + argc);
    const bool untimed = std::erase(parts, "untimed") > 0;
    const auto wanted = [&](const char* part) { return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end(); };
    if (wanted("rate")) Rate(stages);
    if (wanted("latency")) Latency(stages);
    if (wanted("memory")) Memory(stages);
    if (wanted("bombs")) Bombs(stages);
    if (wanted("sets")) Sets(stages, untimed);
    if (wanted("bounded")) Bounded(stages);
    return 0;
}
