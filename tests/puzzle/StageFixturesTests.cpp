// The shared stage fixtures promise more than the validator and verifier check: a stored minimum that
// no shorter play beats, and a mechanic that actually shapes the solution. Other suites build on both.
#include "tests/fixtures/StageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PourRules.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"

using namespace Brimwell::Puzzle;

namespace {

// Breadth-first over every reachable position with the mechanics' counters, so the first solved
// position found is at the true minimum. Moves made stop mattering once every frozen bottle has thawed
// and every bomb is decided, so they are capped there to keep the space finite.
int ExactMinimum(const PuzzleLayout& layout, const StageRules& rules) {
    struct Node {
        Board board;
        RuleState state;
        int depth;
    };
    using Key = std::tuple<std::string, int, std::uint64_t, std::uint64_t>;
    const int cap = std::max(rules.MaxFrozen(), rules.MaxBomb());
    const auto keyOf = [cap](const Board& b, const RuleState& s) {
        return Key{b.ToString(), std::min(s.MovesMade(), cap), s.UnlockedMask(), s.DefusedMask()};
    };
    std::deque<Node> open;
    std::set<Key> seen;
    open.push_back({Board(layout), RuleState(), 0});
    seen.insert(keyOf(open.front().board, open.front().state));
    while (!open.empty()) {
        Node node = std::move(open.front());
        open.pop_front();
        if (node.board.IsSolved()) return node.depth;
        if (rules.HasMoveLimit() && node.depth >= rules.MoveLimit()) continue;
        for (int from = 0; from < node.board.ContainerCount(); ++from) {
            for (int to = 0; to < node.board.ContainerCount(); ++to) {
                Board board = node.board;
                PourRecord record;
                if (!board.TryPour(from, to, &rules, &node.state, record)) continue;
                RuleState state = node.state;
                state.AfterMove(&rules, board, record);
                if (state.HasExploded(&rules) && !board.IsSolved()) continue;
                if (seen.insert(keyOf(board, state)).second) open.push_back({board, state, node.depth + 1});
            }
        }
    }
    return -1;
}

}  // namespace

TEST(StageFixtures, StoredMinimumIsExactUnderTheMechanics) {
    for (const auto& [name, stage] : Brimwell::Fixtures::AllStages()) {
        const auto layout = LayoutCodec::Parse(stage.layout, stage.capacity);
        const auto rules = StageRules::Parse(*stage.modifiers, stage.containerCount);
        EXPECT_EQ(ExactMinimum(layout, *rules), stage.minimumMoves) << name;
        EXPECT_TRUE(stage.minimumMovesProven) << name;
    }
}

TEST(StageFixtures, EachMechanicStageUsesExactlyItsMechanic) {
    const std::vector<std::pair<std::string, StageRuleFlags>> expected = {
        {"plain", StageRuleFlags::None},          {"hidden", StageRuleFlags::HiddenLayers},
        {"frozen", StageRuleFlags::FrozenBottles}, {"locked", StageRuleFlags::LockedBottles},
        {"capped", StageRuleFlags::ColorCaps},     {"necks", StageRuleFlags::NarrowNecks},
        {"stones", StageRuleFlags::Stones},        {"bombs", StageRuleFlags::Bombs},
        {"limit", StageRuleFlags::MoveLimit},      {"tight", StageRuleFlags::Tight},
    };
    const auto stages = Brimwell::Fixtures::AllStages();
    ASSERT_EQ(stages.size(), expected.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i].name, expected[i].first);
        EXPECT_EQ(stages[i].stage.id, static_cast<int>(i) + 1);
        EXPECT_EQ(StageRules::Parse(*stages[i].stage.modifiers, stages[i].stage.containerCount)->Flags(),
                  expected[i].second)
            << stages[i].name;
    }
    // The named accessors hand out the same records, each a fresh copy.
    auto frozen = Brimwell::Fixtures::FrozenStage();
    frozen.layout = "changed";
    EXPECT_EQ(Brimwell::Fixtures::FrozenStage().layout, stages[2].stage.layout);
    EXPECT_EQ(Brimwell::Fixtures::TightStage().maxExtraBottles, 0);
}

TEST(StageFixtures, MetricsCarryTheLayoutCounts) {
    for (const auto& [name, stage] : Brimwell::Fixtures::AllStages()) {
        const auto layout = LayoutCodec::Parse(stage.layout, stage.capacity);
        ASSERT_TRUE(stage.metrics.has_value()) << name;
        EXPECT_EQ(stage.metrics->initialRuns, layout.CountRuns()) << name;
        EXPECT_EQ(stage.metrics->freeSlots, layout.FreeSlots()) << name;
        EXPECT_EQ(stage.metrics->emptyContainers, layout.EmptyContainerCount()) << name;
    }
}
