// Draws the board headless and writes the pictures to look at:
//   board.png        twelve bottles with every mechanic, one selected, under the fitted camera (1080 x 1920)
//   board-tall.png   the same board on a 1080 x 2400 screen with a notch and a bottom inset
//   pour-030.png     a pour 0.30 s in: the source tilted above the destination, the stream falling
//   pour-045.png     the same pour 0.45 s in
//   shelf.png        the home shelf on a 1080 x 2400 screen with a bottom inset
//
//   boarddemo [--out FOLDER]
#include "bench/BoardStage.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "game/session/PuzzleSession.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BoardView.h"
#include "view/board/HomeShelf.h"
#include "view/kit/CameraFitter.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

// Insets the in-stage interface keeps free at the top and bottom of the view, world units.
constexpr float TopInset = 1.475f;
constexpr float BottomInset = 2.0625f;

struct Picture {
    std::string file;
    int width;
    int height;
    std::optional<Rect> safeArea;
    int frames;
    std::function<void(Scene&)> build;
};

std::shared_ptr<ArtCatalog> art;
std::shared_ptr<Gameplay::PuzzleSession> session;

Camera& AddCamera(Scene& scene) {
    SceneObject& object = scene.CreateObject("Camera");
    object.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = object.Add<Camera>();
    camera.clearColor = {0.16f, 0.10f, 0.30f, 1};
    object.Add<CameraFitter>().Apply();
    return camera;
}

BoardView& AddBoard(Scene& scene, int bottles) {
    Camera& camera = AddCamera(scene);
    BoardView& board = scene.CreateObject("Board").Add<BoardView>();
    board.Initialize(art, &camera, nullptr);
    board.SetInsets(TopInset, BottomInset);
    session = std::make_shared<Gameplay::PuzzleSession>(std::make_shared<const Puzzle::StageDefinition>(Bench::BoardStage(bottles)));
    board.Bind(session);
    return board;
}

void Selected(Scene& scene) {
    AddBoard(scene, 12);
    session->Tap(7);
}

void Pouring(Scene& scene) {
    AddBoard(scene, 12);
    session->TryMove(1, 11);
}

void ShelfOnly(Scene& scene) {
    Camera& camera = AddCamera(scene);
    scene.CreateObject("HomeShelf").Add<HomeShelf>().Build(art, &camera);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "build/boarddemo";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else {
            std::cerr << "usage: boarddemo [--out FOLDER]\n";
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string source = BRIMWELL_SOURCE_DIR;
    Assets::SetRoot(source + "/assets");
    std::filesystem::create_directories(out);

    // A notch of 130 pixels at the top and a gesture bar of 96 at the bottom.
    const Rect tallSafe{0, 96, 1080, 2400 - 96 - 130};
    const std::vector<Picture> pictures = {
        {"board.png", 1080, 1920, std::nullopt, 20, Selected},
        {"board-tall.png", 1080, 2400, tallSafe, 20, Selected},
        // Frames of 1/60 s: 18 frames are 0.30 s into the pour, 27 are 0.45 s.
        {"pour-030.png", 1080, 1920, std::nullopt, 18, Pouring},
        {"pour-045.png", 1080, 1920, std::nullopt, 27, Pouring},
        {"shelf.png", 1080, 2400, tallSafe, 20, ShelfOnly},
    };
    for (const Picture& picture : pictures) {
        GlDisplay display;
        AppOptions app;
        app.display.width = picture.width;
        app.display.height = picture.height;
        app.display.vsync = false;
        app.screenWidth = picture.width;
        app.screenHeight = picture.height;
        app.safeArea = picture.safeArea;
        HeadlessDriver driver(app, &display);
        if (!driver.IsOpen()) {
            std::cerr << "boarddemo: could not open the headless display\n";
            return 1;
        }
        const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
        for (const std::string& error : load.errors) std::cerr << "boarddemo: art: " << error << "\n";
        art = load.catalog;
        driver.GetApp().Load([&](Scene& scene) { picture.build(scene); });
        driver.Step(picture.frames);
        const std::string path = out + "/" + picture.file;
        if (!driver.Screenshot(path)) {
            std::cerr << "boarddemo: could not write " << path << "\n";
            return 1;
        }
        std::cout << "boarddemo: wrote " << path << "\n";
        session.reset();
        driver.Close();
        art.reset();  // its textures belong to the display just closed
    }
    return 0;
}
