/*
 * Turns the stacked colour runs of a bottle into surface levels that follow the world's up, and
 * hands them to the drawer. Setup, SetRuns and SetFlash store their input, set the last drawn up
 * to NaN and call Apply, which the late pass also calls; Apply solves again only when the up has
 * moved or is NaN. Each level comes from SolveLevel, which bisects on AreaBelow, and PourAngle
 * bisects on SolveLevel in turn. AreaBelow reads the Corners that SolveLevel has just filled, so
 * it must not be called on its own.
 */
#include "view/board/LiquidRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "view/art/ArtCatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimwell::View {

using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;

namespace {

struct LiquidIds {
    int colors = Engine::PropertyId("_Colors");
    int levels = Engine::PropertyId("_Levels");
    int runCount = Engine::PropertyId("_RunCount");
    int shape = Engine::PropertyId("_Shape");
    int up = Engine::PropertyId("_Up");
    int mainTex = Engine::PropertyId("_MainTex");
};

const LiquidIds& Ids() {
    // Built on the first call, so the names are looked up at first use and not during static
    // initialisation.
    static const LiquidIds ids;
    return ids;
}

// The level solver's scratch polygons: the rectangle, and what is left of it below a level (a convex
// quadrilateral clipped by one half-plane keeps at most 5 points; 8 leaves room).
std::array<Vec2, 4> Corners;
std::array<Vec2, 8> Clipped;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Whether liquid of `area` reaches the lip (halfWidth, height) with the local up (-sin, cos).
bool ReachesLip(float sine, float cosine, float halfWidth, float height, float area) {
    const float level = LiquidRenderer::SolveLevel({-sine, cosine}, halfWidth, height, area);
    // The right side is the lip corner projected on the up, the same measure as the level, so the
    // two compare directly.
    return level >= -halfWidth * sine + height * cosine;
}

constexpr float Unsolved = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void LiquidRenderer::OnCreate() {
    meshDrawer_ = &Object().GetOrAdd<Engine::MeshDrawer>();
    drawnUp_ = {Unsolved, Unsolved};
}

void LiquidRenderer::OnLateFrame() { Apply(); }

void LiquidRenderer::OnDestroyed() {
    // Lets go of the drawer's mesh only while it is still this quad; a mesh set by other code
    // stays.
    if (meshDrawer_ && !meshDrawer_->IsDestroyed() && meshDrawer_->mesh == mesh_) meshDrawer_->mesh.reset();
    mesh_.reset();
}

void LiquidRenderer::MarkForSolve() noexcept { drawnUp_ = {Unsolved, Unsolved}; }

void LiquidRenderer::Setup(std::shared_ptr<Engine::Material> material, std::shared_ptr<Engine::Texture> shading, float width,
                           float interiorHeight, float bottomRadius, float slotHeight, int sortingOrder) {
    if (!meshDrawer_ || meshDrawer_->IsDestroyed()) meshDrawer_ = &Object().GetOrAdd<Engine::MeshDrawer>();
    meshDrawer_->material = std::move(material);
    meshDrawer_->order = sortingOrder;
    meshDrawer_->castShadows = false;
    meshDrawer_->receiveShadows = false;
    hasBlock_ = true;
    // A null shading keeps the texture from an earlier Setup.
    if (shading) shading_ = std::move(shading);

    halfWidth_ = width / 2.0f;
    height_ = interiorHeight;
    radius_ = std::min(bottomRadius, halfWidth_);
    slot_ = slotHeight;

    if (!mesh_) {
        mesh_ = std::make_shared<Engine::Mesh>("Liquid");
        mesh_->MarkDynamic();
    }
    meshDrawer_->mesh = mesh_;
    mesh_->Clear();
    const Vec3 vertices[] = {{-halfWidth_, 0, 0}, {halfWidth_, 0, 0}, {halfWidth_, height_, 0}, {-halfWidth_, height_, 0}};
    // Both triangles share the diagonal from corner 0 to corner 2 and run clockwise with x right
    // and y up, so they face the same way.
    const std::uint32_t triangles[] = {0, 2, 1, 0, 3, 2};
    mesh_->SetVertices(vertices);
    mesh_->SetTriangles(triangles);

    // Apply compares only the up, so without the mark a bottle given a new geometry at the same
    // tilt would keep its old levels.
    MarkForSolve();
    Apply();
}

Engine::Color LiquidRenderer::DrawnColor(Engine::Color color, bool linearColorSpace) {
    if (!linearColorSpace) return color;
    return {Engine::SrgbToLinear(color.r), Engine::SrgbToLinear(color.g), Engine::SrgbToLinear(color.b), color.a};
}

void LiquidRenderer::SetRuns(std::span<const LiquidRun> runs, const ArtCatalog& art) {
    runCount_ = static_cast<int>(std::min<std::size_t>(runs.size(), MaxRuns));
    float sum = 0;
    for (int i = 0; i < runCount_; ++i) {
        const Engine::Color c = DrawnColor(art.Liquid(runs[static_cast<std::size_t>(i)].Color), Engine::Graphics::IsLinearColorSpace());
        colors_[static_cast<std::size_t>(i)] = {c.r, c.g, c.b, c.a};
        sum += runs[static_cast<std::size_t>(i)].Amount;
        // Running total up to and including this run: amounts 2, 1 and 1.5 store 2, 3 and 4.5.
        filled_[static_cast<std::size_t>(i)] = sum;
    }
    // Clears colours left over from an earlier, longer list.
    for (int i = runCount_; i < MaxRuns; ++i) colors_[static_cast<std::size_t>(i)] = {0, 0, 0, 0};
    MarkForSolve();
    Apply();
}

void LiquidRenderer::SetFlash(float value) {
    flash_ = std::clamp(value, 0.0f, 1.0f);
    MarkForSolve();
    Apply();
}

float LiquidRenderer::SurfaceHeight() const noexcept {
    return runCount_ > 0 ? levels_[static_cast<std::size_t>(runCount_ - 1)] : 0.0f;
}

void LiquidRenderer::Apply() {
    // Until Setup has run, values are only stored; the up stays marked, and Setup's own Apply then
    // draws them.
    if (!meshDrawer_ || meshDrawer_->IsDestroyed() || !hasBlock_) return;
    // Rotation only: a bottle growing in from scale 0 still has a usable up.
    const Vec3 world = Transform().WorldToLocalDir({0, 1, 0});
    Vec2 up{world.x, world.y};
    const float lengthSquared = up.x * up.x + up.y * up.y;
    // When the world's up points almost straight out of the quad's plane, its x and y are too
    // short to normalise, and the bottle counts as upright.
    up = lengthSquared > 1e-8f ? up / std::sqrt(lengthSquared) : Vec2{0, 1};
    const float dx = up.x - drawnUp_.x;
    const float dy = up.y - drawnUp_.y;
    // The limit is a squared distance, so a change under about 0.00001 is ignored. It is measured
    // from the last up drawn, not from the last frame, so a slow tilt still adds up to a redraw.
    if (dx * dx + dy * dy < 1e-10f) return;  // a NaN (marked) never compares below

    drawnUp_ = up;
    meshDrawer_->SetEnabled(runCount_ > 0);
    if (runCount_ == 0) return;
    ++solves_;
    // The area is the full width times the filled height. With half width 0.5, slot height 0.4 and
    // 3 units filled it is 1.2, which upright gives a level of 1.2.
    for (int i = 0; i < runCount_; ++i)
        levels_[static_cast<std::size_t>(i)] =
            SolveLevel(up, halfWidth_, height_, 2.0f * halfWidth_ * filled_[static_cast<std::size_t>(i)] * slot_);
    // The index is valid only because the case of no runs has returned above.
    for (int i = runCount_; i < MaxRuns; ++i) levels_[static_cast<std::size_t>(i)] = levels_[static_cast<std::size_t>(runCount_ - 1)];

    const LiquidIds& ids = Ids();
    Engine::PropertyBlock block;
    meshDrawer_->GetPropertyBlock(block);
    if (shading_) block.SetTexture(ids.mainTex, shading_);
    block.SetVectors(ids.colors, colors_);
    block.SetFloats(ids.levels, levels_);
    block.SetFloat(ids.runCount, static_cast<float>(runCount_));
    block.SetVector(ids.shape, {halfWidth_, height_, radius_, SurfaceBand});
    block.SetVector(ids.up, {up.x, up.y, flash_, 0});
    meshDrawer_->SetPropertyBlock(block);
}

float LiquidRenderer::SolveLevel(Vec2 up, float halfWidth, float height, float area) {
    Corners = {Vec2{-halfWidth, 0}, Vec2{halfWidth, 0}, Vec2{halfWidth, height}, Vec2{-halfWidth, height}};
    float lo = Dot(up, Corners[0]);
    float hi = lo;
    for (const Vec2& corner : Corners) {
        lo = std::min(lo, Dot(up, corner));
        hi = std::max(hi, Dot(up, corner));
    }
    // No area gives the lowest corner and a full or overfull rectangle the highest, so the
    // bisection below sees only areas strictly between.
    if (area <= 0) return lo;
    if (area >= 2.0f * halfWidth * height) return hi;
    // The area grows with the level, so halving closes in on the answer. Upright with half width
    // 1, height 2 and area 1, the range 0 to 2 tries 1, finds area 2 and drops hi to 1, then
    // closes in on 0.5.
    for (int step = 0; step < 28; ++step) {
        const float mid = (lo + hi) / 2.0f;
        if (AreaBelow(up, mid) < area) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2.0f;
}

float LiquidRenderer::AreaBelow(Vec2 up, float level) {
    std::size_t kept = 0;
    for (std::size_t j = 0; j < Corners.size(); ++j) {
        const Vec2 from = Corners[j];
        const Vec2 to = Corners[(j + 1) % Corners.size()];
        const float c = Dot(up, from) - level;
        const float d = Dot(up, to) - level;
        // A corner exactly on the level is kept here, and the crossing test below needs strictly
        // opposite signs, so it is not added twice.
        if (c <= 0 && kept < Clipped.size()) Clipped[kept++] = from;
        if (((c < 0 && d > 0) || (c > 0 && d < 0)) && kept < Clipped.size()) {
            // Share of the edge at which the level is crossed: c = -1 and d = 3 give 0.25.
            const float t = std::clamp(c / (c - d), 0.0f, 1.0f);
            Clipped[kept++] = from + (to - from) * t;
        }
    }
    if (kept == 0) return 0;
    float sum = 0;
    for (std::size_t k = 0; k < kept; ++k) {
        const Vec2 a = Clipped[k];
        const Vec2 b = Clipped[(k + 1) % kept];
        // Shoelace sum, twice the signed area; one or two kept points add up to 0.
        sum += a.x * b.y - a.y * b.x;
    }
    return std::abs(sum) / 2.0f;
}

// Bisects on the tilt, as the lip sinks towards the surface while the angle grows. Half width 0.5,
// height 2 and area 1 is a half full rectangle: the surface runs from the lip to the opposite
// bottom corner, at about 63.4 degrees.
float LiquidRenderer::PourAngle(float halfWidth, float height, float area) {
    float lo = 0;
    float hi = 90;
    // The float sine and cosine of a right angle, so the test at 90 degrees is the one every caller sees.
    if (!ReachesLip(1.0f, -4.371139e-8f, halfWidth, height, area)) {
        lo = 90;
        hi = 180;
    }
    for (int step = 0; step < 23; ++step) {
        const float mid = (lo + hi) / 2.0f;
        const float radians = mid * 0.017453292f;
        if (!ReachesLip(std::sin(radians), std::cos(radians), halfWidth, height, area)) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2.0f;
}

}  // namespace Brimwell::View
