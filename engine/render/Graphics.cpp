/*
 * Draws triangles through GL ES under one shared state of target, clip, projection and time.
 * Vertex draws without a property block are transformed on the CPU and queued; a draw that cannot
 * join the queue, or a change the queue does not record, sends it as a single draw call. Meshes
 * and draws with a block send the queue first and then go out directly, so call order stays
 * drawing order. The program and blend mode last set are remembered to skip repeated GL calls,
 * which works only while they are set through here.
 */
#include "engine/render/Graphics.h"

#include "core/Errors.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/GraphicsState.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace Brimwell::Engine {

namespace {

// The GL names, cached bindings and queue belong to one context and are cleared by Reset and
// Release. The time, the batching switch and the statistics outlive both.
struct State {
    std::shared_ptr<Texture> white;
    // Borrowed, not owned; null stands for the window. ForgetTarget clears it when the target goes
    // away.
    RenderTarget* activeTarget = nullptr;
    Mat4 viewProjection;
    std::vector<Mat4> stack;
    // In pixels of the target; empty means unclipped. It reaches GL only when ApplyPassState
    // readies a draw.
    std::optional<PixelRect> clip;
    float time = 0.0f;
    unsigned streamArray = 0;
    unsigned streamVertices = 0;
    unsigned streamIndices = 0;
    // Gather's output, reused by each call: a pointer it returned holds only until the next
    // Gather.
    std::vector<float> scratch;
    std::vector<std::uint32_t> quadIndices;

    // Draws waiting to go out as one: same pass, material (at the same values), main texture, clip,
    // target and projection. Vertices are already in the projection's space.
    struct Pending {
        const ShaderPass* pass = nullptr;
        // Borrowed, whereas the texture is shared: the material has to stay alive until its queued
        // draws are sent.
        const Material* material = nullptr;
        std::uint64_t materialVersion = 0;
        std::shared_ptr<Texture> texture;
        std::optional<PixelRect> clip;
        RenderTarget* target = nullptr;
        Mat4 viewProjection;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        bool Empty() const { return indices.empty(); }
    } pending;
    bool batching = true;
    // Set while Flush is sending, so that a Flush reached from inside it returns at once.
    bool flushing = false;

    // What the GL context was last told, to skip repeating it.
    unsigned boundProgram = 0;
    // -1 means unknown and makes the next ApplyBlend send its mode in full.
    int blend = -1;
    // What a program's uniforms were last filled from. GL keeps uniform values in the program
    // object, so they survive a switch to another program and back, and one key per program is
    // enough.
    struct UniformKey {
        const Material* material = nullptr;
        std::uint64_t version = 0;
        Mat4 mvp;
        float time = -1;
        const Texture* mainTexture = nullptr;
        bool valid = false;
    };
    std::unordered_map<unsigned, UniformKey> uniformKeys;  // by program

    RenderStats stats;
};

void FlushIfQueuedWith(const PropertySheet& sheet);

// Never destroyed: targets and textures held in other statics may still be freed at exit.
State& S() {
    static State* const state = [] {
        // Installed together with the state, so no draw can be queued before writes to materials
        // are watched.
        PropertySheet::SetWriteHook(&FlushIfQueuedWith);
        return new State();
    }();
    return *state;
}

// A material about to change while draws queued with it wait: they go out with the values they had.
void FlushIfQueuedWith(const PropertySheet& sheet) {
    const State::Pending& q = S().pending;
    // Sheets are compared by address, so writing to a property block or to another material leaves
    // the queue alone. Without a context nothing can be sent.
    if (q.material != nullptr && !q.Empty() && &q.material->Properties() == &sheet && Gl::HasContext()) Graphics::Flush();
}

const int MainTexId = PropertyId("_MainTex");

void RequireDevice() {
    if (!Gl::HasContext()) throw InvalidOperationError("No graphics device exists.");
}

// Binds the framebuffer of the active target; false when that target has lost its storage.
bool BindActiveFramebuffer() {
    RenderTarget* target = S().activeTarget;
    if (target == nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    const unsigned framebuffer = target->GlFramebuffer();
    // Binding 0 would select the window, and the draw would land there instead of in the lost
    // target.
    if (framebuffer == 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void ApplyBlend(BlendMode mode) {
    if (S().blend == static_cast<int>(mode)) return;
    S().blend = static_cast<int>(mode);
    switch (mode) {
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The source colour already carries its alpha, so it is added at full weight.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Alpha:
            // Colour blends by the source alpha; alpha composites "over", so a sprite drawn into a
            // transparent target leaves its own coverage there rather than alpha squared.
            glEnable(GL_BLEND);
            // Source alpha 0.5 over an empty target leaves 0.5 * 1 + 0 = 0.5; GL_SRC_ALPHA as the
            // alpha factor would leave 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::AlphaKeepTarget:
            glEnable(GL_BLEND);
            // The alpha factors zero and one leave the target's alpha as it was; only its colour
            // changes.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Off: glDisable(GL_BLEND); break;
    }
}

// The block's value wins over the material's; null when neither has the property.
const PropertyValue* Lookup(int id, const PropertySheet* block, const PropertySheet& material) {
    if (block != nullptr) {
        if (const PropertyValue* v = block->Find(id)) return v;
    }
    return material.Find(id);
}

bool IsVectorKind(PropertyKind kind) {
    return kind == PropertyKind::Color || kind == PropertyKind::Vector || kind == PropertyKind::VectorArray;
}

// Lays out `count` elements of `components` floats from the value; what is missing is zero.
const float* Gather(const PropertyValue* value, int count, int components) {
    std::vector<float>& out = S().scratch;
    out.assign(static_cast<std::size_t>(count * components), 0.0f);
    if (value == nullptr || value->kind == PropertyKind::Texture) return out.data();
    // Vector kinds hold four floats per element whatever the uniform takes; other kinds are packed
    // tightly. For two vec2 from the vectors 1 2 3 4 and 5 6 7 8, the output is 1 2 5 6.
    const int stride = IsVectorKind(value->kind) ? 4 : components;
    const int available = static_cast<int>(value->data.size());
    for (int e = 0; e < count; ++e) {
        for (int c = 0; c < components && c < stride; ++c) {
            const int from = e * stride + c;
            if (from < available) out[static_cast<std::size_t>(e * components + c)] = value->data[static_cast<std::size_t>(from)];
        }
    }
    return out.data();
}

// Compares bits, not numbers: 0 and -0 count as different, which costs a repeated upload or a new
// batch but never a wrong picture.
bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Sets the pass's uniforms. Values (everything but the samplers) are skipped when this program last
// got the same material at the same version, no block, the same matrix and time; samplers are bound
// every time, because texture units are shared by every program.
void BindUniforms(const ShaderPass& pass, const Mat4& mvp, const Material& owner, const PropertySheet* block,
                  const std::shared_ptr<Texture>& mainTexture) {
    const PropertySheet& material = owner.Properties();
    State::UniformKey& key = S().uniformKeys[pass.program];
    const Texture* main = mainTexture.get();
    // Has to be worked out before the key is overwritten below, or each draw would match itself.
    const bool same = key.valid && block == nullptr && key.material == &owner && key.version == material.Version() &&
                      key.time == S().time && SameMatrix(key.mvp, mvp) && key.mainTexture == main;
    if (block == nullptr) {
        key = {&owner, material.Version(), mvp, S().time, main, true};
    } else {
        // A block leaves values in the program that no material version describes, so the next
        // draw must send them all again.
        key.valid = false;
    }
    if (!same) {
        if (pass.mvpLocation >= 0) glUniformMatrix4fv(pass.mvpLocation, 1, GL_FALSE, mvp.m);
        if (pass.timeLocation >= 0) glUniform1f(pass.timeLocation, S().time);
        if (pass.mainTexPremultipliedLocation >= 0) {
            const bool premultiplied = main == nullptr || !main->IsAlive() || main->premultiplied;
            glUniform1f(pass.mainTexPremultipliedLocation, premultiplied ? 1.0f : 0.0f);
        }
    }
    int unit = 0;
    for (const ShaderUniform& u : pass.uniforms) {
        if (same && u.type != GL_SAMPLER_2D) continue;
        const PropertyValue* value = Lookup(u.propertyId, block, material);
        switch (u.type) {
            case GL_SAMPLER_2D: {
                const Texture* texture = nullptr;
                // The texture passed in with the draw comes before the property's own; a missing
                // or dead one becomes plain white, so the sampler has a live texture to read.
                if (mainTexture && u.propertyId == MainTexId) texture = mainTexture.get();
                else if (value != nullptr && value->texture) texture = value->texture.get();
                if (texture == nullptr || !texture->IsAlive()) texture = GraphicsState::WhiteTexture().get();
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, texture->GlName());
                // Units are handed out in the order of pass.uniforms, which does not change
                // between draws, so the program still holds the right number when the rest
                // matched.
                if (!same) glUniform1i(u.location, unit);
                ++unit;
                break;
            }
            case GL_FLOAT: glUniform1fv(u.location, u.count, Gather(value, u.count, 1)); break;
            case GL_FLOAT_VEC2: glUniform2fv(u.location, u.count, Gather(value, u.count, 2)); break;
            case GL_FLOAT_VEC3: glUniform3fv(u.location, u.count, Gather(value, u.count, 3)); break;
            case GL_FLOAT_VEC4: glUniform4fv(u.location, u.count, Gather(value, u.count, 4)); break;
            case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, u.count, GL_FALSE, Gather(value, u.count, 16)); break;
            case GL_INT: {
                const float* f = Gather(value, u.count, 1);
                std::vector<GLint> ints(static_cast<std::size_t>(u.count));
                // Properties are stored as floats; rounding turns 2.9999 into 3 where a plain cast
                // would give 2.
                for (int i = 0; i < u.count; ++i) ints[static_cast<std::size_t>(i)] = static_cast<GLint>(std::lround(f[i]));
                glUniform1iv(u.location, u.count, ints.data());
                break;
            }
            default: break;  // kinds no material property can feed
        }
    }
    // Code that binds a texture without choosing a unit, such as CopyToTexture, then works on unit
    // 0.
    glActiveTexture(GL_TEXTURE0);
}

// Makes program, blend, target and clip ready for pass `p`; false when the target is gone.
bool ApplyPassState(const ShaderPass* p) {
    if (!BindActiveFramebuffer()) return false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (const auto& clip = S().clip) {
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative scissor size and would keep the previous rectangle; zero clips
        // everything away.
        glScissor(clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    ApplyBlend(p->blend);
    if (S().boundProgram != p->program) {
        glUseProgram(p->program);
        S().boundProgram = p->program;
    }
    return true;
}

// Sends what is queued, then readies an immediate draw; null when this draw must draw nothing.
const ShaderPass* Prepare(const Material* material, int pass) {
    RequireDevice();
    // Sent before the checks below, so earlier draws go out first even when this one turns out to
    // draw nothing.
    Graphics::Flush();
    if (material == nullptr || !material->GetShader()) return nullptr;
    const ShaderPass* p = material->GetShader()->Pass(pass);
    // A program name belongs to the device it was made under; with another generation it could
    // mean nothing or something else.
    if (p == nullptr || p->generation != GraphicsDevice::Generation()) return nullptr;
    return ApplyPassState(p) ? p : nullptr;
}

// Called before anything is queued or uploaded, so a bad index throws with the queue intact and GL
// never reads past the vertex buffer.
void CheckIndices(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    for (const std::uint32_t i : indices) {
        if (i >= vertices.size()) throw ArgumentOutOfRangeError("indices", "A triangle index is not below the vertex count.");
    }
}

// One upload of the vertices and indices and one draw, with everything else already bound.
void Submit(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    GraphicsState::BindStreamBuffers();
    // Replacing the whole store each time lets the driver hand out fresh memory instead of waiting
    // for earlier draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    // The vertex array records element buffer bindings; unbinding it keeps later ones from
    // altering it.
    glBindVertexArray(0);
    RenderStats& stats = S().stats;
    ++stats.drawCalls;
    ++stats.batches;
    stats.vertices += vertices.size();
    Gl::Check("draw");
}

bool StreamDraw(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& mvp,
                const Material* material, int pass, const PropertySheet* block, const std::shared_ptr<Texture>& mainTexture) {
    if (vertices.empty() || indices.empty()) return false;
    CheckIndices(vertices, indices);
    const ShaderPass* p = Prepare(material, pass);
    if (p == nullptr) return false;
    BindUniforms(*p, mvp, *material, block, mainTexture);
    Submit(vertices, indices);
    return true;
}

bool SameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

// Queues a draw without a property block behind the pending ones when it can share their draw call,
// otherwise sends the pending ones first. The vertices are moved into the projection's space here, so
// draws with different model matrices share a batch.
bool BatchDraw(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& model,
               const Material* material, int pass, const std::shared_ptr<Texture>& mainTexture) {
    if (vertices.empty() || indices.empty()) return false;
    CheckIndices(vertices, indices);
    RequireDevice();
    if (material == nullptr || !material->GetShader()) return false;
    const ShaderPass* p = material->GetShader()->Pass(pass);
    if (p == nullptr || p->generation != GraphicsDevice::Generation()) return false;
    State& s = S();
    // Checked now because the caller gets its answer here; a target found lost in Flush can no
    // longer be reported.
    if (s.activeTarget != nullptr && s.activeTarget->GlFramebuffer() == 0) return false;
    State::Pending& q = s.pending;
    // Everything compared here is fixed for the length of one draw call. An empty queue never
    // counts as joined, so its fields are filled in afresh below. The vertex limit applies to
    // joining only: a single larger draw still starts a batch of its own.
    const bool joins = !q.Empty() && q.pass == p && q.material == material &&
                       q.materialVersion == material->Properties().Version() && q.texture == mainTexture &&
                       SameClip(q.clip, s.clip) && q.target == s.activeTarget && SameMatrix(q.viewProjection, s.viewProjection) &&
                       q.vertices.size() + vertices.size() <= 0xFFFFFFu;
    if (!joins) {
        // Must come before the fields are overwritten, or the waiting vertices would be drawn with
        // the new draw's pass, texture and clip.
        Graphics::Flush();
        q.pass = p;
        q.material = material;
        q.materialVersion = material->Properties().Version();
        q.texture = mainTexture;
        q.clip = s.clip;
        q.target = s.activeTarget;
        q.viewProjection = s.viewProjection;
    }
    // Taken before the new vertices are appended: with 4 already queued, the indices 0, 1, 2
    // become 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(q.vertices.size());
    const bool identity = SameMatrix(model, Mat4::Identity());
    for (const Vertex& v : vertices) {
        Vertex moved = v;
        if (!identity) moved.position = model.MultiplyPoint(v.position);
        q.vertices.push_back(moved);
    }
    for (const std::uint32_t i : indices) q.indices.push_back(base + i);
    // True means accepted; the pixels appear with a later Flush.
    return true;
}

}  // namespace

// ---- internal state ----

namespace GraphicsState {

// Starts from a blank context: queued draws are dropped unsent, and the stream buffer names are
// forgotten without a GL delete, unlike in Release.
void Reset() {
    State& s = S();
    s.pending = {};
    s.boundProgram = 0;
    s.blend = -1;
    s.uniformKeys.clear();
    s.white.reset();
    s.activeTarget = nullptr;
    s.viewProjection = Mat4::Identity();
    s.stack.clear();
    s.clip.reset();
    s.streamArray = s.streamVertices = s.streamIndices = 0;
}

// Frees what this state holds in GL, so it belongs before the context goes. Draws still queued are
// dropped, not sent; a caller that wants them has to flush first.
void Release() {
    State& s = S();
    s.pending = {};
    s.uniformKeys.clear();
    s.boundProgram = 0;
    s.blend = -1;
    s.white.reset();
    if (s.streamArray != 0 && Gl::HasContext()) {
        glDeleteVertexArrays(1, &s.streamArray);
        glDeleteBuffers(1, &s.streamVertices);
        glDeleteBuffers(1, &s.streamIndices);
    }
    s.streamArray = s.streamVertices = s.streamIndices = 0;
    s.activeTarget = nullptr;
}

const std::shared_ptr<Texture>& WhiteTexture() {
    State& s = S();
    // Made on first use, and again once the old texture is no longer alive.
    if (!s.white || !s.white->IsAlive()) {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        s.white = Texture::Create(1, 1, TextureFormat::Rgba8, white);
        s.white->name = "White";
    }
    return s.white;
}

void FlushPending() {
    // Sending needs GL, so without a context the queue stays as it is.
    if (Gl::HasContext()) Graphics::Flush();
}

void CountUpload(std::size_t bytes) {
    ++S().stats.textureUploads;
    S().stats.bytesUploaded += bytes;
}

// GL may give a deleted program's name to the next one. A leftover entry would then skip
// glUseProgram or the uniforms for a program that never received them.
void ForgetProgram(unsigned program) {
    S().uniformKeys.erase(program);
    if (S().boundProgram == program) S().boundProgram = 0;
}

void ForgetTarget(const RenderTarget* target) {
    // Draws waiting for this target are dropped, since the queue would otherwise keep a dangling
    // pointer. If it was the active one, drawing falls back to the window.
    if (S().pending.target == target) S().pending = {};
    if (S().activeTarget == target) S().activeTarget = nullptr;
}


void BindStreamBuffers() {
    State& s = S();
    if (s.streamArray == 0) {
        glGenVertexArrays(1, &s.streamArray);
        glGenBuffers(1, &s.streamVertices);
        glGenBuffers(1, &s.streamIndices);
        glBindVertexArray(s.streamArray);
        glBindBuffer(GL_ARRAY_BUFFER, s.streamVertices);
        // The attribute pointers capture the array buffer bound at this moment, so the vertex
        // buffer has to be bound first.
        SetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.streamIndices);
    }
    glBindVertexArray(s.streamArray);
    // The vertex array remembers the element buffer but not this binding, and glBufferData in
    // Submit writes to whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVertices);
}

}  // namespace GraphicsState

// ---- public calls ----

Mat4 OrthographicProjection(float left, float right, float bottom, float top) {
    Mat4 r;
    // For left 0 and right 800 the scale is 0.0025 and the shift -1, so x = 0 lands at -1 and x =
    // 800 at 1.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    // Depth is flattened, so no z value gets a vertex clipped; with the depth test off, drawing
    // order alone decides what is in front.
    r.m[10] = 0.0f;
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    return r;
}

void Graphics::SetActiveTarget(RenderTarget* target) {
    RequireDevice();
    // ApplyPassState binds the queue's framebuffer but does not set a viewport, so the queue must
    // go out while the viewport still fits its target.
    Flush();
    S().activeTarget = target;
    if (BindActiveFramebuffer()) glViewport(0, 0, TargetWidth(), TargetHeight());
}

RenderTarget* Graphics::ActiveTarget() { return S().activeTarget; }

int Graphics::TargetWidth() {
    if (S().activeTarget != nullptr) return S().activeTarget->Width();
    const GraphicsDevice* device = GraphicsDevice::Current();
    return device ? device->PixelWidth() : 0;
}

int Graphics::TargetHeight() {
    if (S().activeTarget != nullptr) return S().activeTarget->Height();
    const GraphicsDevice* device = GraphicsDevice::Current();
    return device ? device->PixelHeight() : 0;
}

void Graphics::Clear(Color color) {
    RequireDevice();
    Flush();
    if (!BindActiveFramebuffer()) return;
    // glClear obeys the scissor; the next draw turns it on again if a clip is set.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool Graphics::Blit(RenderTarget* target, const Material* material, int pass) {
    // The target stays active after the call.
    SetActiveTarget(target);
    // Already in clip space, so with the identity matrix they cover the target whatever its size.
    static constexpr std::array<Vertex, 4> corners{{
        {{-1, -1, 0}, Color::White(), {0, 0}},
        {{1, -1, 0}, Color::White(), {1, 0}},
        {{1, 1, 0}, Color::White(), {1, 1}},
        {{-1, 1, 0}, Color::White(), {0, 1}},
    }};
    static constexpr std::array<std::uint32_t, 6> indices{0, 1, 2, 0, 2, 3};
    const auto clip = S().clip;
    // The caller's clip is set aside for this draw, so the whole target is covered, and put back
    // afterwards.
    S().clip.reset();
    const bool drawn = StreamDraw(corners, indices, Mat4::Identity(), material, pass, nullptr, nullptr);
    S().clip = clip;
    return drawn;
}

// No flush is needed: the queue keeps its own copy, and BatchDraw starts a new batch when the
// matrices differ.
void Graphics::SetViewProjection(const Mat4& viewProjection) { S().viewProjection = viewProjection; }

const Mat4& Graphics::ViewProjection() { return S().viewProjection; }

void Graphics::PushTransform() { S().stack.push_back(S().viewProjection); }

void Graphics::PopTransform() {
    if (S().stack.empty()) throw InvalidOperationError("PopTransform without a matching PushTransform.");
    S().viewProjection = S().stack.back();
    S().stack.pop_back();
}

void Graphics::LoadPixelProjection() {
    // One unit per pixel with the origin at the bottom left. The size is read now, so this comes
    // after SetActiveTarget.
    S().viewProjection = OrthographicProjection(0.0f, static_cast<float>(TargetWidth()), 0.0f, static_cast<float>(TargetHeight()));
}

// Takes effect from the next draw; queued draws keep the clip they were queued with.
void Graphics::SetClipRect(std::optional<PixelRect> rect) { S().clip = rect; }

bool Graphics::DrawMesh(const Mesh& mesh, const Mat4& model, const Material* material, int pass,
                        const PropertySheet* block, const std::shared_ptr<Texture>& mainTexture) {
    const ShaderPass* p = Prepare(material, pass);
    if (p == nullptr) return false;
    if (!mesh.BindForDraw()) {
        glBindVertexArray(0);
        return false;
    }
    // The model matrix applies first, then the projection. The vertices stay on the GPU, so moving
    // a mesh costs one matrix upload.
    BindUniforms(*p, S().viewProjection * model, *material, block, mainTexture);
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Only drawCalls goes up, so batches counts the streamed draws alone.
    ++S().stats.drawCalls;
    Gl::Check("mesh draw");
    return true;
}

bool Graphics::DrawVertices(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& model,
                            const Material* material, int pass, const PropertySheet* block,
                            const std::shared_ptr<Texture>& mainTexture) {
    // An empty block changes nothing, so such a draw can still share a batch.
    if (S().batching && (block == nullptr || block->Empty()))
        return BatchDraw(vertices, indices, model, material, pass, mainTexture);
    return StreamDraw(vertices, indices, S().viewProjection * model, material, pass, block, mainTexture);
}

bool Graphics::DrawQuads(std::span<const Vertex> corners, const Material* material, int pass,
                         const std::shared_ptr<Texture>& mainTexture) {
    if (corners.size() % 4 != 0) throw ArgumentError("Quads need four corners each.", "corners");
    std::vector<std::uint32_t>& indices = S().quadIndices;
    indices.clear();
    for (std::uint32_t q = 0; q < corners.size() / 4; ++q) {
        const std::uint32_t b = q * 4;
        // Corners run around the quad, and both triangles share the diagonal from the first to the
        // third. The second quad gives 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    if (S().batching) return BatchDraw(corners, indices, Mat4::Identity(), material, pass, mainTexture);
    return StreamDraw(corners, indices, S().viewProjection, material, pass, nullptr, mainTexture);
}

Image Graphics::ReadPixels() {
    RequireDevice();
    Flush();
    const int w = TargetWidth();
    const int h = TargetHeight();
    if (w < 1 || h < 1 || !BindActiveFramebuffer()) return {};
    // Casting the width first keeps the product from overflowing an int.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL delivers the bottom row first.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    Gl::Check("read-back");
    return Image(w, h, std::move(bytes));
}

std::shared_ptr<Texture> Graphics::CopyToTexture(const std::string& name) {
    RequireDevice();
    Flush();
    const int w = TargetWidth();
    const int h = TargetHeight();
    if (w < 1 || h < 1 || !BindActiveFramebuffer()) return nullptr;
    auto texture = Texture::Create(w, h, TextureFormat::Rgba8, {}, false);
    texture->name = name;
    texture->premultiplied = true;
    glBindTexture(GL_TEXTURE_2D, texture->GlName());
    // Copies within GL, without a trip through main memory. The mipmaps come after it because they
    // are built from the level filled here.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    texture->GenerateMipmaps();
    texture->SetFilter(FilterMode::Trilinear);
    Gl::Check("copy to texture");
    return texture;
}

void Graphics::SetTime(float seconds) {
    // The queue does not record the time, so draws made under the old one are sent before it
    // changes.
    if (S().time != seconds) Flush();
    S().time = seconds;
}

void Graphics::Flush() {
    State& s = S();
    if (s.flushing || s.pending.Empty()) return;
    s.flushing = true;
    // The batch is taken out before sending, so anything that looks at the queue meanwhile finds
    // it empty.
    State::Pending q = std::move(s.pending);
    s.pending = {};
    // The pending draws go out under the state they were queued with.
    RenderTarget* const target = s.activeTarget;
    const auto clip = s.clip;
    // ApplyPassState reads target and clip from the shared state, so the batch's own values stand
    // in until the draw is done.
    s.activeTarget = q.target;
    s.clip = q.clip;
    const ShaderPass* p = q.pass;
    // When the device has been replaced or the target has lost its storage, the batch is dropped
    // without an error.
    if (p != nullptr && q.material != nullptr && p->generation == GraphicsDevice::Generation() && ApplyPassState(p)) {
        // The vertices were moved by their model matrices when queued, so the projection alone is
        // the full matrix.
        BindUniforms(*p, q.viewProjection, *q.material, nullptr, q.texture);
        Submit(q.vertices, q.indices);
    }
    // Only the fields go back; GL keeps the batch's framebuffer bound until the next
    // BindActiveFramebuffer.
    s.activeTarget = target;
    s.clip = clip;
    // Keep the buffers' capacity for the next batch.
    q.vertices.clear();
    q.indices.clear();
    s.pending.vertices = std::move(q.vertices);
    s.pending.indices = std::move(q.indices);
    s.flushing = false;
}

void Graphics::Finish() {
    RequireDevice();
    Flush();
    // Blocks until the GPU has carried out everything sent so far, which is why the queue goes
    // first.
    glFinish();
}

void Graphics::SetBatching(bool on) {
    if (!on) Flush();
    S().batching = on;
}

bool Graphics::Batching() { return S().batching; }

// Draws are counted when sent, so those still queued are missing until a Flush.
const RenderStats& Graphics::Stats() { return S().stats; }

void Graphics::ResetStats() { S().stats = {}; }

void Graphics::SetErrorChecks(bool on) { Gl::SetErrorChecks(on); }

float Graphics::Time() { return S().time; }

}  // namespace Brimwell::Engine
