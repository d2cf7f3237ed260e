// The expander against a plain model of the same rules: every ordered pair of positions tested in turn,
// each child sorted whole, its estimate and goal test computed from scratch. Moves, their order, the
// children and their estimates must agree exactly, or stage generation and the searches would change.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "puzzle/RuleState.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/SearchRules.h"
#include "RuleTestSupport.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using namespace RuleTestSupport;

namespace {

using MoveList = std::vector<std::tuple<int, int, int>>;

// Applies the move rules pair by pair, sources in the outer loop and destinations in the inner
// one, and the expander must give the same order. Positions below special have rules of their own;
// the rest are ordinary containers sorted by code. Without rules special is 0, so the branches
// guarded by it never touch the null pointer.
MoveList ModelMoves(const Expander& e, const SearchRules* rules, uint64_t extra) {
    const auto current = e.Current();
    const int count = e.Shape().ContainerCount();
    const int capacity = e.Shape().Capacity();
    const int special = rules != nullptr ? rules->Special() : 0;
    // Pouring a whole one-color column into an empty ordinary container only swaps two places.
    // Such pours are dropped only once the move count in extra has reached MaxFrozen, since before
    // that a pour still changes the state by using up a move.
    const bool filter = rules == nullptr || static_cast<int>(SearchRules::Moves(extra)) >= rules->MaxFrozen();
    MoveList moves;
    for (int j = 0; j < count; ++j) {
        const size_t js = static_cast<size_t>(j);
        if (e.FillAt(j) == 0) continue;
        // Equal codes lie side by side after sorting, so only the first of a group is tried as a
        // source. Starting above special keeps the first ordinary container from being matched
        // with one that has rules.
        if (j > special && current[js] == current[js - 1]) continue;
        const bool mono = e.RunAt(j) == e.FillAt(j);
        if (e.FillAt(j) == capacity && mono) continue;
        int offered = e.RunAt(j);
        if (j < special) {
            if (rules->Blocked(j, extra)) continue;
            if (rules->IsNarrow(j)) offered = 1;
        }
        const uint32_t code = static_cast<uint32_t>(e.TopAt(j));
        // A narrow source offers one unit at a time, so its column counts as whole only when it
        // holds exactly one.
        const bool wholeColumn = mono && offered == e.FillAt(j);
        for (int k = 0; k < count; ++k) {
            if (k == j) continue;
            const size_t ks = static_cast<size_t>(k);
            if (k < special && (rules->Blocked(k, extra) || !rules->Accepts(k, code))) continue;
            const int room = (k < special ? rules->CapacityAt(k, capacity) : capacity) - e.FillAt(k);
            if (room <= 0) continue;
            if (e.FillAt(k) > 0 && e.TopAt(k) != e.TopAt(j)) continue;
            if (e.FillAt(k) == 0 && filter && wholeColumn &&
                !(rules != nullptr && (rules->IsPermanent(j) || rules->IsPermanent(k)))) {
                continue;
            }
            // Of equal destinations the first is enough, unless the left neighbour is the source
            // itself: with equal columns at 2 and 3, the pour from 2 to 3 must stay.
            if (k > special && k != j + 1 && current[ks] == current[ks - 1]) continue;
            moves.emplace_back(j, k, std::min(offered, room));
        }
    }
    return moves;
}

// Checks every move of the loaded state against the model; the number of children compared.
int CompareWithModel(Expander& expander, const SearchRules* rules, uint64_t extra) {
    const int count = expander.Shape().ContainerCount();
    const int special = rules != nullptr ? rules->Special() : 0;
    expander.GenerateMoves();
    MoveList generated;
    for (int m = 0; m < expander.MoveCount(); ++m) {
        generated.emplace_back(expander.MoveFrom(m), expander.MoveTo(m), expander.MoveAmount(m));
    }
    const MoveList expected = ModelMoves(expander, rules, extra);
    EXPECT_EQ(generated, expected);
    // The children below are built from the model's list by index, so they are compared only when
    // both lists agree.
    if (generated != expected) return 0;
    std::array<int, 16> scratch{};
    for (int m = 0; m < expander.MoveCount(); ++m) {
        const auto [from, to, amount] = expected[static_cast<size_t>(m)];
        std::vector<uint32_t> child(expander.Current().begin(), expander.Current().end());
        const uint32_t code = static_cast<uint32_t>(expander.TopAt(from));
        const size_t f = static_cast<size_t>(from);
        const size_t t = static_cast<size_t>(to);
        // A code holds each unit in four bits, bottom unit lowest. Taking 2 units off 0x221 leaves
        // 0x1, and laid into an empty container they give 0x22; in a partly filled one the shift
        // puts them above the units already there.
        child[f] &= Packed::LowMask[static_cast<size_t>(expander.FillAt(from) - amount)];
        child[t] |= (code * Packed::RepeatUnit[static_cast<size_t>(amount)]) << (4 * expander.FillAt(to));
        // Containers with rules keep their positions, since the rules are looked up by position;
        // only the ordinary ones are sorted.
        Packed::SortAscending(child, special, count);
        expander.BuildChild(m);
        EXPECT_EQ(std::vector<uint32_t>(expander.Child().begin(), expander.Child().end()), child);
        EXPECT_EQ(expander.ChildEstimate(), Packed::Heuristic(child, count, scratch));
        EXPECT_EQ(expander.ChildSolved(), Packed::IsSolved(child, count));
        std::vector<uint64_t> key(static_cast<size_t>(expander.Shape().Words()));
        // The extra word is taken from the expander, so this compares how the columns are packed
        // together with that word.
        expander.Shape().Pack(child, key, 0, expander.ChildExtra());
        EXPECT_EQ(std::vector<uint64_t>(expander.ChildKey().begin(), expander.ChildKey().end()), key);
    }
    return expander.MoveCount();
}

// Turns the layout's own container order into the canonical order in which the tests load a state.
std::vector<uint32_t> CanonicalCodes(const StateShape& shape, const Puzzle::PuzzleLayout& layout) {
    std::vector<uint32_t> actual(static_cast<size_t>(layout.ContainerCount()));
    for (int c = 0; c < layout.ContainerCount(); ++c) actual[static_cast<size_t>(c)] = Packed::FromLayout(layout, c);
    std::vector<uint32_t> canonical(actual.size());
    shape.Canonicalize(actual, canonical);
    return canonical;
}

}  // namespace

TEST(ExpanderModel, PlainStatesGiveTheModelsMovesChildrenAndEstimates) {
    std::mt19937 random(2024);
    int children = 0;
    for (int round = 0; round < 3000; ++round) {
        const int capacity = 2 + round % 7;
        const int colours = 2 + static_cast<int>(random() % 8);
        const int containers = std::min(24, colours + 1 + static_cast<int>(random() % 4));
        const auto layout = SolverTestSupport::RandomPartialLayout(random, colours, capacity, containers);
        const StateShape shape(layout.ContainerCount(), capacity, nullptr);
        Expander expander(shape);
        expander.LoadSorted(CanonicalCodes(shape, layout), 0);
        std::array<int, 16> scratch{};
        EXPECT_EQ(expander.CurrentEstimate(), Packed::Heuristic(expander.Current(), shape.ContainerCount(), scratch));
        children += CompareWithModel(expander, nullptr, 0);
        if (HasFailure()) return;
    }
    // Keeps the test from passing on hardly any moves: the 3000 rounds must average more than 5
    // children.
    EXPECT_GT(children, 15000);
}

TEST(ExpanderModel, StatesWithMechanicsGiveTheModelsMovesChildrenAndEstimates) {
    std::mt19937 random(4048);
    int children = 0;
    for (int round = 0; round < 3000; ++round) {
        const int capacity = 2 + round % 4;
        const int colours = 2 + static_cast<int>(random() % 5);
        const Stage stage = RandomStage(random, colours, capacity, colours + 1 + round % 3);
        const Puzzle::RuleState state(static_cast<int>(random() % 3), 0, 0, 0);
        auto rules = SearchRules::Create(stage.rules.get(), &state, stage.layout.ContainerCount(), capacity);
        if (!rules) continue;
        const StateShape shape(stage.layout.ContainerCount(), capacity, rules);
        Expander expander(shape);
        const auto codes = CanonicalCodes(shape, stage.layout);
        // A few extra words: moves passed, some locks open.
        for (int moves = 0; moves < 4; ++moves) {
            const uint64_t extra = SearchRules::Extra(static_cast<uint32_t>(moves), static_cast<uint32_t>(random() % 8), 0);
            // The same columns are loaded under move counts 0 to 3, so with a MaxFrozen of 1 to 3
            // the model's filter is off at first and on later.
            expander.LoadSorted(codes, extra);
            children += CompareWithModel(expander, rules.get(), extra);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(children, 10000);
}
