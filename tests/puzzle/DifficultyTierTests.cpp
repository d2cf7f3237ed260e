/*
 * Checks that each of the seven named tiers converts to its own identifier as text, while a value
 * outside the enumeration, 9 here, still yields its number instead of an empty string or an
 * exception.
 */
#include "puzzle/DifficultyTier.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using Brimwell::Puzzle::DifficultyTier;

namespace {

TEST(DifficultyTier, TextIsTheName) {
    const std::vector<std::pair<DifficultyTier, const char*>> names = {
        {DifficultyTier::Tutorial, "Tutorial"}, {DifficultyTier::Easy, "Easy"},         {DifficultyTier::Medium, "Medium"},
        {DifficultyTier::Hard, "Hard"},         {DifficultyTier::VeryHard, "VeryHard"}, {DifficultyTier::Expert, "Expert"},
        {DifficultyTier::Master, "Master"},     {static_cast<DifficultyTier>(9), "9"},
    };
    for (const auto& [tier, name] : names) EXPECT_EQ(ToString(tier), name);
}

}  // namespace
