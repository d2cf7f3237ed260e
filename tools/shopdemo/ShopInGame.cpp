// The designs shop inside the whole game, as a player reaches it: home, the designs button, a
// background previewed live and put back by the back key, a bottle skin bought and worn (the home
// shelf wears it), the page closed by the back key. Writes a PNG at each step and prints what it
// checked, one line each; exits 1 when a check failed.
//
//   shop-in-game [--out-dir DIR] [--size W H] [--safe X Y W H]
#include "../screensdemo/ShotOptions.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameServices.h"
#include "tests/app/GameSceneDriver.h"
#include "view/art/BackgroundView.h"
#include "view/art/BottleSkins.h"
#include "view/screens/CosmeticGrid.h"
#include "view/screens/GameView.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/ShopPopup.h"

#include <filesystem>
#include <iostream>
#include <string>

using namespace Brimwell;
using namespace Brimwell::View;
using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticUnlock;

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::cout << (ok ? "ok    " : "FAILED ") << what << "\n";
    if (!ok) ++failures;
}

std::string FirstOf(const CosmeticGrid& grid, CosmeticUnlock unlock) {
    for (const auto& card : grid.Cards())
        if (card.Item.unlock == unlock) return card.Item.id;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Tools::ShotOptions options;
    options.outDir = "shop-in-game";
    if (!Tools::ParseShotArguments(argc, argv, "shop-in-game", options)) return 2;
    std::filesystem::create_directories(options.outDir);
    Testing::GameSceneOptions scene;
    scene.width = options.width;
    scene.height = options.height;
    scene.safeArea = options.safe;
    Testing::GameSceneDriver game(scene);
    if (!game.Booted()) {
        std::cerr << "shop-in-game: " << game.BootError() << "\n";
        return 1;
    }
    auto shot = [&](const std::string& name) {
        const std::string out = options.outDir + "/" + name + ".png";
        if (game.Screenshot(out)) std::cout << "wrote " << out << "\n";
    };
    GameView* view = game.Scene().FindAny<GameView>();
    const auto services = game.Services();
    if (view == nullptr || !game.WaitUntil([&] { return view->IsReady() && view->Home()->IntroDone(); }, 400)) {
        std::cerr << "shop-in-game: home never finished its intro\n";
        return 1;
    }
    services->Wallet().Add(6000, "demo");
    game.Seconds(0.3);
    ShopPopup& shop = *view->Shop();

    // The designs button opens the shop on the tab the view root chooses, scrolled to the worn design.
    Check(game.Tap("View/UI/SafeArea/Home/Menu/Themes"), "the designs button is there to press");
    game.Seconds(0.5);
    Check(shop.IsShown() && shop.CurrentTab() == ShopTab::Backgrounds, "the shop opens on the backgrounds");
    Check(services->Back().OpenDialogCount() == 1, "the page holds one back entry");
    shot("1-shop");

    // A background previewed shows live, the body hidden; the back key puts the worn one back.
    const std::string worn = *services->Cosmetics().GetSelected(CosmeticCategory::Background);
    const std::string sample = FirstOf(*shop.Backgrounds(), CosmeticUnlock::Coins);
    shop.Backgrounds()->ScrollTo(sample);
    game.Frames(2);
    Check(game.Tap("View/UI/SafeArea/Shop/Body/Backgrounds/Viewport/Content/" + sample), "a coin background's card is pressed");
    game.Seconds(0.4);
    Check(view->Background()->ShownId() == sample, "the live background shows the previewed design");
    Check(shop.BodyGroup()->alpha == 0, "the body is hidden");
    shot("2-background-preview");
    game.Back();
    game.Seconds(0.2);
    Check(!shop.Previewing() && shop.IsShown(), "the back key closes the preview only");
    Check(view->Background()->ShownId() == worn, "the worn background is back");
    shot("3-after-preview");

    // A bottle skin bought in its preview is worn: the home shelf carries it and the cache keeps it alone.
    Check(game.Tap("View/UI/SafeArea/Shop/Body/Tabs/Bottles"), "the bottles tab is pressed");
    game.Seconds(0.3);
    const std::string skin = FirstOf(*shop.Bottles(), CosmeticUnlock::Coins);
    const std::int64_t balance = services->Wallet().Balance();
    shop.OpenPreview(skin);
    game.Seconds(0.5);
    shot("4-bottle-preview");
    Check(game.Tap("View/UI/SafeArea/Shop/BottlePreview/Panel/Action/BuyDesign"), "the price button is pressed");
    game.Seconds(0.4);
    const auto* item = services->Cosmetics().Catalog().Get(skin);
    Check(item != nullptr && services->Wallet().Balance() == balance - item->coinPrice, "the price was paid");
    Check(services->Cosmetics().GetSelected(CosmeticCategory::Bottle) == skin, "the bought skin is worn");
    Check(shop.PreviewStatus() == "در حال استفاده", "the preview says it is in use");
    Check(BottleSkins::Current() == skin, "the board and shelf wear the skin");
    shot("5-bought");

    game.Back();
    game.Frames(2);
    game.Back();
    game.Seconds(0.6);
    Check(!shop.IsShown() && services->Back().OpenDialogCount() == 0, "two back keys close preview and page");
    std::cout << "      skins in the cache (the worn one, one per capacity in use): " << BottleSkins::BakedCount() << "\n";
    Check(game.Errors() == 0, "no errors were logged");
    shot("6-home");
    return failures == 0 ? 0 : 1;
}
