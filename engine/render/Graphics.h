#pragma once
// Immediate drawing on the live device: choose where to draw, blit a shader pass over a whole target,
// draw meshes and quads with a material, and read the result back. Scenes are drawn by SceneRenderer
// through these same calls.
//
// Every draw blends by its shader pass (straight alpha unless the pass says otherwise), with no depth
// test and no face culling. A null material, a material without shader or a pass the shader does not
// have draws nothing; so does a target whose storage is gone.
//
// Threading: main thread, with a GraphicsDevice alive.
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/PropertySheet.h"
#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Brimwell::Engine {

class Material;
class Mesh;
class RenderTarget;
class Texture;

// What the device was asked to do since the last ResetStats (benchmarks and tests read it).
struct RenderStats {
    std::uint64_t drawCalls = 0;      // glDrawElements calls of quads, vertices and blits
    std::uint64_t batches = 0;        // of those, the batched and immediate streamed ones
    std::uint64_t vertices = 0;       // streamed vertices
    std::uint64_t textureUploads = 0; // texture uploads with pixel data (whole or in part)
    std::uint64_t bytesUploaded = 0;  // their bytes
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Maps x in [left, right] and y in [bottom, top] to clip space; z is dropped (no depth).
Mat4 OrthographicProjection(float left, float right, float bottom, float top);

class Graphics {
public:
    // Where draws go: a render target, or the window when null. Sets the viewport to the whole of it.
    static void SetActiveTarget(RenderTarget* target);
    static RenderTarget* ActiveTarget();
    // Pixel size of the active target (the window's drawable size when none).
    static int TargetWidth();
    static int TargetHeight();
    // Fills the active target (ignores blending and the clip rectangle).
    static void Clear(Color color);

    // Makes `target` active and draws pass `pass` of `material` over every pixel, without clearing
    // first. gl_FragCoord.xy is the target pixel, origin lower-left; a_UV runs 0..1 over the target.
    // False when nothing was drawn.
    static bool Blit(RenderTarget* target, const Material* material, int pass);

    // The projection the next mesh and quad draws use (world or pixels to clip space).
    static void SetViewProjection(const Mat4& viewProjection);
    static const Mat4& ViewProjection();
    static void PushTransform();
    static void PopTransform();
    // x from 0 to the target's width, y from 0 to its height, origin lower-left.
    static void LoadPixelProjection();
    // Only pixels inside the rectangle (target pixels, origin lower-left) are drawn; none = all.
    static void SetClipRect(std::optional<PixelRect> rect);

    // Draws the mesh transformed by `model` and then the current projection. Values come from the
    // block first, then the material, then the defaults (zero, and white for samplers).
    // `mainTexture`, when given, feeds "_MainTex" above both.
    static bool DrawMesh(const Mesh& mesh, const Mat4& model, const Material* material, int pass,
                         const PropertySheet* block = nullptr, const std::shared_ptr<Texture>& mainTexture = nullptr);
    // Same, from vertices and triangle indices given now.
    static bool DrawVertices(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, const Mat4& model,
                             const Material* material, int pass, const PropertySheet* block = nullptr,
                             const std::shared_ptr<Texture>& mainTexture = nullptr);
    // Quads of four corners each (drawn as corners 0-1-2 and 0-2-3) under the current projection.
    static bool DrawQuads(std::span<const Vertex> corners, const Material* material, int pass,
                          const std::shared_ptr<Texture>& mainTexture = nullptr);

    // The active target's pixels, lower-left first.
    static Image ReadPixels();
    // A new texture holding the active target's pixels: RGBA8, clamped, with a full mip chain and
    // trilinear filtering. Null when the active target is gone.
    static std::shared_ptr<Texture> CopyToTexture(const std::string& name);

    // Colours go to the GPU as written (gamma space, no sRGB formats): always false here. Code that
    // would convert colours for a linear pipeline asks this first.
    static constexpr bool IsLinearColorSpace() { return false; }

    // Batching: consecutive DrawVertices and DrawQuads calls without a property block that share the
    // pass, material (at the same values), main texture, clip, target and projection go out as one
    // upload and one draw call, in the order they were made; anything else (a blit, a mesh, a clear,
    // a read-back, a texture change, another target) sends the queued draws first. On by default;
    // off, every call is its own draw (the reference path tests compare against).
    static void SetBatching(bool on);
    static bool Batching();
    // Sends the queued draws now (the display calls it before reading back or presenting).
    static void Flush();
    // Flushes and waits until the GPU has done everything asked of it (benchmarks time with it).
    static void Finish();
    static const RenderStats& Stats();
    // GL error checks after each GL step (always on in debug builds); tests switch them on.
    static void SetErrorChecks(bool on);
    static void ResetStats();

    // The value shaders read as _Time (seconds); the frame loop sets it once a frame.
    static void SetTime(float seconds);
    static float Time();
};

}  // namespace Brimwell::Engine
