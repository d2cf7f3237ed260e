#pragma once
// The liquid inside one bottle, drawn as a single quad: up to MaxRuns stacked colour runs whose
// surfaces stay level with the world while the bottle tilts. Every bottle shares one liquid material;
// what differs per bottle (run colours, surface levels, geometry, tilt, flash) goes into the drawer's
// property block, so each bottle is one draw.
//
// Frame of the quad: the origin is the centre of the bottom edge of the bottle's interior, x across, y
// up along the bottle, in the bottle's local units. The area model is the plain rectangle
// [-halfWidth, halfWidth] x [0, height]; the rounded bottom corners exist only in the shader.
//
// The shader contract (every value written into the property block):
//   _Colors    10 vectors, the run colours bottom first, zero from the run count on
//   _Levels    10 floats, the top of each run measured along the solved up from the origin; the tail
//              repeats the top run's level
//   _RunCount  the number of runs (never written as 0: the drawer is switched off instead)
//   _Shape     (halfWidth, height, radius, 0.07)
//   _Up        (up.x, up.y, flash, 0), up being the world's up in the quad's frame
//   _MainTex   the shading texture given to Setup (only when one was given)
//
// The object needs a MeshDrawer; the component adds one when there is none. A missing material draws
// nothing. The shared level solver works on fixed scratch arrays of the type: main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Brimwell::Engine {
class Material;
class Mesh;
class MeshDrawer;
class Texture;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;

// An amount of one colour code, in unit slots (fractional while a pour is under way).
struct LiquidRun {
    std::int32_t Color = 0;
    float Amount = 0;
    friend bool operator==(const LiquidRun&, const LiquidRun&) = default;
};

class LiquidRenderer final : public Engine::Component {
public:
    static constexpr int MaxRuns = 10;
    // Thickness, in bottle units, of the lighter band under the top surface.
    static constexpr float SurfaceBand = 0.07f;

    // Prepares the renderer for one bottle geometry; may run again whenever the bottle is configured.
    void Setup(std::shared_ptr<Engine::Material> material, std::shared_ptr<Engine::Texture> shading, float width,
               float interiorHeight, float bottomRadius, float slotHeight, int sortingOrder);
    // Runs bottom first: 98 a stone, 99 a hidden unit, 0 and up an index into the art's liquid
    // colours, anything else magenta. Only the first MaxRuns are drawn.
    void SetRuns(std::span<const LiquidRun> runs, const ArtCatalog& art);

    float Flash() const noexcept { return flash_; }
    // Clamped to [0, 1]; redraws at once.
    void SetFlash(float value);
    // The top run's level, or 0 with no runs.
    float SurfaceHeight() const noexcept;
    // Solves the levels when the tilt moved (or values changed) and writes the property block.
    void Apply();

    int RunCount() const noexcept { return runCount_; }
    const std::array<Engine::Vec4, MaxRuns>& Colors() const noexcept { return colors_; }
    const std::array<float, MaxRuns>& Levels() const noexcept { return levels_; }
    Engine::Vec2 DrawnUp() const noexcept { return drawnUp_; }
    // How many times Apply solved the levels (a redraw); for inspection.
    std::uint64_t SolveCount() const noexcept { return solves_; }
    const std::shared_ptr<Engine::Mesh>& QuadMesh() const noexcept { return mesh_; }

    // The level along the unit direction `up` at which the part of the rectangle [-halfWidth,
    // halfWidth] x [0, height] below the level has the given area (28 bisection steps).
    static float SolveLevel(Engine::Vec2 up, float halfWidth, float height, float area);
    // The tilt in degrees at which liquid of the given area reaches the lip, the interior's top right
    // corner (23 bisection steps).
    static float PourAngle(float halfWidth, float height, float area);
    // A run colour as drawn: converted to linear light only when the pipeline renders in linear space.
    static Engine::Color DrawnColor(Engine::Color color, bool linearColorSpace);

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    static float AreaBelow(Engine::Vec2 up, float level);
    void MarkForSolve() noexcept;

    std::array<Engine::Vec4, MaxRuns> colors_{};
    std::array<float, MaxRuns> levels_{};
    std::array<float, MaxRuns> filled_{};
    Engine::MeshDrawer* meshDrawer_ = nullptr;
    bool hasBlock_ = false;
    std::shared_ptr<Engine::Mesh> mesh_;
    std::shared_ptr<Engine::Texture> shading_;
    float halfWidth_ = 0;
    float height_ = 0;
    float radius_ = 0;
    float slot_ = 0;
    int runCount_ = 0;
    float flash_ = 0;
    Engine::Vec2 drawnUp_;
    std::uint64_t solves_ = 0;
};

}  // namespace Brimwell::View
