#pragma once
// The chrome of every full page: a backdrop that covers the screen, the page's own layer of drifting
// background particles, a tinted shade, the content area, a title picture and a back button, and the
// page coin counter. Every page built is remembered until its backdrop is destroyed, so RefreshAll can
// bring all backdrops in step at once.
//
// Backdrops mirror the live background registered through SetBackground: its baked picture (white
// tint) and its look for the page's particles; without one, or before its first bake, the fallback
// colour. Every Changed of the registered view refreshes every page. The registration is weak: a
// background view that is destroyed reads as none.
//
// Drawn back to front: backdrop (particles and shade over it), content, title, back button.
// Static and main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace Brimwell::Core {
class GameServices;
}
namespace Brimwell::Engine {
class Button;
class CanvasGroup;
class RawImage;
class RectNode;
class SceneObject;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class ArtCatalog;
class BackdropParticles;
class BackgroundView;
struct BackgroundLook;

class PageChrome {
public:
    static constexpr float HeaderY = -112.0f;
    // The backdrop's colour while no live background picture is there.
    static constexpr Engine::Color Fallback{0x4E / 255.0f, 0x38 / 255.0f, 0xC8 / 255.0f, 1.0f};
    static constexpr Engine::Color ShadeColor{0.05f, 0.02f, 0.14f, 0.42f};

    struct Parts {
        Engine::Ref<Engine::RawImage> Backdrop;
        Engine::Ref<Engine::UiImage> Shade;
        Engine::Ref<BackdropParticles> Particles;
        const BackgroundLook* ParticlesLook = nullptr;
        Engine::Ref<Engine::Button> Back;
        Engine::Ref<Engine::UiImage> Title;
        Engine::Ref<Engine::RectNode> Content;
    };
    using PartsPtr = std::shared_ptr<Parts>;

    static PartsPtr Build(Engine::SceneObject& root, const ArtCatalog& art, std::shared_ptr<Engine::Sprite> title,
                          std::function<void()> back);
    // Shrinks the title to at most `width` units wide, keeping its proportions; no sprite, no change.
    static void FitTitle(const Parts& parts, float width);
    static void ShowBackdrop(const PartsPtr& parts, const ArtCatalog& art);
    // Forgets pages whose backdrop is gone, then refreshes the rest in the order they were built.
    static void RefreshAll();
    static Engine::RectNode& AddCoinCounter(const Parts& parts, Engine::SceneObject& root, const ArtCatalog& art,
                                           std::shared_ptr<Core::GameServices> services, std::function<void()> onClick);
    // Fades the page in over 0.2 s while its content slides in from 70 units left; ends at alpha 1, (0, 0).
    static Engine::Routine SlideIn(Engine::RectNode& content, Engine::CanvasGroup& group);

    // The live background every page backdrop follows; null when none is registered or it is gone.
    static BackgroundView* Background();
    // Moves RefreshAll from the previous view's Changed to this one's (null registers none).
    static void SetBackground(BackgroundView* view);

    static std::size_t PageCount();
    // Forgets every page and the background; runs by itself before the first scene loads.
    static void ResetStatics();
};

}  // namespace Brimwell::View
