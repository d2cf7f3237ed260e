/*
 * Feeds pointer and back events into the static Input state and checks what each frame reports.
 * Fed events stay invisible until BeginFrame, which turns them into pressed, held and released
 * answers for that one frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace Brimwell::Engine;

namespace {

// Input state is shared by the whole process, so it is reset on both sides of a test and a held
// pointer cannot leak into the next one.
struct InputTest : ::testing::Test {
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

}  // namespace

TEST_F(InputTest, PressIsAnEdgeOfOneFrameAndHoldKeepsPosition) {
    Input::FeedPointerDown({100, 200});
    EXPECT_FALSE(Input::PointerPressedThisFrame());  // not before the frame begins
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));

    Input::FeedPointerMove({110, 190});
    Input::FeedPointerDown({110, 190});  // a repeated down while held is not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(110, 190));

    Input::FeedPointerUp({120, 180});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    // A frame without new events clears the released edge but keeps the last position.
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), Vec2(120, 180));
}

TEST_F(InputTest, QuickTapWithinOneFrameStillCountsAsPressAndRelease) {
    Input::FeedPointerDown({5, 6});
    Input::FeedPointerUp({5, 6});
    Input::FeedBack();
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    // The pointer ends the frame up, so held is false although both edges are reported. Without
    // keeping the edges, a tap this short would be lost.
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::BackPressedThisFrame());
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    EXPECT_FALSE(Input::BackPressedThisFrame());
}
