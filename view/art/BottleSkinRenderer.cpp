/*
 * Packs a bottle look into one shared material and draws it into textures or a caller's target.
 * Setup has to run first, as it supplies the metrics and the material; Bake and BakePreview return
 * false until a material exists. Both size the canvas from the metrics, hand the look to Apply and
 * then blit, so nothing else may write the material between Apply and the draw. The state behind
 * S() also holds the arrays Apply fills, which keep their contents between calls.
 */
#include "view/art/BottleSkinRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/TemporaryTargets.h"
#include "engine/render/Texture.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleLook.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Brimwell::View {
namespace {

using Engine::Color;
using Engine::Vec4;

// The property ids, resolved once.
struct Ids {
    int canvas = Engine::PropertyId("_Canvas");
    int geo = Engine::PropertyId("_Geo");
    int ink = Engine::PropertyId("_Ink");
    int motifs = Engine::PropertyId("_Motifs");
    int glassTop = Engine::PropertyId("_GlassTop");
    int glassBottom = Engine::PropertyId("_GlassBottom");
    int glassOpt = Engine::PropertyId("_GlassOpt");
    int fill = Engine::PropertyId("_Fill");
    int fillColor = Engine::PropertyId("_FillColor");
    int fillColor2 = Engine::PropertyId("_FillColor2");
    int wallA = Engine::PropertyId("_WallA");
    int wallB = Engine::PropertyId("_WallB");
    int wallOpt = Engine::PropertyId("_WallOpt");
    int glowColor = Engine::PropertyId("_GlowColor");
    int shine = Engine::PropertyId("_Shine");
    int shineColor = Engine::PropertyId("_ShineColor");
    int rim = Engine::PropertyId("_Rim");
    int rimTop = Engine::PropertyId("_RimTop");
    int rimMid = Engine::PropertyId("_RimMid");
    int rimBottom = Engine::PropertyId("_RimBottom");
    int rimInk = Engine::PropertyId("_RimInk");
    int rimOpt = Engine::PropertyId("_RimOpt");
    int rimGem = Engine::PropertyId("_RimGem");
    int collar = Engine::PropertyId("_Collar");
    int collarA = Engine::PropertyId("_CollarA");
    int collarB = Engine::PropertyId("_CollarB");
    int collarC = Engine::PropertyId("_CollarC");
    int base = Engine::PropertyId("_Base");
    int baseA = Engine::PropertyId("_BaseA");
    int baseB = Engine::PropertyId("_BaseB");
    int orn = Engine::PropertyId("_Orn");
    int ornB = Engine::PropertyId("_OrnB");
    int ornColor = Engine::PropertyId("_OrnColor");
    int ornCount = Engine::PropertyId("_OrnCount");
    int liquid = Engine::PropertyId("_Liquid");
};

// The material belongs to the graphics device it was made on: once that device is gone it is dropped,
// and the next Setup makes one on the device of the day. A context lost and made again keeps it (its
// shader is linked again in place, the catalog's motif sheet comes back in place).
struct State {
    Ids ids;
    std::shared_ptr<Engine::Material> material;
    unsigned generation = 0;
    // Carries the material over exactly one step of the generation: made at 3 and now at 4, it is
    // restamped and kept. If it is further behind, the stamp stays old and S() drops the material.
    Event<>::Handle recreated = Engine::GraphicsDevice::ContextRecreated().Add([this] {
        if (material && generation + 1 == Engine::GraphicsDevice::Generation())
            generation = Engine::GraphicsDevice::Generation();
    });
    BottleMetrics metrics;
    bool warnedMetrics = false;
    std::array<Vec4, BottleSkinRenderer::MaxOrnaments> orn{};
    std::array<Vec4, BottleSkinRenderer::MaxOrnaments> ornB{};
    std::array<Vec4, BottleSkinRenderer::MaxOrnaments> ornColor{};
    std::array<Vec4, 4> liquid{};

    State() = default;
    // Not copyable, because the registered handler holds this object's address.
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Engine::GraphicsDevice::ContextRecreated().Remove(recreated); }
};

// Every access goes through here, so a material from an earlier device is dropped before anyone
// can use it. The metrics survive that, but baking fails until Setup is called again.
State& S() {
    static State state;
    if (state.material && state.generation != Engine::GraphicsDevice::Generation()) state.material.reset();
    return state;
}

constexpr float DegreesToRadians = 0.017453292f;

float Flag(bool b) { return b ? 1.0f : 0.0f; }
// The enum's integer value is what reaches the shader, so renumbering an enumerator changes what
// is drawn.
float Value(auto e) { return static_cast<float>(static_cast<int>(e)); }
// Replaces the colour's alpha with an unrelated number to save a property; the original alpha is
// not sent.
Color Rgb(Color c, float w) { return {c.r, c.g, c.b, w}; }

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// The target a caller had active, made active again on every way out.
class KeepActiveTarget {
public:
    KeepActiveTarget() : saved_(Engine::Graphics::ActiveTarget()) {}
    ~KeepActiveTarget() { Engine::Graphics::SetActiveTarget(saved_); }
    KeepActiveTarget(const KeepActiveTarget&) = delete;
    KeepActiveTarget& operator=(const KeepActiveTarget&) = delete;

private:
    Engine::RenderTarget* saved_;
};

}  // namespace

void BottleSkinRenderer::Setup(const ArtCatalog* art) {
    State& s = S();
    if (art != nullptr) {
        s.metrics = art->bottle;
        if (!(s.metrics == BottleMetrics{}) && !s.warnedMetrics) {
            s.warnedMetrics = true;
            Engine::Log::Warning("The bottle skin shader draws the default bottle frame; the art catalog's bottle metrics differ from it.");
        }
    }
    if (!s.material && art != nullptr && art->skinMaterial) {
        // A copy, because Apply overwrites its properties for every look and the catalog's own
        // material must stay as it was. An existing material is kept even if another catalog is
        // passed.
        s.material = art->skinMaterial->Copy();
    }
    if (!s.material) s.material = Engine::Material::Find(ShaderName);
    // S() has already dropped a material of an older device, so this stamp cannot revive a stale
    // one.
    if (s.material) s.generation = Engine::GraphicsDevice::Generation();
    // Drawn with only while baking; between bakes its three large programs go back to the device.
    if (s.material && s.material->GetShader()) s.material->GetShader()->ReleaseWhenIdle();
    // Bound here on each call because Apply leaves this texture alone. Without a motif sheet the
    // earlier binding stays.
    if (s.material && art != nullptr && art->motifs) s.material->SetTexture(s.ids.motifs, art->motifs->GetTexture());
}

bool BottleSkinRenderer::IsReady() { return S().material != nullptr; }

const std::shared_ptr<Engine::Material>& BottleSkinRenderer::SkinMaterial() { return S().material; }

const BottleMetrics& BottleSkinRenderer::Metrics() { return S().metrics; }

float BottleSkinRenderer::Stretch(std::int32_t capacity) {
    const BottleMetrics& m = S().metrics;
    return m.unit * static_cast<float>(static_cast<std::int64_t>(capacity) - m.baseCapacity);
}

float BottleSkinRenderer::SpriteHeight(std::int32_t capacity) { return S().metrics.spriteHeight + Stretch(capacity); }

float BottleSkinRenderer::InteriorTop(std::int32_t capacity) { return S().metrics.interiorTop + Stretch(capacity); }

BottleSkinRenderer::Size BottleSkinRenderer::CanvasSize(std::int32_t capacity) {
    // A sprite 100 wide and 300 high gives a canvas of 132 by 346.
    const float w = S().metrics.spriteWidth + 2.0f * MarginX;
    const float h = SpriteHeight(capacity) + static_cast<float>(MarginBottom + MarginTop);
    return {RoundHalfEven(w), RoundHalfEven(h)};
}

float BottleSkinRenderer::PivotY(std::int32_t capacity) {
    // Divides by the rounded height, so the pivot matches the real texture: 16 / 346 is about
    // 0.046.
    return static_cast<float>(MarginBottom) / static_cast<float>(CanvasSize(capacity).height);
}

void BottleSkinRenderer::Apply(const BottleLook& l, Engine::Material& m, std::int32_t capacity, Engine::Vec2 covered,
                               float perPixel, float marginBottom) {
    State& s = S();
    const Ids& id = s.ids;
    const float interiorTop = InteriorTop(capacity);
    // SetColor serves as a plain four-float upload here and below, for sizes and flags as well as
    // colours.
    m.SetColor(id.canvas, {covered.x, covered.y, perPixel, marginBottom});
    m.SetColor(id.geo, {SpriteHeight(capacity), interiorTop, l.WallWidth, 0});
    m.SetColor(id.ink, Rgb(l.Ink, l.InkBorder));
    m.SetColor(id.glassTop, l.GlassTop);
    m.SetColor(id.glassBottom, l.GlassBottom);
    m.SetColor(id.glassOpt, {l.DarkSide, l.Frost, l.Iridescence, l.Dust});
    m.SetColor(id.fill, {Value(l.Fill), l.FillSize, l.FillSpacing, l.FillAlpha});
    m.SetColor(id.fillColor, Rgb(l.FillColor, Value(l.FillMotif)));
    m.SetColor(id.fillColor2, Rgb(l.FillColor2, l.FillSeed));
    m.SetColor(id.wallA, Rgb(l.WallA, Value(l.Wall)));
    m.SetColor(id.wallB, l.WallB);
    m.SetColor(id.wallOpt, {l.Bevel, l.StripePeriod, l.GlowWidth, l.GlowAlpha});
    m.SetColor(id.glowColor, Rgb(l.GlowColor, l.InnerGlow));
    m.SetColor(id.shine, {l.Streaks, l.Edge, l.Gleam, l.FrontFrost});
    m.SetColor(id.shineColor, l.ShineColor);
    m.SetColor(id.rim, {Value(l.Rim), Flag(l.RimMetal), l.RimExtra, l.CrownHeight});
    m.SetColor(id.rimTop, l.RimTop);
    m.SetColor(id.rimMid, l.RimMid);
    m.SetColor(id.rimBottom, l.RimBottom);
    m.SetColor(id.rimInk, l.RimInk);
    m.SetColor(id.rimOpt, {Flag(l.RainbowBeads), Flag(l.CrownGems), 0, 0});
    m.SetColor(id.rimGem, l.RimGem);
    m.SetColor(id.collar, {Value(l.Collar), l.CollarDrop, l.CollarHeight, Flag(l.CollarMetal)});
    m.SetColor(id.collarA, l.CollarA);
    m.SetColor(id.collarB, l.CollarB);
    m.SetColor(id.collarC, l.CollarC);
    m.SetColor(id.base, {Value(l.Base), l.BaseHeight, Flag(l.BaseMetal), 0});
    m.SetColor(id.baseA, l.BaseA);
    m.SetColor(id.baseB, l.BaseB);

    // Ornament slots: a mirrored ornament takes a second slot for its flipped copy, unless it landed on
    // the last slot.
    std::size_t slot = 0;
    for (const BottleOrnament& o : l.Ornaments) {
        if (slot >= MaxOrnaments) break;
        // An ornament measured from the top keeps its distance to it as the bottle stretches: Y of
        // -40 with an interior top of 300 lands at 260.
        const float y = o.FromTop ? o.Y + interiorTop : o.Y;
        const Vec4 shape{o.Outline, o.Gloss, o.Shadow, 0};
        s.orn[slot] = {Value(o.Motif), o.X, y, o.Size};
        s.ornB[slot] = {o.Rotation * DegreesToRadians, shape.x, shape.y, shape.z};
        s.ornColor[slot] = {o.Color.r, o.Color.g, o.Color.b, o.InkMix};
        if (o.Mirror && slot + 1 < MaxOrnaments) {
            // The flipped copy negates X and rotation, and its negative size marks it as mirrored.
            // With slot 7 taken by the ornament itself there is no room for this copy, so it is
            // drawn once.
            s.orn[slot + 1] = {Value(o.Motif), -o.X, y, -o.Size};
            s.ornB[slot + 1] = {-o.Rotation * DegreesToRadians, shape.x, shape.y, shape.z};
            s.ornColor[slot + 1] = s.ornColor[slot];
            slot += 2;
        } else {
            slot += 1;
        }
    }
    // Saved before the clearing loop below runs slot up to the maximum.
    const std::size_t used = slot;
    // The arrays outlive the call and are sent whole, so slots filled by an earlier look must be
    // zeroed.
    for (; slot < MaxOrnaments; ++slot) s.orn[slot] = s.ornB[slot] = s.ornColor[slot] = Vec4{};
    m.SetVectors(id.orn, s.orn);
    m.SetVectors(id.ornB, s.ornB);
    m.SetVectors(id.ornColor, s.ornColor);
    m.SetFloat(id.ornCount, static_cast<float>(used));

    for (std::size_t j = 0; j < s.liquid.size(); ++j) {
        if (j < l.PreviewLiquid.size()) {
            const Color& c = l.PreviewLiquid[j];
            // The alpha becomes an on/off mark: 0.3 is sent as 1. Entries past the fourth are
            // ignored.
            s.liquid[j] = {c.r, c.g, c.b, c.a > 0 ? 1.0f : 0.0f};
        } else {
            s.liquid[j] = Vec4{};
        }
    }
    m.SetVectors(id.liquid, s.liquid);
}

bool BottleSkinRenderer::Bake(const BottleLook* look, std::int32_t capacity, std::shared_ptr<Engine::Texture>& back,
                              std::shared_ptr<Engine::Texture>& front) {
    // Cleared before the checks, so a failed bake never leaves the caller with old textures. True
    // only means there was a look and a material; either texture can still be null if its copy
    // gave nothing.
    back.reset();
    front.reset();
    State& s = S();
    if (look == nullptr || !s.material) return false;
    const Size size = CanvasSize(capacity);
    std::shared_ptr<Engine::RenderTarget> target = Engine::TemporaryTargets::Get(size.width, size.height);
    target->ColorTexture()->SetFilter(Engine::FilterMode::Bilinear);
    Apply(*look, *s.material, capacity, {static_cast<float>(size.width), static_cast<float>(size.height)}, 1.0f,
          static_cast<float>(MarginBottom));
    // Both passes share one target, so the back has to be copied out before the front is drawn
    // into it.
    back = Render(*target, BackPass, look->Id + " back");
    front = Render(*target, FrontPass, look->Id + " front");
    Engine::TemporaryTargets::Return(std::move(target));
    return true;
}

std::shared_ptr<Engine::Texture> BottleSkinRenderer::Render(Engine::RenderTarget& target, int pass, const std::string& name) {
    const KeepActiveTarget keep;
    Engine::Graphics::Blit(&target, S().material.get(), pass);
    // CopyToTexture takes no target and reads the active one, so it is set explicitly after the
    // blit.
    Engine::Graphics::SetActiveTarget(&target);
    std::shared_ptr<Engine::Texture> texture = Engine::Graphics::CopyToTexture(name);
    if (texture) texture->SetWrap(Engine::WrapMode::Clamp);
    return texture;
}

bool BottleSkinRenderer::BakePreview(const BottleLook* look, Engine::RenderTarget* target) {
    State& s = S();
    if (look == nullptr || target == nullptr || !s.material) return false;
    const std::int32_t capacity = s.metrics.baseCapacity;
    const Size size = CanvasSize(capacity);
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const float tw = static_cast<float>(target->Width());
    const float th = static_cast<float>(target->Height());
    // The larger ratio makes the whole canvas fit. A canvas of 132 by 346 in a 100 by 400 target
    // has ratios 1.32 and 0.865; 1.32 wins and the covered area is 132 by 528. The spare height of
    // 182 is split evenly, which puts the bottle's bottom at 91 + 16 = 107. Both target sides must
    // be above zero, as they divide.
    const float perPixel = std::max(w / tw, h / th);
    Apply(*look, *s.material, capacity, {perPixel * tw, perPixel * th}, perPixel,
          (perPixel * th - h) * 0.5f + static_cast<float>(MarginBottom));
    const KeepActiveTarget keep;
    Engine::Graphics::Blit(target, s.material.get(), PreviewPass);
    return true;
}

}  // namespace Brimwell::View
