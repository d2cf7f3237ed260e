// Photographs the mechanic tips and the first-stage hand over a running stage: one PNG per tip (the
// nine fixture stages 2-10, one mechanic each), the hand over stage 1's first source bottle, and the
// hand on the destination once the source is selected.
//
//   tipsdemo [--out-dir DIR] [--size W H] [--safe X Y W H]
//
// The game runs on real services over memory with the hand-made fixture stages; the art is the
// game's catalog; the board view and the HUD draw the running stage behind the tip or the hand.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BoardView.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"
#include "view/screens/TipBanner.h"
#include "view/screens/TutorialHand.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

// `safe` is in screen pixels. Its default depends on the final size, so it stays empty until the
// arguments are read, and safeGiven tells whether to fill it in.
struct Options {
    std::string outDir = "tips";
    int width = 1080;
    int height = 1920;
    Rect safe{};
    bool safeGiven = false;
};

// An option with too few values after it fails its condition and ends in the usage text, just as
// an unknown one does. On false, `options` may be partly changed and main returns 2.
bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out-dir" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (a == "--size" && i + 2 < argc) {
            options.width = std::atoi(argv[++i]);
            options.height = std::atoi(argv[++i]);
        } else if (a == "--safe" && i + 4 < argc) {
            options.safe = {static_cast<float>(std::atof(argv[i + 1])), static_cast<float>(std::atof(argv[i + 2])),
                            static_cast<float>(std::atof(argv[i + 3])), static_cast<float>(std::atof(argv[i + 4]))};
            options.safeGiven = true;
            i += 4;
        } else {
            std::cerr << "usage: tipsdemo [--out-dir DIR] [--size W H] [--safe X Y W H]\n";
            return false;
        }
    }
    // std::atoi gives 0 for text that is no number, so this also catches a mistyped size.
    if (options.width < 64 || options.height < 64) {
        std::cerr << "tipsdemo: the size must be at least 64 x 64\n";
        return false;
    }
    // Done after the loop because --size may come after other options; the default safe area is
    // the whole final size.
    if (!options.safeGiven) options.safe = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
    return true;
}

// The screens of one picture, over fresh services, created in the view root's drawing order.
struct Stage {
    // Declared before the services, which are built on its platform, so that it is destroyed after
    // them. The raw pointers below are set by BuildScene and own nothing.
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;
    HudScreen* hud = nullptr;
    TutorialHand* hand = nullptr;
    TipBanner* tip = nullptr;
    BoardView* board = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;

    // Makes a node that fills the safe area, adds the screen to it and sets it up. `art` and
    // `services` must be set before this is called, as each screen receives them here.
    template <typename T>
    T& Add(SceneObject& safe, const char* name) {
        T& screen = Ui::Fill(name, &safe).Object().Add<T>();
        screen.Setup(art, services);
        return screen;
    }
};

void BuildScene(Scene& scene, Stage& stage, const Options& options) {
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.clearColor = {0.30f, 0.22f, 0.78f, 1};
    eye.Add<CameraFitter>();
    scene.CreateObject("EventSystem").Add<EventSystem>();

    SceneObject& ui = scene.CreateObject("UI");
    Canvas& canvas = ui.Add<Canvas>();
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5;
    canvas.SetSortingOrder(100);
    ui.Add<GraphicRaycaster>();
    // Applied at once because the canvas scale is read just below to turn pixels into canvas
    // units.
    ui.Add<ReferenceScaler>().Apply();

    const float unitsPerPixel = 1.0f / canvas.ScaleFactor();
    // The safe area's YMax is its top edge. At height 1920 with a safe area reaching 1820, 100
    // pixels are left; at scale 1 that makes a black notch 80 units tall, set 40 below the top.
    // The default safe area leaves 0 and gets no notch.
    const float topInset = (static_cast<float>(options.height) - options.safe.YMax()) * unitsPerPixel;
    if (topInset > 0) {
        UiImage& notch = Ui::AddImage("Notch", &ui, nullptr, Ui::Top, {0, -topInset * 0.4f}, Vec2{300, topInset * 0.8f});
        notch.color = Color::Black();
    }

    stage.camera = &camera;
    stage.canvas = &canvas;
    stage.board = &scene.CreateObject("Board").Add<BoardView>();
    stage.board->Initialize(stage.art, &camera, &stage.services->Feedback());

    SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
    safe.Add<SafeArea>().Apply();
    stage.hud = &stage.Add<HudScreen>(safe, "Hud");
    stage.hand = &stage.Add<TutorialHand>(safe, "Tutorial");
    stage.tip = &stage.Add<TipBanner>(safe, "Tip");
}

// Starts the stage as the view root does when a play begins: board, HUD, hand, tip.
std::shared_ptr<Gameplay::PuzzleSession> Play(Stage& stage, int stageId) {
    // The pictures use stages up to 10, so the fresh store is told they are unlocked before the
    // stage is started.
    stage.services->Store().Data().highestUnlockedStage = 10;
    stage.services->Flow().StartStage(stageId, false);
    // Taken after StartStage, which begins the play; board, HUD, hand and tip all follow this one
    // session.
    auto play = stage.services->Flow().Session();
    stage.board->Bind(play);
    stage.hud->Bind(play);
    stage.hud->SetVisible(true);
    stage.hand->Follow(play, stage.board, stage.camera);
    stage.tip->ShowFor(play);
    // Canvas units times the scale factor are pixels, and pixels times units per pixel are world
    // units: 200 units at scale 1.5 and 0.01 are 3 world units. The board is given these so that
    // it can keep clear of the HUD's top and bottom bars.
    const float world = stage.canvas->ScaleFactor() * stage.camera->UnitsPerPixel();
    stage.board->SetInsets(stage.hud->TopInset() * world, HudScreen::BottomBarHeight * world);
    return play;
}

// `name` becomes the file name without its ending; `pose` brings an already built scene into the
// state to photograph.
struct Shot {
    std::string name;
    std::function<void(Stage&)> pose;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(options.outDir);

    // Outlives the driver, which is given a pointer to it: locals are destroyed in reverse order.
    GlDisplay display;
    AppOptions app;
    app.display.width = options.width;
    app.display.height = options.height;
    app.display.vsync = false;
    app.screenWidth = options.width;
    app.screenHeight = options.height;
    app.safeArea = options.safe;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "tipsdemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(options.safe);
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    // Art errors are reported but do not stop the run.
    for (const auto& error : load.errors) std::cerr << "tipsdemo: art: " << error << "\n";
    std::shared_ptr<const ArtCatalog> art = load.catalog;

    // The order must match the fixture stages: index 0 is stage 2 and makes tip-hidden.png, index
    // 8 is stage 10 and makes tip-tight.png.
    const char* tipNames[] = {"hidden", "frozen", "locked", "capped", "necks", "stones", "bombs", "limit", "tight"};
    std::vector<Shot> shots;
    for (int i = 0; i < 9; ++i) {
        const int stageId = i + 2;
        // stageId is captured by value, since the pose runs long after this loop has ended.
        shots.push_back({std::string("tip-") + tipNames[i], [stageId](Stage& s) { Play(s, stageId); }});
    }
    shots.push_back({"hand-source", [](Stage& s) { Play(s, 1); }});
    shots.push_back({"hand-destination", [](Stage& s) {
                         auto play = Play(s, 1);
                         // Tapping the source of the next stored move selects that bottle, which
                         // sends the hand on to the destination.
                         play->Tap(play->NextStoredSolutionMove().From);
                     }});

    for (const Shot& shot : shots) {
        // Services and session are new for each picture, so nothing played or selected in one
        // shows up in the next.
        Stage stage;
        stage.art = art;
        stage.services = std::make_shared<Core::GameServices>(std::nullopt, std::make_shared<Brimwell::Testing::FixtureStageRepository>(),
                                                              stage.fixture.Platform());
        stage.services->Flow().Boot();
        // Adds the difference, so the HUD shows 1250 whatever the wallet starts with: from 500 it
        // adds 750.
        stage.services->Wallet().Add(1250 - stage.services->Wallet().Balance(), "demo");
        driver.GetApp().Load([&](Scene& scene) { BuildScene(scene, stage, options); });
        // One step lets the new scene run before the pose, and the sixty after it show the tip or
        // hand well past its first frame.
        driver.Step(1);
        shot.pose(stage);
        driver.Step(60);
        const std::string out = options.outDir + "/" + shot.name + ".png";
        // A failed write ends the run; pictures already written stay on disk.
        if (!driver.Screenshot(out)) {
            std::cerr << "tipsdemo: could not write " << out << "\n";
            return 1;
        }
        std::cout << "tipsdemo: wrote " << out << "\n";
    }
    return 0;
}
