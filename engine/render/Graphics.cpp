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

namespace Brimwell::Engine {

namespace {

struct State {
    std::shared_ptr<Texture> white;
    RenderTarget* activeTarget = nullptr;
    Mat4 viewProjection;
    std::vector<Mat4> stack;
    std::optional<PixelRect> clip;
    float time = 0.0f;
    unsigned streamArray = 0;
    unsigned streamVertices = 0;
    unsigned streamIndices = 0;
    std::vector<float> scratch;
    std::vector<std::uint32_t> quadIndices;
};

// Never destroyed: targets and textures held in other statics may still be freed at exit.
State& S() {
    static State* const state = new State();
    return *state;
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
    if (framebuffer == 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void ApplyBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
            // Colour blends by the source alpha; alpha composites "over", so a sprite drawn into a
            // transparent target leaves its own coverage there rather than alpha squared.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::AlphaKeepTarget:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Off: glDisable(GL_BLEND); break;
    }
}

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

void BindUniforms(const ShaderPass& pass, const Mat4& mvp, const PropertySheet& material, const PropertySheet* block,
                  const std::shared_ptr<Texture>& mainTexture) {
    if (pass.mvpLocation >= 0) glUniformMatrix4fv(pass.mvpLocation, 1, GL_FALSE, mvp.m);
    if (pass.timeLocation >= 0) glUniform1f(pass.timeLocation, S().time);
    int unit = 0;
    for (const ShaderUniform& u : pass.uniforms) {
        const PropertyValue* value = Lookup(u.propertyId, block, material);
        switch (u.type) {
            case GL_SAMPLER_2D: {
                const Texture* texture = nullptr;
                if (mainTexture && u.propertyId == MainTexId) texture = mainTexture.get();
                else if (value != nullptr && value->texture) texture = value->texture.get();
                if (texture == nullptr || !texture->IsAlive()) texture = GraphicsState::WhiteTexture().get();
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, texture->GlName());
                glUniform1i(u.location, unit);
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
                for (int i = 0; i < u.count; ++i) ints[static_cast<std::size_t>(i)] = static_cast<GLint>(std::lround(f[i]));
                glUniform1iv(u.location, u.count, ints.data());
                break;
            }
            default: break;  // kinds no material property can feed
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Makes program, blend, target and clip ready; null when this draw must draw nothing.
const ShaderPass* Prepare(const Material* material, int pass) {
    RequireDevice();
    if (material == nullptr || !material->GetShader()) return nullptr;
    const ShaderPass* p = material->GetShader()->Pass(pass);
    if (p == nullptr || p->generation != GraphicsDevice::Generation()) return nullptr;
    if (!BindActiveFramebuffer()) return nullptr;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (const auto& clip = S().clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    ApplyBlend(p->blend);
    glUseProgram(p->program);
    return p;
}

bool StreamDraw(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& mvp,
                const Material* material, int pass, const PropertySheet* block, const std::shared_ptr<Texture>& mainTexture) {
    if (vertices.empty() || indices.empty()) return false;
    for (const std::uint32_t i : indices) {
        if (i >= vertices.size()) throw ArgumentOutOfRangeError("indices", "A triangle index is not below the vertex count.");
    }
    const ShaderPass* p = Prepare(material, pass);
    if (p == nullptr) return false;
    BindUniforms(*p, mvp, material->Properties(), block, mainTexture);
    GraphicsState::BindStreamBuffers();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    Gl::Check("draw");
    return true;
}

}  // namespace

// ---- internal state ----

namespace GraphicsState {

void Reset() {
    State& s = S();
    s.white.reset();
    s.activeTarget = nullptr;
    s.viewProjection = Mat4::Identity();
    s.stack.clear();
    s.clip.reset();
    s.streamArray = s.streamVertices = s.streamIndices = 0;
}

void Release() {
    State& s = S();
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
    if (!s.white || !s.white->IsAlive()) {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        s.white = Texture::Create(1, 1, TextureFormat::Rgba8, white);
        s.white->name = "White";
    }
    return s.white;
}

void ForgetTarget(const RenderTarget* target) {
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
        SetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.streamIndices);
    }
    glBindVertexArray(s.streamArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVertices);
}

}  // namespace GraphicsState

// ---- public calls ----

Mat4 OrthographicProjection(float left, float right, float bottom, float top) {
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = 0.0f;
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    return r;
}

void Graphics::SetActiveTarget(RenderTarget* target) {
    RequireDevice();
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
    if (!BindActiveFramebuffer()) return;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool Graphics::Blit(RenderTarget* target, const Material* material, int pass) {
    SetActiveTarget(target);
    static constexpr std::array<Vertex, 4> corners{{
        {{-1, -1, 0}, Color::White(), {0, 0}},
        {{1, -1, 0}, Color::White(), {1, 0}},
        {{1, 1, 0}, Color::White(), {1, 1}},
        {{-1, 1, 0}, Color::White(), {0, 1}},
    }};
    static constexpr std::array<std::uint32_t, 6> indices{0, 1, 2, 0, 2, 3};
    const auto clip = S().clip;
    S().clip.reset();
    const bool drawn = StreamDraw(corners, indices, Mat4::Identity(), material, pass, nullptr, nullptr);
    S().clip = clip;
    return drawn;
}

void Graphics::SetViewProjection(const Mat4& viewProjection) { S().viewProjection = viewProjection; }

const Mat4& Graphics::ViewProjection() { return S().viewProjection; }

void Graphics::PushTransform() { S().stack.push_back(S().viewProjection); }

void Graphics::PopTransform() {
    if (S().stack.empty()) throw InvalidOperationError("PopTransform without a matching PushTransform.");
    S().viewProjection = S().stack.back();
    S().stack.pop_back();
}

void Graphics::LoadPixelProjection() {
    S().viewProjection = OrthographicProjection(0.0f, static_cast<float>(TargetWidth()), 0.0f, static_cast<float>(TargetHeight()));
}

void Graphics::SetClipRect(std::optional<PixelRect> rect) { S().clip = rect; }

bool Graphics::DrawMesh(const Mesh& mesh, const Mat4& model, const Material* material, int pass,
                        const PropertySheet* block, const std::shared_ptr<Texture>& mainTexture) {
    const ShaderPass* p = Prepare(material, pass);
    if (p == nullptr) return false;
    if (!mesh.BindForDraw()) {
        glBindVertexArray(0);
        return false;
    }
    BindUniforms(*p, S().viewProjection * model, material->Properties(), block, mainTexture);
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    Gl::Check("mesh draw");
    return true;
}

bool Graphics::DrawVertices(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& model,
                            const Material* material, int pass, const PropertySheet* block,
                            const std::shared_ptr<Texture>& mainTexture) {
    return StreamDraw(vertices, indices, S().viewProjection * model, material, pass, block, mainTexture);
}

bool Graphics::DrawQuads(std::span<const Vertex> corners, const Material* material, int pass,
                         const std::shared_ptr<Texture>& mainTexture) {
    if (corners.size() % 4 != 0) throw ArgumentError("Quads need four corners each.", "corners");
    std::vector<std::uint32_t>& indices = S().quadIndices;
    indices.clear();
    for (std::uint32_t q = 0; q < corners.size() / 4; ++q) {
        const std::uint32_t b = q * 4;
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    return StreamDraw(corners, indices, S().viewProjection, material, pass, nullptr, mainTexture);
}

Image Graphics::ReadPixels() {
    RequireDevice();
    const int w = TargetWidth();
    const int h = TargetHeight();
    if (w < 1 || h < 1 || !BindActiveFramebuffer()) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    Gl::Check("read-back");
    return Image(w, h, std::move(bytes));
}

std::shared_ptr<Texture> Graphics::CopyToTexture(const std::string& name) {
    RequireDevice();
    const int w = TargetWidth();
    const int h = TargetHeight();
    if (w < 1 || h < 1 || !BindActiveFramebuffer()) return nullptr;
    auto texture = Texture::Create(w, h, TextureFormat::Rgba8, {}, false);
    texture->name = name;
    glBindTexture(GL_TEXTURE_2D, texture->GlName());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    texture->GenerateMipmaps();
    texture->SetFilter(FilterMode::Trilinear);
    Gl::Check("copy to texture");
    return texture;
}

void Graphics::SetTime(float seconds) { S().time = seconds; }

float Graphics::Time() { return S().time; }

}  // namespace Brimwell::Engine
