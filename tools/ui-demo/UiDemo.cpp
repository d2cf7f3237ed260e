// Builds a small interface - a background canvas, a sliced panel with a Persian title, a coin pill in
// Persian digits, a right-filled bar, a clipped scrolling list and a button - drives it headless with
// a drag on the list and a tap on the button, and writes the frame to a PNG.
//
//   ui-demo [--out file.png] [--size W H]
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/UiImage.h"
#include "game/text/PersianText.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace Brimwell::Engine;
using Brimwell::Core::PersianText;

namespace {

struct Options {
    std::string out = "ui-demo.png";
    int width = 540;
    int height = 960;
};

// An option counts only when all its values follow it, so a lone "--out" or "--size 540" falls
// through to the usage message. On false, main stops with exit code 2 before a display is opened.
bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (a == "--size" && i + 2 < argc) {
            // atoi gives 0 for text that is no number, so "--size abc 960" ends up at the
            // minimum-size check below and is refused there.
            options.width = std::atoi(argv[++i]);
            options.height = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: ui-demo [--out file.png] [--size W H]\n";
            return false;
        }
    }
    if (options.width < 64 || options.height < 64) {
        std::cerr << "ui-demo: the size must be at least 64 x 64\n";
        return false;
    }
    return true;
}

// Clamps first, so values outside 0 to 1 cannot wrap round in the byte, then rounds to nearest:
// the rim shade 0.72 gives 183.6 and so 184.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A white rounded rectangle with a darker rim, sliced at its corner radius so it stretches to any size.
std::shared_ptr<Sprite> RoundedSprite(int size, float radius, float rim) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, which keeps the four corners symmetrical.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float s = static_cast<float>(size);
            // The nearest point of the inner square, whose sides lie one radius in from the edges.
            // The radius must be at most half the size, or the clamp bounds would cross. With size
            // 96 and radius 36, the pixel at (0.5, 0.5) is 50.2 from (36, 36), so inside is -14.2
            // and the pixel is clear; at (0.5, 48.5) the distance is 35.5, inside is 0.5 and the
            // pixel is opaque.
            const float cx = std::clamp(px, radius, s - radius);
            const float cy = std::clamp(py, radius, s - radius);
            const float inside = radius - std::hypot(px - cx, py - cy);
            // A ramp one pixel wide across the outline smooths the edge: half a pixel outside
            // gives 0, on the outline 0.5, half a pixel inside 1.
            const float alpha = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            const float shade = inside < rim ? 0.72f : 1.0f;
            image.Set(x, y, {ToByte(shade), ToByte(shade), ToByte(shade), ToByte(alpha)});
        }
    }
    // Two pixels more than the radius keep the whole curve within the corner pieces, which slicing
    // does not stretch. For the 96 px sprite this is 38 on each side, leaving 20 px in the middle
    // to stretch.
    const float border = radius + 2;
    return Sprite::Create(Texture::FromImage(image), {0, 0, static_cast<float>(size), static_cast<float>(size)}, {0.5f, 0.5f},
                          100.0f, {border, border, border, border}, "rounded");
}

// One pixel of width is enough because the colour changes only from row to row. Dividing by 63,
// not 64, makes the last row reach the end colour exactly.
std::shared_ptr<Texture> SkyTexture() {
    Image image(1, 64);
    for (int y = 0; y < 64; ++y) {
        const float t = static_cast<float>(y) / 63.0f;
        image.Set(0, y, {ToByte(0.16f + 0.30f * t), ToByte(0.10f + 0.22f * t), ToByte(0.34f + 0.40f * t), 255});
    }
    return Texture::FromImage(image);
}

// The value must not be negative: each character is used as an index into the digit table, and a
// minus sign has no entry there. A separator goes in wherever the digits still to come are a
// multiple of three, so 1250 gets one after the 1, and 999 gets none.
std::string PersianDigits(long value) {
    static const char* const digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    const std::string plain = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Thousands separated by U+066C, the Arabic thousands separator.
        if (i > 0 && (plain.size() - i) % 3 == 0) out += "\u066C";
        out += digits[plain[i] - '0'];
    }
    return out;
}

// Both anchors share one point of the parent, so the size given is the node's own size and does
// not follow the parent's. The y axis points up: a negative y under a top anchor moves the node
// down into its parent.
RectNode& Place(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    RectNode& node = object.GetOrAdd<RectNode>();
    node.SetAnchors(anchor, anchor);
    node.SetAnchoredPosition(position);
    node.SetSizeDelta(size);
    return node;
}

// Puts the text on a child object centred in the parent. Callers pass text that is already shaped,
// and change font, colour or alignment afterwards through the returned reference, which belongs to
// the scene.
Label& AddLabel(SceneObject& parent, const std::string& name, const std::string& text, int size, Vec2 box, bool effects) {
    SceneObject& object = parent.CreateChild(name);
    Place(object, {0.5f, 0.5f}, {0, 0}, box);
    Label& label = object.Add<Label>();
    label.font = FontLibrary::Interface();
    label.text = text;
    label.SetFontSize(size);
    label.alignment = TextAnchor::MiddleCenter;
    label.lineSpacing = 0.92f;
    if (effects) {
        // Outline and shadow grow with the letters: size 96 gives a width of 5.76 and a shadow 9.2
        // down. Below about size 34 the floor of 2 takes over, so the outline stays visible on
        // small text.
        const float w = std::max(2.0f, 0.06f * static_cast<float>(size));
        Outline& outline = object.Add<Outline>();
        outline.effectColor = {0x2B / 255.0f, 0x10 / 255.0f, 0x60 / 255.0f, 1};
        outline.distance = {w, -w};
        Shadow& shadow = object.Add<Shadow>();
        shadow.effectColor = {0.10f, 0.03f, 0.25f, 0.45f};
        shadow.distance = {0, -1.6f * w};
    }
    return label;
}

// Build fills these in for main, which needs them to aim its gestures. They own nothing and hold
// only as long as the scene keeps the objects.
struct Demo {
    Button* start = nullptr;
    Label* startLabel = nullptr;
    ScrollView* list = nullptr;
};

// The camera has to come first, since the scale factor is worked out from its pixel size and both
// canvases refer to it.
void Build(Scene& scene, Demo& demo) {
    const auto rounded = RoundedSprite(96, 36, 6);
    const auto slim = RoundedSprite(32, 14, 3);

    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.halfHeight = 9.6f;
    camera.clearColor = {0.05f, 0.03f, 0.1f, 1};
    scene.CreateObject("EventSystem").Add<EventSystem>();

    // Worked out once and given to both canvases, so they scale alike; nothing here recomputes it
    // if the display size changes.
    const float factor = Canvas::ReferenceScaleFactor(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));

    SceneObject& background = scene.CreateObject("Background");
    Canvas& back = background.Add<Canvas>();
    back.worldCamera = &camera;
    back.planeDistance = 60;
    // A lower sorting order and a greater plane distance than the UI canvas keep the sky behind
    // the controls.
    back.SetSortingOrder(-100);
    back.SetScaleFactor(factor);
    SceneObject& sky = background.CreateChild("Sky");
    RectNode& skyNode = sky.Add<RectNode>();
    // Anchors on opposite corners with no extra size stretch the sky over the whole canvas,
    // whatever its shape.
    skyNode.SetAnchors({0, 0}, {1, 1});
    skyNode.SetSizeDelta({0, 0});
    sky.Add<RawImage>().texture = SkyTexture();

    SceneObject& ui = scene.CreateObject("UI");
    Canvas& canvas = ui.Add<Canvas>();
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5;
    canvas.SetSortingOrder(100);
    canvas.SetScaleFactor(factor);
    // The sky's canvas gets no raycaster, so only the controls under this one are offered to the
    // pointer.
    ui.Add<GraphicRaycaster>();

    // The coin pill in the top right corner.
    SceneObject& pill = ui.CreateChild("Coins");
    Place(pill, {1, 1}, {-175, -112}, {300, 128});
    UiImage& pillImage = pill.Add<UiImage>();
    pillImage.sprite = rounded;
    pillImage.type = ImageType::Sliced;
    pillImage.color = {0.33f, 0.18f, 0.62f, 1};
    AddLabel(pill, "Amount", PersianText::Shape(PersianDigits(1250)), 58, {200, 100}, true);

    SceneObject& title = ui.CreateChild("Title");
    Place(title, {0.5f, 1}, {0, -300}, {900, 160});
    AddLabel(title, "Label", PersianText::Shape("مرتب‌سازی رنگ‌ها"), 96, {900, 160}, true);

    // The panel, sliced from a 96 px sprite to 940 x 1280.
    SceneObject& panel = ui.CreateChild("Panel");
    Place(panel, {0.5f, 0.5f}, {0, -160}, {940, 1280});
    UiImage& panelImage = panel.Add<UiImage>();
    panelImage.sprite = rounded;
    panelImage.type = ImageType::Sliced;
    panelImage.color = {0.96f, 0.93f, 1.0f, 1};

    SceneObject& heading = panel.CreateChild("Heading");
    Place(heading, {0.5f, 1}, {0, -80}, {800, 100});
    Label& headingLabel = AddLabel(heading, "Label", PersianText::Shape("مرحله‌ی ۱۲ از ۱۵۰ — ۳ ستاره"), 54, {800, 100}, false);
    headingLabel.color = {0x3B / 255.0f, 0x1F / 255.0f, 0x7A / 255.0f, 1};

    // Progress, filled from the right as a right-to-left bar is.
    SceneObject& track = panel.CreateChild("Track");
    Place(track, {0.5f, 1}, {0, -170}, {800, 36});
    UiImage& trackImage = track.Add<UiImage>();
    trackImage.sprite = slim;
    trackImage.type = ImageType::Sliced;
    trackImage.color = {0.82f, 0.78f, 0.9f, 1};
    SceneObject& fill = track.CreateChild("Fill");
    RectNode& fillNode = fill.Add<RectNode>();
    fillNode.SetAnchors({0, 0}, {1, 1});
    // The fill follows the track, inset by 14 at the sides and 8 above and below. In the 800 x 36
    // track that leaves 772 x 20, of which 0.62, about 479, shows.
    fillNode.SetOffsetMin({14, 8});
    fillNode.SetOffsetMax({-14, -8});
    UiImage& fillImage = fill.Add<UiImage>();
    fillImage.type = ImageType::Filled;
    fillImage.fillOrigin = FillOrigin::Right;
    fillImage.fillAmount = 0.62f;
    fillImage.color = {1.0f, 0.37f, 0.70f, 1};

    // The list: a masked, transparent viewport that catches drags, and rows of stages.
    SceneObject& viewport = panel.CreateChild("Viewport");
    Place(viewport, {0.5f, 0.5f}, {0, -40}, {840, 760});
    UiImage& viewportImage = viewport.Add<UiImage>();
    viewportImage.color = {0.3f, 0.2f, 0.5f, 0.12f};
    viewport.Add<RectMask>();
    ScrollView& scroll = viewport.Add<ScrollView>();
    SceneObject& content = viewport.CreateChild("Content");
    // Twenty rows at a pitch of 130 plus 10 make 2610. Rows are 116 high, so gaps are 14 and there
    // is a margin of 12 above the first and below the last. The row count and pitch appear again
    // in the loop below and must change together.
    RectNode& contentNode = Place(content, {0.5f, 1}, {0, 0}, {840, 20 * 130.0f + 10});
    // With the pivot on the top edge, position 0 shows the first row at the top of the viewport,
    // and scrolling towards later rows makes y grow.
    contentNode.SetPivot({0.5f, 1});
    scroll.content = &contentNode;
    demo.list = &scroll;
    for (int i = 0; i < 20; ++i) {
        SceneObject& row = content.CreateChild("Row" + std::to_string(i + 1));
        Place(row, {0.5f, 1}, {0, -70.0f - 130.0f * static_cast<float>(i)}, {800, 116});
        UiImage& rowImage = row.Add<UiImage>();
        rowImage.sprite = rounded;
        rowImage.type = ImageType::Sliced;
        rowImage.color = i % 2 == 0 ? Color{0.55f, 0.42f, 0.86f, 1} : Color{0.45f, 0.66f, 0.92f, 1};
        row.Add<Button>();
        Label& rowLabel = AddLabel(row, "Label", PersianText::Shape("مرحله‌ی " + PersianDigits(i + 1)), 52, {700, 100}, false);
        // The Persian and Latin captions share one 700-wide box, aligned to opposite ends so that
        // they do not meet.
        rowLabel.alignment = TextAnchor::MiddleRight;
        Label& latin = AddLabel(row, "Latin", "Stage " + std::to_string(i + 1), 36, {700, 100}, false);
        latin.font = FontLibrary::BuiltinLatin();
        latin.alignment = TextAnchor::MiddleLeft;
        latin.color = {1, 1, 1, 0.8f};
    }

    SceneObject& start = panel.CreateChild("Start");
    Place(start, {0.5f, 0}, {0, 120}, {440, 150});
    UiImage& startImage = start.Add<UiImage>();
    startImage.sprite = rounded;
    startImage.type = ImageType::Sliced;
    startImage.color = {0.30f, 0.78f, 0.42f, 1};
    demo.start = &start.Add<Button>();
    demo.start->targetGraphic = &startImage;
    demo.startLabel = &AddLabel(start, "Label", PersianText::Shape("شروع"), 72, {400, 140}, true);
    Label* label = demo.startLabel;
    // The interface face has no check mark: a second face supplies it glyph by glyph, when the
    // machine has one (this is a demonstration; the game itself reads only its own fonts).
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::FILE* probe = std::fopen(dejaVu.c_str(), "rb")) {
        std::fclose(probe);
        label->fallbackFont = Font::Load(dejaVu);
    }
    // The handler runs after Build has returned. It may keep the label pointer and the image
    // reference because both name components of the scene, not locals of this function.
    demo.start->onClick.Add([label, &startImage] {
        label->text = PersianText::Shape("ادامه ✓");
        startImage.color = {0.95f, 0.55f, 0.20f, 1};
    });
}

// The centre of a node in screen pixels.
Vec2 ScreenCentre(const RectNode& node) {
    // The midpoint of two opposite corners is the centre wherever the pivot lies. The node must be
    // under a canvas, which does the conversion to pixels.
    const Canvas* canvas = node.RootCanvas();
    const auto corners = node.WorldCorners();
    return (canvas->WorldToScreen(corners[0]) + canvas->WorldToScreen(corners[2])) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    // The final 0 keeps a driver already chosen in the environment. This has to be set before the
    // display is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The source-tree folders are only a default, applied when the environment names none, so the
    // demo does not depend on the working directory.
    if (std::getenv("BRIMWELL_SHADERS") == nullptr) ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
    if (std::getenv("BRIMWELL_FONTS") == nullptr) FontLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/fonts");

    // Declared before the driver, which is given its address, so that it is destroyed after the
    // driver.
    GlDisplay display;
    AppOptions app;
    app.display.width = options.width;
    app.display.height = options.height;
    app.display.vsync = false;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "ui-demo: could not open the headless display\n";
        return 1;
    }
    Demo demo;
    driver.GetApp().Load([&](Scene& scene) { Build(scene, demo); });
    driver.Step(2);

    // Drag the list up by a few rows, as a finger would, and let it coast to rest.
    const Vec2 from = ScreenCentre(demo.list->Object().GetOrAdd<RectNode>()) - Vec2{0, 150.0f * static_cast<float>(options.height) / 1920};
    const Vec2 to = from + Vec2{0, 260.0f * static_cast<float>(options.height) / 1920};
    driver.Drag(from, to, 8);
    driver.Step(90);
    // Tap the button: it answers by changing its caption.
    driver.Tap(ScreenCentre(demo.start->Object().GetOrAdd<RectNode>()));
    // The new caption and colour need a frame drawn after the tap before the screenshot can show
    // them.
    driver.Step(2);

    if (!driver.Screenshot(options.out)) {
        std::cerr << "ui-demo: could not write " << options.out << "\n";
        return 1;
    }
    std::cout << "ui-demo: wrote " << options.out << " (" << options.width << " x " << options.height << "), list at y "
              << demo.list->content->AnchoredPosition().y << "\n";
    // Closing waits until the list position has been read for the message above.
    driver.Close();
    return 0;
}
