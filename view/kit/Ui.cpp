/*
 * Builds interface nodes by layering one builder on another: Node makes the object, Place or Fill
 * sets its rectangle, and the image, button and label builders add components to it. AddButton
 * extends AddImage, and AddPersian extends AddLabel. The builders return references to what they
 * made, so a caller can go on adjusting it or hang children on its object. SetFitted and
 * CoverScreen work on elements that already exist, and can be called again when the text or the
 * layout changes.
 */
#include "view/kit/Ui.h"

#include "core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/UiImage.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PressFeedback.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Brimwell::View {

using Engine::RectNode;
using Engine::SceneObject;
using Engine::Vec2;

namespace {

std::array<Engine::Vec3, 4> Corners;

}  // namespace

RectNode& Ui::Node(std::string name, SceneObject* parent) {
    SceneObject* object = nullptr;
    if (parent) {
        object = &parent->CreateChild(std::move(name));
    } else {
        Engine::Scene* scene = Engine::Scene::Current();
        if (!scene) throw InvalidOperationError("An interface node needs a parent or a current scene.");
        object = &scene->CreateObject(std::move(name));
    }
    // The other builders here all get their node from this method, directly or through one
    // another, so their elements land on UiLayer too.
    object->SetLayer(UiLayer);
    return object->Add<RectNode>();
}

RectNode& Ui::Place(RectNode& rect, Vec2 anchor, Vec2 position, Vec2 size) {
    // With both anchors on one point the size delta is the node's whole size, and the centred
    // pivot makes position the offset of the node's centre from that point.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(Center);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

RectNode& Ui::Fill(std::string name, SceneObject* parent) {
    RectNode& rect = Node(std::move(name), parent);
    // The anchors sit on the parent's opposite corners, so with zero offsets the node follows the
    // parent when its size changes.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return rect;
}

Vec2 Ui::NativeSize(const Engine::Sprite* sprite) {
    if (!sprite) return {100, 100};
    const Engine::Rect r = sprite->TextureRect();
    // A 256 x 128 pixel sprite at 200 pixels per unit comes out as 128 x 64 canvas units.
    return {r.width * 100.0f / sprite->PixelsPerUnit(), r.height * 100.0f / sprite->PixelsPerUnit()};
}

Engine::UiImage& Ui::AddImage(std::string name, SceneObject* parent, SpritePtr sprite, Vec2 anchor, Vec2 position,
                              std::optional<Vec2> size, bool raycast) {
    RectNode& rect = Node(std::move(name), parent);
    Place(rect, anchor, position, size.value_or(NativeSize(sprite)));
    Engine::UiImage& image = rect.Object().Add<Engine::UiImage>();
    image.raycastTarget = raycast;
    image.type = sprite && sprite->HasBorder() ? Engine::ImageType::Sliced : Engine::ImageType::Simple;
    // Moved last, because the size and the border test above still read sprite.
    image.sprite = std::move(sprite);
    return image;
}

Engine::Button& Ui::AddButton(std::string name, SceneObject* parent, SpritePtr sprite, Vec2 anchor, Vec2 position,
                              Action onClick, std::optional<Vec2> size) {
    Engine::UiImage& image = AddImage(std::move(name), parent, std::move(sprite), anchor, position, size, true);
    Engine::Button& button = image.Object().Add<Engine::Button>();
    button.targetGraphic = image;
    // An empty action is left out, since calling an empty std::function throws.
    if (onClick) button.onClick.Add(std::move(onClick));
    image.Object().Add<PressFeedback>();
    return button;
}

float Ui::OutlineWidth(int size, float outline) {
    // Size 34 gives 2.04, while size 20 would give 1.2 and is raised to 2. An explicit width, 0
    // included, passes through unchanged.
    return outline < 0 ? std::max(2.0f, 0.06f * static_cast<float>(size)) : outline;
}

float Ui::ShadowDrop(float outlineWidth) { return 1.6f * std::max(2.0f, outlineWidth); }

Engine::Label& Ui::AddLabel(std::string name, SceneObject* parent, std::shared_ptr<Engine::Font> font, int size,
                            Engine::Color color, Vec2 anchor, Vec2 position, Vec2 box, Engine::TextAnchor alignment,
                            float outline, std::optional<Engine::Color> outlineColor, bool shadow) {
    RectNode& rect = Node(std::move(name), parent);
    Place(rect, anchor, position, box);
    SceneObject& object = rect.Object();
    Engine::Label& label = object.Add<Engine::Label>();
    label.font = std::move(font);
    label.SetFontSize(size);
    label.color = color;
    label.alignment = alignment;
    // Hits pass through the text, so a tap on a button's caption reaches the button beneath.
    label.raycastTarget = false;
    const float width = OutlineWidth(size, outline);
    if (width > 0) {
        Engine::Outline& effect = object.Add<Engine::Outline>();
        effect.effectColor = outlineColor.value_or(OutlineColor);
        effect.distance = {width, -width};
    }
    if (shadow) {
        Engine::Shadow& effect = object.Add<Engine::Shadow>();
        effect.effectColor = ShadowColor;
        effect.distance = {0, -ShadowDrop(width)};
    }
    return label;
}

PersianLabel& Ui::AddPersian(std::string name, SceneObject* parent, std::shared_ptr<Engine::Font> font, int size,
                             Engine::Color color, Vec2 anchor, Vec2 position, Vec2 box, std::string_view value,
                             Engine::TextAnchor alignment, float outline, std::optional<Engine::Color> outlineColor,
                             bool shadow, bool wrap) {
    Engine::Label& label =
        AddLabel(std::move(name), parent, std::move(font), size, color, anchor, position, box, alignment, outline, outlineColor, shadow);
    label.lineSpacing = 0.92f;
    PersianLabel& persian = PersianLabel::Attach(label);
    // Wrap is in place before the text is set, as are the label's font, size, box and line
    // spacing, so value meets the final settings.
    persian.Wrap = wrap;
    persian.Set(value);
    return persian;
}

void Ui::SetFitted(Engine::Label& label, std::string_view text, float width, int maxSize) {
    // Measuring starts from maxSize on each call, so a label shrunk for a long text grows back for
    // a shorter one.
    label.SetFontSize(maxSize);
    label.text = std::string(text);
    const float preferred = label.PreferredWidth();
    if (preferred > width) {
        // With maxSize 60, width 300 and a preferred width of 400 the size becomes 45. Rounding
        // down keeps a fractional result from ending up wider than the space, and the minimum of 1
        // below covers a width of zero or less.
        const float fitted = std::floor(static_cast<float>(maxSize) * width / preferred);
        label.SetFontSize(static_cast<int>(std::max(1.0f, fitted)));
    }
}

void Ui::CoverScreen(RectNode& rect) {
    Engine::Canvas* canvas = rect.RootCanvas();
    if (!canvas) return;
    SceneObject* parentObject = rect.Object().Parent();
    RectNode* parent = parentObject ? parentObject->Get<RectNode>() : nullptr;
    if (!parent) return;
    // A parent scaled to nothing has no inverse: its local space cannot hold the screen's corners.
    if (parent->IsCollapsed()) return;
    // Two opposite corners of the canvas are enough. Taking them into the parent's local space
    // cancels out the parent's own position and scale.
    Corners = canvas->Node().WorldCorners();
    const Vec2 p0 = parent->WorldToLocal(Corners[0]).XY();
    const Vec2 p2 = parent->WorldToLocal(Corners[2]).XY();
    rect.SetPivot(Center);
    rect.SetAnchors(Center, Center);
    // The anchors are at the parent's centre, so that centre is subtracted from the middle of the
    // two corners. With p0 (-540, -1160), p2 (540, 760) and a parent centre of (0, 0), the
    // position is (0, -200) and the size 1080 x 1920.
    rect.SetAnchoredPosition((p0 + p2) * 0.5f - parent->Rect().Center());
    rect.SetSizeDelta(p2 - p0);
}

Engine::UiImage& Ui::AddDimmer(SceneObject* parent, float alpha) {
    RectNode& rect = Fill("Dimmer", parent);
    // The offsets push each edge outwards from the parent's: a 1080 x 1920 parent gets a dimmer of
    // 2280 x 3120.
    rect.SetOffsetMin({-DimmerOverhang, -DimmerOverhang});
    rect.SetOffsetMax({DimmerOverhang, DimmerOverhang});
    Engine::UiImage& image = rect.Object().Add<Engine::UiImage>();
    image.color = {DimmerColor.r, DimmerColor.g, DimmerColor.b, alpha};
    image.raycastTarget = true;
    return image;
}

}  // namespace Brimwell::View
