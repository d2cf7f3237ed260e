#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/Label.h"

namespace Brimwell::Engine::Testing {
namespace {

TEST(LayoutCache, ARectIsComputedAgainOnlyWhenItsAnchorsItsParentOrTheScreenChange) {
    UiScene ui;
    RectNode& panel = ui.Node("Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectNode& bar = ui.Node("Bar", {0, 1}, {0, 0}, {0, 40}, &panel.Object());
    bar.SetAnchors({0, 1}, {1, 1});
    EXPECT_EQ(bar.Size(), (Vec2{400, 40}));
    const auto settled = bar.LayoutCount();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.Rect().width, 400);
        bar.SetAnchoredPosition({static_cast<float>(i), 0});  // moving is not resizing
    }
    EXPECT_EQ(bar.LayoutCount(), settled);

    panel.SetSizeDelta({500, 300});  // the parent changes
    EXPECT_EQ(bar.Size().x, 500);
    EXPECT_EQ(bar.LayoutCount(), settled + 1);
    bar.SetSizeDelta({-20, 40});  // its own size
    EXPECT_EQ(bar.Size().x, 480);

    // Stretched to the canvas: follows the screen.
    RectNode& full = ui.Node("Full", {0, 0}, {0, 0}, {0, 0});
    full.SetAnchors({0, 0}, {1, 1});
    const float before = full.Size().x;
    ui.canvas->SetScaleFactor(ui.canvas->ScaleFactor() / 2);
    EXPECT_FLOAT_EQ(full.Size().x, before * 2);

    // Moved under another parent.
    bar.Object().SetParent(&full.Object());
    EXPECT_FLOAT_EQ(bar.Size().x, before * 2 - 20);
}

TEST(LayoutCache, ALabelLaysOutAgainOnlyWhenItsTextFontSizeOrBoxChange) {
    UiScene ui;
    FontLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/fonts");
    RectNode& node = ui.Node("Title", {0.5f, 0.5f}, {0, 0}, {600, 120});
    Label& label = node.Object().Add<Label>();
    label.font = FontLibrary::Interface();
    label.text = "Level 12";
    label.SetFontSize(48);
    UiGeometry geometry;
    label.Populate(geometry);
    const auto layouts = label.LayoutCount();
    const auto quads = label.QuadBuildCount();
    label.color = {1, 0, 0, 1};
    node.SetAnchoredPosition({30, 40});
    label.Populate(geometry);
    label.Populate(geometry);
    EXPECT_EQ(label.LayoutCount(), layouts);
    EXPECT_EQ(label.QuadBuildCount(), quads);
    EXPECT_EQ(geometry.vertices.back().color, (Color{1, 0, 0, 1}));

    const struct {
        const char* what;
        void (*change)(Label&, RectNode&);
    } changes[] = {
        {"text", [](Label& l, RectNode&) { l.text = "Level 13"; }},
        {"size", [](Label& l, RectNode&) { l.SetFontSize(40); }},
        {"box", [](Label&, RectNode& n) { n.SetSizeDelta({640, 120}); }},
        {"alignment", [](Label& l, RectNode&) { l.alignment = TextAnchor::MiddleRight; }},
        {"font", [](Label& l, RectNode&) { l.font = FontLibrary::BuiltinLatin(); }},
    };
    for (const auto& c : changes) {
        const auto count = label.LayoutCount();
        c.change(label, node);
        label.Populate(geometry);
        EXPECT_EQ(label.LayoutCount(), count + 1) << c.what;
    }
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
