/*
 * Checks the helpers that build interface nodes, images, labels, buttons and dimmers, and those
 * that fit text or cover the screen. The tests hang nodes under the KitScene's canvas and read
 * back anchors, sizes, effects and components. Taps go through the scene's pointer methods, which
 * run a frame, while UiRaycast is asked directly and needs none. Positions are canvas units from
 * the centre, turned into pixels by ui.Pixel.
 */
#include "view/kit/Ui.h"

#include "../ViewTestDevice.h"
#include "KitScene.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextEffects.h"
#include "engine/ui/UiImage.h"
#include "view/kit/PressFeedback.h"
#include "view/kit/UiRaycast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Vec2;

namespace {

// Compares with a tolerance, since sizes and positions come out of layout arithmetic and may be
// off by a rounding error.
void ExpectVec(Vec2 got, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
}

}  // namespace

TEST(Ui, NodesArePlacedOnTheInterfaceLayer) {
    Testing::KitScene ui;
    Engine::RectNode& node = Ui::Place(Ui::Node("Panel", &ui.Root()), Ui::TopRight, {-100, -50}, {300, 200});
    EXPECT_EQ(node.Object().Name(), "Panel");
    EXPECT_EQ(node.Object().Layer(), Ui::UiLayer);
    EXPECT_EQ(node.Object().Parent(), &ui.Root());
    EXPECT_EQ(node.AnchorMin(), Ui::TopRight);
    EXPECT_EQ(node.AnchorMax(), Ui::TopRight);
    EXPECT_EQ(node.Pivot(), Ui::Center);
    ExpectVec(node.AnchoredPosition(), {-100, -50});
    ExpectVec(node.Size(), {300, 200});

    Engine::RectNode& fill = Ui::Fill("Cover", &node.Object());
    EXPECT_EQ(fill.AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(fill.AnchorMax(), (Vec2{1, 1}));
    // Stretched from anchor (0, 0) to (1, 1), it takes the size of its 300 x 200 parent.
    ExpectVec(fill.Size(), {300, 200});

    // Without a parent the node goes to the root of the current scene.
    Engine::RectNode& loose = Ui::Node("Loose", nullptr);
    EXPECT_EQ(loose.Object().Parent(), nullptr);
    EXPECT_EQ(ui.scene.FindRoot("Loose"), &loose.Object());
}

TEST(Ui, ImagesTakeTheirSpritesNativeSize) {
    Testing::KitScene ui;
    EXPECT_EQ(Ui::NativeSize(nullptr), (Vec2{100, 100}));
    // The native size is pixels * 100 / pixels per unit: 320 * 100 / 200 = 160. Without a sprite
    // it is 100 x 100.
    EXPECT_EQ(Ui::NativeSize(Testing::BlankSprite(320, 160, 200)), (Vec2{160, 80}));
    EXPECT_EQ(Ui::NativeSize(Testing::BlankSprite(320, 160, 100)), (Vec2{320, 160}));

    Engine::UiImage& bare = Ui::AddImage("Bare", &ui.Root(), nullptr, Ui::Center, {0, 0});
    ExpectVec(bare.Node().Size(), {100, 100});
    EXPECT_FALSE(bare.raycastTarget);
    EXPECT_EQ(bare.type, Engine::ImageType::Simple);

    // No size is given, so the native one is used: 64 * 100 / 80 = 80. The final true makes the
    // image catch the pointer, which is off by default.
    Engine::UiImage& coin = Ui::AddImage("Coin", &ui.Root(), Testing::BlankSprite(64, 64, 80), Ui::Top, {0, -40}, std::nullopt, true);
    ExpectVec(coin.Node().Size(), {80, 80});
    EXPECT_TRUE(coin.raycastTarget);

    // A border on just one side is enough to make AddImage choose the sliced type.
    auto framed = Engine::Sprite::Create(Engine::Texture::Create(32, 32), {0, 0, 32, 32}, {0.5f, 0.5f}, 100, {8, 0, 0, 0});
    Engine::UiImage& panel = Ui::AddImage("Panel", &ui.Root(), framed, Ui::Center, {0, 0}, Vec2{600, 400});
    ExpectVec(panel.Node().Size(), {600, 400});
    EXPECT_EQ(panel.type, Engine::ImageType::Sliced);
}

TEST(Ui, LabelOutlineAndShadowFollowTheFontSize) {
    Testing::KitScene ui;
    const struct {
        int size;
        // -1 asks for a width derived from the font size, 0 means no outline, and a positive
        // number is used as it is.
        float outline;
        bool shadow;
        // The derived width is 0.06 of the font size but at least 2: size 40 gives 2.4, and size
        // 20 would give 1.2 and is raised to 2.
        float outlineWidth;  // 0: no outline effect
        // The drop is 1.6 times the outline width, which counts as at least 2: 2.4 * 1.6 = 3.84,
        // and without an outline 2 * 1.6 = 3.2.
        float drop;          // 0: no shadow effect
    } table[] = {
        {40, -1, true, 2.4f, 3.84f},
        {20, -1, true, 2.0f, 3.2f},
        {40, 2, true, 2.0f, 3.2f},
        {40, 0, true, 0.0f, 3.2f},
        {40, 5, true, 5.0f, 8.0f},
        {100, -1, false, 6.0f, 0.0f},
        {40, 0, false, 0.0f, 0.0f},
    };
    int i = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(::testing::Message() << "size " << row.size << ", outline " << row.outline);
        std::string name = "L";
        // A running number gives the labels distinct names, as they pile up under the same canvas.
        name += std::to_string(i++);
        Engine::Label& label = Ui::AddLabel(name, &ui.Root(), Testing::KitScene::Face(), row.size, Ui::Ink,
                                            Ui::Center, {0, 0}, {400, 80}, Engine::TextAnchor::MiddleCenter, row.outline,
                                            std::nullopt, row.shadow);
        EXPECT_EQ(label.FontSize(), row.size);
        EXPECT_FALSE(label.raycastTarget);
        EXPECT_EQ(label.color, Ui::Ink);
        const auto* outline = label.Object().Get<Engine::Outline>();
        const auto* shadow = label.Object().Get<Engine::Shadow>();
        if (row.outlineWidth > 0) {
            ASSERT_TRUE(outline);
            EXPECT_FLOAT_EQ(outline->distance.x, row.outlineWidth);
            // The y distances of both effects are negative, which points them down the screen.
            EXPECT_FLOAT_EQ(outline->distance.y, -row.outlineWidth);
            EXPECT_EQ(outline->effectColor, Ui::OutlineColor);
        } else {
            EXPECT_FALSE(outline);
        }
        if (row.drop > 0) {
            ASSERT_TRUE(shadow);
            EXPECT_FLOAT_EQ(shadow->distance.x, 0.0f);
            EXPECT_FLOAT_EQ(shadow->distance.y, -row.drop);
            EXPECT_EQ(shadow->effectColor, Ui::ShadowColor);
        } else {
            EXPECT_FALSE(shadow);
        }
    }
    const Engine::Color gold{1, 0.8f, 0.2f, 1};
    Engine::Label& tinted = Ui::AddLabel("Gold", &ui.Root(), Testing::KitScene::Face(), 40, Ui::Ink, Ui::Center, {0, 0}, {400, 80},
                                         Engine::TextAnchor::MiddleCenter, 3, gold);
    EXPECT_EQ(tinted.Object().Get<Engine::Outline>()->effectColor, gold);
    // The outline is added first, so the shadow also shadows it.
    const auto components = tinted.Object().Components();
    EXPECT_LT(std::find(components.begin(), components.end(), tinted.Object().Get<Engine::Outline>()),
              std::find(components.begin(), components.end(), tinted.Object().Get<Engine::Shadow>()));
}

TEST(Ui, SetFittedShrinksLatinTextToItsWidth) {
    Testing::KitScene ui;
    Engine::Label& label = Ui::AddLabel("Version", &ui.Root(), Testing::KitScene::Face(), 30, Ui::Ink, Ui::Center, {0, 0}, {300, 60});
    const std::string text = "v1.0.0 (build 4242)";
    // PreferredWidth depends on the current font size, so the label is put at the size that
    // SetFitted is later given as its largest.
    label.SetFontSize(48);
    label.text = text;
    const float preferred = label.PreferredWidth();
    ASSERT_GT(preferred, 0);
    // A width at which the text's preferred width stands to it as 500 to 300.
    Ui::SetFitted(label, text, preferred * 300 / 500, 48);
    EXPECT_EQ(label.FontSize(), 28);
    EXPECT_EQ(label.text, text);
    // Called while the label is still at 28, so reaching 48 shows that the fit starts from the
    // given size and not from the current one.
    Ui::SetFitted(label, text, preferred, 48);
    EXPECT_EQ(label.FontSize(), 48);
    // Here a width of 0 shrinks to the smallest size, 1, unlike PersianLabel, which then keeps its
    // base size.
    Ui::SetFitted(label, text, 0, 48);
    EXPECT_EQ(label.FontSize(), 1);
}

TEST(Ui, DimmerSwallowsTapsButLabelsDoNot) {
    Testing::KitScene ui;
    Ui::AddLabel("Caption", &ui.Root(), Testing::KitScene::Face(), 40, Ui::Ink, Ui::Center, {0, 500}, {400, 100});
    Engine::SceneObject& popup = Ui::Place(Ui::Node("Popup", &ui.Root()), Ui::Center, {0, -300}, {400, 400}).Object();
    EXPECT_TRUE(ui.events);
    // This point is on the label, which does not catch the pointer. The next one is on the popup,
    // a bare node with nothing to hit.
    EXPECT_FALSE(UiRaycast::IsOverUi(ui.Pixel(0, 500)));
    EXPECT_FALSE(UiRaycast::IsOverUi(ui.Pixel(0, -300)));

    Engine::UiImage& dimmer = Ui::AddDimmer(&popup, 0.6f);
    EXPECT_EQ(dimmer.Object().Name(), "Dimmer");
    EXPECT_TRUE(dimmer.raycastTarget);
    EXPECT_EQ(dimmer.color, (Engine::Color{0.04f, 0.02f, 0.12f, 0.6f}));
    ExpectVec(dimmer.Node().OffsetMin(), {-600, -600});
    ExpectVec(dimmer.Node().OffsetMax(), {600, 600});
    // The popup's 400 units plus 600 on either side make 1600.
    ExpectVec(dimmer.Node().Size(), {1600, 1600});
    // It reaches 600 units beyond its small parent, over the label too.
    EXPECT_TRUE(UiRaycast::IsOverUi(ui.Pixel(0, -300)));
    // The popup's centre is at y = -300 and the dimmer reaches 800 above it, so its top edge is at
    // 500. The label spans 450 to 550, so 510 is still on the label but past the dimmer and must
    // miss.
    EXPECT_TRUE(UiRaycast::IsOverUi(ui.Pixel(0, 490)));
    EXPECT_FALSE(UiRaycast::IsOverUi(ui.Pixel(0, 510)));

    // The raycast goes through the event system, so with that disabled even the dimmer is no
    // longer found.
    ui.events->SetEnabled(false);
    EXPECT_FALSE(UiRaycast::IsOverUi(ui.Pixel(0, -300)));
}

TEST(Ui, ButtonsClickAndShowThePressedLook) {
    Testing::KitScene ui;
    int clicks = 0;
    Engine::Button& button = Ui::AddButton("Play", &ui.Root(), Testing::BlankSprite(200, 100, 100), Ui::Center, {0, 0}, [&] { ++clicks; });
    EXPECT_TRUE(button.Object().Get<Engine::UiImage>()->raycastTarget);
    // The button's target graphic is its own image, the same one that catches the pointer.
    EXPECT_EQ(button.targetGraphic.Get(), button.Object().Get<Engine::UiImage>());
    auto* press = button.Object().Get<PressFeedback>();
    ASSERT_TRUE(press);
    ui.Frame();
    Engine::Transform& t = button.Transform();

    // A tap: pressed look while held, rest scale and one click on release.
    ui.Down(ui.Pixel(0, 0));
    EXPECT_TRUE(press->IsPressed());
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0.92f);
    EXPECT_FLOAT_EQ(t.LocalScale().z, 0.92f);
    ui.Up(ui.Pixel(0, 0));
    EXPECT_EQ(t.LocalScale(), Engine::Vec3::One());
    EXPECT_EQ(clicks, 1);

    // Dragged off: springs back at once, no click.
    ui.Down(ui.Pixel(0, 0));
    // The button is 100 units high and centred, so y = 400 is well outside it.
    ui.MoveTo(ui.Pixel(0, 400));
    EXPECT_FALSE(press->IsPressed());
    EXPECT_EQ(t.LocalScale(), Engine::Vec3::One());
    ui.Up(ui.Pixel(0, 400));
    EXPECT_EQ(clicks, 1);

    // A scale changed between presses is the new rest.
    t.SetLocalScale({2, 2, 1});
    ui.Down(ui.Pixel(0, 0));
    // The rest scale is read when the press begins: 2 * 0.92 = 1.84. A rest scale remembered from
    // creation would give 0.92 here.
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.84f);
    // Disabled while pressed: back to rest at once.
    button.Object().SetActive(false);
    EXPECT_EQ(t.LocalScale(), (Engine::Vec3{2, 2, 1}));
    EXPECT_FALSE(press->IsPressed());
    // Releasing a button that is not pressed must leave the scale alone.
    press->Release();
    EXPECT_EQ(t.LocalScale(), (Engine::Vec3{2, 2, 1}));
    button.Object().SetActive(true);
    // Ends the pointer press begun above, so that it does not carry on into what follows.
    ui.Up(ui.Pixel(0, 0));

    // A button without an action still presses.
    Engine::Button& idle = Ui::AddButton("Idle", &ui.Root(), nullptr, Ui::Bottom, {0, 100});
    ExpectVec(idle.Object().Get<Engine::RectNode>()->Size(), {100, 100});
    // Clicking a button that was given no action must simply do nothing.
    idle.Click();
}

TEST(Ui, CoverScreenMatchesTheRootCanvas) {
    Testing::KitScene ui(1080, 2400);
    Engine::RectNode& parent = Ui::Place(Ui::Node("Panel", &ui.Root()), Ui::TopLeft, {300, -500}, {400, 300});
    // Unequal scales on the two axes show that the cover corrects x and y separately.
    parent.Transform().SetLocalScale({0.5f, 2, 1});
    // Anchor, offset and size are all wrong for a cover on purpose, so CoverScreen has to replace
    // them.
    Engine::RectNode& cover = Ui::Place(Ui::Node("Cover", &parent.Object()), Ui::Bottom, {10, 10}, {50, 50});
    Ui::CoverScreen(cover);
    // Compared in world space, where the parent's offset and scale are already included.
    const auto want = ui.canvas->Node().WorldCorners();
    const auto got = cover.WorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(cover.Pivot(), Ui::Center);
    EXPECT_EQ(cover.AnchorMin(), Ui::Center);
    // The size is in the parent's scaled units, so the canvas size is divided by the scale: 1080 /
    // 0.5 = 2160 and 2400 / 2 = 1200.
    ExpectVec(cover.Size(), {1080 / 0.5f, 2400 / 2.0f}, 0.05f);

    // A parent scaled to nothing along an axis leaves the rect as it was, never NaN.
    parent.Transform().SetLocalScale({0, 1, 1});
    Engine::RectNode& flat = Ui::Place(Ui::Node("Flat", &parent.Object()), Ui::Center, {5, 6}, {70, 80});
    Ui::CoverScreen(flat);
    ExpectVec(flat.AnchoredPosition(), {5, 6});
    ExpectVec(flat.Size(), {70, 80});
    // Outside a canvas, or under an object that is no interface node: nothing.
    Engine::RectNode& outside = Ui::Place(Ui::Node("Outside", nullptr), Ui::Center, {1, 2}, {3, 4});
    Ui::CoverScreen(outside);
    ExpectVec(outside.Size(), {3, 4});
    // An object without a RectNode, so the node below it has no parent rect to be measured
    // against, even though a canvas is further up.
    Engine::SceneObject& plain = ui.Root().CreateChild("Plain");
    Engine::RectNode& under = Ui::Place(Ui::Node("Under", &plain), Ui::Center, {1, 2}, {3, 4});
    Ui::CoverScreen(under);
    ExpectVec(under.Size(), {3, 4});
}
