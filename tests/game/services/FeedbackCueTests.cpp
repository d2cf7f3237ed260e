#include "game/feedback/FeedbackCue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Brimwell::Core {
namespace {

TEST(FeedbackCueTest, KeepsTheNumbersOfTheCueTable)
{
    EXPECT_EQ(static_cast<int>(FeedbackCue::Tap), 0);
    EXPECT_EQ(static_cast<int>(FeedbackCue::StageComplete), 8);
    EXPECT_EQ(static_cast<int>(FeedbackCue::Coin), 10);
    EXPECT_EQ(static_cast<int>(FeedbackCue::StarSecond), 12);
    EXPECT_EQ(static_cast<int>(FeedbackCue::BombDefuse), 21);
    EXPECT_EQ(static_cast<int>(FeedbackCue::Purchase), 22);
    EXPECT_EQ(ToString(FeedbackCue::CorrectPour), "CorrectPour");
    EXPECT_EQ(ToString(FeedbackCue::Purchase), "Purchase");
    EXPECT_EQ(ToString(static_cast<FeedbackCue>(23)), "23");
}

TEST(FeedbackCueTest, ForStarCountsFromTheFirstStar)
{
    const std::vector<std::pair<int, FeedbackCue>> cases{
        {-1, FeedbackCue::Star},      {0, FeedbackCue::Star},      {1, FeedbackCue::StarSecond},
        {2, FeedbackCue::StarThird},  {5, FeedbackCue::StarThird},
    };
    for (const auto& [index, cue] : cases) EXPECT_EQ(FeedbackCues::ForStar(index), cue) << index;
}

}  // namespace
}  // namespace Brimwell::Core
