#include "RenderFixture.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/Texture.h"

namespace Brimwell::Engine::Testing {
namespace {

class ContextLossTest : public RenderTest {};

std::vector<Vertex> Quad(float x0, float y0, float x1, float y1) {
    return {{{x0, y0, 0}, Color::White(), {0, 0}}, {{x1, y0, 0}, Color::White(), {1, 0}},
            {{x1, y1, 0}, Color::White(), {1, 1}}, {{x0, y1, 0}, Color::White(), {0, 1}}};
}

TEST_F(ContextLossTest, TexturesThatKeepPixelsAndEveryShaderComeBackAndTargetOwnersHearOnce) {
    Image picture(2, 1);
    picture.Set(0, 0, {250, 20, 30, 255});
    picture.Set(1, 0, {10, 200, 90, 255});
    const auto texture = Texture::FromImage(picture);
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
    const auto handle = GraphicsDevice::ContextRecreated().Add([&] {
        ++heard;
        // The owner's answer: make the target again and bake into it.
        EXPECT_FALSE(baked->IsCreated());
        ASSERT_TRUE(baked->Create());
        bake();
    });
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
    EXPECT_EQ(shader->Pass(0)->generation, GraphicsDevice::Generation());
    // The library hands out the same shader, alive again, rather than reading it anew.
    EXPECT_EQ(Shader::Find("Brimwell/Sprite"), shader);
    const Image after = draw();
    for (const auto& [x, y] : {std::pair{1, 4}, {6, 4}, {12, 4}}) EXPECT_TRUE(PixelNear(after, x, y, before.At(x, y), 0)) << x;
    EXPECT_TRUE(PixelNear(after, 1, 4, {250, 20, 30, 255}, 1));
    EXPECT_TRUE(PixelNear(after, 12, 4, {0, 0, 255, 255}, 1));
    GraphicsDevice::ContextRecreated().Remove(handle);

    // A texture that keeps nothing stays gone: its owner makes it again.
    const auto plain = Texture::Create(4, 4);
    device->SimulateContextLossForTests();
    EXPECT_FALSE(plain->IsAlive());
    EXPECT_TRUE(texture->IsAlive());
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
