/*
 * Checks the lazy layout of rect nodes and labels from two sides: a cached result is reused while
 * nothing relevant changes, and a change shows at the next read. Reuse is measured by noting a
 * counter, making a change, reading again and comparing. The read in between matters, because
 * layout runs when a value is asked for and not in the setter. Freshness is measured by comparing
 * screen rectangles with those of a second tree that had nothing cached. Each test builds its own
 * scenes, so counts do not carry over between tests.
 */
#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <vector>

namespace Brimwell::Engine::Testing {
namespace {

TEST(LayoutCache, ARectIsComputedAgainOnlyWhenItsAnchorsItsParentOrTheScreenChange) {
    UiScene ui;
    RectNode& panel = ui.Node("Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    RectNode& bar = ui.Node("Bar", {0, 1}, {0, 0}, {0, 40}, &panel.Object());
    // With the anchors spread across the panel's top edge, the width is the anchor span plus the
    // size delta, 400 + 0. The height has no span and stays at 40.
    bar.SetAnchors({0, 1}, {1, 1});
    EXPECT_EQ(bar.Size(), (Vec2{400, 40}));
    // The size read above has already laid the bar out, so this baseline does not include a
    // pending layout.
    const auto settled = bar.LayoutCount();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.Rect().width, 400);
        bar.SetAnchoredPosition({static_cast<float>(i), 0});  // moving is not resizing
    }
    EXPECT_EQ(bar.LayoutCount(), settled);

    panel.SetSizeDelta({500, 300});  // the parent changes
    // This read performs the pending layout, so it has to come before the count is compared.
    EXPECT_EQ(bar.Size().x, 500);
    EXPECT_EQ(bar.LayoutCount(), settled + 1);
    // On a stretched axis the size delta is added to the parent's width, so a negative one insets
    // the bar: 500 - 20 = 480.
    bar.SetSizeDelta({-20, 40});  // its own size
    EXPECT_EQ(bar.Size().x, 480);

    // Stretched to the canvas: follows the screen.
    RectNode& full = ui.Node("Full", {0, 0}, {0, 0}, {0, 0});
    full.SetAnchors({0, 0}, {1, 1});
    const float before = full.Size().x;
    // Half the factor means twice as many canvas units across the same screen, so the stretched
    // width doubles.
    ui.canvas->SetScaleFactor(ui.canvas->ScaleFactor() / 2);
    EXPECT_FLOAT_EQ(full.Size().x, before * 2);

    // Moved under another parent.
    bar.Object().SetParent(&full.Object());
    // The size delta of -20 survives the move and now applies to the new parent's doubled width.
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
    // The first call does the initial layout and quad build, so both baselines are taken after it.
    label.Populate(geometry);
    const auto layouts = label.LayoutCount();
    const auto quads = label.QuadBuildCount();
    label.color = {1, 0, 0, 1};
    node.SetAnchoredPosition({30, 40});
    label.Populate(geometry);
    label.Populate(geometry);
    EXPECT_EQ(label.LayoutCount(), layouts);
    EXPECT_EQ(label.QuadBuildCount(), quads);
    // The quads were not rebuilt, yet the vertex is red: the colour is applied when the geometry
    // is written out and is not part of the cached quads.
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
    // The changes pile up on one label, so the count is taken afresh each time. An entry must
    // differ from what the label holds by then, as 12 to 13 or 600 to 640 does, or nothing would
    // be laid out again.
    for (const auto& c : changes) {
        const auto count = label.LayoutCount();
        c.change(label, node);
        label.Populate(geometry);
        EXPECT_EQ(label.LayoutCount(), count + 1) << c.what;
    }
}


// Screen rectangles compared to a thousandth of a pixel: the layout is the same arithmetic either way.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST(LayoutCache, EveryKindOfChangeShowsAtTheNextReadAndTheNextFrame) {
    // A panel with a row stretched across it, a leaf inside the row, and a bare object (no rect node)
    // between the row and a second leaf; each change is checked against a rebuilt twin.
    struct Tree {
        RectNode* panel;
        RectNode* row;
        RectNode* leaf;
        SceneObject* bare;
        RectNode* loose;
        RectNode* other;
    };
    // The pointers in the returned tree belong to the scene passed in and are valid only as long
    // as it lives.
    const auto build = [](UiScene& ui) {
        Tree t{};
        t.panel = &ui.Node("Panel", {0.5f, 0.5f}, {10, 20}, {600, 400});
        t.row = &ui.Node("Row", {0, 1}, {0, -30}, {0, 60}, &t.panel->Object());
        t.row->SetAnchors({0, 1}, {1, 1});
        t.leaf = &ui.Node("Leaf", {1, 0.5f}, {-40, 0}, {50, 50}, &t.row->Object());
        t.bare = &t.row->Object().CreateChild("Bare");
        t.loose = &ui.Node("Loose", {0.5f, 0.5f}, {5, 5}, {20, 20}, t.bare);
        t.other = &ui.Node("Other", {0, 0}, {100, 100}, {200, 200});
        return t;
    };
    const struct {
        const char* what;
        void (*change)(Tree&);
    } changes[] = {
        {"move the panel", [](Tree& t) { t.panel->SetAnchoredPosition({-70, 35}); }},
        {"move the panel's transform", [](Tree& t) { t.panel->Transform().SetLocalPosition({3, 4, 0}); }},
        {"resize the panel", [](Tree& t) { t.panel->SetSizeDelta({800, 300}); }},
        {"re-anchor the row", [](Tree& t) { t.row->SetAnchors({0.25f, 0}, {0.75f, 1}); }},
        {"turn the pivot", [](Tree& t) { t.panel->SetPivot({0, 1}); }},
        {"scale the panel", [](Tree& t) { t.panel->Transform().SetLocalScale({0.5f, 2, 1}); }},
        {"offset the row", [](Tree& t) { t.row->SetOffsetMin({20, -80}); }},
        {"re-parent the row", [](Tree& t) { t.row->Object().SetParent(&t.other->Object()); }},
        {"give the bare object a rect", [](Tree& t) {
             // The loose leaf's direct parent now has a rectangle of its own, 300 x 10, and the
             // leaf must be placed against that one.
             RectNode& n = t.bare->Add<RectNode>();
             n.SetAnchors({0, 0}, {0, 0});
             n.SetSizeDelta({300, 10});
         }},
        {"deactivate, resize, activate", [](Tree& t) {
             // The resize happens while the panel is inactive and must not be lost: once active
             // again, the stretched row has to be 320 wide.
             t.panel->Object().SetActive(false);
             t.panel->SetSizeDelta({320, 240});
             t.panel->Object().SetActive(true);
         }},
    };
    for (const auto& c : changes) {
        UiScene ui;
        Tree t = build(ui);
        // Fills the caches first, so that the change meets old results it has to invalidate.
        ui.Frame();
        const auto read = [&ui](const Tree& tree) {
            return std::vector<Rect>{ui.ScreenRect(*tree.panel), ui.ScreenRect(*tree.row), ui.ScreenRect(*tree.leaf),
                                     ui.ScreenRect(*tree.loose), ui.ScreenRect(*tree.other)};
        };
        const std::vector<Rect> before = read(t);
        c.change(t);
        // Read before another frame runs, so a change that only showed after a frame would fail
        // here.
        const std::vector<Rect> atOnce = read(t);
        ui.Frame();
        const std::vector<Rect> nextFrame = read(t);
        // Guards against an entry that alters nothing, which would match its twin without proving
        // anything. One differing rectangle is enough.
        EXPECT_NE(atOnce, before) << c.what;

        // The same change on a tree that never laid anything out before it.
        UiScene fresh;
        Tree u = build(fresh);
        // The change comes before any read of this tree, so its rectangles cannot come from an
        // earlier layout.
        c.change(u);
        const std::vector<Rect> want = read(u);
        for (std::size_t i = 0; i < want.size(); ++i) {
            ExpectRect(atOnce[i], want[i], c.what);
            ExpectRect(nextFrame[i], want[i], c.what);
        }
    }
}

TEST(LayoutCache, WhatAChangeDoesNotReachIsNotLaidOutAgain) {
    UiScene ui;
    RectNode& panel = ui.Node("Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
    RectNode& row = ui.Node("Row", {0.5f, 1}, {0, -30}, {500, 60}, &panel.Object());
    RectNode& leaf = ui.Node("Leaf", {0.5f, 0.5f}, {0, 0}, {50, 50}, &row.Object());
    RectNode& sibling = ui.Node("Sibling", {0.5f, 0}, {0, 30}, {500, 60}, &panel.Object());
    // This order gives the indices used on the counts below: 0 panel, 1 row, 2 leaf, 3 sibling.
    const std::vector<RectNode*> nodes{&panel, &row, &leaf, &sibling};
    // A frame that reads every node, as drawing does.
    const auto frame = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ui.Frame();
            // Called for its side effect: asking for the corners brings a stale layout up to date.
            for (RectNode* n : nodes) (void)n->WorldCorners();
        }
    };
    const auto counts = [&] {
        std::vector<std::uint64_t> out;
        for (RectNode* n : nodes) out.push_back(n->LayoutCount());
        return out;
    };
    frame(1);
    const auto settled = counts();
    for (RectNode* n : nodes) EXPECT_FALSE(n->IsLayoutStale()) << n->Object().Name();
    frame(3);  // a still screen: read three times, laid out never
    EXPECT_EQ(counts(), settled);

    // Moving, scaling or turning a node moves what is inside it without laying it out again.
    const Rect leafBefore = ui.ScreenRect(leaf);
    panel.SetAnchoredPosition({40, -25});
    panel.Transform().SetLocalScale({2, 2, 1});
    row.Transform().SetLocalPosition({10, 150, 0});
    frame(1);
    EXPECT_EQ(counts(), settled);
    // Steady counts alone would also pass if the leaf had stayed put, so its screen rectangle must
    // have moved as well.
    EXPECT_NE(ui.ScreenRect(leaf), leafBefore);

    // Resizing the row lays out the row and its leaf, not its parent or its sibling.
    row.SetSizeDelta({400, 80});
    // The setter marks the leaf stale at once, before any read. The leaf keeps its 50 x 50 size
    // but is still laid out again, because the rectangle it is anchored to changed.
    EXPECT_TRUE(leaf.IsLayoutStale());
    EXPECT_FALSE(sibling.IsLayoutStale());
    frame(1);
    const auto after = counts();
    EXPECT_EQ(after[0], settled[0]);
    EXPECT_EQ(after[1], settled[1] + 1);
    EXPECT_EQ(after[2], settled[2] + 1);
    EXPECT_EQ(after[3], settled[3]);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
