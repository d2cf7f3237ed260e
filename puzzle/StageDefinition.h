#pragma once
// One stored stage: number, difficulty, starting layout, stored solution and mechanics, with the
// provenance and analysis figures of the stage generator. The stage database holds these records for the
// whole run and the game only reads them. Field names are the keys of the stage data, in stored order.
//
// The record caches its parsed layout and rules so a stage started again is parsed once. The caches are
// filled without locking: call GetLayout and GetRules on the main thread only, and hand workers the
// returned (immutable, shareable) objects. Copying a record gives empty caches.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/DifficultyTier.h"
#include "puzzle/Move.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/StageMetrics.h"
#include "puzzle/StageModifiers.h"
#include "puzzle/StageRuleFlags.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Puzzle {

class StageDefinition {
public:
    std::int32_t id = 0;                  // stage number, from 1
    DifficultyTier tier = DifficultyTier::Tutorial;
    std::int32_t world = 0;               // world number, from 1
    std::int32_t capacity = 0;            // units per container, 2 to 8
    std::int32_t colorCount = 0;          // the layout's ColorCount
    std::int32_t containerCount = 0;      // containers in the layout; the rules are built for this count
    std::string layout;                   // layout text
    std::int32_t minimumMoves = 0;        // moves of the stored solution
    bool minimumMovesProven = false;
    std::string solution;                 // solution text
    float difficultyScore = 0.0f;
    std::string theme;
    std::int32_t maxExtraBottles = 1;     // extra empty containers the player may add
    StageRuleFlags specialRules = StageRuleFlags::None;  // must equal the flags of the rules
    std::optional<StageModifiers> modifiers = StageModifiers();  // missing: no mechanics
    std::string canonicalHash;
    std::string generatorProfile;
    std::int32_t generatorSeed = 0;
    std::optional<StageMetrics> metrics = StageMetrics();

    // The layout of `layout` at `capacity`, parsed again only when either changed since the last call;
    // raises the layout text's FormatError (leaving the cache as it was).
    std::shared_ptr<const PuzzleLayout> GetLayout() const;

    // A new list of the moves of `solution` on every call; raises the solution text's FormatError.
    std::vector<Move> GetSolution() const;

    // The rules of `modifiers` for `containerCount`, parsed again only when a modifier value or the
    // container count changed since the last call; raises the modifiers' FormatError.
    std::shared_ptr<const StageRules> GetRules() const;

    // Modifiers present with some text, a move limit above 0 or the tight flag.
    bool HasModifiers() const noexcept;

    // Every stored field, with its own metrics and modifiers (default records when missing) and empty
    // caches.
    StageDefinition Clone() const;

    // "Stage 12 (Easy, 4 colors, 6 containers, 18 moves)".
    std::string ToString() const;

private:
    // Holds a parse result; a copied or moved record starts with an empty cache, because its texts may
    // be changed independently of the original's.
    template <typename Key, typename Value>
    struct Cache {
        std::optional<Key> key;
        std::shared_ptr<const Value> value;

        Cache() = default;
        Cache(const Cache&) noexcept {}
        Cache& operator=(const Cache&) noexcept {
            key.reset();
            value.reset();
            return *this;
        }
    };

    struct LayoutKey {
        std::string text;
        std::int32_t capacity;
        bool operator==(const LayoutKey&) const = default;
    };
    struct RulesKey {
        std::optional<StageModifiers> modifiers;
        std::int32_t containerCount;
        bool operator==(const RulesKey&) const = default;
    };

    mutable Cache<LayoutKey, PuzzleLayout> layoutCache_;
    mutable Cache<RulesKey, StageRules> rulesCache_;
};

}  // namespace Brimwell::Puzzle
