#pragma once
// Shared helpers of the solver tests: random layouts and an unpruned breadth-first reference search
// written directly on Board, independent of the packed states under test.
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PuzzleLayout.h"

namespace SolverTestSupport {

using Brimwell::Puzzle::Board;
using Brimwell::Puzzle::LayoutCodec;
using Brimwell::Puzzle::Move;
using Brimwell::Puzzle::PuzzleLayout;

inline PuzzleLayout Layout(const std::string& text, int capacity) { return LayoutCodec::Parse(text, capacity); }

// The units of `colours` full columns, shuffled and dealt into `colours` full containers, followed by
// `empties` empty ones: the shape of a real stage.
inline PuzzleLayout RandomLayout(std::mt19937& random, int colours, int capacity, int empties) {
    std::vector<int> units;
    for (int c = 0; c < colours; ++c) units.insert(units.end(), static_cast<size_t>(capacity), c);
    std::shuffle(units.begin(), units.end(), random);
    std::vector<std::vector<int>> contents(static_cast<size_t>(colours + empties));
    for (size_t i = 0; i < units.size(); ++i) contents[i / static_cast<size_t>(capacity)].push_back(units[i]);
    return PuzzleLayout(capacity, contents);
}

// Units dealt at random fills into `containers` containers (some partly full, some empty).
inline PuzzleLayout RandomPartialLayout(std::mt19937& random, int colours, int capacity, int containers) {
    std::vector<int> units;
    for (int c = 0; c < colours; ++c) units.insert(units.end(), static_cast<size_t>(capacity), c);
    std::shuffle(units.begin(), units.end(), random);
    std::vector<std::vector<int>> contents(static_cast<size_t>(containers));
    for (const int unit : units) {
        while (true) {
            auto& container = contents[random() % static_cast<unsigned>(containers)];
            if (static_cast<int>(container.size()) < capacity) {
                container.push_back(unit);
                break;
            }
        }
    }
    return PuzzleLayout(capacity, contents);
}

// Fewest pours that solve the layout under the plain rules, or nullopt when none does (or more than
// `maxStates` states would be needed). Every legal pour is tried; states are whole board texts.
inline std::optional<int> BreadthFirstMoves(const PuzzleLayout& layout, size_t maxStates = 2000000) {
    const Board start(layout);
    if (start.IsSolved()) return 0;
    std::unordered_map<std::string, int> depth{{start.ToString(), 0}};
    std::deque<Board> frontier{start};
    std::vector<Move> moves;
    while (!frontier.empty()) {
        const Board board = frontier.front();
        frontier.pop_front();
        const int d = depth[board.ToString()];
        board.GetLegalMoves(moves, false);
        for (const Move move : moves) {
            // The first tap ignores a complete container, so no pour of the play starts at one.
            if (board.IsComplete(move.From)) continue;
            Board child = board;
            Brimwell::Puzzle::PourRecord record;
            child.TryPour(move.From, move.To, record);
            if (child.IsSolved()) return d + 1;
            if (depth.emplace(child.ToString(), d + 1).second) {
                if (depth.size() > maxStates) return std::nullopt;
                frontier.push_back(child);
            }
        }
    }
    return std::nullopt;
}

// Plays the moves on a board under the plain rules; true when every pour is legal and the board ends solved.
inline bool ReplaysToSolved(const PuzzleLayout& layout, const std::vector<Move>& moves) {
    Board board(layout);
    for (const Move move : moves) {
        Brimwell::Puzzle::PourRecord record;
        if (move.From >= 0 && move.From < board.ContainerCount() && board.IsComplete(move.From)) return false;
        if (!board.TryPour(move.From, move.To, record)) return false;
    }
    return board.IsSolved();
}

}  // namespace SolverTestSupport
