#pragma once
// The particle layer in front of a baked background: an interface graphic that moves the particles of
// a look's emitters every frame on unscaled time and draws each as one rotated, tinted quad cut from the
// motif atlas. Clipped by the rect masks above it like any graphic; it never catches pointer hits.
//
// Every frame while active it advances its particles (ParticleField: the first frame after Show by
// nothing, later ones by at most 0.1 s) and marks its mesh for rebuild; the mesh is built when the
// canvas draws, with the layer's rectangle showing the same centred crop of the design canvas as the
// baked picture. Vertex colours are 8 bits a channel.
//
// It keeps a plain reference to the look shown (the catalog owns it) and reads nothing else.
#include "engine/ui/MeshGraphic.h"
#include "view/art/ParticleField.h"

#include <memory>
#include <vector>

namespace Brimwell::View {

class BackdropParticles : public Engine::MeshGraphic {
public:
    using Particle = BackdropParticle;

    // The motif atlas to cut quads from (none: plain white squares); stops pointer hits and refreshes.
    void Setup(std::shared_ptr<Engine::Texture> motifAtlas);
    // A fresh population for the look (none: an empty layer).
    void Show(const BackgroundLook* look);
    int Count() const { return field_.Count(); }
    const BackgroundLook* Look() const { return field_.Look(); }
    const std::vector<Particle>& Particles() const { return field_.Particles(); }
    const std::shared_ptr<Engine::Texture>& Atlas() const { return texture; }

    Particle Spawn(const ParticleSpec& spec, bool anywhere) { return field_.Spawn(spec, anywhere); }
    static Particle Spawn(const ParticleSpec& spec, bool anywhere, SubtractiveRandom& rng) {
        return ParticleField::Spawn(spec, anywhere, rng);
    }
    static float Range(Engine::Vec2 range, SubtractiveRandom& rng) { return ParticleField::Range(range, rng); }
    static std::vector<ParticleStill> Snapshot(const BackgroundLook* look) { return ParticleField::Snapshot(look); }

    // Appends one quad centred on `center` with half extents `half`, turned by `degrees`, showing the
    // atlas cell of `motif` (column m mod 8, row m div 8 from the top), in `color` at 8 bits a channel.
    static void AddQuad(Engine::UiGeometry& vh, Engine::Vec2 center, Engine::Vec2 half, float degrees, Motif motif,
                        Engine::Color color);

    // The per-frame step at the moment `now`; the frame pass calls it with the unscaled time.
    void Step(double now);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void FillMesh(Engine::UiGeometry& out, const Engine::Rect& rect) const override;

private:
    ParticleField field_;
    mutable std::vector<ParticleSprite> sprites_;
};

}  // namespace Brimwell::View
