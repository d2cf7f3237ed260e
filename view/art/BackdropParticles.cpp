/*
 * Turns a particle field into one interface mesh. Showing a look, or a step in which the field
 * reports a change, only marks the mesh dirty; the later fill asks the field for its sprites at
 * the current time and appends a quad for each. The fill is const and leaves updating the field to
 * Step.
 */
#include "view/art/BackdropParticles.h"

#include "engine/core/Time.h"

#include <cmath>
#include <utility>

namespace Brimwell::View {

using Engine::Vec2;

void BackdropParticles::OnCreate() {
    MeshGraphic::OnCreate();
    raycastTarget = false;
}

void BackdropParticles::Setup(std::shared_ptr<Engine::Texture> motifAtlas) {
    texture = std::move(motifAtlas);
    raycastTarget = false;
    MarkDirty();
}

void BackdropParticles::Show(const BackgroundLook* look) {
    field_.Show(look);
    MarkDirty();
}

void BackdropParticles::OnFrame() { Step(Engine::Time::UnscaledTimePrecise()); }

void BackdropParticles::Step(double now) {
    if (field_.Update(now)) MarkDirty();
}

void BackdropParticles::AddQuad(Engine::UiGeometry& vh, Vec2 center, Vec2 half, float degrees, Motif motif,
                                Engine::Color color) {
    // Read before the vertices go in: indices count from the start of the geometry, which earlier
    // quads share.
    const auto i0 = static_cast<std::uint32_t>(vh.vertices.size());
    const float radians = degrees * 0.017453292f;
    const auto c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const auto n = static_cast<float>(std::sin(static_cast<double>(radians)));
    const auto corner = [&](float dx, float dy) { return center + Vec2{dx * c - dy * n, dx * n + dy * c}; };
    // Motif 10 falls in column 2, row 1: u runs from 0.25 to 0.375 and v from 0.75 at the top down
    // to 0.5.
    const int m = static_cast<int>(motif);
    const int column = m % 8;
    const int row = m / 8;
    const float u0 = static_cast<float>(column) / 8;
    const float u1 = static_cast<float>(column + 1) / 8;
    const float vTop = 1 - static_cast<float>(row) / 4;
    const float vBottom = 1 - static_cast<float>(row + 1) / 4;
    const Engine::Color32 tint = Engine::Color32::From(color);
    AddVertex(vh, corner(-half.x, -half.y), tint, {u0, vBottom});
    AddVertex(vh, corner(-half.x, +half.y), tint, {u0, vTop});
    AddVertex(vh, corner(+half.x, +half.y), tint, {u1, vTop});
    AddVertex(vh, corner(+half.x, -half.y), tint, {u1, vBottom});
    vh.indices.insert(vh.indices.end(), {i0, i0 + 1, i0 + 2, i0 + 2, i0 + 3, i0});
}

void BackdropParticles::FillMesh(Engine::UiGeometry& out, const Engine::Rect& rect) const {
    sprites_.clear();
    field_.Sprites(rect, Engine::Time::UnscaledTimePrecise(), sprites_);
    for (const ParticleSprite& s : sprites_) AddQuad(out, s.Center, s.Half, s.Degrees, s.Motif, s.Color);
}

}  // namespace Brimwell::View
