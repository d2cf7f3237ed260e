#include "RenderFixture.h"

#include "core/Errors.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <vector>

namespace Brimwell::Engine::Testing {
namespace {

class ResourceTest : public RenderTest {};

TEST_F(ResourceTest, SpriteCreationRejectsWhatCannotBeDrawn) {
    auto texture = Texture::Create(16, 8);
    struct Case {
        const char* what;
        Rect rect;
        float ppu;
        Vec4 border;
    };
    for (const Case& c : {Case{"rect past the right edge", {8, 0, 9, 8}, 100, {}},
                          Case{"rect below the texture", {0, -1, 4, 4}, 100, {}},
                          Case{"empty rect", {0, 0, 0, 8}, 100, {}},
                          Case{"zero pixels per unit", {0, 0, 16, 8}, 0, {}},
                          Case{"negative pixels per unit", {0, 0, 16, 8}, -160, {}},
                          Case{"negative border", {0, 0, 16, 8}, 100, {-1, 0, 0, 0}},
                          Case{"borders wider than the rect", {0, 0, 16, 8}, 100, {9, 0, 8, 0}},
                          Case{"borders taller than the rect", {0, 0, 16, 8}, 100, {0, 5, 0, 4}}}) {
        EXPECT_THROW(Sprite::Create(texture, c.rect, {0.5f, 0.5f}, c.ppu, c.border), ArgumentOutOfRangeError) << c.what;
    }
    EXPECT_THROW(Sprite::Create(nullptr, {0, 0, 1, 1}, {}, 100), ArgumentNullError);

    // A run-time sprite over a whole baked texture: pivot 16 px above the bottom, 160 px per unit.
    auto baked = Texture::Create(204, 538);
    auto sprite = Sprite::Create(baked, {0, 0, 204, 538}, {0.5f, 16.0f / 538.0f}, 160, {}, "skin back");
    EXPECT_FLOAT_EQ(sprite->Size().x, 1.275f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 3.3625f);
    EXPECT_FLOAT_EQ(sprite->PivotPixels().y, 16.0f);
    EXPECT_FLOAT_EQ(sprite->Bounds().y, -0.1f);
    EXPECT_FALSE(sprite->HasBorder());
}

TEST_F(ResourceTest, MeshChecksItsTrianglesAndKeepsBounds) {
    Mesh mesh("liquid");
    mesh.MarkDynamic();
    const std::vector<Vec3> quad{{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 2, 0}, {-0.5f, 2, 0}};
    mesh.SetVertices(quad);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1}), ArgumentError);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 4}), ArgumentOutOfRangeError);
    mesh.SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    const Bounds b = mesh.ComputeBounds();
    EXPECT_EQ(b.min, (Vec3{-0.5f, 0, 0}));
    EXPECT_EQ(b.max, (Vec3{0.5f, 2, 0}));
    mesh.Clear();
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_EQ(mesh.ComputeBounds().max, (Vec3{}));
}

TEST_F(ResourceTest, SingleChannelTextureWrapsPerAxis) {
    // 4 x 2 bytes, row 0 at v = 0: a horizontal ramp on the bottom row, 255 on the top row.
    const std::vector<std::uint8_t> bytes{0, 80, 160, 240, 255, 255, 255, 255};
    auto texture = Texture::Create(4, 2, TextureFormat::R8, bytes);
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Repeat, WrapMode::Clamp);
    EXPECT_EQ(texture->WrapU(), WrapMode::Repeat);
    EXPECT_EQ(texture->WrapV(), WrapMode::Clamp);
    EXPECT_THROW(Texture::Create(4, 2, TextureFormat::R8, std::vector<std::uint8_t>(7)), ArgumentError);

    auto shader = Shader::FromSource("Tests/Sample", R"(
uniform sampler2D _Tex;
uniform vec4 _At[2];
#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = texture(_Tex, _At[int(gl_FragCoord.x) % 2].xy); }
)");
    Material material(shader);
    material.SetTexture("_Tex", texture);
    // u 1.375 repeats to texel 1; v -3 clamps to the bottom row, v 7 to the top.
    const std::vector<Vec4> at{{1.375f, -3.0f, 0, 0}, {2.875f, 7.0f, 0, 0}};
    material.SetVectors("_At", at);
    auto target = RenderTarget::Create(8, 8);
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    const Image image = Graphics::ReadPixels();
    EXPECT_TRUE(PixelNear(image, 0, 0, {80, 0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(image, 1, 0, {255, 0, 0, 255}, 0));
}

TEST_F(ResourceTest, AnUnsetOrReleasedTextureSamplesWhite) {
    auto shader = Shader::FromSource("Tests/Show", R"(
uniform sampler2D _MainTex;
#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vec2(0.5)); }
)");
    Material material(shader);
    auto target = RenderTarget::Create(8, 8);
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {255, 255, 255, 255}, 0));

    // A material showing a render target that lost its storage shows white, not garbage, until the
    // owner re-creates and redraws it.
    auto shown = RenderTarget::Create(8, 8);
    Graphics::SetActiveTarget(shown.get());
    Graphics::Clear({0, 0, 1, 1});
    material.SetTexture("_MainTex", shown->ColorTexture());
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {0, 0, 255, 255}, 0));
    shown->SimulateLossForTests();
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {255, 255, 255, 255}, 0));
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
