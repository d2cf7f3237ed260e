/*
 * Lays out sample interface pieces under a new "KitPage" object in the running game's scene, so
 * that one picture shows them together. ShowKitPage takes art and font from the game's view, sets
 * up a canvas, draws the insets on the full canvas, and hands a node fitted to the safe area to
 * BuildTopBar, BuildCard and BuildPopup. Those builders only add children and share nothing but
 * the Page they are given. The canvas and its scaler come first, because the insets are converted
 * with the canvas's scale factor.
 */
#include "tests/app/KitPage.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/achievements/AchievementDefinition.h"
#include "puzzle/StageRuleFlags.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Switch.h"
#include "view/kit/Ui.h"
#include "view/screens/GameView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace Brimwell::Testing {
namespace {

using namespace Engine;
using namespace View;
using Puzzle::StageRuleFlags;

// Shared owners of the catalog and the font, passed by reference to each builder. The builders
// dereference art without a check, so ShowKitPage tests it before filling this in.
struct Page {
    std::shared_ptr<const ArtCatalog> art;
    std::shared_ptr<Font> font;
};

const Color White{1, 1, 1, 1};

void BuildCard(SceneObject& safe, const Page& page) {
    const ArtCatalog& art = *page.art;
    SceneObject& card = Ui::AddImage("Card", &safe, art.popupPanel, Ui::Top, {0, -590}, Vec2{960, 640}).Object();
    Ui::AddPersian("Heading", &card, page.font, 46, Ui::Ink, Ui::Center, {0, 250}, {880, 70}, Fa::DailySubtitle,
                   TextAnchor::MiddleCenter);
    const StageRuleFlags rows[] = {StageRuleFlags::HiddenLayers, StageRuleFlags::FrozenBottles, StageRuleFlags::Bombs};
    const bool states[] = {true, false, true};
    // rows and states are read with the same index, so they need three entries each. Every row
    // sits 100 units below the one before: y is 140, 40 and -60, and the switch takes its label's
    // y to stay level with it.
    for (int i = 0; i < 3; ++i) {
        const float y = 140.0f - 100.0f * static_cast<float>(i);
        Ui::AddPersian("Row" + std::to_string(i), &card, page.font, 42, Ui::Ink, Ui::Center, {130, y}, {560, 70},
                       Fa::MechanicPhrase(rows[i]));
        Switch::Create(&card, {art.toggleOn, art.toggleOff, art.toggleKnob}, {-330, y}, {}).Set(states[i], false);
    }
    Ui::AddPersian("Day", &card, page.font, 40, Ui::InkSoft, Ui::Center, {220, -170}, {400, 60}, Fa::Day(7));
    Ui::AddPersian("Streak", &card, page.font, 40, Ui::InkSoft, Ui::Center, {-200, -170}, {440, 60}, Fa::Streak(12));
    // Too long for one line at 40: shrinks to fit its box.
    Ui::AddPersian("Tip", &card, page.font, 40, Ui::Ink, Ui::Center, {0, -255}, {840, 60}, Fa::Tip(StageRuleFlags::LockedBottles));
}

void BuildPopup(SceneObject& safe, const Page& page) {
    const ArtCatalog& art = *page.art;
    SceneObject& modal = Ui::Place(Ui::Node("Modal", &safe), Ui::Bottom, {0, 420}, {940, 600}).Object();
    Ui::AddDimmer(&modal, 0.55f);
    SceneObject& panel = Ui::AddImage("Panel", &modal, art.popupPanel, Ui::Center, {0, 0}, Vec2{940, 600}).Object();
    Ui::AddPersian("Goal", &panel, page.font, 48, Ui::Ink, Ui::Center, {0, 225}, {860, 70},
                   Fa::Goal(Achievements::AchievementDefinition::Define("kit", "", Achievements::AchievementMetric::CoinsEarned,
                                                                        25000, 0)),
                   TextAnchor::MiddleCenter);
    Ui::AddPersian("Count", &panel, page.font, 36, Ui::InkSoft, Ui::Center, {0, 158}, {860, 56}, Fa::AchievementsCount(37, 85),
                   TextAnchor::MiddleCenter);
    Ui::AddPersian("Tip", &panel, page.font, 34, Ui::Ink, Ui::Center, {0, 40}, {840, 170}, Fa::Tip(StageRuleFlags::Bombs),
                   TextAnchor::MiddleRight, 0, std::nullopt, false, true);
    const struct {
        const char* name;
        std::shared_ptr<Sprite> pill;
        float x;
        std::string_view word;
    } buttons[] = {{"Buy", art.pillGreen, 210, Fa::Buy}, {"Use", art.pillViolet, -210, Fa::Use}};
    for (const auto& b : buttons) {
        SceneObject& button = Ui::AddButton(b.name, &panel, b.pill, Ui::Center, {b.x, -175}, {}, Vec2{360, 130}).Object();
        Ui::AddPersian("Label", &button, page.font, 52, White, Ui::Center, {0, 4}, {320, 100}, b.word, TextAnchor::MiddleCenter,
                       -1, std::nullopt, true);
    }
}

void BuildTopBar(SceneObject& safe, const Page& page) {
    const ArtCatalog& art = *page.art;
    SceneObject& pill = Ui::AddImage("Coins", &safe, art.hudPill, Ui::TopLeft, {210, -80}, Vec2{370, 100}).Object();
    Ui::AddImage("Coin", &pill, art.coin, Ui::Center, {135, 0}, Vec2{76, 76});
    Label& amount = Ui::AddLabel("Amount", &pill, page.font, 42, White, Ui::Center, {-30, 2}, {240, 80});
    // Persian digits are shaped like any Persian text (they read left to right inside it).
    PersianLabel::Attach(amount).Set(PersianNumbers::FormatGrouped(1234567));
    Ui::AddButton("Close", &safe, art.closeButton, Ui::TopRight, {-80, -80}, {}, Vec2{100, 100});
    Ui::AddPersian("Title", &safe, page.font, 60, White, Ui::Top, {0, -190}, {700, 90}, Fa::AtStage(1234), TextAnchor::MiddleCenter,
                   -1, std::nullopt, true);
}

}  // namespace

bool ShowKitPage(GameSceneDriver& game) {
    const GameView* view = game.Scene().FindAny<GameView>(true);
    if (!view || !view->Art()) return false;
    // A catalog may come without a font; the one loaded from the assets then takes its place.
    Page page{view->Art(), view->Art()->font ? view->Art()->font : Font::LoadAsset("fonts/Vazirmatn-Bold.ttf")};

    SceneObject& ui = game.Scene().CreateObject("KitPage");
    Canvas& canvas = ui.Add<Canvas>();
    canvas.worldCamera = game.WorldCamera();
    canvas.planeDistance = 1;
    canvas.SetSortingOrder(1000);
    ui.Add<GraphicRaycaster>();
    // Applied by hand because the scale factor is read further down, before the game has run
    // another frame.
    ui.Add<ReferenceScaler>().Apply();

    // The screen: a backdrop over all of it, the notch at the top and a gesture bar at the bottom, both
    // outside the safe area.
    UiImage& fill = Ui::Fill("Backdrop", &ui).Object().Add<UiImage>();
    fill.color = {0.27f, 0.17f, 0.50f, 1};
    const Rect safeArea = Screen::SafeArea();
    const float unitsPerPixel = 1.0f / canvas.ScaleFactor();
    // The screen and the safe area are in pixels, the layout in canvas units. With a screen 2400
    // high, a safe area ending at 2300 and a scale factor of 2, the inset is 100 * 0.5 = 50 units,
    // so the notch is 40 high. Without an inset there is no notch.
    const float topInset = (static_cast<float>(Screen::Height()) - safeArea.YMax()) * unitsPerPixel;
    if (topInset > 0) {
        UiImage& notch = Ui::AddImage("Notch", &ui, nullptr, Ui::Top, {0, -topInset * 0.4f}, Vec2{300, topInset * 0.8f});
        notch.color = Color::Black();
    }
    // Half the bottom inset, but at least 20 units: 60 pixels at a scale factor of 2 give 15,
    // which is raised to 20. A screen with no inset gets 20 as well.
    UiImage& bar = Ui::AddImage("GestureBar", &ui, nullptr, Ui::Bottom, {0, std::max(safeArea.y * unitsPerPixel * 0.5f, 20.0f)},
                                Vec2{320, 10});
    bar.color = {1, 1, 1, 0.6f};

    SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
    safe.Add<SafeArea>().Apply();
    UiImage& edge = Ui::Fill("Edge", &safe).Object().Add<UiImage>();
    edge.color = {1, 1, 1, 0.06f};
    // This image covers the whole safe area, so as a raycast target it could take taps meant for
    // what lies beneath it.
    edge.raycastTarget = false;

    BuildTopBar(safe, page);
    BuildCard(safe, page);
    BuildPopup(safe, page);
    Label& version = Ui::AddLabel("Version", &safe, page.font, 48, {1, 1, 1, 0.8f}, Ui::Bottom, {0, 70}, {300, 60});
    Ui::SetFitted(version, "v1.0.0 (build 4242)", 300, 48);
    // A few frames let the new objects go through the game's own updates before the caller looks
    // at them. The page stays in the scene afterwards.
    game.Frames(3);
    return true;
}

}  // namespace Brimwell::Testing
