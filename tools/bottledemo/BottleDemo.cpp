// Draws bottles headless and writes the pictures to look at:
//   mechanics.png   one bottle per mechanic: stones, a cap, a narrow neck, hidden layers, ice with its
//                   counter, a lock, a live bomb and an exploded one
//   capacities.png  bottles of capacity 2, 4, 6 and 8, one lifted and one completed with its glow
//   tilt.png        one bottle of three runs upright and tipped by 30, 60 and 80 degrees
//   effects.png     a burst and an ice shatter caught in flight
//
//   bottledemo [--out FOLDER] [--art ASSETS]
//
// The art comes from the game's art catalog (assets/art/catalog.json) unless --art names another
// assets folder.
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "puzzle/Board.h"
#include "puzzle/PuzzleLayout.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BottleView.h"
#include "view/board/Effects.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

struct Picture {
    std::string file;
    int width;
    int height;
    float halfHeight;
    Vec3 eye;
    int frames;
    std::function<void(Scene&)> build;
};

std::shared_ptr<ArtCatalog> art;

void AddCamera(Scene& scene, float halfHeight, Vec3 eye) {
    SceneObject& object = scene.CreateObject("Camera");
    object.Transform().SetLocalPosition(eye);
    Camera& camera = object.Add<Camera>();
    camera.halfHeight = halfHeight;
    camera.clearColor = {0.16f, 0.10f, 0.30f, 1};
}

// A bottle of `contents` (bottom first) at x, standing on y = 0.
BottleView& Bottle(Scene& scene, int index, int capacity, const std::vector<int>& contents, float x,
                   const std::function<void(BottleView&)>& before = {}) {
    SceneObject& row = scene.CreateObject("Row " + std::to_string(index));
    BottleView& view = BottleView::Create(&row, art, index, capacity);
    view.Object().Transform().SetLocalPosition({x, 0, 0});
    if (before) before(view);
    const Puzzle::Board board(Puzzle::PuzzleLayout(capacity, {contents}));
    view.Render(board, 0, 0, -1, 0);
    return view;
}

void Mechanics(Scene& scene) {
    float x = -5.95f;
    const float step = 1.7f;
    int index = 0;
    auto next = [&]() {
        const float at = x;
        x += step;
        return at;
    };
    // Stones under two units.
    BottleView& stones = Bottle(scene, index++, 4, {3, 1}, next(), [](BottleView& v) { v.SetStones(2); });
    (void)stones;
    // A cap admitting only colour 1.
    BottleView& cap = Bottle(scene, index++, 4, {1, 1}, next());
    cap.SetCap(1, art->Liquid(1));
    // A narrow neck.
    BottleView& narrow = Bottle(scene, index++, 4, {4, 2, 2}, next());
    narrow.SetNarrow(true);
    // Two hidden units under a visible one.
    Bottle(scene, index++, 4, {5, 6, 2, 2}, next(), [](BottleView& v) { v.HiddenLayers = 2; });
    // Ice with 3 of 5 moves left.
    BottleView& ice = Bottle(scene, index++, 4, {7, 8, 7}, next());
    ice.SetFrozen(3, 5, false);
    // Locked until colour 0 is completed.
    BottleView& lock = Bottle(scene, index++, 4, {9, 10}, next());
    lock.SetLocked(true, art->Liquid(0), false);
    // A bomb with 12 moves left, and one gone off.
    BottleView& bomb = Bottle(scene, index++, 4, {11, 12, 13}, next());
    bomb.SetBomb(true, 12, false);
    BottleView& exploded = Bottle(scene, index++, 4, {14, 3, 0}, next());
    exploded.SetBomb(true, 0, false);
}

void Capacities(Scene& scene) {
    const int capacities[] = {2, 4, 6, 8};
    float x = -5.9f;
    int index = 0;
    for (int capacity : capacities) {
        std::vector<int> contents;
        for (int u = 0; u < capacity - 1; ++u) contents.push_back((u + capacity) % 15);
        Bottle(scene, index++, capacity, contents, x);
        x += 1.75f;
    }
    BottleView& lifted = Bottle(scene, index++, 4, {2, 0, 0}, x);
    lifted.SetLifted(true, false);
    x += 1.75f;
    BottleView& complete = Bottle(scene, index++, 4, {6, 6, 6, 6}, x);
    complete.SetComplete(true, false, art->Liquid(6));
    x += 1.75f;
    BottleView& full = Bottle(scene, index++, 8, {1, 1, 4, 4, 4, 8, 8, 2}, x);
    (void)full;
}

void Tilt(Scene& scene) {
    const float angles[] = {0, 30, 60, 80};
    const float places[] = {-5.6f, -3.3f, -0.2f, 3.0f};
    int index = 0;
    for (float angle : angles) {
        const float x = places[index];
        BottleView& view = Bottle(scene, index++, 4, {0, 0, 5, 10}, x);
        // Tipped to the right about the bottle's foot.
        view.Visual().Transform().SetLocalRotation(Quat::AboutZ(-angle));
    }
}

void EffectsPicture(Scene& scene) {
    Random::Seed(7);
    BottleView& left = Bottle(scene, 0, 4, {1, 1, 1, 1}, -2.0f);
    left.SetComplete(true, false, art->Liquid(1));
    Effects::Burst(&left, *art, &scene.CreateObject("Board"), left.Visual().Transform().LocalToWorld(left.MouthLocal()),
                   art->Liquid(1), 1.0f);
    BottleView& right = Bottle(scene, 1, 4, {7, 8}, 2.0f);
    right.SetFrozen(1, 5, false);
    right.SetFrozen(0, 5, true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = ".";
    std::string artRoot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--art" && i + 1 < argc) artRoot = argv[++i];
        else {
            std::cerr << "usage: bottledemo [--out FOLDER] [--art ASSETS]\n";
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string source = BRIMWELL_SOURCE_DIR;
    Assets::SetRoot(source + "/assets");
    if (artRoot.empty()) artRoot = source + "/assets";
    std::filesystem::create_directories(out);

    const std::vector<Picture> pictures = {
        {"mechanics.png", 1800, 720, 2.8f, {0, 1.6f, -10}, 3, Mechanics},
        {"capacities.png", 1800, 900, 3.4f, {0, 2.8f, -10}, 3, Capacities},
        {"tilt.png", 1600, 800, 3.2f, {0, 1.5f, -10}, 3, Tilt},
        // A tenth of a second into the burst, a few frames into the thaw.
        {"effects.png", 900, 800, 2.6f, {0, 1.8f, -10}, 8, EffectsPicture},
    };
    for (const Picture& picture : pictures) {
        GlDisplay display;
        AppOptions app;
        app.display.width = picture.width;
        app.display.height = picture.height;
        app.display.vsync = false;
        app.screenWidth = picture.width;
        app.screenHeight = picture.height;
        HeadlessDriver driver(app, &display);
        if (!driver.IsOpen()) {
            std::cerr << "bottledemo: could not open the headless display\n";
            return 1;
        }
        if (!art) {
            const ArtCatalogLoad load = ArtCatalogReader::Read(artRoot);
            for (const std::string& error : load.errors) std::cerr << "bottledemo: art: " << error << "\n";
            art = load.catalog;
        }
        driver.GetApp().Load([&](Scene& scene) {
            AddCamera(scene, picture.halfHeight, picture.eye);
            picture.build(scene);
        });
        driver.Step(picture.frames);
        const std::string path = out + "/" + picture.file;
        if (!driver.Screenshot(path)) {
            std::cerr << "bottledemo: could not write " << path << "\n";
            return 1;
        }
        std::cout << "bottledemo: wrote " << path << "\n";
        driver.Close();
        art.reset();  // its textures belong to the display just closed
    }
    return 0;
}
