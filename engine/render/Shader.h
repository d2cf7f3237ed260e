#pragma once
// A GPU program with numbered passes, read from a GLSL ES 3.00 file. Shaders are found by name:
// "Brimwell/Backdrop" is the asset "shaders/Brimwell/Backdrop.glsl", read through the asset door
// (engine/assets), or <folder>/Brimwell/Backdrop.glsl when a shader folder of its own is set.
//
// File form: lines before the first "#pass" are shared by every stage of every pass. Each
// "#pass N" (numbered 0, 1, ... in order) holds an optional "#blend" line, then "#vertex" and
// "#fragment" sections. The "#version 300 es" line and default precisions are added by the loader.
// A line `#include "Brimwell/Parts/TintVertex.glsli"` anywhere stands for the lines of that file
// (a plain relative path in the shader folder, read like the shaders; includes may nest 8 deep),
// less the comment lines at its top, which describe the piece and stay out of the shader. Line
// numbers in messages count the lines as expanded.
//   #blend alpha              straight alpha: src alpha, one minus src alpha (the default)
//   #blend alpha-keep-target  the same for colour, but the target's alpha stays as it was
//   #blend off                the pass writes its output as it stands
//   #blend premultiplied      the output is premultiplied colour: one, one minus src alpha
//                             (colour and alpha), which composites baked pictures exactly
// Vertex inputs by name: a_Position (vec3), a_Color (vec4), a_UV (vec2). Uniforms are the material's
// property names ("_MainTex", "_Colors[10]"); the engine also sets _MatrixMVP (mat4) and _Time
// (seconds, float) and _MainTexPremultiplied (float: 1 when the main texture's texels are premultiplied,
// 0 when straight). A sampler nobody set samples white; any other unset uniform is zero.
//
// Ownership: the shader library keeps one shared instance per name for the device's life.
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Engine {

enum class BlendMode { Alpha, AlphaKeepTarget, Off, Premultiplied };

struct ShaderPass;

class Shader {
public:
    // Compiles `source` (the file form above). Throws std::runtime_error with the compiler's log,
    // the shader name and the pass when a stage does not compile or link, or the form is wrong.
    static std::shared_ptr<Shader> FromSource(const std::string& name, const std::string& source);
    // `source` with its includes replaced by what they stand for; needs no device. Throws
    // std::runtime_error naming the shader, the line and the include that is missing, not a plain
    // path, or nested too deep.
    static std::string ExpandIncludes(const std::string& name, const std::string& source);
    // The shader of that name from the library, or null when there is no such file or it does not
    // compile (the reason goes to the error log). A drawer with a null shader draws nothing.
    static std::shared_ptr<Shader> Find(const std::string& name);

    ~Shader();
    Shader(const Shader&) = delete;
    // After a lost device: compiles and links every pass again from the kept source, in place, so
    // every material holding this shader draws again. False (logged) when it no longer compiles.
    bool Recreate();
    // Recreates every shader alive in the process (the device calls it after making a new context).
    static void RecreateAll();
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return name_; }
    int PassCount() const { return static_cast<int>(blends_.size()); }
    BlendMode Blend(int pass) const;
    // engine/render's own use: the pass, linked again first when its program was given back; null for
    // a pass that does not exist or no longer links (logged once per device).
    const ShaderPass* Pass(int pass);

    // For a shader drawn with only now and then (a bake): the device's programs, with what the driver
    // keeps of them (for a large shader, many megabytes), are given back once IdleFrames presented
    // frames have gone by without a draw with it, and linked again from the kept source at its next
    // draw. The shader object, and every material holding it, stays.
    void ReleaseWhenIdle() { releaseWhenIdle_ = true; }
    // Gives the programs back now, as an idle one would (they link again at the next draw).
    void ReleasePrograms();
    static constexpr int IdleFrames = 120;
    // False while the programs are given back (or before a lost device's shader links again).
    bool IsLinked() const { return !passes_.empty(); }
    // The device calls it once per presented frame.
    static void FrameEnded();

private:
    Shader() = default;
    std::string name_;
    std::string source_;
    std::vector<std::unique_ptr<ShaderPass>> passes_;
    std::vector<BlendMode> blends_;  // per pass, known while the programs are given back too
    bool releaseWhenIdle_ = false;
    int framesUnused_ = 0;
    unsigned failedGeneration_ = 0;  // the device under which linking again failed, so it is tried once
};

// Where shader files are looked for, and the cache of loaded shaders.
class ShaderLibrary {
public:
    // A folder holding the shader files, apart from the assets root; $BRIMWELL_SHADERS sets one too.
    // Unset, shaders are the "shaders/" folder of the asset door, and Root() tells <assets root>/shaders.
    static void SetRoot(const std::string& folder);
    static std::string Root();
    // The file a name maps to, or empty when the name is not a plain relative path (no "..", no
    // leading "/", only letters, digits, '_', '-', '.' and '/').
    static std::string PathFor(const std::string& name);
    // The same rule for a name that is used as it stands (an include's file name).
    static bool IsPlainPath(const std::string& name);
    // Forgets every loaded shader (the device went away, or the root changed).
    static void Clear();
};

}  // namespace Brimwell::Engine
