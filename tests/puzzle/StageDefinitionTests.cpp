/*
 * Exercises a stage record: its defaults, the layout and rules it parses from its text fields, its
 * solution list, and how it is copied and printed. GetLayout and GetRules return pointers to
 * cached results, so the tests compare pointers to tell a reused parse from a new one, and values
 * to see what was parsed. Fields are edited directly between calls, and the caches have to notice
 * such edits by themselves. Most cases start from one sample stage whose texts all parse and then
 * change or break a part of it.
 */
#include "puzzle/StageDefinition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"

using Brimwell::FormatError;
using namespace Brimwell::Puzzle;

namespace {

// The fields agree with each other: the layout text splits at its commas into four containers, the
// last two empty, and the six solution characters make the three moves that minimumMoves states.
StageDefinition SampleStage() {
    StageDefinition stage;
    stage.id = 12;
    stage.tier = DifficultyTier::Easy;
    stage.world = 1;
    stage.capacity = 4;
    stage.colorCount = 2;
    stage.containerCount = 4;
    stage.layout = "0011,1100,,";
    stage.minimumMoves = 3;
    stage.solution = "021002";
    // A new stage already holds its modifiers and metrics, so both can be dereferenced here
    // without being assigned first.
    stage.modifiers->frozen = "2:3";
    stage.metrics->reachableStates = 7;
    stage.canonicalHash = "abc";
    return stage;
}

TEST(StageDefinition, DefaultsMatchTheStoredRecord) {
    const StageDefinition stage;
    EXPECT_EQ(stage.id, 0);
    EXPECT_EQ(stage.tier, DifficultyTier::Tutorial);
    EXPECT_EQ(stage.maxExtraBottles, 1);
    EXPECT_EQ(stage.specialRules, StageRuleFlags::None);
    // ASSERT, not EXPECT, because the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(stage.modifiers.has_value());
    EXPECT_TRUE(stage.modifiers->IsEmpty());
    ASSERT_TRUE(stage.metrics.has_value());
    EXPECT_EQ(*stage.metrics, StageMetrics());
    EXPECT_EQ(stage.difficultyScore, 0.0f);
    EXPECT_EQ(stage.layout, "");
}

TEST(StageDefinition, LayoutIsParsedOnceUntilItsTextOrCapacityChanges) {
    StageDefinition stage = SampleStage();
    const auto first = stage.GetLayout();
    EXPECT_EQ(first->ContainerCount(), 4);
    // This compares pointers, so a second parse with an equal result would still fail.
    EXPECT_EQ(stage.GetLayout(), first);

    // One more comma adds a fifth, empty container. containerCount stays 4, so the layout takes
    // its count from the text alone.
    stage.layout = "0011,1100,,,";
    const auto second = stage.GetLayout();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ContainerCount(), 5);

    // The text is the same as for the second layout, so the capacity alone has to make the cache
    // stale.
    stage.capacity = 5;
    const auto third = stage.GetLayout();
    EXPECT_NE(third, second);
    EXPECT_EQ(third->Capacity(), 5);
    // The first layout stays valid for whoever still holds it.
    EXPECT_EQ(first->Capacity(), 4);
}

TEST(StageDefinition, ALayoutThatDoesNotParseRaisesAndKeepsTheCache) {
    StageDefinition stage = SampleStage();
    const auto good = stage.GetLayout();
    stage.layout = "01?";
    try {
        stage.GetLayout();
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "Container 0 has an unknown color symbol '?'.");
    }
    // Getting the old pointer back shows that the failed parse neither replaced the cached layout
    // nor left its own text behind as the one the cache belongs to.
    stage.layout = "0011,1100,,";
    EXPECT_EQ(stage.GetLayout(), good);
}

TEST(StageDefinition, RulesAreParsedOnceUntilAModifierOrTheCountChanges) {
    StageDefinition stage = SampleStage();
    const auto first = stage.GetRules();
    EXPECT_EQ(first->FrozenMoves(2), 3);
    EXPECT_EQ(stage.GetRules(), first);

    // The changes pile up on one stage, so each is compared with the rules left by the one before
    // it. Their order matters: the count becomes 5 before the modifiers are removed, and the
    // checks after the loop rely on both.
    const std::vector<std::pair<const char*, void (*)(StageDefinition&)>> changes = {
        {"bombs", [](StageDefinition& s) { s.modifiers->bombs = "0:9"; }},
        {"tight", [](StageDefinition& s) { s.modifiers->tight = true; }},
        {"moveLimit", [](StageDefinition& s) { s.modifiers->moveLimit = 30; }},
        {"hidden", [](StageDefinition& s) { s.modifiers->hidden = "1:1"; }},
        {"containerCount", [](StageDefinition& s) { s.containerCount = 5; }},
        {"missing modifiers", [](StageDefinition& s) { s.modifiers.reset(); }},
    };
    auto previous = first;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(stage);
        const auto next = stage.GetRules();
        EXPECT_NE(next, previous);
        EXPECT_EQ(stage.GetRules(), next);
        previous = next;
    }
    // With the modifiers gone the frozen and bombs texts no longer count, yet the rules still
    // cover the 5 containers set earlier.
    EXPECT_EQ(previous->ContainerCount(), 5);
    EXPECT_FALSE(previous->HasPourRules());
}

TEST(StageDefinition, ModifiersThatDoNotParseRaiseTheirText) {
    StageDefinition stage = SampleStage();
    // The stage has 4 containers, so 9 lies outside 0..3.
    stage.modifiers->stones = "9:2";
    try {
        stage.GetRules();
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "stones: container 9 is outside 0..3.");
    }
    stage.modifiers->stones.clear();
    // The modifier texts are valid again, which leaves the negative count as the one thing to
    // fail. It surfaces as a FormatError although its text is worded like an argument error.
    stage.containerCount = -2;
    try {
        stage.GetRules();
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Specified argument was out of the range of valid values.\nParameter name: containerCount");
    }
}

TEST(StageDefinition, SolutionIsANewListOnEveryCall) {
    StageDefinition stage = SampleStage();
    std::vector<Move> first = stage.GetSolution();
    // Two characters make one move, so 021002 is read as 02, 10 and 02.
    EXPECT_EQ(first, (std::vector<Move>{Move(0, 2), Move(1, 0), Move(0, 2)}));
    first.clear();
    EXPECT_EQ(stage.GetSolution().size(), 3u);
    stage.solution = "";
    EXPECT_TRUE(stage.GetSolution().empty());
    // One character is half a move and raises, whereas the empty text above is a valid solution
    // with no moves.
    stage.solution = "0";
    EXPECT_THROW(stage.GetSolution(), FormatError);
}

TEST(StageDefinition, HasModifiersWhenAnyMechanicIsSet) {
    StageDefinition stage;
    EXPECT_FALSE(stage.HasModifiers());
    // A negative limit counts as no limit, so the stage still has no modifiers.
    stage.modifiers->moveLimit = -1;
    EXPECT_FALSE(stage.HasModifiers());
    stage.modifiers->tight = true;
    EXPECT_TRUE(stage.HasModifiers());
    // Starting from new modifiers drops tight, so necks alone must produce the next answer.
    stage.modifiers = StageModifiers();
    stage.modifiers->necks = "0:1";
    EXPECT_TRUE(stage.HasModifiers());
    stage.modifiers.reset();
    EXPECT_FALSE(stage.HasModifiers());
}

TEST(StageDefinition, CloneHasEqualFieldsItsOwnRecordsAndFreshCaches) {
    StageDefinition stage = SampleStage();
    stage.difficultyScore = 2.5f;
    stage.theme = "sea";
    stage.generatorProfile = "p";
    stage.generatorSeed = 77;
    stage.minimumMovesProven = true;
    stage.specialRules = StageRuleFlags::FrozenBottles;
    // Both caches are filled before cloning; otherwise the checks below could not tell whether a
    // clone had taken them over.
    const auto layout = stage.GetLayout();
    const auto rules = stage.GetRules();

    StageDefinition clone = stage.Clone();
    EXPECT_EQ(clone.ToString(), stage.ToString());
    EXPECT_EQ(clone.layout, stage.layout);
    EXPECT_EQ(clone.solution, stage.solution);
    EXPECT_EQ(clone.difficultyScore, 2.5f);
    EXPECT_EQ(clone.theme, "sea");
    EXPECT_EQ(clone.generatorProfile, "p");
    EXPECT_EQ(clone.generatorSeed, 77);
    EXPECT_TRUE(clone.minimumMovesProven);
    EXPECT_EQ(clone.specialRules, StageRuleFlags::FrozenBottles);
    EXPECT_EQ(clone.canonicalHash, "abc");
    EXPECT_EQ(clone.modifiers, stage.modifiers);
    EXPECT_EQ(clone.metrics, stage.metrics);
    // The records are equal in value, so only their addresses show that the clone has its own.
    EXPECT_NE(&*clone.modifiers, &*stage.modifiers);

    clone.modifiers->frozen = "1:1";
    clone.metrics->forcedSteps = 4;
    EXPECT_EQ(stage.modifiers->frozen, "2:3");
    EXPECT_EQ(stage.metrics->forcedSteps, 0);

    // The copy parses for itself.
    const StageDefinition again = stage.Clone();
    EXPECT_NE(again.GetLayout(), layout);
    EXPECT_EQ(*again.GetLayout(), *layout);
    EXPECT_NE(again.GetRules(), rules);

    // Clone fills a missing record with a default one instead of copying the gap, so a clone has
    // both records even where its source has neither.
    stage.modifiers.reset();
    stage.metrics.reset();
    const StageDefinition fromMissing = stage.Clone();
    ASSERT_TRUE(fromMissing.modifiers.has_value());
    ASSERT_TRUE(fromMissing.metrics.has_value());
    EXPECT_TRUE(fromMissing.modifiers->IsEmpty());
}

TEST(StageDefinition, AssignmentDropsTheTargetsCaches) {
    StageDefinition target = SampleStage();
    // Without this call the target would have no cached layout for the assignment to drop.
    const auto oldLayout = target.GetLayout();
    StageDefinition source = SampleStage();
    source.layout = "01,10,,";
    source.capacity = 2;
    target = source;
    EXPECT_EQ(target.GetLayout()->Capacity(), 2);
    EXPECT_NE(target.GetLayout(), oldLayout);
}

TEST(StageDefinition, TextNamesTheStageAndItsSize) {
    // No layout is set, so the 4 colors and 6 containers in the text come straight from the stored
    // fields.
    StageDefinition stage;
    stage.id = 12;
    stage.tier = DifficultyTier::Easy;
    stage.colorCount = 4;
    stage.containerCount = 6;
    stage.minimumMoves = 18;
    EXPECT_EQ(stage.ToString(), "Stage 12 (Easy, 4 colors, 6 containers, 18 moves)");
    stage.tier = DifficultyTier::VeryHard;
    EXPECT_EQ(stage.ToString(), "Stage 12 (VeryHard, 4 colors, 6 containers, 18 moves)");
}

}  // namespace
