// Opens the achievements page for a player part way into the game and writes two PNGs: the page at
// the top (two new achievements, the locked ones by their bars) and the page scrolled down to the
// stage-mechanic rows not started yet.
//
//   achievementsdemo OUT_DIR [--notch]
//
// --notch: a 1080 x 2400 screen whose top 100 pixels a notch covers; 1080 x 1920 without.
//
// The game runs on real services over memory with the hand-made fixture stages; the art is the
// game's catalog.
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
#include "game/achievements/AchievementService.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/AchievementsPopup.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

// The two phones the page is checked on: 1080 x 1920, and 1080 x 2400 with a 100-pixel notch.
struct Phone {
    int width = 1080;
    int height = 1920;
    int notch = 0;
};

// Some way into the game: what the counters reached is earned and seen, and the last two stages
// earned two more that the page has not shown yet.
void MakeProgress(Core::GameServices& services) {
    Save::PlayerData& data = services.Store().Data();
    auto& stats = data.statistics;
    stats.stagesCompleted = 8;
    stats.threeStarStages = 9;
    stats.stagesWithoutHints = 11;
    stats.bottlesFilled = 130;
    stats.totalMoves = 860;
    stats.coinsEarned = 1400;
    data.streak.best = 4;
    services.Achievements().Evaluate();
    services.Achievements().MarkSeen();
    stats.stagesCompleted = 10;
    stats.threeStarStages = 10;
    services.Achievements().Evaluate();
}

}  // namespace

int main(int argc, char** argv) {
    const bool notched = argc == 3 && std::string(argv[2]) == "--notch";
    if (argc < 2 || (argc == 3 && !notched) || argc > 3) {
        std::cerr << "usage: achievementsdemo OUT_DIR [--notch]\n";
        return 2;
    }
    const std::string outDir = argv[1];
    const Phone phone = notched ? Phone{1080, 2400, 100} : Phone{};
    const Rect safeArea{0, 0, static_cast<float>(phone.width), static_cast<float>(phone.height - phone.notch)};
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(outDir);

    GlDisplay display;
    AppOptions app;
    app.display.width = phone.width;
    app.display.height = phone.height;
    app.display.vsync = false;
    app.screenWidth = phone.width;
    app.screenHeight = phone.height;
    app.safeArea = safeArea;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "achievementsdemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(safeArea);
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    for (const auto& error : load.errors) std::cerr << "achievementsdemo: art: " << error << "\n";
    std::shared_ptr<const ArtCatalog> art = load.catalog;

    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services = fixture.Build();
    services->Flow().Boot();
    MakeProgress(*services);

    AchievementsPopup* popup = nullptr;
    driver.GetApp().Load([&](Scene& scene) {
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

        SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
        safe.Add<SafeArea>().Apply();
        popup = &Ui::Fill("Achievements", &safe).Object().Add<AchievementsPopup>();
        popup->Setup(art, services);

        // Drawn last, over the page, where a phone's notch would hide it.
        const float topInset = static_cast<float>(phone.notch) / canvas.ScaleFactor();
        if (topInset > 0) {
            UiImage& notch = Ui::AddImage("Notch", &ui, nullptr, Ui::Top, {0, -topInset * 0.4f}, Vec2{300, topInset * 0.8f});
            notch.color = Color::Black();
        }
    });
    driver.Step(1);
    popup->Open();
    driver.Step(40);

    auto shoot = [&](const char* name) {
        const std::string out = outDir + "/" + name + ".png";
        if (!driver.Screenshot(out)) {
            std::cerr << "achievementsdemo: could not write " << out << "\n";
            return false;
        }
        std::cout << "achievementsdemo: wrote " << out << "\n";
        return true;
    };
    if (!shoot("achievements-top")) return 1;

    // Mechanic rows not started yet stand together in catalogue order; begin just above the first.
    int firstMechanic = -1;
    for (int i = 0; i < popup->RowCount() && firstMechanic < 0; ++i) {
        const AchievementsPopup::Row& row = *popup->ShownRow(i);
        if (row.Definition.metric == Achievements::AchievementMetric::MechanicStages && !row.Unlocked && row.Ratio == 0) {
            firstMechanic = std::max(0, i - 1);
        }
    }
    if (firstMechanic < 0) {
        std::cerr << "achievementsdemo: no stage-mechanic achievement is still to start\n";
        return 1;
    }
    popup->Content()->SetAnchoredPosition({0, AchievementsPopup::RowPitch * static_cast<float>(firstMechanic)});
    driver.Step(10);
    return shoot("achievements-mechanics") ? 0 : 1;
}
