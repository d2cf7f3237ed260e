/*
 * Guards the number and the name of each feedback cue, and the choice of a cue for an earned star.
 * The numbers are a contract with a table outside the enum, so reordering members must fail here.
 */
#include "game/feedback/FeedbackCue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Brimwell::Core {
namespace {

TEST(FeedbackCueTest, KeepsTheNumbersOfTheCueTable)
{
    // The sound player's cue table is keyed by these numbers: every member keeps its place, and a new
    // one only ever goes at the end.
    const std::vector<std::pair<FeedbackCue, const char*>> members{
        {FeedbackCue::Tap, "Tap"},
        {FeedbackCue::Select, "Select"},
        {FeedbackCue::Pour, "Pour"},
        {FeedbackCue::CorrectPour, "CorrectPour"},
        {FeedbackCue::InvalidMove, "InvalidMove"},
        {FeedbackCue::Undo, "Undo"},
        {FeedbackCue::Hint, "Hint"},
        {FeedbackCue::ExtraBottle, "ExtraBottle"},
        {FeedbackCue::StageComplete, "StageComplete"},
        {FeedbackCue::Star, "Star"},
        {FeedbackCue::Coin, "Coin"},
        {FeedbackCue::RewardGranted, "RewardGranted"},
        {FeedbackCue::StarSecond, "StarSecond"},
        {FeedbackCue::StarThird, "StarThird"},
        {FeedbackCue::Achievement, "Achievement"},
        {FeedbackCue::Toggle, "Toggle"},
        {FeedbackCue::Reveal, "Reveal"},
        {FeedbackCue::IceCrack, "IceCrack"},
        {FeedbackCue::IceBreak, "IceBreak"},
        {FeedbackCue::Unlock, "Unlock"},
        {FeedbackCue::BombExplode, "BombExplode"},
        {FeedbackCue::BombDefuse, "BombDefuse"},
        {FeedbackCue::Purchase, "Purchase"},
    };
    // The position in the list is the expected number, so the list must keep the order of the
    // enum.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& [cue, name] = members[i];
        EXPECT_EQ(static_cast<std::size_t>(cue), i) << name;
        EXPECT_EQ(ToString(cue), name) << i;
    }
    // The 23 members take the numbers 0 to 22, which makes 23 the first one without a name, and
    // ToString falls back to the digits. Adding a cue moves this limit up by one.
    EXPECT_EQ(ToString(static_cast<FeedbackCue>(23)), "23");
}

TEST(FeedbackCueTest, ForStarCountsFromTheFirstStar)
{
    // Star, StarSecond and StarThird are the numbers 9, 12 and 13, so the cue cannot be found by
    // adding the index to the first. Indexes outside 0 to 2 take the nearest end.
    const std::vector<std::pair<int, FeedbackCue>> cases{
        {-1, FeedbackCue::Star},      {0, FeedbackCue::Star},      {1, FeedbackCue::StarSecond},
        {2, FeedbackCue::StarThird},  {5, FeedbackCue::StarThird},
    };
    for (const auto& [index, cue] : cases) EXPECT_EQ(FeedbackCues::ForStar(index), cue) << index;
}

}  // namespace
}  // namespace Brimwell::Core
