// Renders a small scene - a baked sky, a shelf, bottles of sliced glass with liquid meshes, one lifted
// above the others, and a glow - and writes it to a PNG. Headless by default (offscreen GL, no
// display); with --window it opens a real window, shows the scene for some frames and writes the
// last one.
//
//   render-demo [--out file.png] [--window] [--frames N] [--size W H]
#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortGroup.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace Brimwell::Engine;

namespace {

struct Options {
    std::string out = "render-demo.png";
    bool window = false;
    int frames = 90;
    int width = 540;
    int height = 960;
};

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) options.out = argv[++i];
        else if (a == "--window") options.window = true;
        else if (a == "--frames" && i + 1 < argc) options.frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--size" && i + 2 < argc) {
            options.width = std::atoi(argv[++i]);
            options.height = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: render-demo [--out file.png] [--window] [--frames N] [--size W H]\n";
            return false;
        }
    }
    if (options.width < 8 || options.height < 8) {
        std::cerr << "render-demo: the size must be at least 8 x 8\n";
        return false;
    }
    return true;
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A bottle outline: rounded at the bottom, straight walls, a rim at the top; white so tints apply.
// `front` draws only the highlight stripe and the rim, `back` the faint body and the walls.
std::shared_ptr<Texture> GlassTexture(bool front) {
    const int w = 64;
    const int h = 128;
    Image image(w, h);
    const float radius = 20.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Distance inside the rounded shape (positive inside).
            float inside;
            if (py < radius) {
                const float cx = std::clamp(px, radius, static_cast<float>(w) - radius);
                inside = radius - std::hypot(px - cx, py - radius);
            } else {
                inside = std::min({px, static_cast<float>(w) - px, static_cast<float>(h) - py});
            }
            const float shape = SmoothStep(-0.5f, 0.5f, inside);
            const float wall = shape * (1.0f - SmoothStep(3.0f, 4.5f, inside));
            const float rim = py > h - 10 ? shape : 0.0f;
            float alpha;
            if (front) {
                const float stripe = (px > 12 && px < 18 && py > 24 && py < h - 16) ? 0.45f : 0.0f;
                alpha = std::max({rim * 0.9f, stripe * shape, wall * 0.35f});
            } else {
                alpha = std::max(wall * 0.8f, shape * 0.12f);
            }
            image.Set(x, y, {255, 255, 255, ToByte(alpha)});
        }
    }
    return Texture::FromImage(image);
}

std::shared_ptr<Texture> GlowTexture() {
    const int n = 64;
    Image image(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            const float a = std::max(0.0f, 1.0f - d);
            image.Set(x, y, {255, 255, 255, ToByte(a * (2.0f - a) * 0.8f)});
        }
    }
    return Texture::FromImage(image);
}

// Liquid bands, bottom first, inside a column `width` wide standing on y = 0.
std::shared_ptr<Mesh> LiquidMesh(const std::vector<Color>& bands, float width, float unit) {
    auto mesh = std::make_shared<Mesh>("liquid");
    std::vector<Vec3> positions;
    std::vector<Color> colours;
    std::vector<std::uint32_t> triangles;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const float y0 = unit * static_cast<float>(i);
        const float y1 = y0 + unit;
        const auto base = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), {{-width / 2, y0, 0}, {width / 2, y0, 0}, {width / 2, y1, 0}, {-width / 2, y1, 0}});
        // A little lighter at the top of each band.
        const Color top{std::min(1.0f, bands[i].r * 1.15f), std::min(1.0f, bands[i].g * 1.15f), std::min(1.0f, bands[i].b * 1.15f), 1};
        colours.insert(colours.end(), {bands[i], bands[i], top, top});
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh->SetVertices(positions);
    mesh->SetColors(colours);
    mesh->SetTriangles(triangles);
    return mesh;
}

struct Art {
    std::shared_ptr<Sprite> back;
    std::shared_ptr<Sprite> front;
    std::shared_ptr<Sprite> glow;
    std::shared_ptr<Sprite> white;
    std::shared_ptr<Material> liquid;
};

// A bottle of `capacity` units: the glass is sliced to the capacity's height, so the rounded base and
// the rim keep their shape at any height.
SceneObject& Bottle(Scene& scene, SceneObject& board, const Art& art, Vec3 at, const std::vector<Color>& bands, int capacity,
                    int group, float tilt) {
    auto& root = scene.CreateObject("Bottle", &board);
    root.Transform().SetLocalPosition(at);
    root.Transform().SetLocalRotation(Quat::AboutZ(tilt));
    root.Add<SortGroup>().order = group;
    const Vec2 size{1.1f, 0.6f * static_cast<float>(capacity) + 0.8f};
    auto& back = root.CreateChild("Back").Add<SpriteDrawer>();
    back.sprite = art.back;
    back.mode = SpriteDrawMode::Sliced;
    back.size = size;
    back.color = {0.8f, 0.9f, 1.0f, 1.0f};
    back.order = 0;
    auto& liquidObject = root.CreateChild("Liquid");
    liquidObject.Transform().SetLocalPosition({0, 0.2f, 0});
    auto& liquid = liquidObject.Add<MeshDrawer>();
    liquid.mesh = LiquidMesh(bands, 0.84f, 0.6f);
    liquid.material = art.liquid;
    liquid.order = 1;
    auto& front = root.CreateChild("Front").Add<SpriteDrawer>();
    front.sprite = art.front;
    front.mode = SpriteDrawMode::Sliced;
    front.size = size;
    front.order = 4;
    return root;
}

void BuildScene(Scene& scene, Camera& camera, const Art& art, const std::shared_ptr<RenderTarget>& sky) {
    // The baked sky fills the view: a sprite of the render target's texture.
    auto& backdrop = scene.CreateObject("Backdrop");
    auto& skyDrawer = backdrop.Add<SpriteDrawer>();
    const float ppu = static_cast<float>(sky->Height()) / (2.0f * camera.halfHeight);
    skyDrawer.sprite = Sprite::Create(sky->ColorTexture(), ppu, "sky");
    skyDrawer.order = -100;
    // Stretch the sky's width to the view whatever the aspect.
    const float viewWidth = 2.0f * camera.halfHeight * camera.Aspect();
    backdrop.Transform().SetLocalScale({viewWidth / skyDrawer.sprite->Size().x, 1, 1});

    auto& board = scene.CreateObject("Board");
    auto& shelf = board.CreateChild("Shelf").Add<SpriteDrawer>();
    shelf.sprite = art.white;
    shelf.Object().Transform().SetLocalPosition({0, -2.15f, 0});
    shelf.Object().Transform().SetLocalScale({4.6f, 0.18f, 1});
    shelf.color = {0.35f, 0.22f, 0.16f, 1};
    shelf.order = -1;

    const Color red{0.89f, 0.23f, 0.27f}, blue{0.2f, 0.45f, 0.9f}, green{0.3f, 0.78f, 0.4f}, yellow{0.98f, 0.8f, 0.2f};
    Bottle(scene, board, art, {-1.8f, -2.05f, 0}, {red, blue, red, green}, 4, 0, 0);
    Bottle(scene, board, art, {-0.6f, -2.05f, 0}, {yellow, yellow, yellow, yellow}, 4, 0, 0);
    Bottle(scene, board, art, {0.6f, -2.05f, 0}, {blue, green}, 2, 0, 0);
    Bottle(scene, board, art, {1.8f, -2.05f, 0}, {red, green, blue, yellow, red, blue}, 6, 0, 0);
    // The pouring bottle: lifted, tilted over its neighbour, drawn above every other bottle.
    Bottle(scene, board, art, {1.0f, 0.6f, 0}, {green, blue, red}, 4, 10, 55);

    // The completed bottle's glow, above all bottles.
    auto& glow = board.CreateChild("Glow");
    glow.Transform().SetLocalPosition({-0.6f, -0.45f, 0});
    glow.Transform().SetLocalScale({2.2f, 4.2f, 1});
    auto& glowDrawer = glow.Add<SpriteDrawer>();
    glowDrawer.sprite = art.glow;
    glowDrawer.color = {1.0f, 0.9f, 0.45f, 0.85f};
    glowDrawer.order = 20;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    if (!options.window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (std::getenv("BRIMWELL_SHADERS") == nullptr) ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");

    // The same loop and display the game uses: headless runs fixed steps, a window runs in real time.
    GlDisplay display;
    AppOptions appOptions;
    appOptions.display.title = "Render demo";
    appOptions.display.width = options.width;
    appOptions.display.height = options.height;
    appOptions.display.headless = !options.window;
    App app(appOptions, &display);
    if (!app.Open()) return 1;
    std::cout << "render-demo: video driver " << SDL_GetCurrentVideoDriver() << "\n";

    bool built = false;
    // The sky's target owns the texture's storage: it must live as long as the sprite showing it.
    std::shared_ptr<RenderTarget> sky;
    app.Load([&](Scene& scene) {
        Art art;
        art.back = Sprite::Create(GlassTexture(false), {0, 0, 64, 128}, {0.5f, 0.0f}, 40.0f, {16, 16, 16, 24}, "bottleBack");
        art.front = Sprite::Create(GlassTexture(true), {0, 0, 64, 128}, {0.5f, 0.0f}, 40.0f, {16, 16, 16, 24}, "bottleFront");
        art.glow = Sprite::Create(GlowTexture(), 64.0f, "fxGlow");
        art.white = Sprite::Create(Texture::White(), 1.0f, "white");
        art.liquid = SpriteDrawer::DefaultMaterial();
        if (!art.liquid) {
            std::cerr << "render-demo: the sprite shader is missing under " << ShaderLibrary::Root() << "\n";
            return;
        }
        auto& camera = scene.CreateObject("Camera").Add<Camera>();
        camera.halfHeight = 5.0f;
        camera.clearColor = {0.05f, 0.05f, 0.1f, 1};

        sky = RenderTarget::Create(std::max(8, options.width / 2), std::max(8, options.height / 2), "sky");
        if (auto skyMaterial = Material::Find("Demo/Sky")) {
            const float w = static_cast<float>(sky->Width());
            const float h = static_cast<float>(sky->Height());
            skyMaterial->SetVector("_Target", {w, h, 0, 0});
            skyMaterial->SetColor("_SkyTop", {0.12f, 0.16f, 0.42f});
            skyMaterial->SetColor("_SkyBottom", {0.93f, 0.55f, 0.45f});
            skyMaterial->SetVector("_Sun", {w * 0.72f, h * 0.78f, w * 0.09f, 0});
            skyMaterial->SetColor("_SunColor", {1.0f, 0.93f, 0.7f});
            Graphics::Blit(sky.get(), skyMaterial.get(), 0);
        }
        BuildScene(scene, camera, art, sky);
        built = true;
    });
    if (!built) {
        app.Close();
        return 1;
    }
    for (int i = 0; i < (options.window ? options.frames : 1) && !app.QuitRequested(); ++i) app.Frame();
    const bool saved = app.SaveScreenshot(options.out);
    // A window's frame is read back at the next present, before the swap.
    if (saved && options.window) app.Frame();
    app.Close();
    sky.reset();
    if (!saved) {
        std::cerr << "render-demo: could not write " << options.out << "\n";
        return 1;
    }
    std::cout << "render-demo: wrote " << options.out << "\n";
    return 0;
}
