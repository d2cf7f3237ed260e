// The interface driven through the real app loop, as the end-to-end tests drive the game.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace Brimwell::Engine::Testing {
namespace {

TEST(AppDriven, TapsClickAndDragsScrollThroughTheLoop) {
    AppOptions options;
    options.screenWidth = 540;
    options.screenHeight = 960;
    HeadlessDriver driver(options);
    ASSERT_TRUE(driver.IsOpen());
    int clicks = 0;
    RectNode* content = nullptr;
    driver.GetApp().Load([&](Scene& scene) {
        scene.CreateObject("Camera").Add<Camera>().halfHeight = 6;
        SceneObject& ui = scene.CreateObject("UI");
        Canvas& canvas = ui.Add<Canvas>();
        canvas.SetScaleFactor(Canvas::ReferenceScaleFactor(540, 960));
        ui.Add<GraphicRaycaster>();
        scene.CreateObject("EventSystem").Add<EventSystem>();
        // A second, older event system must not route the same press again.
        scene.CreateObject("Spare").Add<EventSystem>();
        scene.FindRoot("EventSystem")->Get<EventSystem>()->SetEnabled(false);
        scene.FindRoot("EventSystem")->Get<EventSystem>()->SetEnabled(true);
        SceneObject& view = ui.CreateChild("Viewport");
        view.Add<RectNode>().SetSizeDelta({800, 1000});
        view.Add<UiImage>().color = Color::Clear();
        view.Add<RectMask>();
        ScrollView& scroll = view.Add<ScrollView>();
        SceneObject& list = view.CreateChild("Content");
        content = &list.Add<RectNode>();
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({800, 4000});
        scroll.content = content;
        SceneObject& row = list.CreateChild("Row");
        RectNode& rowNode = row.Add<RectNode>();
        rowNode.SetAnchors({0.5f, 1}, {0.5f, 1});
        rowNode.SetAnchoredPosition({0, -100});
        rowNode.SetSizeDelta({700, 150});
        row.Add<UiImage>();
        Button& button = row.Add<Button>();
        button.onClick.Add([&] { ++clicks; });
    });
    driver.Step();
    // Row centre: 100 units below the viewport top (y 500 above the centre), at factor 0.5.
    const Vec2 row{270, 480 + 400 * 0.5f};
    driver.Tap(row);
    EXPECT_EQ(clicks, 1);
    driver.Drag(row, row + Vec2{0, 150}, 10);
    EXPECT_EQ(clicks, 1);
    // 150 px at factor 0.5 is 300 units, less the 15 px (30 units) before the drag took over; the
    // release frame already coasts a little further.
    EXPECT_GE(content->AnchoredPosition().y, 270 - 0.01f);
    EXPECT_LT(content->AnchoredPosition().y, 330);
    driver.Close();
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"ASCII", "Ab1", U"Ab1"},
        {"two, three and four bytes", "\xD9\xBE\xEF\xAD\x96\xF0\x9F\x98\x80", U"\u067E\uFB56\U0001F600"},
        {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
        {"cut short at the end", "a\xD9", U"a\uFFFD"},
        {"an overlong slash", "\xC0\xAF!", U"\uFFFD\uFFFD!"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
