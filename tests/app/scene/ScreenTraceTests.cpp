// The program's screen trace on the real game: what a script driving the window waits for before it
// taps must not come before a tap there would land.
#include "app/ScreenTrace.h"
#include "tests/app/GameSceneDriver.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectNode.h"
#include "view/screens/HomeScreen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Brimwell::Testing {
namespace {

std::size_t Count(const std::string& text, const std::string& line)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST(ScreenTraceTest, AScreenIsTracedAsOpenedOnlyOnceItHasSettledAndAsClosedWhenItGoes)
{
    std::ostringstream lines;
    Program::ScreenTrace trace(lines);
    GameSceneDriver* running = nullptr;
    GameSceneOptions options;
    options.width = 540;
    options.height = 960;
    options.afterFrame = [&] {
        if (running) trace.Look(running->Scene());
    };
    GameSceneDriver game(options);
    ASSERT_TRUE(game.Booted()) << game.BootError();
    running = &game;
    const auto said = [&](const std::string& line) { return lines.str().find(line) != std::string::npos; };

    // Home: after its intro, not before.
    auto* home = game.Scene().FindAny<View::HomeScreen>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(game.WaitUntil([&] { return said("screen: Home opened"); }, 900)) << lines.str();
    EXPECT_TRUE(home->IntroDone());

    // The exit popup: shown at once, traced once its panel stands at full size, where Exit is tapped.
    game.Back();
    game.Frames(2);
    ASSERT_TRUE(game.IsShown("UI/SafeArea/Exit"));
    EXPECT_FALSE(said("screen: Exit opened")) << "traced while the panel still pops in\n" << lines.str();
    ASSERT_TRUE(game.WaitUntil([&] { return said("screen: Exit opened"); }, 600)) << lines.str();
    const Engine::SceneObject* panel = game.Find("UI/SafeArea/Exit/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Transform().LocalScale().x, 1.0f);

    ASSERT_TRUE(game.Tap("UI/SafeArea/Exit/Panel/Stay"));
    ASSERT_TRUE(game.WaitUntil([&] { return said("screen: Exit closed"); }, 60)) << lines.str();
    EXPECT_FALSE(game.QuitRequested());

    // Opened again, traced again; each change once.
    game.Back();
    ASSERT_TRUE(game.WaitUntil([&] { return Count(lines.str(), "screen: Exit opened") == 2; }, 600)) << lines.str();
    game.Frames(30);
    EXPECT_EQ(Count(lines.str(), "screen: Exit opened"), 2u) << lines.str();
    EXPECT_EQ(Count(lines.str(), "screen: Exit closed"), 1u) << lines.str();
    EXPECT_EQ(Count(lines.str(), "screen: Home opened"), 1u) << lines.str();
    ASSERT_TRUE(game.Tap("UI/SafeArea/Exit/Panel/Exit"));
    EXPECT_TRUE(game.QuitRequested());
    running = nullptr;
}

}  // namespace
}  // namespace Brimwell::Testing
