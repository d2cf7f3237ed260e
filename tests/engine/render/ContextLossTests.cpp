/*
 * Simulates the loss of the graphics context and checks what comes back without help and what its
 * owner has to make again. Textures can return from kept pixels or from a source that is asked
 * again, shaders return in place under the same pointer, and render targets are left to listeners
 * of ContextRecreated. The tests draw before or after the loss and compare pixels read back
 * through the sprite shader. The device comes from the RenderTest fixture, and Shown gives the
 * later tests a common way to look at a texture.
 */
#include "RenderFixture.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/TexelSheet.h"
#include "engine/render/Texture.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Brimwell::Engine::Testing {
namespace {

class ContextLossTest : public RenderTest {};

// White vertices leave the texture's colours unchanged, and v grows with y from the bottom edge.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1) {
    return {{{x0, y0, 0}, Color::White(), {0, 0}}, {{x1, y0, 0}, Color::White(), {1, 0}},
            {{x1, y1, 0}, Color::White(), {1, 1}}, {{x0, y1, 0}, Color::White(), {0, 1}}};
}

TEST_F(ContextLossTest, TexturesThatKeepPixelsAndEveryShaderComeBackAndTargetOwnersHearOnce) {
    Image picture(2, 1);
    picture.Set(0, 0, {250, 20, 30, 255});
    picture.Set(1, 0, {10, 200, 90, 255});
    const auto texture = Texture::FromImage(picture);
    // Point sampling keeps the two texels as flat blocks. The filter is also part of what must
    // survive the loss, as checked below.
    texture->SetFilter(FilterMode::Point);
    const auto material = Material::Find("Brimwell/Sprite");
    ASSERT_NE(material, nullptr);
    const std::shared_ptr<Shader> shader = material->GetShader();
    auto baked = RenderTarget::Create(8, 8, "baked");
    const auto bake = [&] {
        Graphics::SetActiveTarget(baked.get());
        Graphics::Clear({0, 0, 1, 1});
    };
    bake();
    int heard = 0;
    // The handler captures locals of this test by reference, so it is removed before they go out
    // of scope.
    const auto handle = GraphicsDevice::ContextRecreated().Add([&] {
        ++heard;
        // The owner's answer: make the target again and bake into it.
        EXPECT_FALSE(baked->IsCreated());
        // Create brings back the storage but not the picture, hence the bake after it. A failed
        // ASSERT leaves just this lambda, not the test.
        ASSERT_TRUE(baked->Create());
        bake();
    });
    // The left half shows the kept texture, the right half the baked target. The target drawn into
    // is new for each call, so it plays no part in the recovery.
    const auto draw = [&] {
        auto target = RenderTarget::Create(16, 8);
        Graphics::SetActiveTarget(target.get());
        Graphics::Clear(Color::Black());
        Graphics::LoadPixelProjection();
        Graphics::DrawQuads(Quad(0, 0, 8, 8), material.get(), 0, texture);
        Graphics::DrawQuads(Quad(8, 0, 16, 8), material.get(), 0, baked->ColorTexture());
        return Graphics::ReadPixels();
    };
    const Image before = draw();
    const unsigned generation = GraphicsDevice::Generation();

    device->SimulateContextLossForTests();

    EXPECT_EQ(GraphicsDevice::Generation(), generation + 1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(texture->IsAlive());
    EXPECT_EQ(texture->Filter(), FilterMode::Point);
    ASSERT_NE(shader->Pass(0), nullptr);
    // A pass records the generation it was built in, so equality with the device's current one
    // shows that it was rebuilt after the loss.
    EXPECT_EQ(shader->Pass(0)->generation, GraphicsDevice::Generation());
    // The library hands out the same shader, alive again, rather than reading it anew.
    EXPECT_EQ(Shader::Find("Brimwell/Sprite"), shader);
    const Image after = draw();
    // The 2 x 1 picture is stretched over x 0 to 8, so x = 1 shows its first texel and x = 6 its
    // second. x = 12 lies in the baked half.
    for (const auto& [x, y] : {std::pair{1, 4}, {6, 4}, {12, 4}}) EXPECT_TRUE(PixelNear(after, x, y, before.At(x, y), 0)) << x;
    EXPECT_TRUE(PixelNear(after, 1, 4, {250, 20, 30, 255}, 1));
    EXPECT_TRUE(PixelNear(after, 12, 4, {0, 0, 255, 255}, 1));
    GraphicsDevice::ContextRecreated().Remove(handle);

    // A texture that keeps nothing stays gone: its owner makes it again.
    const auto plain = Texture::Create(4, 4);
    // A second loss also shows that restoring the texture did not use up the pixels it keeps. The
    // handler is gone by now, so nobody remakes the baked target.
    device->SimulateContextLossForTests();
    EXPECT_FALSE(plain->IsAlive());
    EXPECT_TRUE(texture->IsAlive());
}

// The texture drawn over a 3 x 1 target, point sampled, read back.
Image Shown(const std::shared_ptr<Texture>& texture) {
    texture->SetFilter(FilterMode::Point);
    const auto material = Material::Find("Brimwell/Sprite");
    auto target = RenderTarget::Create(3, 1);
    Graphics::SetActiveTarget(target.get());
    // Over transparent black the result is the texture's colour multiplied by its alpha, so
    // premultiplied and straight textures can be compared directly.
    Graphics::Clear(Color::Clear());
    Graphics::LoadPixelProjection();
    Graphics::DrawQuads(Quad(0, 0, 3, 1), material.get(), 0, texture);
    return Graphics::ReadPixels();
}

// A picture read from an asset keeps no copy of its texels beside the driver's: after a lost device it
// reads its asset again (through its texel sheet when there is one) and shows the same.
TEST_F(ContextLossTest, AnAssetTextureKeepsNoCopyAndReadsItsAssetAgain) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("brimwell-reread-" + std::to_string(::getpid()));
    fs::create_directories(root / "art");
    Image picture(3, 1);
    picture.Set(0, 0, {250, 20, 30, 255});
    picture.Set(1, 0, {10, 200, 90, 255});
    picture.Set(2, 0, {255, 255, 255, 128});
    picture.SavePng((root / "art/a.png").string());
    picture.SavePng((root / "art/b.png").string());
    {
        // The block closes both streams at its end, so the sheet is completely written before the
        // asset is loaded. Only b.png gets one, which leaves a.png to be decoded.
        std::ifstream png(root / "art/b.png", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
        const std::vector<std::uint8_t> sheet = TexelSheet::Make(bytes, "art/b.png");
        std::ofstream out(root / "art/b.texels", std::ios::binary);
        out.write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
    }
    const std::string previousRoot = Assets::Root();
    Assets::SetRoot(root.string());
    const auto decoded = Texture::LoadAsset("art/a.png");
    const auto fromSheet = Texture::LoadAsset("art/b.png");
    // The root is put back before the loss, so the textures must find their files again without it
    // being set.
    Assets::SetRoot(previousRoot);
    const auto straight = Texture::LoadPng((root / "art/a.png").string(), false, false);
    for (const auto& t : {decoded, fromSheet, straight}) {
        EXPECT_TRUE(t->Restorable()) << t->name;
        EXPECT_FALSE(t->KeepsCopy()) << t->name;
    }
    const Image before = Shown(fromSheet);
    // White at alpha 128 over transparent black reads as 255 * 128 / 255 = 128 in colour and 128
    // in alpha.
    EXPECT_TRUE(PixelNear(before, 2, 0, {128, 128, 128, 128}, 1));
    for (const auto& t : {decoded, straight}) {
        const Image same = Shown(t);
        for (int x = 0; x < 3; ++x) EXPECT_TRUE(PixelNear(same, x, 0, before.At(x, 0), 1)) << t->name << " " << x;
    }

    device->SimulateContextLossForTests();

    for (const auto& t : {decoded, fromSheet, straight}) {
        ASSERT_TRUE(t->IsAlive()) << t->name;
        const Image after = Shown(t);
        for (int x = 0; x < 3; ++x) EXPECT_TRUE(PixelNear(after, x, 0, before.At(x, 0), 1)) << t->name << " " << x;
    }
    // Removed only now, because the files are read again during the simulated loss.
    fs::remove_all(root);
}

TEST_F(ContextLossTest, ASourceIsAskedOnceAndOneThatFailsLeavesOnlyItsTextureGone) {
    const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    int asked = 0;
    const auto good = Texture::FromTexels(3, 1, red, [&] {
        ++asked;
        return red;
    });
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void.
    const auto bad = Texture::FromTexels(3, 1, red, []() -> std::vector<std::uint8_t> { throw std::runtime_error("the asset is gone"); });
    bad->name = "broken";
    EXPECT_TRUE(good->premultiplied);
    // The texels were handed over at creation, so the source has not been needed yet.
    EXPECT_EQ(asked, 0);
    // Starts capturing before the loss, since the failing source is reported while the textures
    // are being restored.
    LogCapture log;
    device->SimulateContextLossForTests();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(good->IsAlive());
    EXPECT_FALSE(bad->IsAlive());
    // ASSERT, because the next lines index the first entry, which has to exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Entries()[0].text.find("'broken'"), std::string::npos) << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[0].text.find("the asset is gone"), std::string::npos) << log.Entries()[0].text;
    EXPECT_TRUE(PixelNear(Shown(good), 1, 0, {255, 0, 0, 255}, 0));
}

// Texels changed in place are not what the source answers: from then on the texture keeps them.
TEST_F(ContextLossTest, ChangedTexelsOfASourcedTextureComeBackAsChanged) {
    const std::vector<std::uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<std::uint8_t> blue{0, 0, 255, 255};
    int asked = 0;
    const auto patched = Texture::FromTexels(3, 1, red, [&] {
        ++asked;
        return red;
    });
    // Replaces the middle texel alone. The copy kept from here on must still hold the red texels
    // on both sides, as pixel (0, 0) shows after the loss.
    patched->SetRegion(1, 0, 1, 1, blue);
    EXPECT_TRUE(patched->KeepsCopy());
    const auto replaced = Texture::FromTexels(3, 1, red, [&] {
        ++asked;
        return red;
    });
    replaced->SetPixels(std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    EXPECT_TRUE(replaced->KeepsCopy());
    // Whether the changes themselves asked the sources is left open. What counts is that the loss
    // does not ask again, since the answer would be the old red.
    const int askedBefore = asked;
    device->SimulateContextLossForTests();
    EXPECT_EQ(asked, askedBefore);
    const Image a = Shown(patched);
    EXPECT_TRUE(PixelNear(a, 0, 0, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(a, 1, 0, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(PixelNear(Shown(replaced), 2, 0, {0, 0, 255, 255}, 0));
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
