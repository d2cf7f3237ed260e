// Stands the designs shop up on a phone screen and writes one PNG per picture: both tabs at the top
// and scrolled, a background preview, and a bottle preview at 0, 0.5 and 1 s into its shine's cycle.
//
//   shopdemo [--out-dir DIR] [--size W H] [--safe X Y W H]
//
// The shop runs on real services over memory with the game's design catalog and art. A player with
// 1,250 coins who has cleared stage 60 (so stage rewards are owned and new) and bought one bottle
// skin. The live background is a background view behind the pages, registered with the page chrome
// and changed by the shop's previews, as the game's view root has it.
#include "../screensdemo/ShotOptions.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/view/screens/EditedStages.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackgroundView.h"
#include "view/art/BottleLooks.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/CosmeticGrid.h"
#include "view/screens/PageChrome.h"
#include "view/screens/ShopPopup.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;
using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticUnlock;

namespace {

struct Stage {
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;
    ShopPopup* shop = nullptr;
    BackgroundView* background = nullptr;
};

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
    stage.background = &BackgroundView::Create(ui, stage.art.get());
    PageChrome::SetBackground(stage.background);

    SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
    safe.Add<SafeArea>().Apply();
    ShopPopup& shop = Ui::Fill("Shop", &safe).Object().Add<ShopPopup>();
    shop.Setup(stage.art, stage.services);
    stage.shop = &shop;

    Tools::DrawNotch(canvas, options);

    Stage* s = &stage;
    shop.PreviewBackground.Add([s](const std::optional<std::string>& id) {
        s->background->Show(id ? id : s->services->Cosmetics().GetSelected(CosmeticCategory::Background));
    });
    stage.background->Show(stage.services->Cosmetics().GetSelected(CosmeticCategory::Background));
}

std::string FirstOf(const CosmeticGrid& grid, CosmeticUnlock unlock, int skip = 0) {
    for (const auto& card : grid.Cards())
        if (card.Item.unlock == unlock && skip-- == 0) return card.Item.id;
    return {};
}

void OpenAt(Stage& s, ShopTab tab) { s.shop->Open(tab); }

struct Shot {
    const char* name;
    std::function<void(Stage&, HeadlessDriver&)> pose;
};

// Steps until the unscaled clock stands at the start of a shine cycle of `period` seconds.
void ToCycleStart(HeadlessDriver& driver, float period) {
    if (!(period > 0)) return;
    for (int i = 0; i < 600 && std::fmod(Time::UnscaledTime(), period) > 1.0f / 60; ++i) driver.Step(1);
}

}  // namespace

int main(int argc, char** argv) {
    Tools::ShotOptions options;
    options.outDir = "shop";
    if (!Tools::ParseShotArguments(argc, argv, "shopdemo", options)) return 2;
    const std::string source = BRIMWELL_SOURCE_DIR;
    std::filesystem::create_directories(options.outDir);

    GlDisplay display;
    const AppOptions app = Tools::ShotApp(options);
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "shopdemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(options.safe);
    const ArtCatalogLoad load = ArtCatalogReader::Read(source + "/assets");
    for (const auto& error : load.errors) std::cerr << "shopdemo: art: " << error << "\n";

    const std::string skin = "bottle_galaxy_deluxe";
    const Shot shots[] = {
        {"backgrounds", [](Stage& s, HeadlessDriver&) { OpenAt(s, ShopTab::Backgrounds); }},
        {"backgrounds-scrolled", [](Stage& s, HeadlessDriver& d) {
             OpenAt(s, ShopTab::Backgrounds);
             d.Step(20);
             s.shop->Backgrounds()->ScrollTo(FirstOf(*s.shop->Backgrounds(), CosmeticUnlock::Stage));
         }},
        {"bottles", [](Stage& s, HeadlessDriver&) { OpenAt(s, ShopTab::Bottles); }},
        {"bottles-scrolled", [](Stage& s, HeadlessDriver& d) {
             OpenAt(s, ShopTab::Bottles);
             d.Step(20);
             s.shop->Bottles()->ScrollTo(FirstOf(*s.shop->Bottles(), CosmeticUnlock::Coins, 9));
         }},
        {"background-preview", [](Stage& s, HeadlessDriver& d) {
             OpenAt(s, ShopTab::Backgrounds);
             d.Step(20);
             s.shop->OpenPreview(FirstOf(*s.shop->Backgrounds(), CosmeticUnlock::Coins, 4));
         }},
    };
    auto prepare = [&](Stage& stage) {
        stage.art = load.catalog;
        stage.services = std::make_shared<Core::GameServices>(std::nullopt, std::make_shared<View::Testing::EditedStages>(std::map<int, Puzzle::StageDefinition>{}),
                                                              stage.fixture.Platform());
        stage.services->Flow().Boot();
        stage.services->Wallet().Add(1250 - stage.services->Wallet().Balance(), "demo");
        stage.services->Cosmetics().UnlockStageRewards(60);
        stage.services->Cosmetics().Grant(skin, "coins");
        driver.GetApp().Load([&](Scene& scene) { BuildScene(scene, stage, options); });
        driver.Step(1);
    };
    auto write = [&](const std::string& name) {
        const std::string out = options.outDir + "/" + name + ".png";
        if (!driver.Screenshot(out)) {
            std::cerr << "shopdemo: could not write " << out << "\n";
            return false;
        }
        std::cout << "shopdemo: wrote " << out << "\n";
        return true;
    };
    for (const Shot& shot : shots) {
        Stage stage;
        prepare(stage);
        shot.pose(stage, driver);
        driver.Step(40);
        if (!write(shot.name)) return 1;
    }

    // The bottle preview: popped in, then at 0, 0.5 and 1 s into a cycle of its shine.
    Stage stage;
    prepare(stage);
    OpenAt(stage, ShopTab::Bottles);
    driver.Step(20);
    stage.shop->OpenPreview(skin);
    driver.Step(30);
    const auto look = BottleLooks::Get(skin);
    ToCycleStart(driver, look && look->Fx ? look->Fx->ShimmerPeriod : 0);
    const struct {
        const char* name;
        int frames;
    } moments[] = {{"bottle-preview-0.0s", 0}, {"bottle-preview-0.5s", 30}, {"bottle-preview-1.0s", 30}};
    for (const auto& m : moments) {
        driver.Step(m.frames);
        if (!write(m.name)) return 1;
    }
    return 0;
}
