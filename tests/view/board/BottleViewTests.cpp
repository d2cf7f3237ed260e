/*
 * Checks a bottle's parts, geometry, liquid runs and animations by calling its setters and reading
 * back transforms, colours, sprites and on/off flags. The fixture gives each test a fresh scene
 * holding one bottle of index 0 and capacity 4. Unanimated changes are read straight after the
 * call, while animated ones need frames from the scene's stepper first. Since run times round to
 * whole frames, the timed checks depend on how the durations add up in frames, not only in
 * seconds.
 */
#include <gtest/gtest.h>

#include "BottleScene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SortGroup.h"
#include "engine/render/SpriteDrawer.h"
#include "host/input/ContainerTarget.h"
#include "puzzle/Board.h"
#include "puzzle/PuzzleLayout.h"
#include "view/art/BottleSkinFx.h"
#include "view/art/BottleSkins.h"
#include "view/board/BottleView.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Color;
using Engine::SceneObject;
using Engine::SpriteDrawer;
using Engine::Vec3;

namespace {

struct BottleTest : ::testing::Test {
    // Must stay above the bottle reference: members are initialised in the order they are
    // declared, and the next one calls Make on this scene.
    Testing::BottleScene bottles;
    BottleView& view = bottles.Make(0, 4);
    // The shared pointer returned here is a temporary, but the reference stays valid because
    // GameArt keeps its own pointer in a static.
    const ArtCatalog& art = *Testing::GameArt();

    SceneObject& Visual() { return view.Visual(); }
    SceneObject* Find(const std::string& path) { return view.Object().FindPath(path); }
    Vec3 Pose() { return Visual().Transform().LocalPosition(); }
    Vec3 Scale() { return Visual().Transform().LocalScale(); }
};

// The tolerance is absolute and applies to each axis on its own, so a failure names the axis that
// is off.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Reads the part's own flag and ignores its parents. A part under a switched-off root can still
// count as on, so tests of the lock and the bomb also look at the root.
bool On(const SpriteDrawer& part) { return part.Object().IsActiveSelf(); }

}  // namespace

// ---- construction

TEST_F(BottleTest, TreeAfterCreate) {
    SceneObject& root = view.Object();
    EXPECT_EQ(root.Name(), "Bottle 0");
    EXPECT_EQ(root.Parent(), &bottles.board);
    // Components of the root, in the order they were added.
    const auto components = root.Components();
    // Stops the test on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(components.size(), 4u);
    EXPECT_NE(dynamic_cast<Engine::BoxCollider*>(components[0]), nullptr);
    EXPECT_EQ(components[1], &view);
    EXPECT_NE(dynamic_cast<Runtime::ContainerTarget*>(components[2]), nullptr);
    EXPECT_NE(dynamic_cast<Engine::SortGroup*>(components[3]), nullptr);
    EXPECT_EQ(root.Get<Engine::SortGroup>()->order, 0);

    struct Row {
        const char* path;
        int order;
        bool sliced;
        bool on;
    };
    // The last column is each part's own flag. The lock and bomb parts are on while their roots
    // are off, as checked further down, so switching a root is enough to show or hide the whole
    // group.
    const Row rows[] = {
        {"Visual/Glow", -1, false, false},        {"Visual/Back", 0, true, true},
        {"Visual/Front", 4, true, true},          {"Visual/Stream", 2, true, false},
        {"Visual/Ice", 6, true, false},           {"Visual/Cracks", 7, true, false},
        {"Visual/FrostGlow", -2, false, false},   {"Visual/Snowflake0", 13, false, false},
        {"Visual/Snowflake4", 13, false, false},  {"Visual/IceBadge", 11, false, false},
        {"Visual/Digit0", 12, false, false},      {"Visual/Digit1", 12, false, false},
        {"Visual/Lock/Shackle", 9, false, true},  {"Visual/Lock/Body", 10, false, true},
        {"Visual/CapRing", 8, true, false},       {"Visual/NeckClamp", 8, false, false},
        {"Visual/Bomb/Body", 14, false, true},    {"Visual/Bomb/Digit0", 15, false, true},
        {"Visual/Bomb/Digit1", 15, false, true},  {"Visual/Bomb/Spark", 16, false, true},
        {"Visual/SkinFx/Shimmer", 5, false, false}, {"Visual/SkinFx/Halo", -3, false, false},
    };
    for (const Row& row : rows) {
        SceneObject* part = Find(row.path);
        // A missing part ends the test here with its path in the message, before the null pointer
        // is used.
        ASSERT_NE(part, nullptr) << row.path;
        const auto* drawer = part->Get<SpriteDrawer>();
        ASSERT_NE(drawer, nullptr) << row.path;
        EXPECT_EQ(drawer->order, row.order) << row.path;
        EXPECT_EQ(drawer->mode == Engine::SpriteDrawMode::Sliced, row.sliced) << row.path;
        EXPECT_EQ(part->IsActiveSelf(), row.on) << row.path;
    }
    // Children of "Visual" in the order they were made.
    const char* order[] = {"Glow", "Back", "Front", "Stream", "Liquid", "SkinFx", "Ice", "Cracks", "FrostGlow",
                           "Snowflake0", "Snowflake1", "Snowflake2", "Snowflake3", "Snowflake4", "IceBadge", "Digit0",
                           "Digit1", "Lock", "CapRing", "NeckClamp", "Bomb"};
    // The exact count comes first: it keeps Child(i) in range and also catches an extra child that
    // the name loop would never reach.
    ASSERT_EQ(Visual().ChildCount(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(Visual().Child(i).Name(), order[i]);
    EXPECT_FALSE(Find("Visual/Lock")->IsActiveSelf());
    EXPECT_FALSE(Find("Visual/Bomb")->IsActiveSelf());
    EXPECT_FALSE(Find("Visual/SkinFx")->IsActiveSelf());
    SceneObject* liquid = Find("Visual/Liquid");
    ASSERT_NE(liquid->Get<Engine::MeshDrawer>(), nullptr);
    EXPECT_EQ(liquid->Get<Engine::MeshDrawer>()->order, 1);
    // Compares addresses, so the accessor must hand out the very component that sits on the
    // "Liquid" node.
    EXPECT_EQ(&view.Liquid(), liquid->Get<LiquidRenderer>());
    ExpectVec(Find("Visual/Bomb/Spark")->Transform().LocalPosition(), BottleView::FuseTip);
    EXPECT_FLOAT_EQ(Find("Visual/Bomb/Spark")->Get<SpriteDrawer>()->color.g, 0.8f);
    ExpectVec(Scale(), {1, 1, 1});
    EXPECT_EQ(view.CapShown, -1);
    EXPECT_EQ(view.SkinId(), BottleSkins::Current());
    // A null shown skin stands for plain glass, even though the bottle already holds a skin id.
    EXPECT_EQ(view.SkinShown(), nullptr);
}

TEST_F(BottleTest, GeometryAtCapacityFourAndEight) {
    const Engine::BoxCollider& hit = view.HitArea();
    EXPECT_NEAR(hit.Size().x, 1.275f, 1e-5f);
    EXPECT_NEAR(hit.Size().y, 3.695f, 1e-5f);
    EXPECT_NEAR(hit.Offset().y, 1.6975f, 1e-5f);
    EXPECT_NEAR(view.Glow().Transform().LocalPosition().y, 1.476f, 1e-5f);
    ExpectVec(view.MouthLocal(), {0, 3.01875f, 0});
    ExpectVec(view.LipLocal(1), {0.3875f, 2.88125f, 0});
    // Side 0 gives the same lip as side 1; only the negative side mirrors x.
    ExpectVec(view.LipLocal(0), {0.3875f, 2.88125f, 0});
    ExpectVec(view.LipLocal(-1), {-0.3875f, 2.88125f, 0});
    ExpectVec(view.SlotCenter(0), {0, 0.40625f, 0});
    EXPECT_NEAR(view.LockRoot().Transform().LocalPosition().y, 2.79875f, 1e-5f);
    EXPECT_NEAR(view.BombRoot().Transform().LocalPosition().y, 2.87875f, 1e-5f);
    EXPECT_NEAR(view.NeckClamp().Transform().LocalPosition().y, 2.945f, 1e-5f);
    EXPECT_NEAR(view.LevelHeight(2), 0.09375f + 1.25f, 1e-5f);
    // The plain glass, nine-sliced to the bottle's size.
    EXPECT_NEAR(view.Back().size.x, 1.075f, 1e-5f);
    EXPECT_NEAR(view.Back().size.y, 3.075f, 1e-5f);
    EXPECT_EQ(view.Back().sprite, art.bottleBack);

    // Four more units add 4 * 0.625 = 2.5 to the height, so the hit area goes from 3.695 to 6.195
    // and the glass from 3.075 to 5.575. The glow rises by 1.2, staying at 0.48 of the glass
    // height.
    view.Configure(3, 8);
    EXPECT_EQ(view.Object().Name(), "Bottle 3");
    EXPECT_EQ(view.Index(), 3);
    // The reference was taken before Configure, so this also checks that the collider is resized
    // in place and not replaced.
    EXPECT_NEAR(hit.Size().y, 6.195f, 1e-5f);
    EXPECT_NEAR(view.Glow().Transform().LocalPosition().y, 2.676f, 1e-5f);
    EXPECT_NEAR(view.Front().size.y, 5.575f, 1e-5f);
}

TEST_F(BottleTest, PourAngleCountsStones) {
    EXPECT_NEAR(view.PourAngle(0), 90.0f, 0.1f);
    EXPECT_NEAR(view.PourAngle(3), 67.0f, 0.1f);
    // One stone and two units of liquid must tilt like three units of liquid, since stones take up
    // room in the glass too.
    view.SetStones(1);
    EXPECT_NEAR(view.PourAngle(2), 67.0f, 0.1f);
}

// ---- colour runs

TEST_F(BottleTest, RenderTurnsStonesAndHiddenUnitsIntoRuns) {
    const Puzzle::Board board(Puzzle::PuzzleLayout(6, {{5, 5, 2}, {4, 4, 4}, {}}));
    // Units are listed from the bottom. Two stones become {98, 2}, the lowest 5 is covered and
    // becomes {99, 1}, and the other 5 and the 2 keep their colours. The result is the sum of the
    // runs: 2 + 1 + 1 + 1 = 5.
    view.HiddenLayers = 1;
    view.SetStones(2);
    EXPECT_FLOAT_EQ(view.Render(board, 0, 0, -1, 0), 5.0f);
    EXPECT_EQ(std::vector<LiquidRun>(view.DrawnRuns().begin(), view.DrawnRuns().end()),
              (std::vector<LiquidRun>{{98, 2}, {99, 1}, {5, 1}, {2, 1}}));
    EXPECT_EQ(view.MarkCount(), 1);
    // Slots 0 and 1 hold the stones, so the mark for the first covered unit belongs in slot 2.
    ExpectVec(view.MarkParts()[0]->Transform().LocalPosition(), view.SlotCenter(2));
    EXPECT_TRUE(On(*view.MarkParts()[0]));

    // A pour in flight: the top two units hidden, half a unit arriving on the lowest one.
    view.HiddenLayers = 0;
    view.SetStones(0);
    EXPECT_FLOAT_EQ(view.Render(board, 1, 2, 4, 0.5f), 1.5f);
    // The unit left in the glass and the half unit arriving share colour 4, so they must merge
    // into one run of 1.5 instead of making two.
    EXPECT_EQ(std::vector<LiquidRun>(view.DrawnRuns().begin(), view.DrawnRuns().end()), (std::vector<LiquidRun>{{4, 1.5f}}));
    // Too little, or no colour: no extra run.
    EXPECT_FLOAT_EQ(view.Render(board, 1, 0, 4, 0.001f), 3.0f);
    EXPECT_FLOAT_EQ(view.Render(board, 1, 0, -1, 2.0f), 3.0f);
    // More hidden than the fill: stones only, no marks.
    view.SetStones(1);
    view.HiddenLayers = 2;
    // Taking five units from a fill of three leaves zero, not minus two, so the result is just the
    // one stone.
    EXPECT_FLOAT_EQ(view.Render(board, 1, 5, -1, 0), 1.0f);
    EXPECT_EQ(view.MarkCount(), 0);
    // Empty: the liquid switches itself off.
    view.SetStones(0);
    EXPECT_FLOAT_EQ(view.Render(board, 2, 0, -1, 0), 0.0f);
    // The drawer component is what gets disabled here, so the check asks the component and not the
    // node's active flag.
    EXPECT_FALSE(Find("Visual/Liquid")->Get<Engine::MeshDrawer>()->IsEnabled());
}

TEST_F(BottleTest, SkinStaysPlainGlassAndReappliesAfterACapacityChange) {
    view.SetSkin("bottle_glass");
    EXPECT_EQ(view.SkinShown(), nullptr);
    view.SetSkin("no_such_skin");
    // An unknown id is kept as given, while the glass falls back to the plain sliced look with the
    // skin effects off.
    EXPECT_EQ(view.SkinId(), "no_such_skin");
    EXPECT_EQ(view.SkinShown(), nullptr);
    EXPECT_EQ(view.Back().mode, Engine::SpriteDrawMode::Sliced);
    EXPECT_FALSE(view.SkinFx().Object().IsActiveSelf());
    // The cap's tint survives a new skin.
    view.SetCap(2, {1, 0.2f, 0.2f, 1});
    view.ApplySkin();
    EXPECT_NEAR(view.Back().color.g, 0.4f, 1e-5f);
}

// ---- motion

TEST_F(BottleTest, LiftReachesItsHeightInTwelveHundredths) {
    view.SetLifted(true, true);
    bottles.Run(0.06f);
    EXPECT_GT(Pose().y, 0.1f);
    EXPECT_LT(Pose().y, 0.32f);
    // Each 0.06 s is 3.6 frames and rounds to 4. The two runs make 8 frames, or 0.133 s, which is
    // past the end of the 0.12 s lift.
    bottles.Run(0.06f);
    EXPECT_NEAR(Pose().y, 0.32f, 1e-5f);
    EXPECT_FALSE(view.MotionRunning());
    // Down again from wherever the lift left it; the unanimated form snaps.
    view.SetLifted(false, true);
    bottles.Run(0.03f);
    // Called two frames into the way down. The snap has to stop that motion as well as set the
    // pose, or the next frame would pull the bottle off its place.
    view.SetLifted(true, false);
    ExpectVec(Pose(), {0, 0.32f, 0});
    ExpectVec(Scale(), {1, 1, 1});
    EXPECT_FALSE(view.MotionRunning());
}

TEST_F(BottleTest, ShakeAndHopEndAtRest) {
    // Starting lifted shows that the shake only moves the bottle sideways and returns it to the
    // lifted rest pose, not to the origin.
    view.SetLifted(true, false);
    view.Shake();
    float widest = 0;
    for (int i = 0; i < 20; ++i) {
        bottles.stepper.Step();
        widest = std::max(widest, std::abs(Pose().x));
        EXPECT_NEAR(Pose().y, 0.32f, 1e-5f);
    }
    EXPECT_GT(widest, 0.03f);
    ExpectVec(Pose(), {0, 0.32f, 0});

    view.SetLifted(false, false);
    view.Hop();
    float peak = 0;
    int peaks = 0;
    float last = 0;
    bool rising = true;
    // Two hops of 0.34 s, each ending on the first 1/60 s frame at or past its time.
    for (int i = 0; i < 43; ++i) {
        bottles.stepper.Step();
        const float y = Pose().y;
        peak = std::max(peak, y);
        // Counts a peak on the first frame that falls after a climb, then waits for the next
        // climb. Frames of equal height change nothing, so resting between the hops adds no peak.
        if (rising && y < last) {
            ++peaks;
            rising = false;
        } else if (!rising && y > last) {
            rising = true;
        }
        last = y;
    }
    // The tolerance is wide because the top of a hop can fall between two frames.
    EXPECT_NEAR(peak, 0.28f, 0.01f);
    EXPECT_EQ(peaks, 2);
    ExpectVec(Pose(), {0, 0, 0});
    EXPECT_FALSE(view.MotionRunning());
}

TEST_F(BottleTest, CelebrationSquashesStretchesAndSettles) {
    const Color color = art.Liquid(3);
    view.SetComplete(true, true, color);
    EXPECT_TRUE(view.CompleteShown());
    // The three runs are 6, 13 and 22 frames. They stop at the full squash, at the full stretch,
    // and after the settle: 41 frames is 0.683 s, past its end at 0.66 s.
    bottles.Run(0.1f);
    EXPECT_NEAR(Scale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(Scale().y, 0.88f, 1e-4f);
    EXPECT_NEAR(view.Liquid().Flash(), 0.55f, 1e-4f);
    EXPECT_NEAR(view.Glow().color.a, 0.8f, 1e-4f);
    bottles.Run(0.22f);
    EXPECT_NEAR(Scale().x, 0.94f, 1e-4f);
    EXPECT_NEAR(Scale().y, 1.1f, 1e-4f);
    EXPECT_NEAR(Pose().y, 0.22f, 1e-4f);
    // The settle ends on the first frame at or past 0.66 s.
    bottles.Run(0.36f);
    ExpectVec(Scale(), {1, 1, 1});
    ExpectVec(Pose(), {0, 0, 0});
    EXPECT_FLOAT_EQ(view.Liquid().Flash(), 0.0f);
    EXPECT_FALSE(view.CelebrationRunning());
    EXPECT_FLOAT_EQ(view.Glow().color.r, color.r);
    // From then on the glow breathes between 0.3 and 0.5.
    for (int i = 0; i < 120; ++i) {
        bottles.stepper.Step();
        EXPECT_GE(view.Glow().color.a, 0.3f - 1e-5f);
        EXPECT_LE(view.Glow().color.a, 0.5f + 1e-5f);
    }
}

TEST_F(BottleTest, CompletionWithoutCelebrationAndItsEnd) {
    view.SetComplete(true, false, {0.2f, 0.4f, 0.6f, 1});
    // Without a celebration the glow is set at once, before any frame runs, to the upper end of
    // its breathing range.
    EXPECT_FLOAT_EQ(view.Glow().color.a, 0.5f);
    EXPECT_FLOAT_EQ(view.Glow().color.b, 0.6f);
    view.SetComplete(true, true, {1, 1, 1, 1});
    bottles.Run(0.05f);
    // The bottle was already complete when the animated call came. Whatever that call started,
    // ending completion three frames later must leave no routine running and no flash on the
    // liquid.
    view.SetComplete(false, false, {1, 1, 1, 1});
    EXPECT_FALSE(view.CompleteShown());
    EXPECT_FALSE(view.CelebrationRunning());
    EXPECT_FLOAT_EQ(view.Liquid().Flash(), 0.0f);
}

TEST_F(BottleTest, StreamAndGroupOrder) {
    // Top and bottom are both 2.0, so the stream has no length and stays off although it was asked
    // for.
    view.SetStream(true, 3, 0.2f, 2.0f, 2.0f, 1);
    EXPECT_FALSE(On(view.Stream()));
    // The length is top minus bottom, 2.5 - 1.0 = 1.5, and the part is placed at the bottom end.
    // The last argument scales the width: 0.5 gives 0.045.
    view.SetStream(true, 3, 0.2f, 2.5f, 1.0f, 0.5f);
    EXPECT_TRUE(On(view.Stream()));
    EXPECT_NEAR(view.Stream().size.x, 0.045f, 1e-6f);
    EXPECT_NEAR(view.Stream().size.y, 1.5f, 1e-6f);
    ExpectVec(view.Stream().Transform().LocalPosition(), {0.2f, 1.0f, 0});
    EXPECT_FLOAT_EQ(view.Stream().color.r, art.Liquid(3).r);
    view.SetStream(false, -1, 0, 0, 0, 1);
    EXPECT_FALSE(On(view.Stream()));
    view.SetOnTop(true);
    EXPECT_EQ(view.Sorting().order, 10);
    view.SetOnTop(false);
    EXPECT_EQ(view.Sorting().order, 0);
}

// ---- stones, cap, neck, marks

TEST_F(BottleTest, StonesAndMarksGrowAndHide) {
    view.SetStones(2);
    // Lowering the count keeps both stone parts and only switches the second one off, so the list
    // still has two entries.
    view.SetStones(1);
    ASSERT_EQ(view.StoneParts().size(), 2u);
    EXPECT_TRUE(On(*view.StoneParts()[0]));
    EXPECT_FALSE(On(*view.StoneParts()[1]));
    // A negative count is held at 0.
    view.SetStones(-3);
    EXPECT_EQ(view.Stones, 0);
    EXPECT_FALSE(On(*view.StoneParts()[0]));

    // Hiding applies to stones and marks set afterwards as well. Their counts are still recorded,
    // so turning visibility back on shows them without setting them again.
    view.SetMarksVisible(false);
    view.SetStones(1);
    view.ShowMarks(2);
    EXPECT_FALSE(On(*view.StoneParts()[0]));
    EXPECT_FALSE(On(*view.MarkParts()[1]));
    view.SetMarksVisible(true);
    EXPECT_TRUE(On(*view.StoneParts()[0]));
    // The one stone fills slot 0, so the two marks start at slot 1.
    ExpectVec(view.MarkParts()[0]->Transform().LocalPosition(), view.SlotCenter(1));
    ExpectVec(view.MarkParts()[1]->Transform().LocalPosition(), view.SlotCenter(2));
    EXPECT_TRUE(On(*view.MarkParts()[1]));
}

TEST_F(BottleTest, CapTintsTheGlassAndNeckClamp) {
    view.SetCap(2, {1, 0.2f, 0.2f, 1});
    EXPECT_TRUE(On(view.CapRing()));
    // Both tints start from white and move toward the cap's green of 0.2. The back goes three
    // quarters of the way, 1 - 0.75 * 0.8 = 0.4, and the front 0.35 of it, 1 - 0.35 * 0.8 = 0.72.
    EXPECT_NEAR(view.Back().color.g, 0.4f, 1e-5f);
    EXPECT_NEAR(view.Front().color.g, 0.72f, 1e-5f);
    EXPECT_FLOAT_EQ(view.Front().color.a, 1.0f);
    // Index -1 means no cap: the ring goes off and the glass returns to white.
    view.SetCap(-1, Color::White());
    EXPECT_FALSE(On(view.CapRing()));
    EXPECT_FLOAT_EQ(view.Back().color.g, 1.0f);
    view.SetNarrow(true);
    EXPECT_TRUE(view.NarrowShown());
    view.SetNarrow(false);
    EXPECT_FALSE(view.NarrowShown());
}

TEST_F(BottleTest, RevealFlipsMarksAwayAboveTheStones) {
    view.SetStones(1);
    view.Reveal(0, 0);
    EXPECT_EQ(Visual().FindChild("Revealed"), nullptr);
    // The first argument counts units above the stones, so with one stone, units 1 and 2 land in
    // slots 2 and 3.
    view.Reveal(1, 2);
    std::vector<SceneObject*> revealed;
    for (SceneObject* child : Visual().Children())
        if (child->Name() == "Revealed") revealed.push_back(child);
    ASSERT_EQ(revealed.size(), 2u);
    EXPECT_NEAR(revealed[0]->Transform().LocalPosition().y, view.SlotCenter(2).y, 1e-5f);
    EXPECT_NEAR(revealed[1]->Transform().LocalPosition().y, view.SlotCenter(3).y, 1e-5f);
    EXPECT_EQ(revealed[0]->Get<SpriteDrawer>()->order, 12);
    bottles.Run(0.14f);
    EXPECT_GT(revealed[0]->Transform().LocalScale().y, 1.5f);
    // By now 17 frames have run and the flipped marks have removed themselves. The pointers
    // gathered above must not be used past this line, so the check looks the marks up by name.
    bottles.Run(0.15f);
    EXPECT_EQ(Visual().FindChild("Revealed"), nullptr);
}

// ---- ice

TEST_F(BottleTest, FrozenCountsCracksAndDigits) {
    view.SetFrozen(4, 5, false);
    // Three of five moves left gives cracks of 1 - 3/5 = 0.4. The earlier call with 4 makes this
    // one a drop in the count.
    view.SetFrozen(3, 5, true);
    EXPECT_TRUE(On(view.IcePart()));
    EXPECT_NEAR(view.Cracks().color.a, 0.4f, 1e-5f);
    EXPECT_TRUE(On(view.CounterDigit(0)));
    EXPECT_FALSE(On(view.CounterDigit(1)));
    EXPECT_EQ(view.CounterDigit(0).sprite, art.digit3);
    EXPECT_NEAR(view.CounterDigit(0).Transform().LocalPosition().x, view.IceBadge().Transform().LocalPosition().x, 1e-5f);
    EXPECT_FLOAT_EQ(view.CounterDigit(0).Transform().LocalScale().x, 1.0f);
    EXPECT_TRUE(view.IceRoutineRunning());  // the badge bump
    // Runs 8 frames, near the middle of the bump; the next run adds 8 more and passes its end.
    bottles.Run(0.125f);
    EXPECT_GT(view.IceBadge().Transform().LocalScale().x, 1.25f);
    bottles.Run(0.14f);
    EXPECT_FALSE(view.IceRoutineRunning());
    EXPECT_FLOAT_EQ(view.IceBadge().Transform().LocalScale().x, 1.0f);

    view.SetFrozen(12, 15, false);
    EXPECT_FALSE(view.IceRoutineRunning());
    const float badgeX = view.IceBadge().Transform().LocalPosition().x;
    EXPECT_EQ(view.CounterDigit(0).sprite, art.digit1);
    EXPECT_EQ(view.CounterDigit(1).sprite, art.digit2);
    // Digits stand 0.2 apart, centred on the badge. Two of them go to -0.1 and +0.1, each shrunk
    // to 0.8 to fit.
    EXPECT_NEAR(view.CounterDigit(0).Transform().LocalPosition().x, badgeX - 0.1f, 1e-5f);
    EXPECT_NEAR(view.CounterDigit(1).Transform().LocalPosition().x, badgeX + 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(view.CounterDigit(1).Transform().LocalScale().x, 0.8f);
    // Three digits show the first two, placed as for three.
    view.ShowCounter(123);
    EXPECT_NEAR(view.CounterDigit(0).Transform().LocalPosition().x, badgeX - 0.2f, 1e-5f);
    EXPECT_NEAR(view.CounterDigit(1).Transform().LocalPosition().x, badgeX, 1e-5f);

    // Never given a total: the cracks stay clear.
    BottleView& fresh = bottles.Make(1, 4);
    fresh.SetFrozen(2, 0, false);
    EXPECT_FLOAT_EQ(fresh.Cracks().color.a, 0.0f);
}

TEST_F(BottleTest, ThawShattersOnlyAfterMovesWereShown) {
    // This bottle has shown no ice yet, so even an animated call with zero moves left must not
    // throw shards.
    view.SetFrozen(0, 5, true);
    EXPECT_FALSE(On(view.IcePart()));
    EXPECT_EQ(bottles.EffectCount("iceShard"), 0);

    view.SetFrozen(1, 5, false);
    view.SetFrozen(0, 5, true);
    EXPECT_TRUE(view.IceRoutineRunning());
    // No frame has run since the call, so the whole burst is made inside SetFrozen. The badge goes
    // off at once too, while the ice itself takes longer.
    EXPECT_EQ(bottles.EffectCount("iceShard"), 14);
    EXPECT_FALSE(On(view.IceBadge()));
    bottles.Run(0.3f);
    EXPECT_FALSE(On(view.IcePart()));
    EXPECT_FALSE(view.IceRoutineRunning());
}

TEST_F(BottleTest, RefreezingDuringAThawPutsTheCracksBackToSize) {
    view.SetFrozen(1, 5, false);
    view.SetFrozen(0, 5, true);
    bottles.Run(0.15f);
    EXPECT_GT(view.Cracks().Transform().LocalScale().x, 1.02f);
    // The thaw changes the scale of the cracks and the look of the ice as it runs. Freezing again
    // has to end it and undo those changes, or the new ice would appear swollen or faded.
    view.SetFrozen(2, 5, false);
    EXPECT_FLOAT_EQ(view.Cracks().Transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(view.IcePart().Transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(view.IcePart().color.a, 1.0f);
}

TEST_F(BottleTest, FrostFlakesFallInsideTheirBand) {
    view.SetFrozen(3, 5, false);
    for (int i = 0; i < 90; ++i) {
        bottles.stepper.Step();
        EXPECT_LE(view.FrostGlow().color.a, 0.55f + 1e-5f);
        for (int f = 0; f < BottleView::Snowflakes; ++f) {
            const Vec3 p = view.Flake(f).Transform().LocalPosition();
            // With a glass 3.075 high, the band runs from 3.425 down to 3.425 - 2.30625 = 1.11875.
            EXPECT_LE(p.y, 3.075f + 0.35f + 1e-4f);
            EXPECT_GE(p.y, 3.075f + 0.35f - 0.75f * 3.075f - 1e-4f);
            EXPECT_GE(view.Flake(f).color.a, 0.0f);
        }
    }
    // The flakes spread across the glass from left to right.
    EXPECT_LT(view.Flake(0).Transform().LocalPosition().x, -0.5f);
    EXPECT_GT(view.Flake(4).Transform().LocalPosition().x, 0.5f);
}

// ---- lock

TEST_F(BottleTest, LockOpensInFiftyEightHundredths) {
    const Color key = art.Liquid(2);
    // Unlocking a bottle that was not locked starts no opening, even when animation is asked for.
    view.SetLocked(false, key, true);
    EXPECT_FALSE(view.LockRoot().IsActiveSelf());
    EXPECT_FALSE(view.LockRoutineRunning());

    view.SetLocked(true, key, false);
    EXPECT_TRUE(view.LockRoot().IsActiveSelf());
    EXPECT_FLOAT_EQ(view.LockBody().color.r, key.r);
    view.SetLocked(false, key, true);
    EXPECT_TRUE(view.LockRoutineRunning());
    // The runs are 11, 23 and 1 frames. After 34 frames (0.567 s) the lock is still there; the
    // 35th frame (0.583 s) passes 0.58 s and removes it.
    bottles.Run(0.18f);
    EXPECT_EQ(bottles.EffectCount("fxSparkle"), 12);
    bottles.Run(0.38f);
    EXPECT_TRUE(view.LockRoot().IsActiveSelf());
    bottles.Run(0.02f);
    EXPECT_FALSE(view.LockRoot().IsActiveSelf());
    EXPECT_FALSE(view.LockRoutineRunning());
    // The opening moves the lock downward, so its place is restored at the end, ready for the next
    // time it is shown.
    EXPECT_NEAR(view.LockRoot().Transform().LocalPosition().y, 2.79875f, 1e-5f);
}

TEST_F(BottleTest, RelockingDuringTheOpeningPutsTheLockBack) {
    const Color key = art.Liquid(2);
    view.SetLocked(true, key, false);
    view.SetLocked(false, key, true);
    bottles.Run(0.45f);
    EXPECT_LT(view.LockRoot().Transform().LocalPosition().y, 2.79875f - 0.1f);
    // Locking in mid-opening must stop the routine and reset everything it moves or fades: the
    // root's height and scale, the shackle's offset and both alphas.
    view.SetLocked(true, key, false);
    EXPECT_NEAR(view.LockRoot().Transform().LocalPosition().y, 2.79875f, 1e-5f);
    EXPECT_FLOAT_EQ(view.LockRoot().Transform().LocalScale().x, 0.85f);
    ExpectVec(view.LockShackle().Transform().LocalPosition(), {0, 0.3f, 0});
    EXPECT_FLOAT_EQ(view.LockShackle().color.a, 1.0f);
    EXPECT_FLOAT_EQ(view.LockBody().color.a, 1.0f);
}

// ---- bomb

TEST_F(BottleTest, LiveBombCountsDownAndThrobsInItsLastMoves) {
    view.SetBomb(true, 5, false);
    EXPECT_TRUE(view.BombPendingShown());
    EXPECT_TRUE(On(view.BombSpark()));
    EXPECT_EQ(view.BombDigit(0).sprite, art.digit5);
    EXPECT_FLOAT_EQ(view.BombDigit(0).Transform().LocalScale().x, 1.2f);
    EXPECT_FALSE(On(view.BombDigit(1)));
    EXPECT_FLOAT_EQ(view.BombBody().color.g, 1.0f);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        bottles.stepper.Step();
        widest = std::max(widest, view.BombRoot().Transform().LocalScale().x);
    }
    // With five moves left the bomb keeps a steady size, so the widest value seen equals the rest
    // scale exactly.
    EXPECT_FLOAT_EQ(widest, BottleView::BombScale);
    view.SetBomb(true, 3, false);
    // The widest value carries over from the first loop. That does no harm, as it stood at the
    // rest scale and the check below asks for more than that.
    for (int i = 0; i < 30; ++i) {
        bottles.stepper.Step();
        widest = std::max(widest, view.BombRoot().Transform().LocalScale().x);
    }
    EXPECT_GT(widest, BottleView::BombScale * 1.03f);
    view.SetBomb(true, 123, false);
    EXPECT_EQ(view.BombDigit(0).sprite, art.digit1);
    EXPECT_EQ(view.BombDigit(1).sprite, art.digit2);
    EXPECT_NEAR(view.BombDigit(0).Transform().LocalPosition().x, -0.2f, 1e-5f);
    EXPECT_NEAR(view.BombDigit(1).Transform().LocalPosition().x, 0.0f, 1e-5f);
}

TEST_F(BottleTest, ExplodedBombBlastsAndStays) {
    // A negative count is shown as exploded, and the digit drawn is 0.
    view.SetBomb(true, -2, false);
    EXPECT_TRUE(view.BombExplodedShown);
    EXPECT_EQ(view.BombDigit(0).sprite, art.digit0);
    view.SetBomb(true, 0, true);
    EXPECT_FALSE(On(view.BombSpark()));
    EXPECT_FLOAT_EQ(view.BombBody().color.g, 0.45f);
    view.Explode();
    EXPECT_EQ(bottles.EffectCount("fxSparkle"), 12);
    EXPECT_TRUE(view.BombRoutineRunning());
    EXPECT_FALSE(view.BombPendingShown());
    // No longer pending while the blast runs: the blast finishes and the bomb stays.
    view.SetBomb(false, 0, true);
    EXPECT_EQ(view.BombShown, 0);
    // This is 22 frames, enough for the blast to end.
    bottles.Run(0.36f);
    EXPECT_FALSE(view.BombRoutineRunning());
    EXPECT_TRUE(view.BombRoot().IsActiveSelf());
    EXPECT_FLOAT_EQ(view.BombRoot().Transform().LocalScale().x, BottleView::BombScale);
    // Once the blast is over, the unanimated form does take the exploded bomb away.
    view.SetBomb(false, 0, false);
    EXPECT_FALSE(view.BombRoot().IsActiveSelf());
}

TEST_F(BottleTest, DefusedBombIsFlungAwayAndRearmingRestoresIt) {
    view.SetBomb(true, 4, false);
    view.SetBomb(false, 0, true);
    EXPECT_TRUE(view.BombRoutineRunning());
    bottles.Run(0.3f);
    const Vec3 aside = view.BombRoot().Transform().LocalPosition();
    EXPECT_GT(aside.x, 0.5f);  // an even index flies right
    EXPECT_LT(view.BombBody().color.a, 0.5f);
    // Armed again mid-fling: whole, upright and in its place.
    view.SetBomb(true, 6, false);
    // Rearming has to cancel the fling and reset position and alpha on the parts, because the
    // fling was already fading and moving them.
    ExpectVec(view.BombRoot().Transform().LocalPosition(), {0, 2.87875f, 0});
    EXPECT_FLOAT_EQ(view.BombBody().color.a, 1.0f);
    EXPECT_FLOAT_EQ(view.BombDigit(0).color.a, 1.0f);
    EXPECT_FLOAT_EQ(view.BombSpark().color.a, 1.0f);
    EXPECT_FLOAT_EQ(view.BombSpark().color.g, BottleView::SparkColor.g);
    // A fling run to its end leaves the node switched off and whole for next time.
    view.SetBomb(false, 0, true);
    // Runs 34 frames, or 0.567 s, to carry the fling past its end.
    bottles.Run(0.56f);
    EXPECT_FALSE(view.BombRoot().IsActiveSelf());
    ExpectVec(view.BombRoot().Transform().LocalPosition(), {0, 2.87875f, 0});
    EXPECT_FLOAT_EQ(view.BombBody().color.a, 1.0f);
}

TEST_F(BottleTest, SwitchedOffBottleJumpsToEndStates) {
    // No frame runs in this test. On a switched-off bottle an animated change must reach its end
    // state inside the call, so each pair below sets a state and then takes it away with animation
    // on.
    view.Object().SetActive(false);
    view.SetFrozen(1, 5, false);
    view.SetFrozen(0, 5, true);
    EXPECT_FALSE(On(view.IcePart()));
    view.SetLocked(true, Color::White(), false);
    view.SetLocked(false, Color::White(), true);
    EXPECT_FALSE(view.LockRoot().IsActiveSelf());
    view.SetBomb(true, 2, false);
    view.SetBomb(false, 0, true);
    EXPECT_FALSE(view.BombRoot().IsActiveSelf());
    // For the same reason no flipping marks are made, as nothing would advance and remove them.
    view.Reveal(0, 2);
    EXPECT_EQ(Visual().FindChild("Revealed"), nullptr);
}
