#include "view/art/BackdropProfiles.h"

#include "../ViewTestDevice.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brimwell::View {
namespace {

using namespace Brimwell::Engine;

class BackdropProfilesTexture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::EnsureDevice(); }
};

TEST_F(BackdropProfilesTexture, IsBuiltOnceWithItsSampling) {
    const std::shared_ptr<Texture>& texture = BackdropProfiles::Texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture.get(), BackdropProfiles::Texture().get());
    EXPECT_EQ(texture->Width(), 1024);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_EQ(texture->Format(), TextureFormat::R8);
    EXPECT_FALSE(texture->HasMipmaps());
    EXPECT_EQ(texture->WrapU(), WrapMode::Repeat);
    EXPECT_EQ(texture->WrapV(), WrapMode::Clamp);
    EXPECT_EQ(texture->Filter(), FilterMode::Bilinear);
    EXPECT_EQ(texture->name, "BackdropProfiles");
}

TEST_F(BackdropProfilesTexture, BlendsAcrossTheSeamButNotBetweenTheFirstAndLastRows) {
    // Each pixel of an 8 x 1 target samples one coordinate of the list.
    auto shader = Shader::FromSource("Tests/Profiles", R"(
uniform sampler2D _Profiles;
uniform vec4 _At[4];
#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = vec4(texture(_Profiles, _At[int(gl_FragCoord.x) % 4].xy).r, 0.0, 0.0, 1.0); }
)");
    Material material(shader);
    material.SetTexture("_Profiles", BackdropProfiles::Texture());
    const float row29 = (29 + 0.5f) / 32;
    const std::vector<Vec4> at{
        {0.0f, row29, 0, 0},         // the seam: half column 1023, half column 0
        {1.0f, row29, 0, 0},         // the same seam from the other side
        {0.5f / 1024, 0.0f, 0, 0},   // the bottom edge of row 0: clamped, no row 31 in it
        {0.5f / 1024, 1.0f, 0, 0},   // the top edge of row 31: clamped, no row 0 in it
    };
    material.SetVectors("_At", at);
    auto target = RenderTarget::Create(4, 1);
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    const Image image = Graphics::ReadPixels();
    const std::vector<std::uint8_t> bytes = BackdropProfiles::PixelData();
    const int seam = (bytes[29 * 1024 + 1023] + bytes[29 * 1024 + 0] + 1) / 2;
    EXPECT_NEAR(image.At(0, 0)[0], seam, 1);
    EXPECT_NEAR(image.At(1, 0)[0], seam, 1);
    EXPECT_NEAR(image.At(2, 0)[0], bytes[0], 1);
    EXPECT_NEAR(image.At(3, 0)[0], bytes[31 * 1024], 1);
    EXPECT_GT(std::abs(bytes[0] - bytes[31 * 1024]), 8);  // the rows differ enough for a blend to show
}

}  // namespace
}  // namespace Brimwell::View
