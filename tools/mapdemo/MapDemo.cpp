// Stands the stage map and the settings page up on a phone screen and writes one PNG per picture: the
// map around stage 1 for a new player, the map around the first world boundary for a player part-way
// through world 2, the map near the last stage, and the settings page (with music switched off).
//
//   mapdemo [--out-dir DIR] [--size W H] [--safe X Y W H]
//
// The game runs on real services over memory with the thousand stages the game ships; the art is the
// game's catalog; the live background is drawn behind the map.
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
#include "host/StageDatabaseJson.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackgroundView.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/SettingsPopup.h"
#include "view/screens/StageMapScreen.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

// The safe area starts empty because its default depends on the final size; ParseArguments fills
// it in.
struct Options {
    std::string outDir = "mapdemo";
    int width = 1080;
    int height = 1920;
    Rect safe{};
    bool safeGiven = false;
};

// Returns false after printing the reason, and main exits with 2. Each flag checks that its values
// are there before reading them, so a flag cut short ends in the usage branch.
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
            std::cerr << "usage: mapdemo [--out-dir DIR] [--size W H] [--safe X Y W H]\n";
            return false;
        }
    }
    // Text that is no number reads as 0 through atoi and is refused here too.
    if (options.width < 64 || options.height < 64) {
        std::cerr << "mapdemo: the size must be at least 64 x 64\n";
        return false;
    }
    // Done after the loop so that the flags may come in either order. With --size 720 1280 alone
    // the safe area becomes 0, 0, 720, 1280, the whole screen.
    if (!options.safeGiven) options.safe = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
    return true;
}

// One picture's state. The fixture is declared before the services because they are built on its
// platform, and members are destroyed in reverse order. The two screen pointers stay null until
// BuildScene has run.
struct Stage {
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;
    StageMapScreen* map = nullptr;
    SettingsPopup* settings = nullptr;
};

// Needs the stage's art and services set. It builds both screens for every picture and leaves it
// to the pose to show one.
void BuildScene(Scene& scene, Stage& stage, const Options& options) {
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.clearColor = {0.30f, 0.22f, 0.78f, 1};
    eye.Add<CameraFitter>();
    scene.CreateObject("EventSystem").Add<EventSystem>();

    // The scaler is applied before the canvas is handed back, so the caller can read its scale
    // factor at once.
    const auto canvasOf = [&](const char* name, int order, float plane) -> Canvas& {
        SceneObject& object = scene.CreateObject(name);
        Canvas& canvas = object.Add<Canvas>();
        canvas.worldCamera = &camera;
        canvas.planeDistance = plane;
        canvas.SetSortingOrder(order);
        object.Add<ReferenceScaler>().Apply();
        return canvas;
    };
    // The background sorts at -100 on a plane 60 away, the interface at 100 on a plane 5 away,
    // which keeps the map in front by both measures.
    Canvas& back = canvasOf("Background", -100, 60);
    // No particular background is named here, whereas homedemo passes the player's selected one.
    BackgroundView::Create(back.Object(), stage.art.get()).Show(std::nullopt);

    Canvas& canvas = canvasOf("UI", 100, 5);
    canvas.Object().Add<GraphicRaycaster>();
    const float unitsPerPixel = 1.0f / canvas.ScaleFactor();
    const float topInset = (static_cast<float>(options.height) - options.safe.YMax()) * unitsPerPixel;
    // The default safe area reaches the top of the screen, so the inset is 0 and no notch is
    // drawn. With --size 1080 2400 --safe 0 80 1080 2240 it is 80 pixels, turned into canvas units
    // above.
    if (topInset > 0) {
        UiImage& notch = Ui::AddImage("Notch", &canvas.Object(), nullptr, Ui::Top, {0, -topInset * 0.4f}, Vec2{300, topInset * 0.8f});
        notch.color = Color::Black();
    }
    SceneObject& safe = Ui::Fill("SafeArea", &canvas.Object()).Object();
    safe.Add<SafeArea>().Apply();
    stage.map = &Ui::Fill("Map", &safe).Object().Add<StageMapScreen>();
    stage.map->Setup(stage.art, stage.services);
    stage.settings = &Ui::Fill("Settings", &safe).Object().Add<SettingsPopup>();
    stage.settings->Setup(stage.art, stage.services);
}

// Completes stages 1 .. last - 1 with a run of star counts, leaving `last` the current stage.
void PlayUpTo(Stage& stage, int last) {
    auto& progression = stage.services->Progression();
    // The stars cycle through 2, 3, 1: stage 1 gives 1 + 7 % 3 = 2, stage 2 gives 1 + 14 % 3 = 3,
    // stage 3 gives 1 + 21 % 3 = 1. The map thus shows every count side by side.
    for (int id = 1; id < last; ++id) progression.RecordCompletion(id, 1 + (id * 7) % 3, 20);
    // Written straight to the save data, so the current stage is exactly the one asked for,
    // whatever the completions above unlocked.
    stage.services->Store().Data().highestUnlockedStage = last;
}

// The name becomes the PNG's file name. The pose runs once the scene is built and has stepped one
// frame, so it can use the stage's map and settings pointers.
struct Shot {
    const char* name;
    std::function<void(Stage&)> pose;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(options.outDir);

    // Outlives the driver, which is declared after it and holds its address.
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
        std::cerr << "mapdemo: could not open the headless display\n";
        return 1;
    }
    // Has to precede the loading of a scene, where the SafeArea component is applied.
    Screen::SetSafeArea(options.safe);
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    for (const auto& error : load.errors) std::cerr << "mapdemo: art: " << error << "\n";
    // Read once and shared as const by the services of every picture, so the thousand stages are
    // not parsed again for each.
    const auto stages = std::make_shared<const Runtime::StageDatabase>(
        Runtime::StageDatabaseJson::Load(source + "/assets/stages/stages.json"));

    // For the world boundary, PlayUpTo(101) completes stages 1 to 100 and leaves 101 current; for
    // the last picture 999 stages are completed and 1000 is current.
    const Shot shots[] = {
        {"map-start", [](Stage& s) { s.map->SetVisible(true); }},
        {"map-world-boundary", [](Stage& s) {
             PlayUpTo(s, 101);
             s.map->SetVisible(true);
         }},
        {"map-last", [](Stage& s) {
             PlayUpTo(s, 1000);
             s.map->SetVisible(true);
         }},
        {"settings", [](Stage& s) {
             s.services->Settings().SetMusicEnabled(false);
             s.settings->Open();
         }},
    };
    for (const Shot& shot : shots) {
        // Fresh services for each picture keep the progress and settings of one pose out of the
        // next, so the shots can be reordered.
        Stage stage;
        stage.art = load.catalog;
        stage.services = std::make_shared<Core::GameServices>(std::nullopt, stages, stage.fixture.Platform());
        stage.services->Flow().Boot();
        stage.services->States().TryTransition(Core::GameState::StageSelection);
        // Adds the difference to reach 1250 coins, so the picture does not depend on the starting
        // balance: from 200 it would add 1050.
        stage.services->Wallet().Add(1250 - stage.services->Wallet().Balance(), "demo");
        driver.GetApp().Load([&](Scene& scene) { BuildScene(scene, stage, options); });
        driver.Step(1);
        shot.pose(stage);
        // Lets the pose run for 40 frames before the picture; unlike homedemo, all shots share one
        // count.
        driver.Step(40);
        const std::string out = options.outDir + "/" + shot.name + ".png";
        // A failed write ends the run with 1, and the pictures already written stay.
        if (!driver.Screenshot(out)) {
            std::cerr << "mapdemo: could not write " << out << "\n";
            return 1;
        }
        std::cout << "mapdemo: wrote " << out << "\n";
    }
    return 0;
}
