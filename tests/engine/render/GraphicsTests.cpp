/*
 * Exercises the drawing layer through pixels read back from small off-screen targets: material
 * properties, blits, shader loading, render target loss, texture copies, PNG orientation, pooling
 * and blending. A typical test finds a material, draws or blits into a target and compares chosen
 * pixels with exact bytes. Graphics keeps the active target, transform and clip rectangle between
 * calls, so ReadPixels reads whatever target was last made active, and a blit also makes its
 * target active. Several tests use pass 1 of the Tests/Probe shader as a plain green fill.
 */
#include "RenderFixture.h"

#include "core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/TemporaryTargets.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>
#include <string>
#include <unistd.h>

namespace Brimwell::Engine::Testing {
namespace {

// Gives the shader value that lands on byte v in an 8-bit target: 51 becomes 0.2 and is read back
// as 51. This lets most checks use a tolerance of 0.
constexpr float Byte(int v) { return v / 255.0f; }

class GraphicsTest : public RenderTest {};

TEST_F(GraphicsTest, ProbeShaderWritesEveryPropertyKindToPixels) {
    auto material = Material::Find("Tests/Probe");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->PassCount(), 2);
    material->SetFloat("_Float", Byte(51));
    material->SetVector("_Vector", {Byte(1), Byte(2), Byte(254), Byte(255)});
    const std::vector<Vec4> vectors{{Byte(10), Byte(20), Byte(30), Byte(40)},
                                    {Byte(50), Byte(60), Byte(70), Byte(80)},
                                    {Byte(90), Byte(100), Byte(110), Byte(120)}};
    material->SetVectors("_Vectors", vectors);
    // Two of four: the rest of the array reads zero.
    const std::vector<float> floats{Byte(200), Byte(201)};
    material->SetFloats("_Floats", floats);
    material->SetColor("_Tint", {3.0f, -1.0f, 1.0f, 1.0f});

    // The probe shader shows a different property in each pixel column, so 8 columns hold the
    // whole result.
    auto target = RenderTarget::Create(8, 8, "probe");
    ASSERT_TRUE(Graphics::Blit(target.get(), material.get(), 0));
    // Nothing sets the active target here: the blit left it on the probe target.
    const Image image = Graphics::ReadPixels();
    ASSERT_EQ(image.Width(), 8);
    // The bottom and top rows must agree, as the columns depend on x alone.
    for (int y : {0, 7}) {
        EXPECT_TRUE(PixelNear(image, 0, y, {51, 0, 0, 255}, 0));
        EXPECT_TRUE(PixelNear(image, 1, y, {1, 2, 254, 255}, 0));
        EXPECT_TRUE(PixelNear(image, 2, y, {10, 20, 30, 40}, 0));
        EXPECT_TRUE(PixelNear(image, 3, y, {50, 60, 70, 80}, 0));
        EXPECT_TRUE(PixelNear(image, 4, y, {90, 100, 110, 120}, 0));
        EXPECT_TRUE(PixelNear(image, 5, y, {200, 201, 0, 0}, 0));
        // (3, -1, 1, 1) + 1, / 4 = (1, 0, 0.5, 0.5): values beyond 0..1 arrived as written.
        EXPECT_TRUE(PixelNear(image, 6, y, {255, 0, 128, 128}, 1));
        // A sampler nobody set samples white.
        EXPECT_TRUE(PixelNear(image, 7, y, {255, 255, 255, 255}, 0));
    }
}

TEST_F(GraphicsTest, ColoursAreStoredUnclampedAndUnconverted) {
    // A material without a shader still stores properties, so this test needs no drawing.
    Material material(nullptr);
    // Far outside 0 to 1, negative and tiny: clamping or a colour space conversion would change at
    // least one of these, and the comparison is exact.
    const Color odd{492.0f, -3.25f, 1e-7f, 16.5f};
    material.SetColor("_Canvas", odd);
    EXPECT_EQ(material.Properties().GetColor(PropertyId("_Canvas")), odd);
    material.SetVector("_Geo", {461.0f, -0.5f, 3.2f, 7.0f});
    EXPECT_EQ(material.Properties().GetVector(PropertyId("_Geo")), (Vec4{461.0f, -0.5f, 3.2f, 7.0f}));
}

TEST_F(GraphicsTest, BlockValuesOverrideTheMaterialForOneDrawOnly) {
    auto material = Material::Find("Tests/Probe");
    ASSERT_NE(material, nullptr);
    material->SetFloat("_Float", Byte(10));
    auto target = RenderTarget::Create(8, 8);
    Graphics::SetActiveTarget(target.get());
    // With identity matrices the corners at -1 and 1 are already clip coordinates, so the quad
    // fills the target.
    Graphics::SetViewProjection(Mat4::Identity());
    const std::vector<Vertex> quad{{{-1, -1, 0}, Color::White(), {}}, {{1, -1, 0}, Color::White(), {}},
                                   {{1, 1, 0}, Color::White(), {}}, {{-1, 1, 0}, Color::White(), {}}};
    PropertyBlock block;
    block.SetFloat("_Float", Byte(99));
    ASSERT_TRUE(Graphics::DrawQuads(quad, material.get(), 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 0, 0, {10, 0, 0, 255}, 0));
    const std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
    // The same quad and material as before, now with the block: pixel (0, 0) goes from 10 to 99.
    ASSERT_TRUE(Graphics::DrawVertices(quad, indices, Mat4::Identity(), material.get(), 0, &block));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 0, 0, {99, 0, 0, 255}, 0));
    // The override must not be written back into the material, which still holds 10.
    EXPECT_EQ(material->Properties().GetFloat(PropertyId("_Float")), Byte(10));
}

TEST_F(GraphicsTest, BlitDrawsTheChosenPassAndNothingForAMissingOne) {
    auto material = Material::Find("Tests/Probe");
    ASSERT_NE(material, nullptr);
    auto target = RenderTarget::Create(8, 8);
    Graphics::SetActiveTarget(target.get());
    Graphics::Clear({0, 0, 1, 1});
    ASSERT_TRUE(Graphics::Blit(target.get(), material.get(), 1));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 3, 3, {0, 255, 0, 255}, 0));
    // Blue is the sentinel. If one of the three refused blits drew anything, the pixel read at the
    // end would no longer be blue.
    Graphics::Clear({0, 0, 1, 1});
    // The probe shader has two passes, so 2 is the first index past the end.
    EXPECT_FALSE(Graphics::Blit(target.get(), material.get(), 2));
    EXPECT_FALSE(Graphics::Blit(target.get(), nullptr, 0));
    Material shaderless(nullptr);
    EXPECT_FALSE(Graphics::Blit(target.get(), &shaderless, 0));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 3, 3, {0, 0, 255, 255}, 0));
}

TEST_F(GraphicsTest, MissingOrBrokenShadersAreNullAndLogged) {
    {
        // The capture ends with this block, so the errors thrown further down are not part of its
        // count.
        LogCapture capture;
        EXPECT_EQ(Shader::Find("Tests/NoSuchShader"), nullptr);
        // Asks for the same missing shader by way of a material. Together with the refused name
        // below, that makes two logged errors for three calls.
        EXPECT_EQ(Material::Find("Tests/NoSuchShader"), nullptr);
        EXPECT_EQ(Shader::Find("../CMakeLists"), nullptr);
        // The second ask of the missing name is remembered, not logged again.
        EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tests/NoSuchShader"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Not a shader name"));
    }

    // FromSource reports bad source by throwing, whereas Find logs and returns null. This pass has
    // a vertex stage but no fragment stage.
    EXPECT_THAT([] { Shader::FromSource("Bad", "#pass 0\n#vertex\nvoid main() { gl_Position = vec4(0); }\n"); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("needs a #vertex and a #fragment")));
    // Passes are numbered from 0, so a source that starts with pass 1 is refused.
    EXPECT_THAT([] { Shader::FromSource("Bad", "#pass 1\n"); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("numbered 0, 1")));
    // Both stages are present here, so the source gets past the section checks and fails in the
    // GLSL compiler. The message names the pass and the stage.
    EXPECT_THAT(
        [] {
            Shader::FromSource("Bad", "#pass 0\n#vertex\nvoid main() { gl_Position = vec4(0); }\n#fragment\nout vec4 c;\n"
                                      "void main() { c = undefinedThing; }\n");
        },
        ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("pass 0 fragment stage does not compile")));
}

TEST_F(GraphicsTest, ShaderNamesMapOnlyToPlainRelativePaths) {
    const std::string root = ShaderLibrary::Root();
    EXPECT_EQ(ShaderLibrary::PathFor("Brimwell/Backdrop"), root + "/Brimwell/Backdrop.glsl");
    // An empty name, an absolute path, parent steps, empty path parts, a space and a backslash:
    // all give an empty path instead of a file name.
    for (const char* bad : {"", "/etc/passwd", "a/../b", "..", "a//b", "a/", "a b", "a\\b"}) {
        EXPECT_EQ(ShaderLibrary::PathFor(bad), "") << bad;
    }
}

TEST_F(GraphicsTest, RenderTargetIsAtLeastEightSquareAndStartsTransparent) {
    // The width of 3 is raised to 8, while the height of 20 is already enough and stays.
    auto target = RenderTarget::Create(3, 20, "small");
    EXPECT_EQ(target->Width(), 8);
    EXPECT_EQ(target->Height(), 20);
    EXPECT_EQ(target->Name(), "small");
    Graphics::SetActiveTarget(target.get());
    // Read without a clear or a draw, so the zeros come from the target's creation.
    const Image image = Graphics::ReadPixels();
    EXPECT_TRUE(PixelNear(image, 0, 0, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(image, 7, 19, {0, 0, 0, 0}, 0));
    // The minimum applies to small sizes, but 0 is an error and is not raised to 8.
    EXPECT_THROW(RenderTarget::Create(0, 8), ArgumentOutOfRangeError);
}

TEST_F(GraphicsTest, LostRenderTargetIsDetectedAndRecreated) {
    auto material = Material::Find("Tests/Probe");
    ASSERT_NE(material, nullptr);
    auto target = RenderTarget::Create(16, 16, "lost");
    const auto texture = target->ColorTexture();
    // Filled with green first, so that the transparent pixel expected after the loss proves the
    // storage was cleared and not merely reattached.
    ASSERT_TRUE(Graphics::Blit(target.get(), material.get(), 1));
    ASSERT_TRUE(target->IsCreated());

    // The loss reaches the colour texture taken above as well, since it shares the target's
    // storage.
    target->SimulateLossForTests();
    EXPECT_FALSE(target->IsCreated());
    EXPECT_FALSE(texture->IsAlive());
    // Drawing into a lost target draws nothing rather than into the window.
    EXPECT_FALSE(Graphics::Blit(target.get(), material.get(), 1));

    ASSERT_TRUE(target->Create());
    EXPECT_TRUE(target->IsCreated());
    EXPECT_EQ(target->ColorTexture(), texture);  // whoever shows it keeps the same texture
    Graphics::SetActiveTarget(target.get());
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 5, 5, {0, 0, 0, 0}, 0));  // cleared, not stale
    ASSERT_TRUE(Graphics::Blit(target.get(), material.get(), 1));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 5, 5, {0, 255, 0, 255}, 0));
}

TEST_F(GraphicsTest, CopyToTextureKeepsThePixelsWithAMipChain) {
    auto probe = Material::Find("Tests/Probe");
    auto sprite = Material::Find("Brimwell/Sprite");
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(sprite, nullptr);
    auto source = RenderTarget::Create(16, 16);
    ASSERT_TRUE(Graphics::Blit(source.get(), probe.get(), 1));
    // Takes no source argument: it copies the active target, which the blit just made the green
    // one.
    auto copy = Graphics::CopyToTexture("copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->HasMipmaps());
    EXPECT_EQ(copy->Filter(), FilterMode::Trilinear);
    EXPECT_EQ(copy->name, "copy");

    // Show the copy through the sprite shader in another target.
    auto shown = RenderTarget::Create(16, 16);
    Graphics::SetActiveTarget(shown.get());
    Graphics::SetViewProjection(Mat4::Identity());
    const std::vector<Vertex> quad{{{-1, -1, 0}, Color::White(), {0, 0}}, {{1, -1, 0}, Color::White(), {1, 0}},
                                   {{1, 1, 0}, Color::White(), {1, 1}}, {{-1, 1, 0}, Color::White(), {0, 1}}};
    // Both sides are 16 x 16 and the picture is one flat colour, so neither the filter nor the
    // choice of mip level can change the result.
    ASSERT_TRUE(Graphics::DrawQuads(quad, sprite.get(), 0, copy));
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 8, 8, {0, 255, 0, 255}, 1));
}

TEST_F(GraphicsTest, PngRowsAreFlippedSoTheTopOfThePictureIsAtVOne) {
    // Row 0 of an Image is the bottom one, while a PNG stores the top row first. Saving and
    // loading must both flip, or the rows would come back swapped.
    Image picture(2, 2);
    picture.Set(0, 1, {255, 0, 0, 255});  // top row red
    picture.Set(1, 1, {255, 0, 0, 255});
    picture.Set(0, 0, {0, 0, 255, 255});  // bottom row blue
    picture.Set(1, 0, {0, 0, 255, 255});
    // The process id keeps runs going on at the same time from sharing the file.
    const std::string path = (std::filesystem::temp_directory_path() / ("brimwell-render-flip-" + std::to_string(::getpid()) + ".png")).string();
    picture.SavePng(path);
    const Image back = Image::LoadPng(path);
    EXPECT_EQ(back.At(0, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(back.At(0, 0), (Rgba{0, 0, 255, 255}));

    auto texture = Texture::LoadPng(path);
    // With linear filtering red and blue would mix around the middle. Point sampling keeps two
    // flat halves, which allows exact checks.
    texture->SetFilter(FilterMode::Point);
    auto sprite = Material::Find("Brimwell/Sprite");
    auto target = RenderTarget::Create(8, 8);
    Graphics::SetActiveTarget(target.get());
    Graphics::SetViewProjection(Mat4::Identity());
    const std::vector<Vertex> quad{{{-1, -1, 0}, Color::White(), {0, 0}}, {{1, -1, 0}, Color::White(), {1, 0}},
                                   {{1, 1, 0}, Color::White(), {1, 1}}, {{-1, 1, 0}, Color::White(), {0, 1}}};
    ASSERT_TRUE(Graphics::DrawQuads(quad, sprite.get(), 0, texture));
    const Image shown = Graphics::ReadPixels();
    // y = 7 is the top row of the target and shows v near 1, the top of the picture.
    EXPECT_TRUE(PixelNear(shown, 4, 7, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(shown, 4, 0, {0, 0, 255, 255}, 0));
    std::filesystem::remove(path);
    // The file was just removed, so loading it must throw and not return an empty image.
    EXPECT_THROW(Image::LoadPng(path), std::runtime_error);
}

TEST_F(GraphicsTest, TemporaryTargetsAreReusedBySize) {
    auto a = TemporaryTargets::Get(32, 16);
    // Kept only to compare identity. Ownership goes back to the pool with the move below.
    RenderTarget* first = a.get();
    TemporaryTargets::Return(std::move(a));
    // The same area with the sides swapped must not match the pooled 32 x 16 target.
    auto b = TemporaryTargets::Get(16, 32);
    EXPECT_NE(b.get(), first);
    auto c = TemporaryTargets::Get(32, 16);
    EXPECT_EQ(c.get(), first);
    // A pooled target that lost its storage comes back created.
    c->SimulateLossForTests();
    // Returned in its lost state, so the pool has to notice that its storage is gone when it hands
    // it out again.
    TemporaryTargets::Return(std::move(c));
    auto d = TemporaryTargets::Get(32, 16);
    EXPECT_TRUE(d->IsCreated());
    TemporaryTargets::Return(std::move(b));
    TemporaryTargets::Return(std::move(d));
    // Both targets are back in the pool by now, so this empties it and nothing is carried over to
    // another test.
    TemporaryTargets::ReleaseAll();
}

}  // namespace
}  // namespace Brimwell::Engine::Testing

namespace Brimwell::Engine::Testing {
namespace {

// Immediate quads under a pixel projection, with per-vertex colour, blended by the pass's mode.
TEST_F(GraphicsTest, PixelQuadsBlendByTheirPassMode) {
    // The two passes have identical GLSL and differ only in their blend line, so any difference in
    // the pixels comes from the blend mode.
    auto shader = Shader::FromSource("Tests/Blend", R"(
#pass 0
#blend alpha
#vertex
in vec3 a_Position;
in vec4 a_Color;
uniform mat4 _MatrixMVP;
out vec4 v_Color;
void main() { v_Color = a_Color; gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#fragment
in vec4 v_Color;
out vec4 fragColor;
void main() { fragColor = v_Color; }
#pass 1
#blend alpha-keep-target
#vertex
in vec3 a_Position;
in vec4 a_Color;
uniform mat4 _MatrixMVP;
out vec4 v_Color;
void main() { v_Color = a_Color; gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }
#fragment
in vec4 v_Color;
out vec4 fragColor;
void main() { fragColor = v_Color; }
)");
    Material material(shader);
    EXPECT_EQ(shader->Blend(0), BlendMode::Alpha);
    EXPECT_EQ(shader->Blend(1), BlendMode::AlphaKeepTarget);
    auto target = RenderTarget::Create(16, 8);
    Graphics::SetActiveTarget(target.get());
    // Saves the transform that the pixel projection is about to replace. The matching pop is at
    // the end of the test.
    Graphics::PushTransform();
    Graphics::LoadPixelProjection();
    const Color half{1, 0, 0, 0.5f};
    // Left half of the target: x 0..8.
    const std::vector<Vertex> quad{{{0, 0, 0}, half, {}}, {{8, 0, 0}, half, {}}, {{8, 8, 0}, half, {}}, {{0, 8, 0}, half, {}}};

    // Over a transparent target, straight alpha leaves the quad's own coverage (not alpha squared).
    Graphics::Clear(Color::Clear());
    ASSERT_TRUE(Graphics::DrawQuads(quad, &material, 0));
    Image image = Graphics::ReadPixels();
    // Red is 1 * 0.5 and alpha is 0.5 over nothing, both 127.5 before rounding. The tolerance of 1
    // accepts either neighbour.
    EXPECT_TRUE(PixelNear(image, 3, 3, {128, 0, 0, 128}, 1));
    // x = 8 is the first pixel past the quad's right edge, so it stays untouched.
    EXPECT_TRUE(PixelNear(image, 8, 3, {0, 0, 0, 0}, 0));

    // Over an opaque picture the keep-target mode mixes colour and leaves alpha at 255.
    Graphics::Clear({0, 0, 1, 1});
    ASSERT_TRUE(Graphics::DrawQuads(quad, &material, 1));
    image = Graphics::ReadPixels();
    // Half of the red and half of the blue behind it give 128 each, while alpha keeps the target's
    // 255.
    EXPECT_TRUE(PixelNear(image, 3, 3, {128, 0, 128, 255}, 1));
    Graphics::Clear(Color::Clear());
    ASSERT_TRUE(Graphics::DrawQuads(quad, &material, 1));
    // Over a transparent target the kept alpha is 0, although red still arrives at 128.
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 3, 3, {128, 0, 0, 0}, 1));

    // Only inside the clip rectangle.
    Graphics::Clear(Color::Clear());
    // A rectangle at (2, 2) that is 2 wide and 2 high covers pixels 2 and 3 in both directions, so
    // (3, 3) is drawn while (1, 1) and (4, 4) lie just outside.
    Graphics::SetClipRect(PixelRect{2, 2, 2, 2});
    ASSERT_TRUE(Graphics::DrawQuads(quad, &material, 0));
    // The clip stays in force until it is taken off, so it is removed right after the one draw it
    // is meant for.
    Graphics::SetClipRect(std::nullopt);
    image = Graphics::ReadPixels();
    EXPECT_TRUE(PixelNear(image, 3, 3, {128, 0, 0, 128}, 1));
    EXPECT_TRUE(PixelNear(image, 1, 1, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(PixelNear(image, 4, 4, {0, 0, 0, 0}, 0));

    Graphics::PopTransform();
    // The single push has already been popped, so a further pop finds nothing to restore and must
    // throw.
    EXPECT_THROW(Graphics::PopTransform(), InvalidOperationError);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
