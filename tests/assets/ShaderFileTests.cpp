/*
 * Compiles each .glsl file below the shader folder on the device that GlTest sets up, and checks
 * that a compile error names its shader. Both tests hand source text straight to
 * Shader::FromSource, which reports a bad stage by throwing.
 */
#include "GlContext.h"

#include "engine/render/Shader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Brimwell::Testing {
namespace {

class ShaderFileTest : public GlTest {};

// Every shader file present, whoever added it, must compile and link on the device the game uses.
TEST_F(ShaderFileTest, EveryShaderFileCompilesAndLinks) {
    const std::filesystem::path root = AssetsFolder() + "/shaders";
    // Failures are gathered instead of asserted at once, so one run lists all the broken files.
    std::vector<std::string> failures;
    int compiled = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".glsl") continue;
        // The name is the path below the root without extension and with forward slashes:
        // Sub/Glow.glsl becomes "Sub/Glow".
        const std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        std::ifstream in(entry.path());
        std::stringstream source;
        source << in.rdbuf();
        try {
            const auto shader = Engine::Shader::FromSource(name, source.str());
            if (shader->PassCount() < 1) failures.push_back(name + ": no pass");
            else ++compiled;
        } catch (const std::exception& e) {
            failures.push_back(name + ": " + e.what());
        }
    }
    // Without this an empty folder would pass, as the loop would find nothing to fail.
    EXPECT_GT(compiled, 0) << "no shader file under " << root;
    std::string report;
    for (const std::string& f : failures) report += f + "\n";
    EXPECT_TRUE(failures.empty()) << report;
}

TEST_F(ShaderFileTest, ABrokenFileIsNamedWithItsReason) {
    try {
        // The vertex stage is valid, which leaves the undeclared name in the fragment stage as the
        // error to report.
        Engine::Shader::FromSource("Tests/Broken", "#pass 0\n#vertex\nvoid main() { gl_Position = vec4(0.0); }\n#fragment\nout vec4 c;\nvoid main() { c = nope; }\n");
        FAIL() << "a fragment stage using an undeclared name compiled";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Tests/Broken"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Brimwell::Testing
