#pragma once
// The full-screen background: shows one background design by its id, baked once into a render target
// of the canvas's pixel size and shown in a raw image, with the design's live particles in front.
//
// A bake happens only when something needs it: another design, another pixel size, a lost target or a
// regained application focus; each of those leads to exactly one bake and one Changed, at the moment
// of Show or at the end of the frame. Showing the design already shown costs nothing, in fallback mode
// too. Without a backdrop material the picture is the plain Fallback colour, Bakes stays 0 and Changed
// is still raised; the particles run either way.
//
// With a reduced first bake (the view root asks for it: start-up waits on that bake) the view's first
// picture is baked at a fraction of the pixel size and shown stretched, and the full size bakes in the
// late pass of the next frame, once that first picture has been on screen. The two look alike (the
// backdrops are mostly gradients and soft shapes); only details finer than the reduced pixels sharpen.
//
// The view owns its render target and releases it when destroyed. Changed handlers run inside Bake,
// after the picture shows the new texture. Main thread only.
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class RawImage;
class RenderTarget;
class SceneObject;
class Texture;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class BackdropParticles;
class BackgroundLook;
struct ArtCatalog;

struct BakeSize {
    int width = 8;
    int height = 8;
    bool operator==(const BakeSize&) const = default;
};

class BackgroundView : public Engine::Component {
public:
    // #4E38C8, shown instead of a picture when no backdrop material exists.
    static constexpr Engine::Color Fallback{0.30588236f, 0.21960784f, 0.78431374f, 1};

    // Sets the renderer up, then builds "Background" stretched over `parent` (the view and its raw
    // image) and "Particles" over it. Shows nothing until Show. `art` may be null.
    static BackgroundView& Create(Engine::SceneObject& parent, const ArtCatalog* art);

    // Shows the look of `id` (the "bg_classic" look for none or an unknown id); ShownId keeps `id` as
    // passed. The look already shown, with its picture intact, is left alone.
    void Show(std::optional<std::string_view> id);
    // Renders the current look now.
    void Bake();
    // The root canvas's pixel size (the screen's without a canvas), rounded half to even, at least 8.
    BakeSize PixelSize() const;
    // Frees the render target.
    void Release();
    // The scale of a reduced first bake: a sixteenth of the pixels. Gradients, glows and the faint
    // motifs show as they will; stars and thin lines show soft for the one frame before the full size.
    static constexpr float FirstBakeScale = 0.25f;
    // The view's first bake happens at `scale` of each side (0 < scale <= 1; 1: no reduced bake).
    // Call before the first Show.
    void ReduceFirstBake(float scale);
    // True while the picture shown is the reduced first bake.
    bool ShowsReducedBake() const { return reduced_; }
    // The reduced size of a pixel size: each side times `scale`, rounded half to even, at least 8.
    static BakeSize ReducedSize(BakeSize full, float scale);

    // Raised at the end of every bake, successful or not.
    Event<> Changed;

    const BackgroundLook* Look() const { return look_; }
    const std::optional<std::string>& ShownId() const { return shownId_; }
    // The baked picture; null before the first successful bake and without a material.
    std::shared_ptr<Engine::Texture> Texture() const;
    const std::shared_ptr<Engine::RenderTarget>& Target() const { return target_; }
    BackdropParticles* Particles() const { return particles_; }
    Engine::RawImage* Picture() const { return picture_; }
    int Bakes() const { return bakes_; }

    // A pixel size from a fractional one: each side rounded half to even and raised to at least 8.
    static BakeSize RoundPixelSize(float width, float height);

protected:
    void OnLateFrame() override;
    void OnAppFocus(bool focused) override;
    void OnDestroyed() override;

private:
    Engine::RawImage* picture_ = nullptr;
    BackdropParticles* particles_ = nullptr;
    std::shared_ptr<Engine::RenderTarget> target_;
    const BackgroundLook* look_ = nullptr;
    std::optional<std::string> shownId_;
    bool dirty_ = false;
    int bakes_ = 0;
    float firstBakeScale_ = 1.0f;
    bool reduced_ = false;
    std::uint64_t reducedFrame_ = 0;
};

}  // namespace Brimwell::View
