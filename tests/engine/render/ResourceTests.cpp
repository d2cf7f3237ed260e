/*
 * Checks the limits and loss behaviour of sprites, meshes, textures and shaders. The drawing tests
 * build a shader from `BlitPass`, blit it into a small target and read the pixels back straight
 * away, since `ReadPixels` takes no target. Two of the tests simulate a context loss on the device
 * that the other tests share, so what they draw afterwards depends on the resources coming back.
 */
#include "RenderFixture.h"

#include "core/Errors.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace Brimwell::Engine::Testing {
namespace {

class ResourceTest : public RenderTest {};

// One pass over the whole target: `body` is the fragment stage's main, writing fragColor.
std::string BlitPass(int number, const std::string& blend, const std::string& body) {
    // The vertex stage hands a_Position on as clip coordinates without a matrix. Uniforms that
    // `body` reads have to be declared ahead of the first `#pass`, which is why the callers
    // prepend them; text placed there serves both passes of Tests/Baking.
    return "#pass " + std::to_string(number) + "\n#blend " + blend +
           "\n#vertex\nin vec3 a_Position;\nvoid main() { gl_Position = vec4(a_Position, 1.0); }\n"
           "#fragment\nout vec4 fragColor;\nvoid main() { " + body + " }\n";
}

TEST_F(ResourceTest, SpriteCreationRejectsWhatCannotBeDrawn) {
    auto texture = Texture::Create(16, 8);
    struct Case {
        const char* what;
        Rect rect;
        float ppu;
        Vec4 border;
    };
    // The texture is 16 x 8, and each row breaks one rule. The first rect ends at 8 + 9 = 17, past
    // 16. In a border, x and z lie across the width and y and w across the height: 9 + 8 = 17
    // exceeds 16, and 5 + 4 = 9 exceeds 8.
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
    // Size is pixels over pixels per unit: 204 / 160 = 1.275 and 538 / 160 = 3.3625.
    EXPECT_FLOAT_EQ(sprite->Size().x, 1.275f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 3.3625f);
    EXPECT_FLOAT_EQ(sprite->PivotPixels().y, 16.0f);
    // Bounds are measured from the pivot, so the bottom edge lies 16 / 160 = 0.1 units below zero.
    EXPECT_FLOAT_EQ(sprite->Bounds().y, -0.1f);
    EXPECT_FALSE(sprite->HasBorder());
}

TEST_F(ResourceTest, MeshChecksItsTrianglesAndKeepsBounds) {
    Mesh mesh("liquid");
    mesh.MarkDynamic();
    const std::vector<Vec3> quad{{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 2, 0}, {-0.5f, 2, 0}};
    // Vertices go in before triangles because indices are checked against them: with four
    // vertices, 4 is the first index out of range. Two indices fail for another reason, as they
    // make no whole triangle.
    mesh.SetVertices(quad);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1}), ArgumentError);
    EXPECT_THROW(mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 4}), ArgumentOutOfRangeError);
    mesh.SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    const Bounds b = mesh.ComputeBounds();
    EXPECT_EQ(b.min, (Vec3{-0.5f, 0, 0}));
    EXPECT_EQ(b.max, (Vec3{0.5f, 2, 0}));
    mesh.Clear();
    EXPECT_TRUE(mesh.Triangles().empty());
    // With no vertices left the bounds fall back to zero instead of keeping the old maximum of 2.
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
    // A 4 x 2 texture of one channel needs 8 bytes, so 7 are refused.
    EXPECT_THROW(Texture::Create(4, 2, TextureFormat::R8, std::vector<std::uint8_t>(7)), ArgumentError);

    // Even columns sample with `_At[0]` and odd columns with `_At[1]`, so one blit tests both
    // coordinates.
    auto shader = Shader::FromSource("Tests/Sample", "uniform sampler2D _Tex;\nuniform vec4 _At[2];\n" +
                                                     BlitPass(0, "off", "fragColor = texture(_Tex, _At[int(gl_FragCoord.x) % 2].xy);"));
    Material material(shader);
    material.SetTexture("_Tex", texture);
    // u 1.375 repeats to texel 1; v -3 clamps to the bottom row, v 7 to the top.
    const std::vector<Vec4> at{{1.375f, -3.0f, 0, 0}, {2.875f, 7.0f, 0, 0}};
    // Repeat keeps the fraction of u: 0.375 * 4 = 1.5 is the middle of texel 1, which holds 80.
    // For the odd columns 0.875 * 4 = 3.5 falls in texel 3, and the clamped top row holds 255
    // there.
    material.SetVectors("_At", at);
    auto target = RenderTarget::Create(8, 8);
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    const Image image = Graphics::ReadPixels();
    // A plain R8 texture fills red alone; green and blue read 0 and alpha reads 1.
    EXPECT_TRUE(PixelNear(image, 0, 0, {80, 0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(image, 1, 0, {255, 0, 0, 255}, 0));
}

TEST_F(ResourceTest, AnUnsetOrReleasedTextureSamplesWhite) {
    auto shader = Shader::FromSource("Tests/Show", "uniform sampler2D _MainTex;\n" + BlitPass(0, "off", "fragColor = texture(_MainTex, vec2(0.5));"));
    Material material(shader);
    auto target = RenderTarget::Create(8, 8);
    // Nothing has been set for _MainTex yet, so this draw shows what an unset texture gives.
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {255, 255, 255, 255}, 0));

    // A material showing a render target that lost its storage shows white, not garbage, until the
    // owner re-creates and redraws it.
    auto shown = RenderTarget::Create(8, 8);
    Graphics::SetActiveTarget(shown.get());
    Graphics::Clear({0, 0, 1, 1});
    material.SetTexture("_MainTex", shown->ColorTexture());
    // Showing blue first proves that the material really samples `shown`, so the white after the
    // loss can't come from a missing binding.
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {0, 0, 255, 255}, 0));
    shown->SimulateLossForTests();
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {255, 255, 255, 255}, 0));
}

// Samples `texture` bilinearly at 31 points across a 32 x 1 target: what a draw of it shows.
Image SampledAcross(const std::shared_ptr<Texture>& texture) {
    // Built on the first call and kept for later ones, so the draw after the simulated loss goes
    // through the same shader. The centre of column x is x + 0.5, which makes u = x / 31: column 0
    // samples the left edge and column 31 the right edge.
    static const auto shader = Shader::FromSource(
        "Tests/Across", "uniform sampler2D _MainTex;\n" +
                            BlitPass(0, "off", "fragColor = texture(_MainTex, vec2((gl_FragCoord.x - 0.5) / 31.0, 0.5));"));
    Material material(shader);
    material.SetTexture("_MainTex", texture);
    auto target = RenderTarget::Create(32, 1);
    EXPECT_TRUE(Graphics::Blit(target.get(), &material, 0));
    return Graphics::ReadPixels();
}

TEST_F(ResourceTest, PremultipliedWhiteTexelsAreHeldAsOneChannelThatSamplesTheSame) {
    // A mask: premultiplied white at falling coverage, as a shadow or glow picture is.
    std::vector<std::uint8_t> white;
    for (const std::uint8_t a : {255, 255, 200, 130, 64, 9, 0, 0}) white.insert(white.end(), {a, a, a, a});
    const auto reference = Texture::Create(8, 1, TextureFormat::Rgba8, white);
    // The function supplies the four-channel texels again when the texture has to be rebuilt. It
    // captures its own copy of `white`, so it doesn't depend on the local vector.
    const auto mask = Texture::FromTexels(8, 1, white, [white] { return white; });
    EXPECT_EQ(mask->Format(), TextureFormat::R8);
    EXPECT_TRUE(mask->premultiplied);
    // Read back before the context loss, so the later comparison needs no live reference texture.
    const Image expected = SampledAcross(reference);
    // Tolerance 0 asks for equal bytes in each column; the first column that differs is reported.
    const auto same = [&](const Image& shown) {
        for (int x = 0; x < 32; ++x)
            if (!PixelNear(shown, x, 0, expected.At(x, 0), 0)) return ::testing::AssertionFailure() << "at x " << x;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(same(SampledAcross(mask)));

    // One coloured texel keeps all four channels.
    std::vector<std::uint8_t> tinted = white;
    // Byte 8 is the red of texel 2 (2 * 4 = 8). Going from 200 to 199 leaves it one step away from
    // its coverage, enough to rule out a single channel.
    tinted[8] = 199;
    EXPECT_EQ(Texture::FromTexels(8, 1, tinted, [tinted] { return tinted; })->Format(), TextureFormat::Rgba8);

    // After a lost device it reads its source's four channels again and is made from their coverage.
    device->SimulateContextLossForTests();
    ASSERT_TRUE(mask->IsAlive());
    EXPECT_EQ(mask->Format(), TextureFormat::R8);
    EXPECT_TRUE(same(SampledAcross(mask)));
}

TEST_F(ResourceTest, ATextureMadeFromItsBottomRowsTakesOnlyWholeRowsThatFit) {
    // Three rows of eight bytes for a texture four rows high: fewer rows than the height is
    // accepted, and so is none at all.
    const std::vector<std::uint8_t> rows(3 * 8, 200);
    const auto made = Texture::CreateFromBottomRows(8, 4, TextureFormat::R8, rows);
    EXPECT_EQ(made->Width(), 8);
    EXPECT_EQ(made->Height(), 4);
    EXPECT_NO_THROW(Texture::CreateFromBottomRows(8, 4, TextureFormat::R8, {}));
    struct Case {
        const char* what;
        int width, height;
        TextureFormat format;
        std::size_t bytes;
    };
    // A row of R8 takes 8 bytes, so 12 is a row and a half and 40 is five rows for a height of
    // four. A row of Rgba8 takes 8 * 4 = 32 bytes, so 6 is not a whole row.
    const Case refused[] = {
        {"part of a row", 8, 4, TextureFormat::R8, 12},
        {"more rows than the texture has", 8, 4, TextureFormat::R8, 5 * 8},
        {"rows of one channel for four", 8, 4, TextureFormat::Rgba8, 6},
    };
    for (const Case& c : refused) {
        const std::vector<std::uint8_t> bytes(c.bytes, 1);
        EXPECT_THROW(Texture::CreateFromBottomRows(c.width, c.height, c.format, bytes), ArgumentError) << c.what;
    }
    EXPECT_THROW(Texture::CreateFromBottomRows(0, 4, TextureFormat::R8, {}), ArgumentOutOfRangeError);
}

TEST_F(ResourceTest, AShaderUnusedForItsIdleFramesGivesItsProgramsBackAndLinksAgainToDrawTheSame) {
    auto shader = Shader::FromSource("Tests/Baking", "uniform vec4 _Tint;\n" + BlitPass(0, "off", "fragColor = _Tint;") +
                                                         BlitPass(1, "premultiplied", "fragColor = _Tint * 0.5;"));
    auto kept = Shader::FromSource("Tests/Kept", BlitPass(0, "alpha", "fragColor = vec4(1.0);"));
    // Idle release is opt-in: `kept` doesn't ask for it and serves as the control below.
    shader->ReleaseWhenIdle();
    Material material(shader);
    material.SetVector("_Tint", {0.2f, 0.4f, 0.6f, 1.0f});
    // Clearing to black first gives the blending pass a known background. Pass 0 writes the tint,
    // 51, 102, 153, while pass 1 adds about half of that to black, so the two results can be told
    // apart.
    const auto drawn = [&](int pass) {
        auto target = RenderTarget::Create(4, 4);
        Graphics::SetActiveTarget(target.get());
        Graphics::Clear(Color::Black());
        EXPECT_TRUE(Graphics::Blit(target.get(), &material, pass)) << "pass " << pass;
        return Graphics::ReadPixels().At(2, 2);
    };
    const Rgba first = drawn(0);
    const Rgba second = drawn(1);
    EXPECT_NE(first, second);

    // Starts at 1, so it ends one frame short of the limit and the programs must still be linked.
    for (int i = 1; i < Shader::IdleFrames; ++i) Shader::FrameEnded();
    EXPECT_TRUE(shader->IsLinked());
    EXPECT_TRUE(drawn(0) == first);  // a draw starts the count again
    // The draw above reset the count, so the full number of idle frames is needed again.
    for (int i = 0; i < Shader::IdleFrames; ++i) Shader::FrameEnded();
    EXPECT_FALSE(shader->IsLinked());
    EXPECT_TRUE(kept->IsLinked());  // only a shader asked to gives its programs back
    // The pass count and blend modes stay readable without linked programs.
    EXPECT_EQ(shader->PassCount(), 2);
    EXPECT_EQ(shader->Blend(1), BlendMode::Premultiplied);

    // Given back across a lost device, it stays so until a draw links it on the new one.
    device->SimulateContextLossForTests();
    EXPECT_FALSE(shader->IsLinked());
    EXPECT_TRUE(drawn(1) == second);
    EXPECT_TRUE(drawn(0) == first);
    EXPECT_TRUE(shader->IsLinked());

    // An explicit release works at once, without waiting for idle frames, and the next draw links
    // again in the same way.
    shader->ReleasePrograms();
    EXPECT_FALSE(shader->IsLinked());
    EXPECT_TRUE(drawn(0) == first);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
