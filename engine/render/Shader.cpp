/*
 * Turns shader text into linked GL programs and keeps them usable across lost devices and idle
 * spells. Find looks in the library's cache, reads the file and hands it to FromSource, which
 * expands the includes, splits the text into a common part and passes, and links one ShaderPass
 * for each. The expanded text stays in the Shader, so Recreate and Pass can link again without
 * files. Device generations tell which programs and cache entries belong to the current device.
 * The library and the set of live shaders are process-wide and have no locks.
 */
#include "engine/render/Shader.h"

#include "core/Errors.h"
#include "engine/assets/AssetReader.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/GraphicsState.h"
#include "engine/render/PropertySheet.h"
#include "engine/core/Log.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/StartupTimes.h"
#include "engine/render/ShaderPass.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_set>
#include <sstream>
#include <stdexcept>

namespace Brimwell::Engine {

namespace {

// One pass as cut from the expanded text. The line numbers are 1-based positions in that text and
// feed error messages and the #line directives.
struct PassSource {
    int firstLine = 1;
    BlendMode blend = BlendMode::Alpha;
    std::string vertex;
    int vertexLine = 1;
    std::string fragment;
    int fragmentLine = 1;
};

struct Library {
    std::string root;
    bool rootSet = false;
    // A null value is a name that failed to load, kept so that it is not tried again.
    std::map<std::string, std::shared_ptr<Shader>> loaded;
    unsigned generation = 0;
};

// Non-owning pointers: FromSource adds a shader and its destructor takes it out. The set is never
// freed because the library's shaders are destroyed at exit and still erase themselves from it.
std::unordered_set<Shader*>& LiveShaders() {
    static auto* const live = new std::unordered_set<Shader*>();
    return *live;
}

Library& TheLibrary() {
    static Library library;
    return library;
}

[[noreturn]] void FormFault(const std::string& shader, int line, const std::string& what) {
    throw std::runtime_error("Shader '" + shader + "' line " + std::to_string(line) + ": " + what);
}

// Stripping the carriage return lets directives match in files with Windows line ends.
std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// Walks the lines with the current section as its state: directives change the state and are
// consumed, other lines go to the section they stand in. The common part is handed back through
// `common`.
std::vector<PassSource> Split(const std::string& name, const std::string& source, std::string& common) {
    std::vector<PassSource> passes;
    enum class Section { Common, PassHead, Vertex, Fragment } section = Section::Common;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string t = Trim(line);
        if (t.rfind("#pass", 0) == 0) {
            const std::string index = Trim(t.substr(5));
            // Compared as text, so the first pass must read exactly "#pass 0"; "#pass 00" or a
            // trailing comment is refused.
            if (index != std::to_string(passes.size())) {
                FormFault(name, number, "passes must be numbered 0, 1, ... in order");
            }
            passes.push_back({});
            passes.back().firstLine = number;
            section = Section::PassHead;
            continue;
        }
        if (t.rfind("#blend", 0) == 0) {
            if (section != Section::PassHead) FormFault(name, number, "#blend belongs at the head of a pass");
            const std::string mode = Trim(t.substr(6));
            if (mode == "alpha") passes.back().blend = BlendMode::Alpha;
            else if (mode == "alpha-keep-target") passes.back().blend = BlendMode::AlphaKeepTarget;
            else if (mode == "off") passes.back().blend = BlendMode::Off;
            else if (mode == "premultiplied") passes.back().blend = BlendMode::Premultiplied;
            else FormFault(name, number, "unknown blend mode '" + mode + "'");
            continue;
        }
        if (t == "#vertex" || t == "#fragment") {
            if (passes.empty()) FormFault(name, number, t + " outside a pass");
            section = t == "#vertex" ? Section::Vertex : Section::Fragment;
            (section == Section::Vertex ? passes.back().vertexLine : passes.back().fragmentLine) = number + 1;
            continue;
        }
        switch (section) {
            // The untrimmed line is kept, and each one gets a newline, so a section's text is
            // either empty or ends with one.
            case Section::Common: common += line + "\n"; break;
            case Section::PassHead:
                if (!t.empty() && t.rfind("//", 0) != 0) FormFault(name, number, "code before #vertex");
                break;
            case Section::Vertex: passes.back().vertex += line + "\n"; break;
            case Section::Fragment: passes.back().fragment += line + "\n"; break;
        }
    }
    if (passes.empty()) FormFault(name, number, "no #pass");
    for (std::size_t i = 0; i < passes.size(); ++i) {
        // A section that never appeared has left its text empty; the error points at the pass's
        // own #pass line.
        if (Trim(passes[i].vertex).empty() || Trim(passes[i].fragment).empty()) {
            FormFault(name, passes[i].firstLine, "pass " + std::to_string(i) + " needs a #vertex and a #fragment section");
        }
    }
    return passes;
}

// The caller owns the returned shader name. On failure it is deleted here before the throw, with
// the compiler's log in the message.
GLuint Compile(GLenum stage, const std::string& text, const std::string& label) {
    const GLuint shader = glCreateShader(stage);
    const char* p = text.c_str();
    glShaderSource(shader, 1, &p, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length counts the terminating null and may be 0 when there is no log, so the buffer
        // has at least one byte.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(label + " does not compile:\n" + log);
    }
    return shader;
}

// The version line must come first in GLSL ES 3.00. `common` is empty or ends with a newline, so
// the second #line always starts a line of its own.
std::string StageText(const std::string& common, const std::string& body, int bodyLine) {
    // #line keeps compiler messages pointing at the file's own line numbers (the common part starts
    // at line 1 of the file).
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n#line 1\n" + common + "#line " +
           std::to_string(bodyLine) + "\n" + body;
}

// Compiles both stages, links them and records the active uniforms. A failure at any step throws
// with nothing left behind on the device.
std::unique_ptr<ShaderPass> Link(const std::string& label, const std::string& common, const PassSource& src) {
    StartupTimes::Timer timer("shaders");
    const GLuint vs = Compile(GL_VERTEX_SHADER, StageText(common, src.vertex, src.vertexLine), label + " vertex stage");
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, StageText(common, src.fragment, src.fragmentLine), label + " fragment stage");
    } catch (...) {
        // Stage names are plain numbers that nothing frees on unwinding, so the vertex stage is
        // deleted by hand.
        glDeleteShader(vs);
        throw;
    }
    auto pass = std::make_unique<ShaderPass>();
    pass->blend = src.blend;
    pass->program = glCreateProgram();
    // Set before the link check can throw, because the pass's destructor deletes a program only
    // when its generation is the current one.
    pass->generation = GraphicsDevice::Generation();
    glAttachShader(pass->program, vs);
    glAttachShader(pass->program, fs);
    // Locations take effect only at linking, so they are bound before it. Fixed slots 0, 1 and 2
    // let one vertex layout serve every program.
    glBindAttribLocation(pass->program, 0, "a_Position");
    glBindAttribLocation(pass->program, 1, "a_Color");
    glBindAttribLocation(pass->program, 2, "a_UV");
    glLinkProgram(pass->program);
    // An attached shader is only marked for deletion and goes when its program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(pass->program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(pass->program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(pass->program, length, nullptr, log.data());
        throw std::runtime_error(label + " does not link:\n" + log);
    }
    GLint count = 0;
    glGetProgramiv(pass->program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(pass->program, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
        std::string uniform(buffer, static_cast<std::size_t>(length));
        // GL reports an array by its first element: "_Colors[0]" is cut to "_Colors", the property
        // name, while `size` keeps the element count.
        if (const auto bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
        const GLint location = glGetUniformLocation(pass->program, uniform.c_str());
        // Uniforms the engine sets itself get their own fields and stay out of the list matched
        // with material properties.
        if (uniform == "_MatrixMVP") pass->mvpLocation = location;
        else if (uniform == "_Time") pass->timeLocation = location;
        else if (uniform == "_MainTexPremultiplied") pass->mainTexPremultipliedLocation = location;
        else pass->uniforms.push_back({location, type, size, PropertyId(uniform)});
    }
    Gl::Check("shader link");
    return pass;
}

// Declared ahead because Expand needs it; the definition is further down.
std::shared_ptr<const IAssetReader> ShaderReader(std::string& prefix);

constexpr int MaxIncludeDepth = 8;

// The file named by an include line, or empty when the line is not one.
std::optional<std::string> IncludedName(const std::string& trimmed) {
    // No value means an ordinary line. An include without proper quotes gives an empty name
    // instead, which IsPlainPath refuses, so Expand reports it rather than passing it to the
    // compiler.
    if (trimmed.rfind("#include", 0) != 0) return std::nullopt;
    const std::string rest = Trim(trimmed.substr(8));
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::string();
    return rest.substr(1, rest.size() - 2);
}

void Expand(const std::string& shader, const std::string& where, const std::string& source, int depth, std::string& out) {
    std::istringstream in(source);
    std::string line;
    int number = 0;
    bool header = depth > 0;  // a piece's comment lines at its top describe it and stay out
    while (std::getline(in, line)) {
        ++number;
        const std::string t = Trim(line);
        if (header && t.rfind("//", 0) == 0) continue;
        // The first line that is not a comment, even a blank one, ends the header; later comments
        // are kept.
        header = false;
        const std::optional<std::string> included = IncludedName(t);
        if (!included) {
            out += line + "\n";
            continue;
        }
        const std::string at = where + "line " + std::to_string(number);
        if (!ShaderLibrary::IsPlainPath(*included))
            throw std::runtime_error("Shader '" + shader + "' " + at + ": an include names a plain relative file in quotes, not '" +
                                     Trim(t.substr(8)) + "'");
        // The shader is depth 0, so pieces may reach depth 8, and an include inside one of those
        // throws. This is also what stops a file that includes itself.
        if (depth >= MaxIncludeDepth)
            throw std::runtime_error("Shader '" + shader + "' " + at + ": includes nest more than " + std::to_string(MaxIncludeDepth) +
                                     " deep at '" + *included + "'");
        std::string prefix;
        const std::shared_ptr<const IAssetReader> reader = ShaderReader(prefix);
        if (!reader->Exists(prefix + *included))
            throw std::runtime_error("Shader '" + shader + "' " + at + ": the include '" + *included + "' is not in " + ShaderLibrary::Root());
        // Nothing remembers earlier includes: a piece named twice is inserted twice.
        Expand(shader, "in '" + *included + "' ", reader->ReadText(prefix + *included), depth + 1, out);
    }
}

}  // namespace

std::string Shader::ExpandIncludes(const std::string& name, const std::string& source) {
    std::string out;
    Expand(name, "", source, 0, out);
    // A source without a newline at its end keeps it that way.
    if (!source.empty() && source.back() != '\n' && !out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

namespace {

// Shaders come through the asset door: "shaders/<name>.glsl" under the assets root, or "<name>.glsl"
// under a shader folder set on its own (SetRoot or $BRIMWELL_SHADERS).
std::shared_ptr<const IAssetReader> ShaderReader(std::string& prefix) {
    const Library& library = TheLibrary();
    // SetRoot wins over the environment variable, which counts only when not empty, and the assets
    // root comes last. ShaderLibrary::Root follows the same order and must change with it.
    if (library.rootSet) {
        prefix.clear();
        return Assets::Shared()->WithRoot(library.root);
    }
    if (const char* env = std::getenv("BRIMWELL_SHADERS"); env != nullptr && *env != '\0') {
        prefix.clear();
        return Assets::Shared()->WithRoot(env);
    }
    prefix = "shaders/";
    return Assets::Shared();
}

}  // namespace

ShaderPass::~ShaderPass() {
    // A program of a lost device went with its context, and its number may now name something
    // else, so it is left alone.
    if (program != 0 && Gl::HasContext() && generation == GraphicsDevice::Generation()) {
        // Queued drawing may still use the program, so it is sent before the state forgets the
        // program and GL deletes it.
        GraphicsState::FlushPending();
        GraphicsState::ForgetProgram(program);
        glDeleteProgram(program);
    }
}

Shader::~Shader() { LiveShaders().erase(this); }

std::shared_ptr<Shader> Shader::FromSource(const std::string& name, const std::string& source) {
    if (!Gl::HasContext()) throw InvalidOperationError("No graphics device exists.");
    // Kept expanded: a device made again compiles what this one did, without the files.
    const std::string expanded = ExpandIncludes(name, source);
    std::string common;
    const std::vector<PassSource> sources = Split(name, expanded, common);
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<Shader> shader(new Shader());
    shader->name_ = name;
    shader->source_ = expanded;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        shader->passes_.push_back(Link("Shader '" + name + "' pass " + std::to_string(i), common, sources[i]));
        shader->blends_.push_back(sources[i].blend);
    }
    // Reached only when every pass has linked. If one throws, the unfinished shader's destructor
    // erases an entry that was never there, which does nothing.
    LiveShaders().insert(shader.get());
    return shader;
}

bool Shader::Recreate() {
    if (!Gl::HasContext()) return false;
    framesUnused_ = 0;
    try {
        std::string common;
        const std::vector<PassSource> sources = Split(name_, source_, common);
        // Built aside, so a pass that fails leaves passes_ as it was. blends_ needs no update,
        // since the same source gives the same modes.
        std::vector<std::unique_ptr<ShaderPass>> linked;
        for (std::size_t i = 0; i < sources.size(); ++i)
            linked.push_back(Link("Shader '" + name_ + "' pass " + std::to_string(i), common, sources[i]));
        passes_ = std::move(linked);
        return true;
    } catch (const std::exception& e) {
        // Pass() compares this with the current generation, so a shader that failed is not
        // compiled again at every draw.
        failedGeneration_ = GraphicsDevice::Generation();
        Log::Error(std::string("[Render] ") + e.what());
        return false;
    }
}

void Shader::RecreateAll() {
    // Recreate neither adds to nor removes from the set, so iterating over it here stays valid.
    for (Shader* shader : LiveShaders()) {
        if (!shader->passes_.empty() && shader->passes_.front()->generation == GraphicsDevice::Generation()) continue;
        // One that had given its programs back links at its next draw, as it would have anyway.
        if (shader->passes_.empty()) continue;
        shader->Recreate();
    }
    // The library's shaders are the same objects, alive again: keep them.
    TheLibrary().generation = GraphicsDevice::Generation();
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    Library& library = TheLibrary();
    // Programs cached under another device are of no use, so the cache starts empty for a new one.
    // Failed names are forgotten with it and get another try.
    if (library.generation != GraphicsDevice::Generation()) {
        library.loaded.clear();
        library.generation = GraphicsDevice::Generation();
    }
    // May return a remembered null.
    if (const auto found = library.loaded.find(name); found != library.loaded.end()) return found->second;
    std::shared_ptr<Shader> shader;
    // Serves only to check the name and to fill the message; the file itself is read through the
    // reader below.
    const std::string path = ShaderLibrary::PathFor(name);
    if (path.empty()) {
        Log::Error("[Render] Not a shader name: '" + name + "'");
    } else if (!Gl::HasContext()) {
        Log::Error("[Render] Shader '" + name + "' asked for with no graphics device");
        // Returns without remembering the failure, so the same name can load once a device exists.
        return nullptr;
    } else {
        std::string prefix;
        const std::shared_ptr<const IAssetReader> reader = ShaderReader(prefix);
        const std::string asset = prefix + name + ".glsl";
        if (!reader->Exists(asset)) {
            Log::Error("[Render] Shader not found: '" + name + "' (" + path + ")");
        } else {
            try {
                shader = FromSource(name, reader->ReadText(asset));
            } catch (const std::exception& e) {
                Log::Error(std::string("[Render] ") + e.what());
            }
        }
    }
    // A missing shader is remembered too, so a drawer asking every frame logs once.
    library.loaded[name] = shader;
    return shader;
}

// Reads blends_ rather than the passes, so it answers while the programs are given back. A pass
// out of range reads as Alpha.
BlendMode Shader::Blend(int pass) const {
    if (pass < 0 || pass >= PassCount()) return BlendMode::Alpha;
    return blends_[static_cast<std::size_t>(pass)];
}

// The range check uses blends_, so it holds even while passes_ is empty. The returned pointer
// lasts only until the programs are released or recreated.
const ShaderPass* Shader::Pass(int pass) {
    if (pass < 0 || pass >= PassCount()) return nullptr;
    // Asking for a pass counts as using the shader and restarts its idle count.
    framesUnused_ = 0;
    if (passes_.empty() && failedGeneration_ != GraphicsDevice::Generation()) Recreate();
    if (passes_.empty()) return nullptr;
    return passes_[static_cast<std::size_t>(pass)].get();
}

void Shader::ReleasePrograms() {
    // Freeing a program sends what is queued with it first (the pass's destructor).
    passes_.clear();
    framesUnused_ = 0;
}

void Shader::FrameEnded() {
    bool released = false;
    for (Shader* shader : LiveShaders()) {
        if (!shader->releaseWhenIdle_ || shader->passes_.empty()) continue;
        // The count is 1 at the end of the frame with the last draw, so with IdleFrames at 120 the
        // programs go at the 120th call.
        if (++shader->framesUnused_ < IdleFrames) continue;
        shader->ReleasePrograms();
        released = true;
    }
    // What the driver freed goes back to the system, not only to the heap.
    if (released) ReturnFreeMemory();
}

void ShaderLibrary::SetRoot(const std::string& folder) {
    Library& library = TheLibrary();
    library.root = folder;
    library.rootSet = true;
    // Names must resolve in the new folder. Shaders held elsewhere live on with the source they
    // were made from.
    library.loaded.clear();
}

std::string ShaderLibrary::Root() {
    const Library& library = TheLibrary();
    if (library.rootSet) return library.root;
    if (const char* env = std::getenv("BRIMWELL_SHADERS"); env != nullptr && *env != '\0') return env;
    const std::string& assets = Assets::Root();
    // An assets root of "data" gives "data/shaders".
    return assets.empty() ? "shaders" : assets + "/shaders";
}

bool ShaderLibrary::IsPlainPath(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    // Checks one part between slashes at a time. For "a/b" the parts start at 0 and 2; then start
    // becomes 4, past the size of 3, and the loop ends.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, slash - start);
        // Refusing "." and ".." as whole parts keeps a name from climbing out of the folder, while
        // dots within a part, as in "a.b", are fine. An empty part comes from a doubled slash.
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                               c == '-' || c == '.';
            if (!plain) return false;
        }
        start = slash + 1;
    }
    return true;
}

std::string ShaderLibrary::PathFor(const std::string& name) {
    return IsPlainPath(name) ? Root() + "/" + name + ".glsl" : std::string();
}

// Drops only the library's references. A shader still held by a material stays alive, and the next
// Find of its name makes a separate object.
void ShaderLibrary::Clear() { TheLibrary().loaded.clear(); }

}  // namespace Brimwell::Engine
