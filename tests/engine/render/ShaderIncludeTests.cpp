/*
 * Writes small shader sources into a temporary folder and checks how their include lines are
 * expanded, then compiles and draws the result. The fixture points ShaderLibrary at that folder,
 * so a name such as Tests/Green resolves to a file the test has just written. One test compares an
 * expansion with a literal text and renders it. The other feeds in bad includes and checks the
 * error each one raises.
 */
#include "RenderFixture.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "tests/host/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Brimwell::Engine::Testing {
namespace {

// Shaders read from a folder of the test's own, put back to the game's shaders afterwards.
class ShaderIncludeTest : public RenderTest {
protected:
    // The folder member is already built when this body runs, so its path can be handed over here.
    ShaderIncludeTest() { ShaderLibrary::SetRoot(folder.Path()); }
    // This body runs before the members are destroyed, so the library stops using the folder
    // before TempFolder goes away.
    ~ShaderIncludeTest() override { ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders"); }

    void Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder.File(name);
        // An ofstream creates no directories, so "Parts/Body.glsli" needs Parts made first.
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of the statement, so the text can be read as soon
        // as Write returns.
        std::ofstream(path) << text;
    }

    Brimwell::Testing::TempFolder folder;
};

constexpr const char* Vertex = "// A piece's own description, left out of the shader.\n"
                               "//   still the description\n"
                               "in vec3 a_Position;\n"
                               "#include \"Parts/Body.glsli\"\n";
constexpr const char* Body = "// The nested piece.\n"
                             "void main() { gl_Position = vec4(a_Position, 1.0); }\n";
// The include line is indented and has trailing spaces: the whole line must be replaced, not just
// the directive.
constexpr const char* Using = "// the shader's own comment stays\n"
                              "#pass 0\n#blend off\n#vertex\n"
                              "  #include \"Parts/Vertex.glsli\"  \n"
                              "#fragment\nout vec4 c;\nvoid main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n";
// The piece and the include line both end in a newline, yet no blank line appears before
// #fragment.
constexpr const char* Expanded = "// the shader's own comment stays\n"
                                 "#pass 0\n#blend off\n#vertex\n"
                                 "in vec3 a_Position;\n"
                                 "void main() { gl_Position = vec4(a_Position, 1.0); }\n"
                                 "#fragment\nout vec4 c;\nvoid main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n";

TEST_F(ShaderIncludeTest, IncludesNestAndStandForTheirLinesLessTheirTopComments) {
    Write("Parts/Vertex.glsli", Vertex);
    Write("Parts/Body.glsli", Body);
    Write("Tests/Green.glsl", Using);
    EXPECT_EQ(Shader::ExpandIncludes("Tests/Green", Using), Expanded);
    // A source without includes is its own expansion, to the byte.
    const std::string plain = "#pass 0\n#vertex\nvoid main() {}\n#fragment\n// #include \"not/an/include\"\nvoid main() {}";
    // The commented-out include is left alone although it names no file, and no final newline is
    // added.
    EXPECT_EQ(Shader::ExpandIncludes("Tests/Plain", plain), plain);

    // Found by name, it compiles and draws what the pieces say.
    const auto shader = Shader::Find("Tests/Green");
    ASSERT_NE(shader, nullptr);
    auto target = RenderTarget::Create(8, 8);
    Material material(shader);
    Graphics::SetActiveTarget(target.get());
    Graphics::Clear({0, 0, 0, 1});
    ASSERT_TRUE(Graphics::Blit(target.get(), &material, 0));
    // The target was cleared to black, so green here can only come from the draw.
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 4, 4, {0, 255, 0, 255}));

    // A new device compiles what was read, without the files.
    std::filesystem::remove_all(folder.File("Parts"));
    // Only the pieces were removed. Expanding Tests/Green from disk again would meet an include
    // that is gone.
    EXPECT_TRUE(shader->Recreate());
}

TEST_F(ShaderIncludeTest, ABadIncludeNamesTheShaderTheLineAndTheInclude) {
    // A file that includes itself never runs out of includes, so only the depth limit ends the
    // expansion.
    Write("Loop.glsli", "#include \"Loop.glsli\"\n");
    Write("Parts/Missing.glsli", "// a piece that names one that is not there\n\n#include \"Parts/Gone.glsli\"\n");
    // Each message is matched as a part of the whole error. The last two cases expect the
    // innermost file and its own line number.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"#pass 0\n#vertex\n#include \"Parts/None.glsli\"\n", "line 3: the include 'Parts/None.glsli' is not in"},
        {"#pass 0\n#vertex\n#include \"../Secret.glsli\"\n", "line 3: an include names a plain relative file in quotes, not '\"../Secret.glsli\"'"},
        {"#pass 0\n#vertex\n#include \"/etc/passwd\"\n", "not '\"/etc/passwd\"'"},
        {"#include Parts/Vertex.glsli\n", "line 1: an include names a plain relative file in quotes"},
        {"#include \"Loop.glsli\"\n", "in 'Loop.glsli' line 1: includes nest more than 8 deep"},
        {"\n#include \"Parts/Missing.glsli\"\n", "in 'Parts/Missing.glsli' line 3: the include 'Parts/Gone.glsli' is not in"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT([&] { Shader::ExpandIncludes("Tests/Bad", c.source); },
                    ::testing::ThrowsMessage<std::runtime_error>(::testing::AllOf(::testing::HasSubstr("Shader 'Tests/Bad'"),
                                                                                  ::testing::HasSubstr(c.message))))
            << c.source;
        // Building a shader from the same source must fail too, not only expanding it.
        EXPECT_THROW(Shader::FromSource("Tests/Bad", c.source), std::runtime_error) << c.source;
    }
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
