// Stands the daily reward page up on a phone screen and writes one PNG per picture: claimable on the
// first day, claimed with its countdown, the grand prize of the seventh day, a streak, a claim with its
// coins in the air, a finished cycle, and the eighth day of a nine-day cycle.
//
//   dailydemo [OUT_DIR [WIDTH HEIGHT [NOTCH]]]      e.g. dailydemo shots 1080 2400 100
//
// The game runs on real services over memory with a hand-set clock (09:30 local); the art is the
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
#include "game/clock/CalendarDays.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/DailyRewardPopup.h"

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

// The screen to photograph. Everything but the safe rectangle comes from the command line;
// ParseArguments derives that one from the others once they pass its checks, so it is meaningful
// only after a true return.
struct Options {
    std::string outDir = "daily";
    int width = 1080;
    int height = 1920;
    int notch = 0;  // pixels of unsafe band at the top
    Rect safe{};
};

// dailydemo [OUT_DIR [WIDTH HEIGHT [NOTCH]]]
bool ParseArguments(int argc, char** argv, Options& options) {
    // argc counts the program name, so 3 means a width without its height, which is refused; 5 is
    // the full set with a notch.
    if (argc > 5 || argc == 3) {
        std::cerr << "usage: dailydemo [OUT_DIR [WIDTH HEIGHT [NOTCH]]]\n";
        return false;
    }
    if (argc > 1) options.outDir = argv[1];
    if (argc > 3) {
        // atoi gives 0 for text that is not a number, so a mistyped width or height fails the
        // 64-pixel minimum below.
        options.width = std::atoi(argv[2]);
        options.height = std::atoi(argv[3]);
    }
    if (argc > 4) options.notch = std::atoi(argv[4]);
    if (options.width < 64 || options.height < 64 || options.notch < 0 || options.notch >= options.height / 2) {
        std::cerr << "dailydemo: the size must be at least 64 x 64 and the notch less than half the height\n";
        return false;
    }
    // The rectangle starts at the bottom left with y upwards, so lowering its height takes the
    // notch off the top: 1080 x 2400 with a notch of 100 gives {0, 0, 1080, 2300}.
    options.safe = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height - options.notch)};
    return true;
}

// What one shot runs on. The services are built from the fixture, which is declared first and so
// outlives this reference to them. The popup belongs to the scene and is null until BuildScene has
// run.
struct Stage {
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;
    DailyRewardPopup* popup = nullptr;

    std::int32_t Today() const { return Core::CalendarDays::DayNumber(fixture.clock->LocalNow()); }
    // The arguments are not in the order of the stored record, which starts with the last day.
    // `next` counts from zero: 6 is the seventh day's reward. A last day of yesterday leaves
    // today's reward to claim, today's shows it as claimed.
    void Claims(std::int32_t next, std::int32_t total, std::int32_t lastDay) const {
        services->Store().Data().dailyReward = {lastDay, next, total};
    }
};

// Needs the stage's art and services in place, since the popup is set up with them here. The popup
// is left closed, so the caller can still change the player's record before opening it.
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
    // Applied at once because the canvas scale is read further down in this same call, before a
    // frame has run.
    ui.Add<ReferenceScaler>().Apply();

    SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
    safe.Add<SafeArea>().Apply();
    stage.popup = &Ui::Fill("Daily", &safe).Object().Add<DailyRewardPopup>();
    stage.popup->Setup(stage.art, stage.services);

    // Drawn last: the device's notch over everything in the unsafe band.
    const float unitsPerPixel = 1.0f / canvas.ScaleFactor();
    // Pixels turned into canvas units: a height of 2400 with a safe top of 2300 leaves 100 pixels,
    // which is 200 units at a scale factor of 0.5. Without a notch this is 0 and nothing is drawn.
    const float topInset = (static_cast<float>(options.height) - options.safe.YMax()) * unitsPerPixel;
    if (topInset > 0) {
        UiImage& notch = Ui::AddImage("Notch", &ui, nullptr, Ui::Top, {0, -topInset * 0.4f}, Vec2{300, topInset * 0.8f});
        notch.color = Color::Black();
    }
}

// One picture: `before` runs on the built but closed page, `frames` pass after opening, then
// `after`, if set, runs and gets 18 more frames. Empty rewards keep the default cycle.
struct Shot {
    const char* name;
    std::function<void(Stage&)> before;  // the player's record before the page opens
    int frames = 40;
    std::function<void(Stage&)> after;   // what happens once it is open
    std::vector<std::int32_t> rewards{};  // a configured cycle other than the default one
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(options.outDir);

    // Declared before the driver that points to it, so it is destroyed after it. One display
    // serves every shot.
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
        std::cerr << "dailydemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(options.safe);
    // Read once the display is open, because the catalog's textures belong to it. Errors are
    // printed but do not stop the run.
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    for (const auto& error : load.errors) std::cerr << "dailydemo: art: " << error << "\n";

    // The nine-day shot has 7 as its next index, so it offers the eighth reward in its list, 120.
    const Shot shots[] = {
        {"daily-day1", [](Stage&) {}, 40, nullptr},
        {"daily-claimed", [](Stage& s) { s.Claims(1, 1, s.Today()); }, 40, nullptr},
        {"daily-day7", [](Stage& s) { s.Claims(6, 6, s.Today() - 1); }, 40, nullptr},
        {"daily-streak", [](Stage& s) {
             s.Claims(3, 3, s.Today() - 1);
             s.services->Store().Data().streak = {s.Today(), 4, 4};
         }, 40, nullptr},
        {"daily-flight", [](Stage& s) { s.Claims(2, 2, s.Today() - 1); }, 40, [](Stage& s) { s.popup->Claim(false); }},
        {"daily-cycle-done", [](Stage& s) { s.Claims(0, 7, s.Today()); }, 40, nullptr},
        {"daily-nine-day8", [](Stage& s) { s.Claims(7, 7, s.Today() - 1); }, 40, nullptr, {100, 150, 200, 250, 300, 400, 1000, 120, 1500}},
    };
    for (const Shot& shot : shots) {
        // A new stage for each shot, so no claim, streak or balance carries over to the next
        // picture.
        Stage stage;
        stage.art = load.catalog;
        std::optional<Core::GameConfig> config;
        if (!shot.rewards.empty()) {
            config = Core::GameConfig::CreateDefault();
            config->dailyRewards.rewards = shot.rewards;
        }
        stage.services = stage.fixture.Build(std::move(config));
        stage.services->Flow().Boot();
        // Adds only the difference, so the balance shown is 1250 whatever a new player starts
        // with: from 200 it adds 1050.
        stage.services->Wallet().Add(1250 - stage.services->Wallet().Balance(), "demo");
        driver.GetApp().Load([&](Scene& scene) { BuildScene(scene, stage, options); });
        driver.Step(1);
        shot.before(stage);
        stage.popup->Open();
        driver.Step(shot.frames);
        if (shot.after) {
            shot.after(stage);
            // Long enough for the claim to be under way and short enough to catch its coins in
            // flight.
            driver.Step(18);
        }
        const std::string out = options.outDir + "/" + shot.name + ".png";
        if (!driver.Screenshot(out)) {
            std::cerr << "dailydemo: could not write " << out << "\n";
            // The first failed write ends the run; pictures already written stay in the folder.
            return 1;
        }
        std::cout << "dailydemo: wrote " << out << "\n";
    }
    return 0;
}
