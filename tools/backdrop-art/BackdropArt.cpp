// Pictures of the procedural backdrop's pieces, for looking at them and for keeping them fixed.
//
//   backdrop-art profiles [--png file.png]
//       prints the SHA-256 of the 32768 bytes of the skyline profile texture and, with --png, draws the
//       32 silhouettes: two columns of 16, row r of the texture in column r / 16, place r % 16 from the top.
//   backdrop-art particles [--out file.png] [--size W H] [--atlas motifs.png] [--seconds S]
//       runs a canvas headless for S seconds (default 6) with the live particles of three looks side by
//       side over a plain colour - rising bubbles, twinkling stars, shooting stars - and writes the frame.
//       The motifs come from --atlas, else the art catalog's motif atlas, else a small drawn stand-in.
//   backdrop-art sheet [--out folder] [--only id] [--size W H]
//       bakes every background design through the backdrop shader as a shop thumbnail with its
//       particles and lays them out in id order on one contact sheet (folder/backgrounds-sheet.png), and
//       bakes "bg_desert_dunes" and "bg_golden_persia" at 540 x 1200 (folder/<id>.png); with --only,
//       just that design at --size (default 540 x 1200). Prints the time of each large bake.
#include "core/Sha256.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "engine/render/Sprite.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackdropParticles.h"
#include "view/art/BackdropProfiles.h"
#include "view/art/BackgroundLook.h"
#include "view/art/BackgroundLooks.h"
#include "view/art/BackdropRenderer.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;
using View::BackdropProfiles;
using View::BackgroundLook;
using View::Motif;
using View::ParticleMotion;

namespace {

constexpr int CellHeight = 120;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int Profiles(const std::string& png) {
    const std::vector<std::uint8_t> bytes = BackdropProfiles::PixelData();
    std::cout << Sha256Hex(bytes) << "  skyline profiles (" << bytes.size() << " bytes)\n";
    if (png.empty()) return 0;
    const int width = 2 * BackdropProfiles::Width + 16;
    const int height = 16 * CellHeight;
    Image image(width, height, Color{0.08f, 0.07f, 0.12f, 1});
    for (int r = 0; r < BackdropProfiles::Rows; ++r) {
        const int left = (r / 16) * (BackdropProfiles::Width + 16);
        const int top = height - (r % 16) * CellHeight;  // image rows count up from the bottom
        const int bottom = top - CellHeight;
        const float hue = static_cast<float>(r % 4) / 4.0f;
        const std::array<std::uint8_t, 4> fill{Byte(0.45f + 0.4f * hue), Byte(0.75f - 0.3f * hue), Byte(0.95f), 255};
        const std::array<std::uint8_t, 4> sky{Byte(0.16f), Byte(0.14f), Byte(0.24f), 255};
        for (int i = 0; i < BackdropProfiles::Width; ++i) {
            const int level = bytes[static_cast<std::size_t>(r * BackdropProfiles::Width + i)];
            // Heights fill the cell's lower 110 pixels; the top 10 part one cell from the next.
            const int filled = (level * (CellHeight - 10) + 127) / 255;
            for (int y = 0; y < CellHeight - 10; ++y) image.Set(left + i, bottom + y, y < filled ? fill : sky);
        }
    }
    image.SavePng(png);
    std::cout << "wrote " << png << " (" << width << " x " << height << ")\n";
    return 0;
}

// A stand-in motif atlas, 8 x 4 cells of 64 px: a soft white disc in each, so every motif shows as a
// tinted dot (stretched for the shooting stars).
std::shared_ptr<Texture> DrawnAtlas() {
    const int cell = 64;
    Image image(8 * cell, 4 * cell, Color::Clear());
    for (int y = 0; y < 4 * cell; ++y) {
        for (int x = 0; x < 8 * cell; ++x) {
            const float dx = (static_cast<float>(x % cell) + 0.5f) / cell * 2 - 1;
            const float dy = (static_cast<float>(y % cell) + 0.5f) / cell * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, Byte(alpha)});
        }
    }
    return Texture::FromImage(image);
}

std::shared_ptr<Texture> Atlas(const std::string& path) {
    if (!path.empty()) {
        std::cout << "motifs: " << path << "\n";
        return Texture::LoadPng(path);
    }
    const std::string assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";
    if (std::filesystem::exists(assets + "/" + std::string(View::ArtCatalogReader::ManifestName))) {
        const View::ArtCatalogLoad load = View::ArtCatalogReader::Read(assets);
        for (const std::string& error : load.errors) std::cerr << "art catalog: " << error << "\n";
        if (load.catalog->motifs) {
            std::cout << "motifs: the art catalog's motif atlas\n";
            return load.catalog->motifs->GetTexture();
        }
    }
    std::cout << "motifs: drawn stand-in\n";
    return DrawnAtlas();
}

struct Looks {
    BackgroundLook rising{"bg_demo_bubbles"};
    BackgroundLook twinkling{"bg_demo_stars"};
    BackgroundLook shooting{"bg_demo_shooting"};
    Looks() {
        rising.WithParticles(Motif::Bubble, ParticleMotion::Rise, 26, 18, 46, 60, 140, 0.45f, 0.9f, 24, 0, 0, 2400,
                             {"#8FE3FF", "#FFFFFF", "#C6B8FF"});
        twinkling.WithParticles(Motif::Star, ParticleMotion::Twinkle, 40, 14, 34, 0, 0, 0.6f, 1.0f, 0, 30, 900, 2400,
                                {"#FFF6C8", "#FFFFFF"})
            .WithParticles(Motif::Sparkle, ParticleMotion::Twinkle, 14, 24, 40, 0, 0, 0.5f, 0.9f, 0, 0, 300, 1400,
                           {"#FFD36E"});
        shooting.WithParticles(Motif::Streak, ParticleMotion::Shoot, 30, 12, 18, 700, 1000, 0.8f, 1.0f, 0, 0, 900, 2400,
                               {"#FFFFFF", "#BFE6FF"})
            .WithParticles(Motif::Dot, ParticleMotion::Twinkle, 30, 6, 12, 0, 0, 0.4f, 0.8f, 0, 0, 0, 2400);
    }
};

void Build(Scene& scene, const Looks& looks, const std::shared_ptr<Texture>& atlas) {
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.halfHeight = 9.6f;
    camera.clearColor = {0.12f, 0.10f, 0.26f, 1};
    const float factor = Canvas::ReferenceScaleFactor(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight()));
    SceneObject& root = scene.CreateObject("UI");
    Canvas& canvas = root.Add<Canvas>();
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5;
    canvas.SetScaleFactor(factor);
    const BackgroundLook* shown[3] = {&looks.rising, &looks.twinkling, &looks.shooting};
    for (int i = 0; i < 3; ++i) {
        // Three tall panels: each shows its look's full height (and the middle 40 % of its width), large
        // enough to make out the motifs.
        SceneObject& panel = root.CreateChild("Panel" + std::to_string(i + 1));
        RectNode& node = panel.Add<RectNode>();
        node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        node.SetAnchoredPosition({static_cast<float>(i - 1) * 356, 0});
        node.SetSizeDelta({348, 1900});
        panel.Add<UiImage>().color = {0.18f, 0.15f, 0.36f, 1};
        // Particles outside the crop are drawn beyond the rectangle: the mask keeps each look in its panel.
        panel.Add<RectMask>();
        SceneObject& particles = panel.CreateChild("Particles");
        RectNode& fill = particles.Add<RectNode>();
        fill.SetAnchors({0, 0}, {1, 1});
        fill.SetSizeDelta({0, 0});
        auto& layer = particles.Add<View::BackdropParticles>();
        layer.Setup(atlas);
        layer.Show(shown[i]);
    }
}

int Particles(const std::string& out, int width, int height, const std::string& atlasPath, double seconds) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (std::getenv("BRIMWELL_SHADERS") == nullptr) ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
    GlDisplay display;
    AppOptions app;
    app.display.width = width;
    app.display.height = height;
    app.display.vsync = false;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "backdrop-art: could not open the headless display\n";
        return 1;
    }
    const Looks looks;
    const std::shared_ptr<Texture> atlas = Atlas(atlasPath);
    driver.GetApp().Load([&](Scene& scene) { Build(scene, looks, atlas); });
    driver.Step(static_cast<int>(seconds * 60));
    if (!driver.Screenshot(out)) {
        std::cerr << "backdrop-art: could not write " << out << "\n";
        return 1;
    }
    std::cout << "wrote " << out << " (" << width << " x " << height << ") after " << seconds << " s\n";
    driver.Close();
    return 0;
}

// One bake read back into a picture; an empty picture when the renderer is not ready.
Image BakeToImage(const BackgroundLook& look, int width, int height, bool particles) {
    const std::shared_ptr<RenderTarget> target = View::BackdropRenderer::CreateTarget(width, height, look.Id);
    if (!View::BackdropRenderer::Bake(&look, target.get(), particles)) return {};
    RenderTarget* previous = Graphics::ActiveTarget();
    Graphics::SetActiveTarget(target.get());
    Image image = Graphics::ReadPixels();
    Graphics::SetActiveTarget(previous);
    return image;
}

void Paste(Image& sheet, const Image& cell, int left, int bottom) {
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) sheet.Set(left + x, bottom + y, cell.At(x, y));
    }
}

int Sheet(const std::string& folder, const std::string& only, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (std::getenv("BRIMWELL_SHADERS") == nullptr) ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
    GraphicsOptions options;
    options.title = "backdrop-art";
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    const std::unique_ptr<GraphicsDevice> device = GraphicsDevice::Create(options);
    const View::ArtCatalogLoad load = View::ArtCatalogReader::Read(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
    for (const std::string& error : load.errors) std::cerr << "art catalog: " << error << "\n";
    View::BackdropRenderer::Setup(load.catalog.get());
    if (!View::BackdropRenderer::IsReady()) {
        std::cerr << "backdrop-art: no backdrop material (is the shader missing?)\n";
        return 1;
    }
    std::filesystem::create_directories(folder);
    const auto large = [&](const BackgroundLook& look, int w, int h) {
        const auto start = std::chrono::steady_clock::now();
        const Image image = BakeToImage(look, w, h, false);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const std::string path = folder + "/" + look.Id + ".png";
        image.SavePng(path);
        std::cout << "wrote " << path << " (" << w << " x " << h << ", " << ms << " ms)\n";
    };
    if (!only.empty()) {
        if (!View::BackgroundLooks::Has(only)) {
            std::cerr << "backdrop-art: no background design '" << only << "'\n";
            return 2;
        }
        large(View::BackgroundLooks::Get(only), width, height);
        return 0;
    }
    constexpr int CellWidth = 162;
    constexpr int ThumbHeight = 360;
    constexpr int Gap = 6;
    constexpr int Columns = 10;
    const std::vector<const BackgroundLook*>& all = View::BackgroundLooks::All();
    const int rows = (static_cast<int>(all.size()) + Columns - 1) / Columns;
    Image sheet(Columns * (CellWidth + Gap) + Gap, rows * (ThumbHeight + Gap) + Gap, Color{0.1f, 0.1f, 0.1f, 1});
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int column = static_cast<int>(i) % Columns;
        const int row = static_cast<int>(i) / Columns;
        const Image cell = BakeToImage(*all[i], CellWidth, ThumbHeight, true);
        Paste(sheet, cell, Gap + column * (CellWidth + Gap), sheet.Height() - (row + 1) * (ThumbHeight + Gap));
    }
    const std::string path = folder + "/backgrounds-sheet.png";
    sheet.SavePng(path);
    std::cout << "wrote " << path << " (" << all.size() << " designs, " << Columns << " a row, in id order)\n";
    large(View::BackgroundLooks::Get("bg_desert_dunes"), 540, 1200);
    large(View::BackgroundLooks::Get("bg_golden_persia"), 540, 1200);
    return 0;
}

int Usage() {
    std::cerr << "usage: backdrop-art profiles [--png file.png]\n"
                 "       backdrop-art particles [--out file.png] [--size W H] [--atlas motifs.png] [--seconds S]\n"
                 "       backdrop-art sheet [--out folder] [--only id] [--size W H]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    std::string png;
    std::string out = "backdrop-particles.png";
    std::string atlas;
    std::string only;
    int width = 540;
    int height = 960;
    bool sized = false;
    double seconds = 6;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--png" && i + 1 < argc) {
            png = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--atlas" && i + 1 < argc) {
            atlas = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--size" && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
            sized = true;
        } else {
            return Usage();
        }
    }
    if (mode == "profiles") {
        try {
            return Profiles(png);
        } catch (const std::exception& e) {
            std::cerr << "backdrop-art: " << e.what() << "\n";
            return 1;
        }
    }
    if (mode == "sheet") {
        if (!sized) {
            width = 540;
            height = 1200;
        }
        if (width < 8 || height < 8 || width > 4096 || height > 4096) {
            std::cerr << "backdrop-art: the size must be 8 to 4096 pixels a side\n";
            return 2;
        }
        try {
            return Sheet(out == "backdrop-particles.png" ? std::string("backdrop-sheet") : out, only, width, height);
        } catch (const std::exception& e) {
            std::cerr << "backdrop-art: " << e.what() << "\n";
            return 1;
        }
    }
    if (mode != "particles") return Usage();
    if (width < 64 || height < 64 || !(seconds >= 0) || seconds > 600) {
        std::cerr << "backdrop-art: the size must be at least 64 x 64 and the time 0 to 600 s\n";
        return 2;
    }
    try {
        return Particles(out, width, height, atlas, seconds);
    } catch (const std::exception& e) {
        std::cerr << "backdrop-art: " << e.what() << "\n";
        return 1;
    }
}
