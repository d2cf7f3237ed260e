// Stands the in-stage screens up on a phone screen over a running stage and writes one PNG per
// picture: the HUD, the HUD with the move limit running low, the pause, stuck (both variants), offer
// (with and without an advertisement) and exit popups, and the achievement toast.
//
//   screensdemo [--out-dir DIR] [--size W H] [--safe X Y W H]
//
// The game runs on real services over memory with the hand-made fixture stages; the art is the
// game's catalog; the board view draws the running stage behind the HUD.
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
#include "tests/view/screens/EditedStages.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BoardView.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "tools/screensdemo/ShotOptions.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/ExitPopup.h"
#include "view/screens/HudScreen.h"
#include "view/screens/OfferPopup.h"
#include "view/screens/PausePopup.h"
#include "view/screens/StuckPopup.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

// The screens of one picture, over fresh services.
struct Stage {
    // Members are destroyed in reverse order, so this struct lets go of its services before the
    // fixture whose platform they were built on. Keep the fixture declared first.
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;
    // Borrowed pointers to components that live in the scene. They stay null until BuildScene
    // fills them, so a pose may run only after the scene has been loaded.
    HudScreen* hud = nullptr;
    StuckPopup* stuck = nullptr;
    PausePopup* pause = nullptr;
    OfferPopup* offer = nullptr;
    ExitPopup* exit = nullptr;
    AchievementToast* toast = nullptr;
    BoardView* board = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;

    // Puts a T on a new node under the safe area and sets it up at once with this stage's art and
    // services, so both must be assigned before the first call.
    template <typename T>
    T& Add(SceneObject& safe, const char* name) {
        T& screen = Ui::Fill(name, &safe).Object().Add<T>();
        screen.Setup(art, services);
        return screen;
    }
};

// Reads stage.art and dereferences stage.services, so both must be ready beforehand; in return it
// fills every screen, board, camera and canvas pointer that the poses and Play use.
void BuildScene(Scene& scene, Stage& stage, const Tools::ShotOptions& options) {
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
    ui.Add<ReferenceScaler>().Apply();

    // Comes after the scaler is applied because the bar's size is divided by the canvas's scale
    // factor. With a height of 1920 and a safe area ending at 1800, 120 pixels lie above it and
    // the bar covers 96 of them; with the default safe area nothing is drawn.
    Tools::DrawNotch(canvas, options);

    stage.camera = &camera;
    stage.canvas = &canvas;
    stage.board = &scene.CreateObject("Board").Add<BoardView>();
    stage.board->Initialize(stage.art, &camera, &stage.services->Feedback());

    SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
    safe.Add<SafeArea>().Apply();
    stage.hud = &stage.Add<HudScreen>(safe, "Hud");
    stage.stuck = &stage.Add<StuckPopup>(safe, "Stuck");
    stage.pause = &stage.Add<PausePopup>(safe, "Pause");
    stage.offer = &stage.Add<OfferPopup>(safe, "Offer");
    stage.exit = &stage.Add<ExitPopup>(safe, "Exit");
    stage.toast = &stage.Add<AchievementToast>(safe, "Toast");
    // The links take pointers to other screens, so they are made once all the screens exist.
    stage.hud->Connect(stage.offer);
    stage.stuck->Connect(stage.hud);
    stage.exit->QuitOverride = [] {};
}

// Starts the stage, then binds the HUD and the board to the one session the flow created, and
// returns it so that a pose can make moves on it.
std::shared_ptr<Gameplay::PuzzleSession> Play(Stage& stage, int stageId) {
    // Set before the start; the poses ask for stages 1, 7 and 9, all within this bound.
    stage.services->Store().Data().highestUnlockedStage = 10;
    stage.services->Flow().StartStage(stageId, false);
    auto play = stage.services->Flow().Session();
    stage.hud->Bind(play);
    stage.hud->SetVisible(true);
    stage.board->Bind(play);
    // The board keeps world units free; the HUD's bars are canvas units.
    const float world = stage.canvas->ScaleFactor() * stage.camera->UnitsPerPixel();
    // Canvas units times the scale factor give pixels, and pixels times units per pixel give world
    // units. At a factor of 2 and 0.005 units per pixel, an inset of 100 becomes 200 pixels, or 1
    // world unit.
    stage.board->SetInsets(stage.hud->TopInset() * world, HudScreen::BottomBarHeight * world);
    return play;
}

// Attempts `count` moves: one from 3 to 4, then the rest back and forth between 4 and 5, starting
// with 4 to 5. A count of 17 gives 1 + 16 attempts, eight each way. Results are ignored, so the
// indices must suit the stage's layout for the moves to count.
void Shuffle(Gameplay::PuzzleSession& play, int count) {
    play.TryMove(3, 4);
    for (int i = 1; i < count; ++i) (void)(i % 2 ? play.TryMove(4, 5) : play.TryMove(5, 4));
}

struct Shot {
    // Also the stem of the PNG's file name, so names must differ or a later picture replaces an
    // earlier one.
    const char* name;
    std::function<void(Stage&)> pose;
};

}  // namespace

int main(int argc, char** argv) {
    Tools::ShotOptions options;
    options.outDir = "screens";
    if (!Tools::ParseShotArguments(argc, argv, "screensdemo", options)) return 2;
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(options.outDir);

    // Declared before the driver, which is given its address, so that it is destroyed after it.
    GlDisplay display;
    HeadlessDriver driver(Tools::ShotApp(options), &display);
    if (!driver.IsOpen()) {
        std::cerr << "screensdemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(options.safe);
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    // Art errors are only reported; the run goes on with the catalog the load returned.
    for (const auto& error : load.errors) std::cerr << "screensdemo: art: " << error << "\n";
    std::shared_ptr<const ArtCatalog> art = load.catalog;

    auto limitOf20 = [] {
        auto stage = Fixtures::MoveLimitStage();
        // Tied to the move counts in the poses below: 17 accepted moves leave 3, and 20 leave
        // none. Change them together.
        stage.modifiers->moveLimit = 20;
        return stage;
    };
    const Shot shots[] = {
        {"hud", [](Stage& s) { Play(s, 7); }},
        {"hud-low-moves", [&](Stage& s) { Shuffle(*Play(s, 9), 17); }},
        {"pause", [](Stage& s) {
             Play(s, 1);
             s.services->Flow().Pause();
             s.pause->SetVisible(true);
         }},
        {"stuck-moves", [&](Stage& s) {
             Shuffle(*Play(s, 9), 20);
             s.stuck->SetVisible(true);
         }},
        {"stuck-bottle", [](Stage& s) {
             // Both stuck pictures show the popup by the same call; what differs is the session
             // behind it, here a fresh stage 1 instead of a used-up move limit.
             Play(s, 1);
             s.stuck->SetVisible(true);
         }},
        {"offer-ad", [](Stage& s) {
             Play(s, 1);
             s.hud->AddBottle(s.hud->AddBottleButton());
         }},
        {"offer-coins", [](Stage& s) {
             Play(s, 1);
             // The advertisement is withdrawn and the whole balance spent before the button's
             // action runs, so the offer opens on that state.
             s.fixture.ads->RewardedAvailable = false;
             s.services->Wallet().TrySpend(s.services->Wallet().Balance(), "demo");
             s.hud->AddBottle(s.hud->AddBottleButton());
         }},
        {"exit", [](Stage& s) { s.exit->Show(); }},
        {"toast", [](Stage& s) {
             Play(s, 1);
             const auto& all = s.services->Achievements().Definitions();
             // Takes the first three definitions by index, so the list must hold at least three.
             const Achievements::AchievementDefinition* batch[] = {&all[0], &all[1], &all[2]};
             s.toast->Show(batch);
         }},
    };
    for (const Shot& shot : shots) {
        // Each picture gets its own services and scene, so the emptied wallet or paused flow of
        // one pose doesn't carry over to the next.
        Stage stage;
        stage.art = art;
        std::map<int, Puzzle::StageDefinition> replaced;
        replaced[9] = limitOf20();
        stage.services = std::make_shared<Core::GameServices>(std::nullopt, std::make_shared<View::Testing::EditedStages>(replaced),
                                                              stage.fixture.Platform());
        stage.services->Flow().Boot();
        // Adds just the difference, so the balance ends at 1250 whatever it started from: 200
        // coins would get 1050 more.
        stage.services->Wallet().Add(1250 - stage.services->Wallet().Balance(), "demo");
        driver.GetApp().Load([&](Scene& scene) { BuildScene(scene, stage, options); });
        // One frame runs on the new scene before the pose touches it; the 40 after the pose let
        // what it opened play on before the picture is taken.
        driver.Step(1);
        shot.pose(stage);
        driver.Step(40);
        const std::string out = options.outDir + "/" + shot.name + ".png";
        if (!driver.Screenshot(out)) {
            std::cerr << "screensdemo: could not write " << out << "\n";
            return 1;
        }
        std::cout << "screensdemo: wrote " << out << "\n";
    }
    return 0;
}
