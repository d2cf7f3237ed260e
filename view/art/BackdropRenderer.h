#pragma once
// Turns a background look into pixels. It owns the process's one backdrop material, writes every field
// of a look into that material's properties (Apply) and bakes the picture into a render target with a
// full-screen pass of the backdrop shader (pass 0); for shop thumbnails it also stamps a still frame of
// the look's particles (pass 1) into the same target.
//
// A target of any aspect ratio shows the centred window of the 1080 x 2400 design canvas that covers it
// (ViewFor), so one uniform scale maps design units to target pixels.
//
// Without the art catalog's backdrop material and without the "Brimwell/Backdrop" shader no material
// is made: IsReady() is false and every Bake returns false, leaving its target untouched; callers show
// a fallback. The material and the scratch arrays live for the process; Apply and Bake allocate nothing
// of their own. Main thread only; not re-entrant.
#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Engine {
class Material;
class PropertySheet;
class RenderTarget;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class BackgroundLook;
struct ArtCatalog;

class BackdropRenderer {
public:
    static constexpr int MaxBokeh = 12;
    static constexpr int MaxLayers = 4;
    static constexpr int ParticlesPass = 1;
    static constexpr const char* ShaderName = "Brimwell/Backdrop";

    BackdropRenderer() = delete;

    // Makes the material once (a copy of the catalog's backdrop material, else one on the shader) and
    // binds the motif atlas, the props texture and the skyline profiles again on every call. `art` may
    // be null.
    static void Setup(const ArtCatalog* art);
    static bool IsReady();
    // The shared material; null before a Setup that found one.
    static const std::shared_ptr<Engine::Material>& Material();

    // The window (x, y, w, h) of the design canvas a width x height target shows: the full height with
    // the sides cut when width / height (in single precision) is below 0.45, else the full width.
    static Engine::Vec4 ViewFor(float width, float height);
    // An RGBA8 target of at least 8 x 8, bilinear, clamped, no mip maps, cleared to transparent.
    static std::shared_ptr<Engine::RenderTarget> CreateTarget(int width, int height, const std::string& name);

    // Paints `look` into `target` (and, with `particles`, a still frame of its particles over it); the
    // active render target is the same afterwards. False, drawing nothing, for a null look or target or
    // without a material.
    static bool Bake(const BackgroundLook* look, Engine::RenderTarget* target, bool particles);
    // Writes all 56 backdrop properties of `look` for a width x height target.
    static void Apply(const BackgroundLook& look, Engine::PropertySheet& sheet, int width, int height);
    static void Apply(const BackgroundLook& look, Engine::Material& material, int width, int height);
    // Stamps the still frame of the look's particles into `target` with pass 1.
    static void DrawParticles(const BackgroundLook& look, Engine::RenderTarget* target);
    // The corners DrawParticles draws for a width x height target, four per quad, under a pixel
    // projection (origin lower-left).
    static void ParticleCorners(const BackgroundLook& look, int width, int height, std::vector<Engine::Vertex>& out);

    // The 56 property names, in contract order.
    static const std::vector<std::string>& PropertyNames();

    // Test hook: forgets the material, as in a process where no Setup has found one yet.
    static void ForgetMaterialForTests();
};

}  // namespace Brimwell::View
