#pragma once
// The builders every screen, popup and overlay is made of, in code: named interface nodes, placement by
// anchor, position and size, stretch-to-parent, images, buttons with the pressed look, plain and
// Persian labels with outline and shadow, fit-to-width, a full-screen cover and a dimmer.
//
// Units are canvas units of the 1080 x 1920 reference layout (ReferenceScaler scales each canvas so it
// fits the screen). A sprite's native size is its pixel size x 100 / its own pixels per unit. Every
// builder creates its node under `parent`, or at the root of the current scene when parent is null,
// and returns the element it made; a missing sprite is allowed everywhere (no picture, 100 x 100).
//
// Main thread only; CoverScreen reuses one corner buffer and is not re-entrant.
#include "engine/core/Math.h"
#include "engine/ui/Label.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Button;
class Font;
class RectNode;
class SceneObject;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class PersianLabel;

struct Ui {
    static constexpr Engine::Vec2 Center{0.5f, 0.5f};  // also the pivot of every placed node
    static constexpr Engine::Vec2 Top{0.5f, 1.0f};
    static constexpr Engine::Vec2 Bottom{0.5f, 0.0f};
    static constexpr Engine::Vec2 TopLeft{0.0f, 1.0f};
    static constexpr Engine::Vec2 TopRight{1.0f, 1.0f};
    static constexpr int UiLayer = 5;

    static constexpr Engine::Color OutlineColor{0x2B / 255.0f, 0x10 / 255.0f, 0x60 / 255.0f, 1.0f};
    static constexpr Engine::Color ShadowColor{0.10f, 0.03f, 0.25f, 0.45f};
    static constexpr Engine::Color Ink{0x3B / 255.0f, 0x1F / 255.0f, 0x7A / 255.0f, 1.0f};
    static constexpr Engine::Color InkSoft{0x7A / 255.0f, 0x68 / 255.0f, 0xA8 / 255.0f, 1.0f};
    static constexpr Engine::Color DimmerColor{0.04f, 0.02f, 0.12f, 1.0f};
    static constexpr float DimmerOverhang = 600.0f;

    using Action = std::function<void()>;
    using SpritePtr = std::shared_ptr<Engine::Sprite>;

    // A new interface node on the interface layer, in the parent's space.
    static Engine::RectNode& Node(std::string name, Engine::SceneObject* parent);
    // Both anchors at `anchor`, the pivot at the centre, the anchored position and the size.
    static Engine::RectNode& Place(Engine::RectNode& rect, Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 size);
    // A node stretched over the whole parent.
    static Engine::RectNode& Fill(std::string name, Engine::SceneObject* parent);
    // (100, 100) without a sprite.
    static Engine::Vec2 NativeSize(const Engine::Sprite* sprite);
    static Engine::Vec2 NativeSize(const SpritePtr& sprite) { return NativeSize(sprite.get()); }

    // A placed image at `size`, or at the sprite's native size; nine-sliced when the sprite has a
    // border. It takes pointer hits only with `raycast`.
    static Engine::UiImage& AddImage(std::string name, Engine::SceneObject* parent, SpritePtr sprite, Engine::Vec2 anchor,
                                     Engine::Vec2 position, std::optional<Engine::Vec2> size = std::nullopt, bool raycast = false);
    // An image that takes hits, a button on it whose click calls onClick (when set), and PressFeedback.
    static Engine::Button& AddButton(std::string name, Engine::SceneObject* parent, SpritePtr sprite, Engine::Vec2 anchor,
                                     Engine::Vec2 position, Action onClick = {}, std::optional<Engine::Vec2> size = std::nullopt);

    // The outline width a label of that font size gets from `outline`: a negative value means
    // max(2, 0.06 x size), 0 none.
    static float OutlineWidth(int size, float outline);
    // How far below the text its drop shadow lies for that outline width.
    static float ShadowDrop(float outlineWidth);

    // A label placed at `box` that overflows it freely and takes no hits, with an outline at
    // (w, -w) in outlineColor (or OutlineColor) when its width w is above 0, and with `shadow` a drop
    // shadow in ShadowColor.
    static Engine::Label& AddLabel(std::string name, Engine::SceneObject* parent, std::shared_ptr<Engine::Font> font, int size,
                                   Engine::Color color, Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 box,
                                   Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter, float outline = -1,
                                   std::optional<Engine::Color> outlineColor = std::nullopt, bool shadow = true);
    // AddLabel (by default without outline or shadow), line spacing 0.92, and a PersianLabel showing
    // value, wrapped or shrunk to fit.
    static PersianLabel& AddPersian(std::string name, Engine::SceneObject* parent, std::shared_ptr<Engine::Font> font, int size,
                                    Engine::Color color, Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 box,
                                    std::string_view value, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleRight,
                                    float outline = 0, std::optional<Engine::Color> outlineColor = std::nullopt,
                                    bool shadow = false, bool wrap = false);
    // For Latin text and numbers: maxSize, lowered to max(1, floor(maxSize x width / preferred width))
    // when the text is wider than width.
    static void SetFitted(Engine::Label& label, std::string_view text, float width, int maxSize);
    // Moves and sizes rect to cover its root canvas exactly, whatever its parent's placement. Does
    // nothing outside a canvas, under a parent that is no interface node, or under a parent scaled to
    // nothing along an axis.
    static void CoverScreen(Engine::RectNode& rect);
    // A "Dimmer" over the parent and 600 units beyond each edge that swallows taps on what lies behind.
    static Engine::UiImage& AddDimmer(Engine::SceneObject* parent, float alpha);
};

}  // namespace Brimwell::View
