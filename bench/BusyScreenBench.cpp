// The busy screen: a full-screen background, 200 sprites over 4 textures and 50 Persian labels (a third
// with outline and shadow) at 1080 x 1920, drawn headless into a frame target. Prints, per frame, the
// draw calls, the main thread's submit time (wall time of the draw calls, GL commands queued but not
// waited for), its CPU time, and the time with the GPU's work finished; batched and one-draw-per-item in
// the same run. Then a popup of four labels scales from 0.5 to 1 over 30 frames: glyph rasterisations,
// atlas pages added and bytes uploaded per frame after the first.
//
//   BusyScreenBench [frames]      (SDL_VIDEODRIVER=offscreen for no display)
#include "engine/assets/AssetReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextEffects.h"
#include "game/text/PersianText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;

namespace {

// The target size also sets the world size below: 19.2 units over 1920 pixels is 100 pixels a
// unit, so 1080 pixels show 10.8 units.
constexpr int Width = 1080;
constexpr int Height = 1920;

// Milliseconds from an arbitrary starting point, so just the difference of two calls has a
// meaning. The clock is steady, so a change of the system time can't upset a figure.
double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// CPU milliseconds of the calling thread alone: time spent blocked, or in other threads such as a
// driver's workers, doesn't count.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Builds a one-colour disc whose alpha is the distance inside the radius, clamped to 0..1, which
// gives a rim one pixel wide. At size 96 the radius is 47: a pixel centre 46.5 from the middle
// gets alpha 0.5, stored as 127, and from 47 outwards it is 0.
std::shared_ptr<Texture> Disc(Color color, int size) {
    Image image(size, size);
    const float r = static_cast<float>(size) / 2 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, hence the half; without it the disc would sit off
            // the middle of the image.
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(size) / 2;
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(size) / 2;
            const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.Set(x, y, {static_cast<std::uint8_t>(color.r * 255), static_cast<std::uint8_t>(color.g * 255),
                             static_cast<std::uint8_t>(color.b * 255), static_cast<std::uint8_t>(a * 255)});
        }
    return Texture::FromImage(image);
}

// Holds running totals inside Measure and per-frame means once returned. Measure fills its result
// by position, so the field order matters.
struct Figures {
    double drawCalls = 0, vertices = 0, submitMs = 0, cpuMs = 0, finishedMs = 0;
};

// Renders five more frames than asked and leaves those out of the totals, then divides by the
// asked number, which must therefore be at least 1. Submit and finished times share one start:
// with submission done at 3 ms and the GPU at 8 ms they read 3 and 8, not 3 and 5.
Figures Measure(Scene& scene, Camera& camera, int frames) {
    Figures f;
    for (int i = 0; i < frames + 5; ++i) {
        Graphics::ResetStats();
        // Waits for the work of the frame before, which would otherwise be charged to this one.
        Graphics::Finish();
        const double start = Now();
        const double cpu = ThreadCpu();
        SceneRenderer::Render(scene, camera);
        Graphics::Flush();
        const double submitted = Now();
        const double cpuEnd = ThreadCpu();
        Graphics::Finish();
        const double finished = Now();
        if (i < 5) continue;  // warm-up: first uploads, shader compiles, glyphs
        f.drawCalls += static_cast<double>(Graphics::Stats().drawCalls);
        f.vertices += static_cast<double>(Graphics::Stats().vertices);
        f.submitMs += submitted - start;
        f.cpuMs += cpuEnd - cpu;
        f.finishedMs += finished - start;
    }
    const double n = frames;
    return {f.drawCalls / n, f.vertices / n, f.submitMs / n, f.cpuMs / n, f.finishedMs / n};
}

Label& AddLabel(SceneObject& parent, const std::string& text, Vec2 at, int size, bool effects) {
    SceneObject& object = parent.CreateChild("Label");
    RectNode& node = object.Add<RectNode>();
    node.SetAnchors({0, 0}, {0, 0});
    node.SetAnchoredPosition(at);
    node.SetSizeDelta({400, 80});
    Label& label = object.Add<Label>();
    label.font = FontLibrary::Interface();
    // The text is shaped before the label gets it, so callers pass plain Persian strings in
    // reading order.
    label.text = Core::PersianText::Shape(text);
    label.SetFontSize(size);
    label.alignment = TextAnchor::MiddleCenter;
    if (effects) {
        object.Add<Outline>().distance = {2, -2};
        object.Add<Shadow>().distance = {3, -4};
    }
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that isn't a number reads as 0 and is raised to 1, which keeps the divisions by the
    // frame count valid.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    // The last argument 0 keeps a driver the user has already set. It must run before the device
    // is created to have an effect.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (std::getenv("BRIMWELL_ASSETS") == nullptr) Assets::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
    GraphicsOptions options;
    options.hidden = true;
    options.vsync = false;
    // The hidden window can be tiny because the camera draws into the frame target, which has the
    // full size.
    options.width = 64;
    options.height = 64;
    auto device = GraphicsDevice::Create(options);
    Screen::SetSize(Width, Height);
    auto frame = RenderTarget::Create(Width, Height, "Frame");

    Scene scene;
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.halfHeight = 9.6f;
    camera.target = frame;

    // Background and 200 sprites: four textures, fifty sprites each, drawn texture by texture.
    Image sky(4, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x)
            sky.Set(x, y, {static_cast<std::uint8_t>(40 + y), 30, static_cast<std::uint8_t>(120 + y), 255});
    SceneObject& background = scene.CreateObject("Background");
    SpriteDrawer& backgroundDrawer = background.Add<SpriteDrawer>();
    // Pixels per unit chosen so that the 64 rows cover the camera's full height of 19.2 units
    // (twice 9.6).
    backgroundDrawer.sprite = Sprite::Create(Texture::FromImage(sky), 64.0f / 19.2f);
    backgroundDrawer.order = -10;
    // At that density the 4 columns are 1.2 units wide, so the scale comes to 10.8 / 1.2 = 9 to
    // fill the width.
    background.Transform().SetLocalScale({10.8f / (4 / (64.0f / 19.2f)), 1, 1});
    const Color colours[4] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.2f, 0.4f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const Color c : colours) sprites.push_back(Sprite::Create(Disc(c, 96), 100.0f));
    // The index gives both the look and the place: i / 50 picks texture and order together, which
    // keeps equal textures next to each other for batching, and the grid has 20 columns and 10
    // rows. Sprite 120 gets texture 2 at column 0, row 6, which is x -4.8, y -0.8. Discs are 0.96
    // units wide but 0.5 apart, so neighbours in a row overlap.
    for (int i = 0; i < 200; ++i) {
        SceneObject& object = scene.CreateObject("Sprite");
        SpriteDrawer& drawer = object.Add<SpriteDrawer>();
        drawer.sprite = sprites[static_cast<std::size_t>(i / 50)];
        drawer.order = i / 50;
        object.Transform().SetLocalPosition({-4.8f + static_cast<float>(i % 20) * 0.5f, -8.0f + static_cast<float>(i / 20) * 1.2f, 0});
    }

    // 50 Persian labels, a third with outline and shadow.
    SceneObject& ui = scene.CreateObject("UI");
    Canvas& canvas = ui.Add<Canvas>();
    // The same camera as the sprites, so the labels land in the same frame target and the same
    // figures.
    canvas.worldCamera = &camera;
    canvas.SetScaleFactor(1.0f);
    const char* words[] = {"مرحله‌ی ۱۲", "سکه: ۱٬۲۵۰", "جایزه‌ی روزانه", "ادامه", "تنظیمات", "راهنما", "بازگشت", "شروع",
                           "ستاره", "فروشگاه"};
    // Ten words and three sizes (36, 44, 52) give 30 different pairs before they repeat. Effects
    // fall on every third label, 17 in all, and those are the ones of size 36. Label 49 sits in
    // column 1, row 12, at (410, 1780).
    for (int i = 0; i < 50; ++i)
        AddLabel(ui, words[i % 10], {140.0f + static_cast<float>(i % 4) * 270.0f, 100.0f + static_cast<float>(i / 4) * 140.0f},
                 36 + (i % 3) * 8, i % 3 == 0);

    // The batched path runs on both sides of the unbatched one, so a drift during the run shows as
    // a gap between the two batched rows. Batching stays on for the popup.
    Graphics::SetBatching(true);
    const Figures batched = Measure(scene, camera, frames);
    Graphics::SetBatching(false);
    const Figures single = Measure(scene, camera, frames);
    Graphics::SetBatching(true);
    const Figures again = Measure(scene, camera, frames);
    std::printf("busy screen, %d x %d, %d frames each (means per frame)\n", Width, Height, frames);
    std::printf("%-22s %10s %10s %12s %12s %14s\n", "path", "draws", "vertices", "submit ms", "cpu ms", "finished ms");
    const auto row = [](const char* name, const Figures& f) {
        std::printf("%-22s %10.1f %10.0f %12.3f %12.3f %14.3f\n", name, f.drawCalls, f.vertices, f.submitMs, f.cpuMs, f.finishedMs);
    };
    row("batched", batched);
    row("one draw per item", single);
    row("batched (again)", again);
    // Compares against the faster batched run: 6 ms against 2 and 1.5 prints 4.0x.
    std::printf("submit time, one draw per item / batched: %.1fx\n", single.submitMs / std::min(batched.submitMs, again.submitMs));

    // The engine's own share of a frame, without the driver: the draw order and every sprite's and
    // label's geometry (outline and shadow copies included), as the renderer and canvas build them.
    {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        UiGeometry geometry;
        // Thread CPU time suits this part because nothing is drawn in it. The searches for drawers
        // and labels are inside the timed loop and count too.
        const double start = ThreadCpu();
        for (int i = 0; i < frames; ++i) {
            for (const Drawer* drawer : SceneRenderer::DrawOrder(scene))
                if (const auto* sprite = dynamic_cast<const SpriteDrawer*>(drawer)) sprite->BuildGeometry(vertices, indices);
            for (const Label* label : scene.FindAll<Label>()) label->BuildGeometry(geometry);
        }
        std::printf("engine CPU per frame (draw order and geometry, no GL): %.3f ms\n", (ThreadCpu() - start) / frames);
    }

    // An optional second argument names a PNG of the last measured frame. The target still holds
    // it, since the geometry loop draws nothing, and the popup doesn't exist yet.
    if (argc > 2) {
        Graphics::SetActiveTarget(frame.get());
        Graphics::ReadPixels().SavePng(argv[2]);
    }

    // The popup: four labels under one node scaling from 0.5 to 1 over 30 frames.
    SceneObject& popup = ui.CreateChild("Popup");
    RectNode& popupNode = popup.Add<RectNode>();
    popupNode.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    popupNode.SetSizeDelta({800, 600});
    const char* lines[] = {"آفرین!", "۳ ستاره", "+۵۰ سکه", "مرحله‌ی بعد"};
    for (int i = 0; i < 4; ++i) AddLabel(popup, lines[i], {400, 100.0f + static_cast<float>(i) * 120.0f}, 48 + i * 12, i == 0);
    std::uint64_t rasterisedAfterFirst = 0;
    std::uint64_t pagesAfterFirst = 0;
    std::uint64_t bytesAfterFirst = 0;
    std::uint64_t uploadsAfterFirst = 0;
    // Runs 31 frames: frame 0 at scale 0.5 brings in the new labels' glyphs and isn't counted,
    // which leaves 30 for the mean. Frame 15 has scale 0.75.
    for (int f = 0; f <= 30; ++f) {
        const float s = 0.5f + 0.5f * static_cast<float>(f) / 30.0f;
        popup.Transform().SetLocalScale({s, s, 1});
        // The glyph and page counters aren't reset here, so each frame takes the difference from a
        // reading before the render. The graphics figures are reset every frame and are added as
        // they stand.
        const std::uint64_t rasterised = Font::Rasterisations();
        const std::uint64_t pages = GlyphAtlas::Shared().Stats().pagesAdded;
        Graphics::ResetStats();
        SceneRenderer::Render(scene, camera);
        // No wait for the GPU here, as this part reports counts and no times.
        Graphics::Flush();
        if (f == 0) continue;
        rasterisedAfterFirst += Font::Rasterisations() - rasterised;
        pagesAfterFirst += GlyphAtlas::Shared().Stats().pagesAdded - pages;
        bytesAfterFirst += Graphics::Stats().bytesUploaded;
        uploadsAfterFirst += Graphics::Stats().textureUploads;
    }
    // The casts match %llu on platforms where the 64-bit type is unsigned long.
    std::printf("popup 0.5 -> 1 over 30 frames, after the first frame: %llu glyph rasterisations, %llu atlas pages "
                "added, 0 atlas restarts (pages are never cleared), %llu texture uploads, %.1f bytes uploaded per frame\n",
                static_cast<unsigned long long>(rasterisedAfterFirst), static_cast<unsigned long long>(pagesAfterFirst),
                static_cast<unsigned long long>(uploadsAfterFirst), static_cast<double>(bytesAfterFirst) / 30.0);
    std::printf("glyph atlas: %d page(s) of %d x %d R8\n", GlyphAtlas::Shared().PageCount(), GlyphAtlas::PageSize,
                GlyphAtlas::PageSize);
    scene.DestroyAll();
    frame.reset();
    device.reset();
    return 0;
}
