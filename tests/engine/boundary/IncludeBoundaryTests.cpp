// The layering the build cannot enforce by itself: GL ES and OpenAL headers sit in the system include
// folder every target sees, so only reading the sources tells whether a header above the engine
// includes them. Every header and source outside engine/ (tests and the engine's own demos and
// benchmark excepted) must include none of SDL, GL/EGL, FreeType or OpenAL; engine/ includes nothing
// from game/, view/ or host/; and the view's interface kit, at the bottom of the view, includes nothing
// of its art, board or screens (what it draws, its callers hand over).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first platform header a source includes, or empty.
std::string PlatformInclude(const std::string& text) {
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]\s*(SDL[^>"]*|GLES[^>"]*|GL/[^>"]*|EGL/[^>"]*|KHR/[^>"]*|ft2build\.h|freetype/[^>"]*|AL/[^>"]*)\s*[>"])re",
                                    std::regex::multiline);
    std::smatch match;
    return std::regex_search(text, match, include) ? match[1].str() : std::string();
}

// The first include of a layer above the engine, or empty.
std::string UpwardInclude(const std::string& text) {
    static const std::regex include(R"re(^\s*#\s*include\s*"((game|view|host)/[^"]*)")re", std::regex::multiline);
    std::smatch match;
    return std::regex_search(text, match, include) ? match[1].str() : std::string();
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Sources(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) found.push_back(entry.path());
    }
    return found;
}

const fs::path Root = BRIMWELL_SOURCE_DIR;

TEST(IncludeBoundary, TheCheckersSeeEveryFormOfTheIncludesTheyLookFor) {
    const struct {
        const char* text;
        const char* platform;
        const char* upward;
    } cases[] = {
        {"#include <SDL.h>\n", "SDL.h", ""},
        {"  #  include <SDL2/SDL_video.h>\n", "SDL2/SDL_video.h", ""},
        {"#include <GLES3/gl3.h>\n", "GLES3/gl3.h", ""},
        {"#include <EGL/egl.h>\n", "EGL/egl.h", ""},
        {"#include <ft2build.h>\n#include FT_FREETYPE_H\n", "ft2build.h", ""},
        {"#include <AL/alc.h>\n", "AL/alc.h", ""},
        {"#include \"game/save/IFileSystem.h\"\n", "", "game/save/IFileSystem.h"},
        {"#include \"view/kit/Tween.h\"\n", "", "view/kit/Tween.h"},
        {"// the SDL rumble, not an include: #include <SDL.h> in a comment line\n", "", ""},
        {"#include \"engine/render/Graphics.h\"\n#include <vector>\n", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformInclude(c.text), c.platform) << c.text;
        EXPECT_EQ(UpwardInclude(c.text), c.upward) << c.text;
    }
}

TEST(IncludeBoundary, NoCodeAboveTheEngineIncludesSdlGlFreeTypeOrOpenAl) {
    std::vector<std::string> faults;
    for (const char* folder : {"core", "puzzle", "solver", "game", "host", "view"}) {
        for (const fs::path& file : Sources(Root / folder)) {
            const std::string found = PlatformInclude(Read(file));
            if (!found.empty()) faults.push_back(fs::relative(file, Root).string() + " includes " + found);
        }
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(IncludeBoundary, TheEngineIncludesNothingOfTheLayersAboveIt) {
    std::vector<std::string> faults;
    for (const fs::path& file : Sources(Root / "engine")) {
        const std::string found = UpwardInclude(Read(file));
        if (found.empty()) continue;
        faults.push_back(fs::relative(file, Root).string() + " includes " + found);
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(IncludeBoundary, TheInterfaceKitIncludesNothingOfTheViewAboveIt) {
    static const std::regex include(R"re(^\s*#\s*include\s*"(view/(art|board|screens)/[^"]*)")re", std::regex::multiline);
    std::vector<std::string> faults;
    for (const fs::path& file : Sources(Root / "view" / "kit")) {
        const std::string text = Read(file);
        std::smatch match;
        if (std::regex_search(text, match, include)) faults.push_back(fs::relative(file, Root).string() + " includes " + match[1].str());
    }
    EXPECT_FALSE(Sources(Root / "view" / "kit").empty());
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
