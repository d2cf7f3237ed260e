// Builds one page from the interface kit alone - a coin pill, a close button, a card of switches on and
// off with Persian labels, a popup over a dimmer with buttons, shrunk, wrapped and fitted labels and
// several phrases with Persian digits - on a phone screen with a notch, everything inside the safe
// area, and writes the frame to a PNG.
//
//   kitdemo [--out file.png] [--size W H] [--safe X Y W H] [--art ASSETS]
//
// The art comes from the game's art catalog when assets/art/catalog.json exists, else from the small
// fixture catalog of the view tests (--art names another assets folder).
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/art/ArtCatalogReader.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Switch.h"
#include "view/kit/Ui.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;
using Puzzle::StageRuleFlags;

namespace {

// The safe rectangle is x, y, width, height in pixels with y counted up from the bottom of the
// screen. The default, y 80 and height 2240, ends at 2320 of 2400 and so leaves 80 pixels free at
// both ends.
struct Options {
    std::string out = "kitdemo.png";
    int width = 1080;
    int height = 2400;
    Rect safe{0, 80, 1080, 2240};
    bool safeGiven = false;
    std::string art;
};

// Returns false after printing the reason, and main then exits with 2. A flag without enough
// values after it fails its bounds test and falls through to the usage branch, just like an
// unknown flag.
bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (a == "--size" && i + 2 < argc) {
            options.width = std::atoi(argv[++i]);
            options.height = std::atoi(argv[++i]);
        } else if (a == "--safe" && i + 4 < argc) {
            // The four values are read by offset and skipped together afterwards. With --safe at
            // index 1 they sit at 2 to 5, i becomes 5, and the loop goes on with index 6.
            options.safe = {static_cast<float>(std::atof(argv[i + 1])), static_cast<float>(std::atof(argv[i + 2])),
                            static_cast<float>(std::atof(argv[i + 3])), static_cast<float>(std::atof(argv[i + 4]))};
            options.safeGiven = true;
            i += 4;
        } else if (a == "--art" && i + 1 < argc) {
            options.art = argv[++i];
        } else {
            std::cerr << "usage: kitdemo [--out file.png] [--size W H] [--safe X Y W H] [--art ASSETS]\n";
            return false;
        }
    }
    // atoi gives 0 for text that is no number, so this test turns away a mistyped size as well as
    // a tiny one.
    if (options.width < 64 || options.height < 64) {
        std::cerr << "kitdemo: the size must be at least 64 x 64\n";
        return false;
    }
    // Without a safe area of its own, a screen of another size keeps the same 80-pixel insets.
    if (!options.safeGiven) options.safe = {0, 80, static_cast<float>(options.width), static_cast<float>(options.height - 160)};
    return true;
}

// What the builders share. The art and font must be set before Build runs, because the builders
// dereference the art at once; the switches are plain pointers that own nothing.
struct Page {
    std::shared_ptr<ArtCatalog> art;
    std::shared_ptr<Font> font;
    std::vector<Switch*> switches;
};

const Color White{1, 1, 1, 1};

// Heading, three rows, a line of two phrases and a tip, from top to bottom. The children are
// placed from the card's centre, so on a 960 x 640 card y has to stay within 320 either way and x
// within 480.
void BuildCard(SceneObject& safe, Page& page) {
    const ArtCatalog& art = *page.art;
    SceneObject& card = Ui::AddImage("Card", &safe, art.popupPanel, Ui::Top, {0, -590}, Vec2{960, 640}).Object();
    Ui::AddPersian("Heading", &card, page.font, 46, Ui::Ink, Ui::Center, {0, 250}, {880, 70}, Fa::DailySubtitle,
                   TextAnchor::MiddleCenter);
    // Read side by side with the states below: hidden layers on, frozen bottles off, bombs on. The
    // loop's bound of 3 has to match the length of both arrays.
    const StageRuleFlags rows[] = {StageRuleFlags::HiddenLayers, StageRuleFlags::FrozenBottles, StageRuleFlags::Bombs};
    const bool states[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        // The rows land at y 140, 40 and -60. With boxes 70 high that leaves 30 units between
        // neighbours, so a taller box needs a larger step.
        const float y = 140.0f - 100.0f * static_cast<float>(i);
        Ui::AddPersian("Row" + std::to_string(i), &card, page.font, 42, Ui::Ink, Ui::Center, {130, y}, {560, 70},
                       Fa::MechanicPhrase(rows[i]));
        Switch& toggle = Switch::Create(&card, art, {-330, y}, {});
        toggle.Set(states[i], false);
        page.switches.push_back(&toggle);
    }
    // The two phrases share one line: this box spans x 20 to 420 and the streak's spans -420 to
    // 20, so they meet without overlapping. Widening one means moving the other.
    Ui::AddPersian("Day", &card, page.font, 40, Ui::InkSoft, Ui::Center, {220, -170}, {400, 60}, Fa::Day(7));
    Ui::AddPersian("Streak", &card, page.font, 40, Ui::InkSoft, Ui::Center, {-200, -170}, {440, 60}, Fa::Streak(12));
    // Too long for one line at 40: shrinks to fit its box.
    Ui::AddPersian("Tip", &card, page.font, 40, Ui::Ink, Ui::Center, {0, -255}, {840, 60}, Fa::Tip(StageRuleFlags::LockedBottles));
}

// The modal node holds the dimmer and the panel, so both move with it. The dimmer is added before
// the panel, which has to lie over it.
void BuildPopup(SceneObject& safe, Page& page) {
    const ArtCatalog& art = *page.art;
    SceneObject& modal = Ui::Place(Ui::Node("Modal", &safe), Ui::Bottom, {0, 420}, {940, 600}).Object();
    Ui::AddDimmer(&modal, 0.55f);
    SceneObject& panel = Ui::AddImage("Panel", &modal, art.popupPanel, Ui::Center, {0, 0}, Vec2{940, 600}).Object();
    // Fa::Goal words a whole achievement definition, so one is made on the spot; its target of
    // 25000 coins puts a large number into the phrase.
    Ui::AddPersian("Goal", &panel, page.font, 48, Ui::Ink, Ui::Center, {0, 225}, {860, 70},
                   Fa::Goal(Achievements::AchievementDefinition::Define("demo", "", Achievements::AchievementMetric::CoinsEarned,
                                                                        25000, 0)),
                   TextAnchor::MiddleCenter);
    Ui::AddPersian("Count", &panel, page.font, 36, Ui::InkSoft, Ui::Center, {0, 158}, {860, 56}, Fa::AchievementsCount(37, 85),
                   TextAnchor::MiddleCenter);
    // The same kind of phrase as the card's tip, but in a box 170 high at size 34, which has room
    // for several lines, where the card's tip has to fit a box 60 high.
    Ui::AddPersian("Tip", &panel, page.font, 34, Ui::Ink, Ui::Center, {0, 40}, {840, 170}, Fa::Tip(StageRuleFlags::Bombs),
                   TextAnchor::MiddleRight, 0, std::nullopt, false, true);
    // The two buttons mirror each other about the panel's centre. At 360 wide, x 210 and -210
    // leave a gap of 60 between them and 80 to each side of the panel.
    SceneObject& buy = Ui::AddButton("Buy", &panel, art.pillGreen, Ui::Center, {210, -175}, {}, Vec2{360, 130}).Object();
    Ui::AddPersian("Label", &buy, page.font, 52, White, Ui::Center, {0, 4}, {320, 100}, Fa::Buy, TextAnchor::MiddleCenter, -1,
                   std::nullopt, true);
    SceneObject& use = Ui::AddButton("Use", &panel, art.pillViolet, Ui::Center, {-210, -175}, {}, Vec2{360, 130}).Object();
    Ui::AddPersian("Label", &use, page.font, 52, White, Ui::Center, {0, 4}, {320, 100}, Fa::Use, TextAnchor::MiddleCenter, -1,
                   std::nullopt, true);
}

// The pill and the close button hang from the top corners and the title from the middle of the top
// edge, so on a screen of another width the corners move apart while the title stays centred.
void BuildTopBar(SceneObject& safe, Page& page) {
    const ArtCatalog& art = *page.art;
    SceneObject& pill = Ui::AddImage("Coins", &safe, art.hudPill, Ui::TopLeft, {210, -80}, Vec2{370, 100}).Object();
    Ui::AddImage("Coin", &pill, art.coin, Ui::Center, {135, 0}, Vec2{76, 76});
    // The box runs from x -150 to 90, just short of the coin, whose left edge is at 97. The label
    // starts without its text, which the PersianLabel attached to it then sets.
    Label& amount = Ui::AddLabel("Amount", &pill, page.font, 42, White, Ui::Center, {-30, 2}, {240, 80});
    // Persian digits are shaped like any Persian text (they read left to right inside it).
    PersianLabel::Attach(amount).Set(PersianNumbers::FormatGrouped(1234567));
    Ui::AddButton("Close", &safe, art.closeButton, Ui::TopRight, {-80, -80}, {}, Vec2{100, 100});
    Ui::AddPersian("Title", &safe, page.font, 60, White, Ui::Top, {0, -190}, {700, 90}, Fa::AtStage(1234), TextAnchor::MiddleCenter,
                   -1, std::nullopt, true);
}

// Runs inside the app's Load call and needs the page's art and font in place. The camera comes
// first because the canvas points at it, and the safe area's node comes before the three builders
// that hang their parts on it.
void Build(Scene& scene, Page& page, const Options& options) {
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    Camera& camera = eye.Add<Camera>();
    camera.clearColor = {0.20f, 0.12f, 0.38f, 1};
    eye.Add<CameraFitter>();
    scene.CreateObject("EventSystem").Add<EventSystem>();

    SceneObject& ui = scene.CreateObject("UI");
    Canvas& canvas = ui.Add<Canvas>();
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5;
    canvas.SetSortingOrder(100);
    ui.Add<GraphicRaycaster>();
    // Applied right away because the canvas's scale factor is read a few lines below to turn
    // pixels into canvas units.
    ui.Add<ReferenceScaler>().Apply();

    // The screen: a backdrop over all of it, the notch at the top and a gesture bar at the bottom,
    // both outside the safe area.
    UiImage& fill = Ui::Fill("Backdrop", &ui).Object().Add<UiImage>();
    fill.color = {0.27f, 0.17f, 0.50f, 1};
    // Keeps a picture that covers the whole screen from taking pointer hits meant for the controls
    // over it.
    fill.raycastTarget = false;
    const float unitsPerPixel = 1.0f / canvas.ScaleFactor();
    // The safe area is in pixels and the layout in canvas units, hence the conversion. By default
    // 2400 - 2320 gives 80 pixels, which at a scale factor of 0.5 would be 160 units.
    const float topInset = (static_cast<float>(options.height) - options.safe.YMax()) * unitsPerPixel;
    // The offset is half the height, so the notch begins at the screen's edge and covers 80% of
    // the inset, ending before the safe area starts.
    UiImage& notch = Ui::AddImage("Notch", &ui, nullptr, Ui::Top, {0, -topInset * 0.4f}, Vec2{300, topInset * 0.8f});
    notch.color = Color::Black();
    // Here safe.y is itself the bottom inset, and half of it centres the bar in that strip: 40
    // pixels up by default.
    UiImage& bar = Ui::AddImage("GestureBar", &ui, nullptr, Ui::Bottom, {0, options.safe.y * unitsPerPixel * 0.5f}, Vec2{320, 10});
    bar.color = {1, 1, 1, 0.6f};

    SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
    // Takes up the area that main handed to Screen before loading the scene.
    safe.Add<SafeArea>().Apply();
    // The safe area's edge, so the picture shows that nothing crosses it.
    UiImage& edge = Ui::Fill("Edge", &safe).Object().Add<UiImage>();
    edge.color = {1, 1, 1, 0.06f};
    edge.raycastTarget = false;

    BuildTopBar(safe, page);
    BuildCard(safe, page);
    BuildPopup(safe, page);
    Label& version = Ui::AddLabel("Version", &safe, page.font, 48, {1, 1, 1, 0.8f}, Ui::Bottom, {0, 70}, {300, 60});
    // The 300 and 48 repeat the label's box width and font size above; change them together.
    Ui::SetFitted(version, "v1.0.0 (build 4242)", 300, 48);
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the display or the picture fails, and 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    // Must come before the display opens, since SDL picks its video driver when it starts. The
    // last argument 0 leaves a driver already named in the environment alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string source = BRIMWELL_SOURCE_DIR;
    // The root stays on the source tree's assets even with --art, because the fallback font is
    // loaded by a path relative to it.
    Assets::SetRoot(source + "/assets");
    if (options.art.empty())
        options.art = std::filesystem::exists(source + "/assets/art/catalog.json") ? source + "/assets" : source + "/tests/view/fixtures";

    // Declared before the driver that gets its address, so it is destroyed after it.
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
        std::cerr << "kitdemo: could not open the headless display\n";
        return 1;
    }
    Screen::SetSafeArea(options.safe);

    Page page;
    const ArtCatalogLoad load = ArtCatalogReader::Read(options.art);
    // Art errors are reported but do not stop the run.
    for (const std::string& error : load.errors) std::cerr << "kitdemo: art: " << error << "\n";
    page.art = load.catalog;
    // The catalog's own font wins; the bundled one steps in when the catalog has none.
    page.font = page.art->font ? page.art->font : Font::LoadAsset("fonts/Vazirmatn-Bold.ttf");

    driver.GetApp().Load([&](Scene& scene) { Build(scene, page, options); });
    driver.Step(3);
    if (!driver.Screenshot(options.out)) {
        std::cerr << "kitdemo: could not write " << options.out << "\n";
        return 1;
    }
    std::cout << "kitdemo: wrote " << options.out << " (" << options.width << " x " << options.height << ", art from "
              << options.art << ")\n";
    // Closed by hand while the page still holds its art and font. Locals are destroyed in reverse
    // order, so on return the page goes before the driver declared above it.
    driver.Close();
    return 0;
}
