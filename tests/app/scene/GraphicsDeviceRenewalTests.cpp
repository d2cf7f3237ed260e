// A phone loses its graphics context when the game goes to the background and hands it a new one on
// return; the desktop's display can be closed and opened again the same way. Whatever the first device
// made (materials, shaders, baked backgrounds and bottle skins, glyph pages, sheets) must be made again
// on the next one, so the next device's pictures are the first one's.
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace Brimwell::Testing {
namespace {

struct Pictures {
    Engine::Image home;
    Engine::Image stage;
};

std::string Folder()
{
    const std::string folder = ShotFolder() + "/device-renewal";
    std::filesystem::create_directories(folder);
    return folder;
}

Engine::Image Photograph(GameSceneDriver& game, const std::string& path)
{
    game.Frames(2);
    EXPECT_TRUE(game.Screenshot(path)) << path;
    return Engine::Image::LoadPng(path);
}

// A fresh player's Home once its intro is over, then a stage in play. Every boot takes the same steps on
// the same clock and seed, so the frames photographed are the same frames; `beforeStageShot` runs just
// before the stage's picture.
Pictures BootAndPhotograph(const GameSceneOptions& options, const std::string& tag,
                           const std::function<void(GameSceneDriver&)>& beforeStageShot = {})
{
    Pictures pictures;
    GameSceneDriver game(options);
    EXPECT_TRUE(game.Booted()) << game.BootError();
    if (!game.Booted()) return pictures;
    EXPECT_TRUE(WaitForHome(game));
    pictures.home = Photograph(game, Folder() + "/home-" + tag + ".png");
    EXPECT_TRUE(PlayStage(game, 7));
    game.WaitUntilSettled();
    if (beforeStageShot) beforeStageShot(game);
    pictures.stage = Photograph(game, Folder() + "/stage-" + tag + ".png");
    EXPECT_EQ(game.Errors(), 0u);
    return pictures;
}

// Exact: the pictures come from the same GL driver after the same steps and inputs, so a difference of
// any size is something the later device did not make again (or made otherwise).
::testing::AssertionResult SamePicture(const Engine::Image& first, const Engine::Image& second)
{
    if (first.Empty() || second.Empty()) return ::testing::AssertionFailure() << "a picture is missing";
    if (first.Width() != second.Width() || first.Height() != second.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    std::size_t differing = 0;
    int worst = 0;
    const auto& a = first.Bytes();
    const auto& b = second.Bytes();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int pixelWorst = 0;
        for (std::size_t c = 0; c < 4; ++c) pixelWorst = std::max(pixelWorst, std::abs(int{a[i + c]} - int{b[i + c]}));
        if (pixelWorst > 0) ++differing;
        worst = std::max(worst, pixelWorst);
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " of " << a.size() / 4 << " pixels differ, by up to "
                                         << worst << " in a channel";
}

TEST(GraphicsDeviceRenewalTest, ASecondDeviceDrawsHomeAndAStageAsTheFirstDid)
{
    for (const GameSceneOptions& options : {GameSceneOptions::Phone(), GameSceneOptions::NotchedPhone()}) {
        const std::string shape = std::to_string(options.width) + "x" + std::to_string(options.height);
        SCOPED_TRACE(shape);
        // Each boot opens a display of its own (a new GL device) and closes it when it quits.
        const Pictures first = BootAndPhotograph(options, shape + "-first");
        const Pictures second = BootAndPhotograph(options, shape + "-second");
        EXPECT_TRUE(SamePicture(first.home, second.home)) << "Home";
        EXPECT_TRUE(SamePicture(first.stage, second.stage)) << "the stage";
    }
}

// The device losing its context in play (as a phone's does in the background) and making a new one in
// place: the frames after it are the frames a run without the loss draws.
TEST(GraphicsDeviceRenewalTest, AContextLostInPlayDrawsTheSamePictureAgain)
{
    const GameSceneOptions options = GameSceneOptions::Phone();
    const Pictures kept = BootAndPhotograph(options, "kept");
    unsigned before = 0;
    unsigned after = 0;
    const Pictures lost = BootAndPhotograph(options, "lost", [&](GameSceneDriver&) {
        ASSERT_NE(Engine::GraphicsDevice::Current(), nullptr);
        before = Engine::GraphicsDevice::Generation();
        Engine::GraphicsDevice::Current()->SimulateContextLossForTests();
        after = Engine::GraphicsDevice::Generation();
    });
    EXPECT_EQ(after, before + 1) << "the context was made again";
    EXPECT_TRUE(SamePicture(kept.stage, lost.stage));
}

}  // namespace
}  // namespace Brimwell::Testing
