// Photographs the home screen through its intro and the result popup of a cleared stage, over the
// live background and the home shelf, and writes one PNG per picture: home before, during and after
// its intro; the result with three stars (and the achievement toast), with one star, and with the
// new-design button.
//
//   homedemo [--out-dir DIR] [--size W H] [--safe X Y W H]
//
// The game runs on real services over memory with the hand-made fixture stages and a hand-set clock;
// the art is the game's catalog.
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
#include "view/art/BackgroundView.h"
#include "view/board/HomeShelf.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "tools/screensdemo/ShotOptions.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/ResultPopup.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

// The screens of one picture, over fresh services.
struct Stage {
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;
    HomeScreen* home = nullptr;
    ResultPopup* result = nullptr;
    AchievementToast* toast = nullptr;
    HomeShelf* shelf = nullptr;

    template <typename T>
    T& Add(SceneObject& safe, const char* name) {
        T& screen = Ui::Fill(name, &safe).Object().Add<T>();
        screen.Setup(art, services);
        return screen;
    }
};

Canvas& AddCanvas(Scene& scene, const char* name, Camera& camera, int order, float plane) {
    SceneObject& object = scene.CreateObject(name);
    Canvas& canvas = object.Add<Canvas>();
    canvas.worldCamera = &camera;
    canvas.planeDistance = plane;
    canvas.SetSortingOrder(order);
    object.Add<ReferenceScaler>().Apply();
    return canvas;
}

void BuildScene(Scene& scene, Stage& stage, const Tools::ShotOptions& options) {
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.clearColor = {0.30f, 0.22f, 0.78f, 1};
    eye.Add<CameraFitter>();
    scene.CreateObject("EventSystem").Add<EventSystem>();

    Canvas& back = AddCanvas(scene, "Background", camera, -100, 60);
    BackgroundView::Create(back.Object(), stage.art.get()).Show(stage.services->Cosmetics().GetSelected(Cosmetics::CosmeticCategory::Background));
    stage.shelf = &scene.CreateObject("HomeShelf").Add<HomeShelf>();
    stage.shelf->Build(stage.art, &camera);

    Canvas& canvas = AddCanvas(scene, "UI", camera, 100, 5);
    canvas.Object().Add<GraphicRaycaster>();
    Tools::DrawNotch(canvas, options);
    SceneObject& safe = Ui::Fill("SafeArea", &canvas.Object()).Object();
    safe.Add<SafeArea>().Apply();
    stage.home = &stage.Add<HomeScreen>(safe, "Home");
    stage.result = &stage.Add<ResultPopup>(safe, "Result");
    stage.toast = &stage.Add<AchievementToast>(safe, "AchievementBanner");
    stage.result->Connect(stage.toast);
    stage.services->Feedback().SetPresentationTimesCues(true);
}

// Clears the stage by its stored solution and shows its result over the cleared stage's home.
void ShowResult(Stage& stage, int stageId, const std::function<void(Core::StageOutcome&)>& edit) {
    stage.services->Store().Data().highestUnlockedStage = 10;
    stage.services->Flow().StartStage(stageId, false);
    Brimwell::Testing::PlayStoredSolution(stage.services->Flow().Session());
    Core::StageOutcome outcome = *stage.services->Flow().LastOutcome();
    if (edit) edit(outcome);
    stage.shelf->Object().SetActive(false);
    stage.result->Show(outcome);
}

struct Shot {
    const char* name;
    std::function<void(Stage&)> pose;
    int frames;  // how long the pose runs before the picture
};

}  // namespace

int main(int argc, char** argv) {
    Tools::ShotOptions options;
    options.outDir = "home-shots";
    if (!Tools::ParseShotArguments(argc, argv, "homedemo", options)) return 2;
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(options.outDir);

    GlDisplay display;
    HeadlessDriver driver(Tools::ShotApp(options), &display);
    if (!driver.IsOpen()) {
        std::cerr << "homedemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(options.safe);
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    for (const auto& error : load.errors) std::cerr << "homedemo: art: " << error << "\n";

    const auto showHome = [](Stage& s) { s.home->SetVisible(true); };
    const Shot shots[] = {
        {"home-intro-start", showHome, 1},
        {"home-intro-middle", showHome, 66},
        {"home", showHome, 150},
        // The toast drops in once the reward has bumped.
        {"result-three-stars", [](Stage& s) { ShowResult(s, 1, {}); }, 130},
        {"result-one-star", [](Stage& s) {
             ShowResult(s, 2, [](Core::StageOutcome& o) {
                 o.Stars = 1;
                 o.Achievements.clear();
             });
         }, 100},
        {"result-new-design", [](Stage& s) {
             ShowResult(s, 3, [&s](Core::StageOutcome& o) {
                 o.Achievements.clear();
                 o.Cosmetics = {s.services->Cosmetics().Catalog().All().back()};
             });
         }, 120},
    };
    for (const Shot& shot : shots) {
        Stage stage;
        stage.art = load.catalog;
        stage.services = std::shared_ptr<Core::GameServices>(stage.fixture.Build());
        stage.services->Flow().Boot();
        driver.GetApp().Load([&](Scene& scene) { BuildScene(scene, stage, options); });
        driver.Step(1);
        shot.pose(stage);
        driver.Step(shot.frames);
        const std::string out = options.outDir + "/" + shot.name + ".png";
        if (!driver.Screenshot(out)) {
            std::cerr << "homedemo: could not write " << out << "\n";
            return 1;
        }
        std::cout << "homedemo: wrote " << out << "\n";
    }
    return 0;
}
