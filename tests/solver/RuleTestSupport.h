#pragma once
// Rule-aware helpers of the solver tests: random stages with mechanics, a breadth-first reference
// search that plays by the rule-aware Board and RuleState (the play's own bookkeeping), and a replay.
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"
#include "SolverTestSupport.h"

namespace RuleTestSupport {

using Brimwell::Puzzle::Board;
using Brimwell::Puzzle::Move;
using Brimwell::Puzzle::PourRecord;
using Brimwell::Puzzle::PuzzleLayout;
using Brimwell::Puzzle::RuleState;
using Brimwell::Puzzle::StageRules;

struct Stage {
    PuzzleLayout layout;
    std::shared_ptr<const StageRules> rules;
};

// A small random stage with one to three mechanics on random containers. Bombs sit only on bottles that
// start neither empty nor complete, and stones only where the units leave room for them.
inline Stage RandomStage(std::mt19937& random, int colours, int capacity, int containers) {
    const PuzzleLayout layout = SolverTestSupport::RandomPartialLayout(random, colours, capacity, containers);
    const Board board(layout);
    StageRules::ContainerValues frozen, locked, capped, stones, bombs;
    std::vector<int> necks;
    std::vector<bool> used(static_cast<size_t>(containers), false);
    const int mechanics = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < mechanics; ++i) {
        const int c = static_cast<int>(random() % static_cast<unsigned>(containers));
        if (used[static_cast<size_t>(c)]) continue;
        used[static_cast<size_t>(c)] = true;
        const int colour = static_cast<int>(random() % static_cast<unsigned>(colours));
        switch (random() % 6) {
            case 0: frozen.emplace_back(c, 1 + static_cast<int>(random() % 4)); break;
            case 1: locked.emplace_back(c, colour); break;
            case 2: capped.emplace_back(c, colour); break;
            case 3: necks.push_back(c); break;
            case 4:
                if (board.GetFill(c) < capacity - 1) stones.emplace_back(c, 1);
                break;
            default:
                if (!board.IsEmpty(c) && !board.IsComplete(c)) bombs.emplace_back(c, 3 + static_cast<int>(random() % 8));
                break;
        }
    }
    std::sort(necks.begin(), necks.end());
    return {layout, StageRules::Create(containers, frozen, locked, {}, 0, capped, necks, stones, bombs)};
}

// Plays one pour as the game does: rule-aware check, the pour, then the rule state's bookkeeping.
// False when the pour is illegal. `lost` is set when a bomb went off and the board is not solved.
inline bool Play(Board& board, RuleState& state, const StageRules* rules, Move move, bool& lost) {
    // The first tap ignores a complete container, so no pour of the play starts at one.
    if (move.From >= 0 && move.From < board.ContainerCount() && board.IsComplete(move.From)) return false;
    PourRecord record;
    if (!board.TryPour(move.From, move.To, rules, &state, record)) return false;
    state.AfterMove(rules, board, record);
    lost = !board.IsSolved() && state.HasExploded(rules);
    return true;
}

// Every pour legal in play, no bomb lost on the way, and the board solved at the end.
inline bool ReplaysToSolved(const Stage& stage, const RuleState& start, const std::vector<Move>& moves) {
    Board board(stage.layout);
    RuleState state = start;
    for (const Move move : moves) {
        bool lost = false;
        if (board.IsSolved() || !Play(board, state, stage.rules.get(), move, lost) || lost) return false;
    }
    return board.IsSolved();
}

// Fewest pours that solve the stage in play from `start`, nullopt when none does, -1 when more than
// `maxStates` positions would have to be looked at. Unpruned: every legal pour is
// tried. Two positions are the same when the board, the opened and defused masks and the move count
// agree; the count is cut where no frozen bottle or bomb can tell the difference any more.
inline std::optional<int> BreadthFirstMoves(const Stage& stage, const RuleState& start, size_t maxStates = 1000000) {
    const StageRules* rules = stage.rules.get();
    const int horizon = std::max(rules->MaxFrozen(), rules->MaxBomb() + start.BonusMoves());
    auto keyOf = [&](const Board& board, const RuleState& state) {
        return board.ToString() + "|" + std::to_string(state.UnlockedMask()) + "|" +
               std::to_string(state.DefusedMask()) + "|" + std::to_string(std::min(state.MovesMade(), horizon));
    };
    Board board(stage.layout);
    if (board.IsSolved()) return 0;
    if (start.HasExploded(rules)) return std::nullopt;
    struct Node {
        Board board;
        RuleState state;
        int depth;
    };
    std::unordered_map<std::string, bool> seen{{keyOf(board, start), true}};
    std::deque<Node> frontier{{board, start, 0}};
    std::vector<Move> moves;
    while (!frontier.empty()) {
        const Node node = frontier.front();
        frontier.pop_front();
        node.board.GetLegalMoves(moves, false, rules, &node.state);
        for (const Move move : moves) {
            Board child = node.board;
            RuleState state = node.state;
            bool lost = false;
            if (!Play(child, state, rules, move, lost)) continue;
            if (child.IsSolved()) return node.depth + 1;
            if (lost) continue;
            if (seen.emplace(keyOf(child, state), true).second) {
                if (seen.size() > maxStates) return -1;
                frontier.push_back({child, state, node.depth + 1});
            }
        }
    }
    return std::nullopt;
}

}  // namespace RuleTestSupport
