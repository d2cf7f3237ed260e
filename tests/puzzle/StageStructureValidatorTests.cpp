/*
 * Feeds whole stages to the validator and compares its complete list of issue texts, so a missing,
 * extra, reworded or misplaced issue fails. The fixtures are first shown to give no issues, which
 * makes them a baseline: a table then takes a fresh fixture, changes a few fields and states
 * everything that must follow. Later tests break many fields at once to pin the order of the
 * checks and what an unreadable part skips. The last one covers the single-color helper alone.
 */
#include "puzzle/StageStructureValidator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "puzzle/LayoutCodec.h"
#include "tests/fixtures/StageFixtures.h"

using namespace Brimwell::Puzzle;
namespace Fixtures = Brimwell::Fixtures;

using Issues = std::vector<std::string>;

// The expected lists below name only what the changed fields cause, which holds only while the
// unchanged fixtures give no issues.
TEST(StageStructureValidator, EveryFixtureIsSound) {
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        EXPECT_EQ(StageStructureValidator::Validate(stage), Issues{}) << name;
    }
}

// A null stage must come back as one issue, with no further check adding to the list.
TEST(StageStructureValidator, MissingStageIsTheOnlyIssue) {
    EXPECT_EQ(StageStructureValidator::Validate(nullptr), Issues{"Stage is null."});
}

TEST(StageStructureValidator, BrokenRecordsGiveTheirIssues) {
    // One row of the table. The stage is built only when make is called, and expected is the full
    // list in order; an empty list means the changed stage is still valid.
    struct Case {
        const char* what;
        std::function<StageDefinition()> make;
        Issues expected;
    };
    // Wraps a change to the plain stage, which has capacity 3, three colors, five containers and a
    // stored solution of 7 moves. The change is captured by value because the returned function
    // outlives this call.
    const auto plain = [](auto change) {
        return [change] {
            StageDefinition s = Fixtures::PlainStage();
            change(s);
            return s;
        };
    };
    // Does the same for a chosen fixture, for rows about mechanics that need more than the plain
    // stage.
    const auto from = [](StageDefinition (*fixture)(), auto change) {
        return [fixture, change] {
            StageDefinition s = fixture();
            change(s);
            return s;
        };
    };
    // Some rows show where checks stop. The unknown symbol row also sets minimumMoves to 0, yet
    // only the layout is reported. A solution that does not parse is not counted, so those rows
    // expect no mismatch with the minimum of 7. An empty solution counts as 0 moves, which agrees
    // with a minimum of 0 and leaves only the demand for a positive one. Limits are tried from
    // both sides: 5 containers with 19 extras make 24 and pass, while 20 extras make 25 and fail.
    const Case cases[] = {
        // Record fields; a capacity outside 2..8 ends validation, so nothing about the layout follows.
        {"capacity 9", plain([](StageDefinition& s) { s.id = 0; s.world = 0; s.maxExtraBottles = -1; s.capacity = 9; }),
         {"Stage id 0 must be positive.", "World 0 must be positive.", "maxExtraBottles cannot be negative.",
          "Capacity 9 is outside 2..8."}},
        {"capacity 1", plain([](StageDefinition& s) { s.capacity = 1; s.layout = "?"; }), {"Capacity 1 is outside 2..8."}},
        {"negative id", plain([](StageDefinition& s) { s.id = -4; }), {"Stage id -4 must be positive."}},

        // Texts that do not parse; an unreadable layout ends validation.
        {"unknown symbol", plain([](StageDefinition& s) { s.layout = "01?,,"; s.minimumMoves = 0; }),
         {"Layout does not parse: Container 0 has an unknown color symbol '?'."}},
        {"empty layout", plain([](StageDefinition& s) { s.layout = "  "; }), {"Layout does not parse: Layout text is empty."}},
        {"overfull container", plain([](StageDefinition& s) { s.layout = "0120,,"; }),
         {"Layout does not parse: Container 0 holds 4 units but capacity is 3.\nParameter name: contents"}},
        {"odd solution", plain([](StageDefinition& s) { s.solution = "032"; }),
         {"Solution does not parse: Solution text must contain an even number of characters."}},
        {"bad solution symbol", plain([](StageDefinition& s) { s.solution = "03?1"; }),
         {"Solution does not parse: Solution has an unknown container symbol at position 2."}},
        {"frozen text", plain([](StageDefinition& s) { s.modifiers->frozen = "1:2,,4:1"; }),
         {"Modifiers do not parse: frozen: '' is not container:value."}},
        {"stones container", plain([](StageDefinition& s) { s.modifiers->stones = "9:2"; }),
         {"Modifiers do not parse: stones: container 9 is outside 0..4."}},
        {"negative limit", plain([](StageDefinition& s) { s.modifiers->frozen = "4:3"; s.modifiers->moveLimit = -1; }),
         {"Modifiers do not parse: Specified argument was out of the range of valid values.\nParameter name: moveLimit"}},

        // The layout as a puzzle.
        {"no units", plain([](StageDefinition& s) { s.layout = ",,,,"; }),
         {"Layout has no colored units.", "colorCount is 3 but the layout uses 0 colors."}},
        {"colour short", [] {
             // Color 0 has 3 + 1 = 4 units and color 1 has 1 + 2 = 3, one short of the capacity of
             // 4. The stored counts and the one-move solution are set to match this layout, so the
             // shortage is the only issue.
             StageDefinition s = Fixtures::PlainStage();
             s.capacity = 4; s.layout = "0001,011,,"; s.colorCount = 2; s.containerCount = 4; s.solution = "12"; s.minimumMoves = 1;
             return s;
         },
         {"Color 1 has 3 units; every color must have exactly 4."}},
        {"colour absent", plain([](StageDefinition& s) { s.layout = "002,220,,,"; }),
         {"Color 1 has 0 units; every color must have exactly 3."}},
        {"colours fill every container", plain([](StageDefinition& s) { s.layout = "012,120,201"; s.containerCount = 3; }),
         {"Layout needs more containers (3) than colors (3) to be playable."}},
        {"already solved", plain([](StageDefinition& s) { s.layout = "000,111,222,,"; }), {"Layout is already solved."}},

        // Stored counts against the layout.
        {"colorCount", plain([](StageDefinition& s) { s.colorCount = 4; }), {"colorCount is 4 but the layout uses 3 colors."}},
        {"containerCount", plain([](StageDefinition& s) { s.containerCount = 6; }),
         {"containerCount is 6 but the layout has 5 containers."}},
        {"too many extras", plain([](StageDefinition& s) { s.maxExtraBottles = 20; }),
         {"Container count plus extra bottles exceeds the supported maximum."}},
        {"extras up to 24", plain([](StageDefinition& s) { s.maxExtraBottles = 19; }), {}},
        {"minimum differs", plain([](StageDefinition& s) { s.minimumMoves = 6; }),
         {"minimumMoves is 6 but the stored solution has 7 moves."}},
        {"no moves", plain([](StageDefinition& s) { s.minimumMoves = 0; s.solution = ""; }),
         {"minimumMoves must be positive (the stage must not start solved)."}},
        {"no minimum", plain([](StageDefinition& s) { s.minimumMoves = 0; }),
         {"minimumMoves is 0 but the stored solution has 7 moves.",
          "minimumMoves must be positive (the stage must not start solved)."}},

        // Mechanics against the layout, read for the layout's five containers, not the stored count.
        {"rules sized by layout", from(Fixtures::FrozenStage, [](StageDefinition& s) { s.containerCount = 4; }),
         {"containerCount is 4 but the layout has 5 containers."}},
        {"hides all", from(Fixtures::HiddenStage, [](StageDefinition& s) { s.modifiers->hidden = "0:4,3:1"; }),
         {"Container 0 hides 4 of its 4 units; its top must stay visible.",
          "Container 3 hides 1 of its 0 units; its top must stay visible."}},
        {"unused key", from(Fixtures::LockedStage, [](StageDefinition& s) { s.modifiers->locked = "1:3"; }),
         {"Container 1 is locked with key color 3, which the layout does not use."}},
        {"unused cap", from(Fixtures::CappedStage, [](StageDefinition& s) { s.modifiers->capped = "2:0,4:5"; }),
         {"Container 4 is capped for color 5, which the layout does not use."}},
        {"stones fill bottle", from(Fixtures::StonesStage, [](StageDefinition& s) { s.modifiers->stones = "4:4"; }),
         {"Container 4 has 4 stones but holds 0 of 4 units."}},
        {"stones under units", from(Fixtures::StonesStage, [](StageDefinition& s) { s.modifiers->stones = "0:1,4:3"; }),
         {"Container 0 has 1 stones but holds 4 of 4 units."}},
        {"bomb in empty", from(Fixtures::BombsStage, [](StageDefinition& s) { s.modifiers->bombs = "0:3,3:5"; }),
         {"Container 3 has a bomb but starts empty or complete."}},
        {"bomb in complete", from(Fixtures::BombsStage, [](StageDefinition& s) { s.layout = "000,112,122,,"; }),
         {"Container 0 has a bomb but starts empty or complete."}},
        {"tight with extras", from(Fixtures::TightStage, [](StageDefinition& s) { s.maxExtraBottles = 1; }),
         {"A tight stage offers no extra bottle, but maxExtraBottles is 1."}},
        {"tight unflagged", from(Fixtures::TightStage, [](StageDefinition& s) { s.specialRules = StageRuleFlags::None; }),
         {"specialRules is None but the modifiers use Tight."}},
        {"limit below minimum", from(Fixtures::MoveLimitStage, [](StageDefinition& s) { s.modifiers->moveLimit = 7; }),
         {"The move limit 7 is below the minimum of 8 moves."}},
        {"limit at minimum", from(Fixtures::MoveLimitStage, [](StageDefinition& s) { s.modifiers->moveLimit = 8; }), {}},
        {"flags miss bombs", from(Fixtures::FrozenStage, [](StageDefinition& s) { s.modifiers->bombs = "0:4"; }),
         {"specialRules is FrozenBottles but the modifiers use FrozenBottles, Bombs."}},
        {"no modifiers", from(Fixtures::BombsStage, [](StageDefinition& s) { s.modifiers.reset(); }),
         {"specialRules is Bombs but the modifiers use None."}},

        // Provenance.
        {"no hash", plain([](StageDefinition& s) { s.canonicalHash.clear(); }), {"canonicalHash is missing."}},
        {"no metrics", plain([](StageDefinition& s) { s.metrics.reset(); }), {"metrics are missing."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StageStructureValidator::Validate(c.make()), c.expected) << c.what;
    }
}

// The layout stays readable and the capacity in range, because either failure would end validation
// and cut the list short.
TEST(StageStructureValidator, IssuesComeInCheckOrder) {
    StageDefinition s = Fixtures::PlainStage();
    s.id = 0;
    s.world = -1;
    // This value is reported twice, first as negative and later by the tight rule, which objects
    // to -1 as well as to positive counts.
    s.maxExtraBottles = -1;
    // Colors 0 and 2 have 3 units each and color 1 has none. The layout still counts as using 3
    // colors, so the gap in the middle does not lower the number that colorCount is held against.
    s.layout = "002,220,,,";
    s.colorCount = 2;
    s.containerCount = 4;
    // With a solution of odd length there is no move count to compare with, so the zero brings one
    // issue and not the two of the "no minimum" row.
    s.minimumMoves = 0;
    s.solution = "0";
    s.modifiers->hidden = "0:3";
    s.modifiers->tight = true;
    s.canonicalHash.clear();
    s.metrics.reset();
    EXPECT_EQ(StageStructureValidator::Validate(s),
              (Issues{"Stage id 0 must be positive.",
                      "World -1 must be positive.",
                      "maxExtraBottles cannot be negative.",
                      "Color 1 has 0 units; every color must have exactly 3.",
                      "colorCount is 2 but the layout uses 3 colors.",
                      "containerCount is 4 but the layout has 5 containers.",
                      "Solution does not parse: Solution text must contain an even number of characters.",
                      "minimumMoves must be positive (the stage must not start solved).",
                      "Container 0 hides 3 of its 3 units; its top must stay visible.",
                      "A tight stage offers no extra bottle, but maxExtraBottles is -1.",
                      "specialRules is None but the modifiers use HiddenLayers, Tight.",
                      "canonicalHash is missing.",
                      "metrics are missing."}));
}

// A parse failure in the modifiers drops the checks that need the parsed rules, but neither the
// count checks before it nor the provenance checks after it.
TEST(StageStructureValidator, UnreadableModifiersSkipOnlyTheMechanicsChecks) {
    StageDefinition s = Fixtures::PlainStage();
    s.modifiers->bombs = "0:x";
    // The flags are not compared when the modifiers are unreadable, so this one brings no issue of
    // its own.
    s.specialRules = StageRuleFlags::Bombs;
    s.maxExtraBottles = 30;
    s.canonicalHash.clear();
    EXPECT_EQ(StageStructureValidator::Validate(s),
              (Issues{"Container count plus extra bottles exceeds the supported maximum.",
                      "Modifiers do not parse: bombs: '0:x' is not container:value.", "canonicalHash is missing."}));
}

// Single color means no two different units, not a full container: the empty one, the lone unit
// and three equal units in capacity 4 all count. One differing unit at the top or the bottom, as
// in 221 and 122, is enough to fail.
TEST(StageStructureValidator, SingleColorContainers) {
    const auto layout = LayoutCodec::Parse(",3,222,221,122,2222", 4);
    const bool expected[] = {true, true, true, false, false, true};
    for (int c = 0; c < layout.ContainerCount(); ++c) {
        EXPECT_EQ(StageStructureValidator::IsSingleColor(layout, c), expected[c]) << "container " << c;
    }
}
