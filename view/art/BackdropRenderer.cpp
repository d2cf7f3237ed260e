/*
 * Packs the fields of a look into shader properties and draws them into a render target, first as
 * one full-screen pass and then, on request, as particle quads. Setup has to come before Bake,
 * since it alone makes the material, and has to run again after a change of device. Bake drives
 * the rest: Apply fills the properties, a blit paints them, and DrawParticles adds the quads that
 * ParticleCorners works out. The material, the property ids and the scratch arrays sit in one
 * state reached through S(), which first drops a material left from another device generation; the
 * scratch contents last only until the next call.
 */
#include "view/art/BackdropRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BackdropProfiles.h"
#include "view/art/BackgroundLook.h"
#include "view/art/ParticleField.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Brimwell::View {
namespace {

using Engine::Color;
using Engine::Vec4;

// The contract's property names, in its order; Ids below index this list.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names{
        "_View", "_Target", "_Motifs", "_Profiles", "_SkyTop", "_SkyMid", "_SkyLow", "_SkyBottom", "_SkyStops",
        "_Stars", "_StarsColor", "_StarsBand", "_Noise", "_NoiseA", "_NoiseB", "_NoiseBand", "_Rays", "_RaysOrigin",
        "_RaysColor", "_Glow", "_GlowColor", "_Glow2", "_Glow2Color", "_Body", "_BodyColor", "_BodyColor2",
        "_BodyExtra", "_Bokeh", "_BokehCount", "_BokehColor", "_Pattern", "_PatternMotifs", "_PatternLook",
        "_PatternColor", "_Sprinkle", "_SprinkleMotifs", "_SprinkleBand", "_SprinkleColor", "_Layer", "_LayerTop",
        "_LayerLow", "_LayerOpt", "_LayerCount", "_WindowColor", "_RimColor", "_LayerWin", "_Props", "_LayerProp",
        "_LayerPropOpt", "_Floor", "_FloorA", "_FloorB", "_FloorC", "_FloorLine", "_Vignette", "_VignetteColor"};
    return names;
}

// Entry i stands for string i of Names(), so a property is added, moved or removed at the same
// place in both lists. A shift in just one of them would send the values after it to the wrong
// properties. NameCount has to stay last, because it sizes the id array.
enum Name {
    View, Target, Motifs, Profiles, SkyTop, SkyMid, SkyLow, SkyBottom, SkyStops, Stars, StarsColor, StarsBand, Noise,
    NoiseA, NoiseB, NoiseBand, Rays, RaysOrigin, RaysColor, Glow, GlowColor, Glow2, Glow2Color, Body, BodyColor,
    BodyColor2, BodyExtra, Bokeh, BokehCount, BokehColor, Pattern, PatternMotifs, PatternLook, PatternColor, Sprinkle,
    SprinkleMotifs, SprinkleBand, SprinkleColor, Layer, LayerTop, LayerLow, LayerOpt, LayerCount, WindowColor,
    RimColor, LayerWin, Props, LayerProp, LayerPropOpt, Floor, FloorA, FloorB, FloorC, FloorLine, Vignette,
    VignetteColor, NameCount
};

// Everything the class keeps for the process: the material, the resolved ids and the scratch arrays.
// The material belongs to the graphics device it was made on: once that device is gone it is dropped,
// and the next Setup makes one on the device of the day.
struct State {
    std::shared_ptr<Engine::Material> material;
    unsigned generation = 0;  // the device generation the material was made or last rebound on
    Event<>::Handle recreated;
    // Slot i holds the engine's id for Names()[i], looked up once in the constructor so that Apply
    // indexes an array instead of searching by string.
    std::array<int, NameCount> ids{};
    std::array<Vec4, BackdropRenderer::MaxBokeh> bokeh{};
    // Slot j of each of these arrays describes the same layer j. Apply fills them all together,
    // and their fixed length is the length uploaded.
    std::array<Vec4, BackdropRenderer::MaxLayers> layer{}, layerTop{}, layerLow{}, layerOpt{}, layerWin{}, layerProp{},
        layerPropOpt{};
    // Refilled by each DrawParticles; clearing a vector keeps its capacity, so later bakes of a
    // similar size reuse the storage.
    std::vector<Engine::Vertex> corners;

    State() {
        static_assert(NameCount == 56);
        for (int i = 0; i < NameCount; ++i) ids[static_cast<std::size_t>(i)] = Engine::PropertyId(Names()[static_cast<std::size_t>(i)]);
        // A context lost and made again keeps the material: its shader is linked again in place and
        // the catalog's sheets come back in place, but the profile rows are a texture of their own.
        recreated = Engine::GraphicsDevice::ContextRecreated().Add([this] {
            // Only a material that was current until this very change is carried over. One made on
            // generation 3 is kept when the handler runs at 4; if the device is already at 5, the
            // stamp stays at 3 and S() drops the material on the next access.
            if (!material || generation + 1 != Engine::GraphicsDevice::Generation()) return;
            generation = Engine::GraphicsDevice::Generation();
            material->SetTexture(ids[Profiles], BackdropProfiles::Texture());
        });
    }
    // The handler above holds this object's address, so the state must stay where it was built,
    // and the destructor has to take the handler off the event.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Engine::GraphicsDevice::ContextRecreated().Remove(recreated); }
    int operator[](Name name) const { return ids[static_cast<std::size_t>(name)]; }
};

// The one way to the state. The check on entry means callers see either a material of the current
// device generation or none, so IsReady() turns false after a change of device until Setup runs
// again.
State& S() {
    static State state;
    if (state.material && state.generation != Engine::GraphicsDevice::Generation()) state.material.reset();
    return state;
}

Vec4 Pair(Engine::Vec2 v) { return {v.x, v.y, 0, 0}; }
// Puts a scalar in the slot where the alpha would go, so the colour's own alpha is not sent.
Vec4 Rgb(Color c, float w) { return {c.r, c.g, c.b, w}; }

}  // namespace

void BackdropRenderer::Setup(const ArtCatalog* art) {
    State& s = S();
    // Taken only while there is no material, so a later call with another catalog keeps the first
    // one and just binds textures again. Copying keeps the values Apply writes out of the
    // catalog's own material.
    if (!s.material && art != nullptr && art->backdropMaterial && art->backdropMaterial->GetShader()) {
        s.material = art->backdropMaterial->Copy();
    }
    // Reached with a null catalog, and also when its material is absent or has no shader.
    if (!s.material) {
        if (std::shared_ptr<Engine::Shader> shader = Engine::Shader::Find(ShaderName)) {
            s.material = std::make_shared<Engine::Material>(std::move(shader), "Backdrop");
        }
    }
    if (!s.material) return;
    // S() has already dropped a material of another generation, so what is left here is either new
    // or current and may take the present stamp.
    s.generation = Engine::GraphicsDevice::Generation();
    // Drawn with only while baking; between bakes the large program goes back to the device.
    if (s.material->GetShader()) s.material->GetShader()->ReleaseWhenIdle();
    // A null catalog, or one without this texture, leaves the earlier binding in place instead of
    // clearing it.
    if (art != nullptr && art->motifs) s.material->SetTexture(s[Motifs], art->motifs->GetTexture());
    if (art != nullptr && art->backdropProps) s.material->SetTexture(s[Props], art->backdropProps);
    s.material->SetTexture(s[Profiles], BackdropProfiles::Texture());
}

bool BackdropRenderer::IsReady() { return S().material != nullptr; }

// The reference is to the state's own pointer, so it reads null once the material is dropped. A
// caller that must keep the material alive copies the shared pointer.
const std::shared_ptr<Engine::Material>& BackdropRenderer::Material() { return S().material; }

Engine::Vec4 BackdropRenderer::ViewFor(float width, float height) { return DesignWindow(width, height); }

std::shared_ptr<Engine::RenderTarget> BackdropRenderer::CreateTarget(int width, int height, const std::string& name) {
    // RenderTarget::Create raises small sides to 8 and clears new storage to transparent.
    return Engine::RenderTarget::Create(std::max(8, width), std::max(8, height), name);
}

void BackdropRenderer::Apply(const BackgroundLook& look, Engine::Material& material, int width, int height) {
    Apply(look, material.Properties(), width, height);
}

// Writes the unused groups too, as zeros or defaults. The shared material keeps its values from
// one bake to the next, so a property skipped here would show the previous look's value. The ids
// exist without a material, so a separate sheet can be filled before Setup.
void BackdropRenderer::Apply(const BackgroundLook& look, Engine::PropertySheet& m, int width, int height) {
    State& s = S();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    m.SetVector(s[View], ViewFor(w, h));
    m.SetVector(s[Target], {w, h, 0, 0});
    // The three textures belong to Setup; a sheet that never had them gets none (it samples white).
    if (s.material) {
        const Engine::PropertySheet& own = s.material->Properties();
        // Bake passes the shared material's own sheet, which already holds the textures; only
        // another sheet needs them copied over.
        if (&own != &m) {
            m.SetTexture(s[Motifs], own.GetTexture(s[Motifs]));
            m.SetTexture(s[Profiles], own.GetTexture(s[Profiles]));
            m.SetTexture(s[Props], own.GetTexture(s[Props]));
        }
    }
    m.SetColor(s[SkyTop], look.SkyTop);
    m.SetColor(s[SkyMid], look.SkyMid);
    m.SetColor(s[SkyLow], look.SkyLow);
    m.SetColor(s[SkyBottom], look.SkyBottom);
    m.SetVector(s[SkyStops], Pair(look.SkyStops));
    m.SetVector(s[Stars], look.Stars);
    m.SetColor(s[StarsColor], look.StarsColor);
    m.SetVector(s[StarsBand], Pair(look.StarsBand));
    m.SetVector(s[Noise], look.Noise);
    m.SetColor(s[NoiseA], look.NoiseA);
    m.SetColor(s[NoiseB], look.NoiseB);
    m.SetVector(s[NoiseBand], look.NoiseBand);
    m.SetVector(s[Rays], look.Rays);
    m.SetVector(s[RaysOrigin], Pair(look.RaysOrigin));
    m.SetColor(s[RaysColor], look.RaysColor);
    m.SetVector(s[Glow], look.Glow);
    m.SetColor(s[GlowColor], look.GlowColor);
    m.SetVector(s[Glow2], look.Glow2);
    m.SetColor(s[Glow2Color], look.Glow2Color);
    m.SetVector(s[Body], look.Body);
    m.SetColor(s[BodyColor], look.BodyColor);
    m.SetColor(s[BodyColor2], look.BodyColor2);
    m.SetVector(s[BodyExtra], look.BodyExtra);

    // Circles beyond the twelfth are dropped. The unused slots are zeroed because the scratch
    // array still holds the last look: with 5 circles, slots 5 to 11 become zero and the count
    // sent is 5.
    const std::size_t bokeh = std::min<std::size_t>(look.Bokeh.size(), MaxBokeh);
    for (std::size_t i = 0; i < s.bokeh.size(); ++i) s.bokeh[i] = i < bokeh ? look.Bokeh[i] : Vec4{};
    m.SetVectors(s[Bokeh], s.bokeh);
    m.SetFloat(s[BokehCount], static_cast<float>(bokeh));
    m.SetColor(s[BokehColor], look.BokehColor);

    m.SetVector(s[Pattern], look.Pattern);
    m.SetVector(s[PatternMotifs], look.PatternMotifs);
    m.SetVector(s[PatternLook], look.PatternLook);
    // The seed travels as the fourth component of the colour; SprinkleColor below carries its seed
    // the same way.
    m.SetVector(s[PatternColor], Rgb(look.PatternColor, look.PatternSeed));
    m.SetVector(s[Sprinkle], look.Sprinkle);
    m.SetVector(s[SprinkleMotifs], look.SprinkleMotifs);
    m.SetVector(s[SprinkleBand], look.SprinkleBand);
    m.SetVector(s[SprinkleColor], Rgb(look.SprinkleColor, look.SprinkleSeed));

    const std::size_t layers = std::min<std::size_t>(look.Layers.size(), MaxLayers);
    for (std::size_t j = 0; j < static_cast<std::size_t>(MaxLayers); ++j) {
        // With two layers, slots 2 and 3 are cleared in all seven arrays, so nothing of an earlier
        // look's layers is uploaded.
        if (j >= layers) {
            s.layer[j] = s.layerTop[j] = s.layerLow[j] = s.layerOpt[j] = s.layerWin[j] = s.layerProp[j] =
                s.layerPropOpt[j] = Vec4{};
            continue;
        }
        const BackgroundLook::SkylineLayer& l = look.Layers[j];
        s.layer[j] = {static_cast<float>(l.Skyline), l.BaseY, l.Height, l.Offset};
        s.layerTop[j] = Rgb(l.Top, l.Haze);
        s.layerLow[j] = Rgb(l.Low, l.Depth);
        // Floats is tested first, so a layer with both flags set gets 2, not 1.
        const float mode = l.Floats ? 2.0f : l.Hangs ? 1.0f : 0.0f;
        s.layerOpt[j] = {mode, l.Repeat, l.Windows, l.Rim};
        s.layerWin[j] = {l.Windows, l.WindowsTop, l.Terraces, l.TerraceStrength};
        // Prop values are sent one higher so that 0 can mean none: PropA 3 with PropB -1 gives 4
        // and 0. A negative PropA clears the whole vector, spacing, height and PropB included.
        s.layerProp[j] = l.PropA < 0 ? Vec4{}
                                     : Vec4{static_cast<float>(l.PropA + 1), static_cast<float>(l.PropB + 1),
                                            l.PropSpacing, l.PropHeight};
        s.layerPropOpt[j] = {l.PropChance, l.PropVariation, l.PropSink, l.PropSeed};
    }
    m.SetVectors(s[Layer], s.layer);
    m.SetVectors(s[LayerTop], s.layerTop);
    m.SetVectors(s[LayerLow], s.layerLow);
    m.SetVectors(s[LayerOpt], s.layerOpt);
    m.SetFloat(s[LayerCount], static_cast<float>(layers));
    m.SetColor(s[WindowColor], look.WindowColor);
    m.SetColor(s[RimColor], look.RimColor);
    m.SetVectors(s[LayerWin], s.layerWin);
    m.SetVectors(s[LayerProp], s.layerProp);
    m.SetVectors(s[LayerPropOpt], s.layerPropOpt);

    m.SetVector(s[Floor], look.Floor);
    m.SetColor(s[FloorA], look.FloorA);
    m.SetColor(s[FloorB], look.FloorB);
    m.SetColor(s[FloorC], look.FloorC);
    m.SetColor(s[FloorLine], look.FloorLine);
    m.SetVector(s[Vignette], look.Vignette);
    m.SetColor(s[VignetteColor], look.VignetteColor);
}

bool BackdropRenderer::Bake(const BackgroundLook* look, Engine::RenderTarget* target, bool particles) {
    State& s = S();
    if (look == nullptr || target == nullptr || !s.material) return false;
    // The size comes from the target, so the same look can be baked at several sizes in turn. This
    // must come before both passes, which share the material.
    Apply(*look, *s.material, target->Width(), target->Height());
    // Read before the blit, because DrawParticles makes the target active and leaves it so; the
    // restore below covers both steps.
    Engine::RenderTarget* previous = Engine::Graphics::ActiveTarget();
    Engine::Graphics::Blit(target, s.material.get(), 0);
    if (particles && !look->Particles.empty()) DrawParticles(*look, target);
    Engine::Graphics::SetActiveTarget(previous);
    return true;
}

void BackdropRenderer::ParticleCorners(const BackgroundLook& look, int width, int height,
                                       std::vector<Engine::Vertex>& out) {
    out.clear();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Vec4 view = ViewFor(w, h);
    // Target pixels per design unit. A 270 x 600 target shows the full 1080 width, so the scale is
    // 0.25 and a particle of size 80 gets a half side of 10 pixels.
    const float scale = w / view.z;
    for (const ParticleStill& p : ParticleField::Snapshot(&look)) {
        const float half = scale * p.Size * 0.5f;
        // Leaves out quads less than 0.8 pixels wide: at scale 0.25, size 3 gives 0.375 and is
        // skipped.
        if (half < 0.4f) continue;
        const float gx = (p.Position.x - view.x) * scale;
        const float gy = (p.Position.y - view.y) * scale;
        // The limits are widened by half a side, since the position is the quad's centre. With a
        // half side of 10 on a target 270 wide, centres from -10 to 280 stay.
        if (gx < -half || gx > w + half || gy < -half || gy > h + half) continue;
        // The rotation is in degrees; the factor is pi / 180.
        const float radians = p.Rotation * 0.017453292f;
        const auto c = static_cast<float>(std::cos(static_cast<double>(radians)));
        const auto n = static_cast<float>(std::sin(static_cast<double>(radians)));
        // The atlas has 8 columns and 4 rows, counted from the top, while v runs upward, hence the
        // 1 - below. Motif 10 is column 2, row 1: u from 0.25 to 0.375, v from 0.5 to 0.75.
        const int m = static_cast<int>(p.Motif);
        const float col = static_cast<float>(m % 8);
        const float row = static_cast<float>(m / 8);
        // Lower left, upper left, upper right, lower right. The texture coordinates follow the
        // same order, so reordering one list alone would twist the image.
        const std::array<Engine::Vec2, 4> offsets{{{-half, -half}, {-half, half}, {half, half}, {half, -half}}};
        const std::array<Engine::Vec2, 4> uvs{{{col / 8, 1 - (row + 1) / 4},
                                               {col / 8, 1 - row / 4},
                                               {(col + 1) / 8, 1 - row / 4},
                                               {(col + 1) / 8, 1 - (row + 1) / 4}}};
        for (std::size_t k = 0; k < 4; ++k) {
            const Engine::Vec2 d = offsets[k];
            // Turns the offset counter-clockwise about the centre: at 90 degrees the upper left
            // offset (-10, 10) becomes (-10, -10). The texture coordinates stay with their corner,
            // so the motif turns too.
            out.push_back({{gx + d.x * c - d.y * n, gy + d.x * n + d.y * c, 0}, p.Color, uvs[k]});
        }
    }
}

// Leaves `target` active, so a direct caller restores the earlier one itself, as Bake does. It
// does not call Apply: the pass runs with the properties last written to the material.
void BackdropRenderer::DrawParticles(const BackgroundLook& look, Engine::RenderTarget* target) {
    State& s = S();
    if (target == nullptr || !s.material) return;
    ParticleCorners(look, target->Width(), target->Height(), s.corners);
    Engine::Graphics::SetActiveTarget(target);
    // Keeps the caller's transform while the pixel projection is loaded; the pop has to run even
    // when there are no quads to draw.
    Engine::Graphics::PushTransform();
    Engine::Graphics::LoadPixelProjection();
    if (!s.corners.empty()) Engine::Graphics::DrawQuads(s.corners, s.material.get(), ParticlesPass);
    Engine::Graphics::PopTransform();
}

const std::vector<std::string>& BackdropRenderer::PropertyNames() { return Names(); }

// Drops the material alone; the ids, the event handler and the scratch arrays stay, so a following
// Setup can make a new one straight away.
void BackdropRenderer::ForgetMaterialForTests() { S().material.reset(); }

}  // namespace Brimwell::View
