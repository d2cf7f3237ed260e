/*
 * Renders small scenes through `SceneRenderer` and compares single pixels, to check slicing,
 * pivots, draw order and layers; one test covers the camera's coordinate conversions instead.
 * `SetUp` gives each test a scene with a camera and target, the test adds drawers, and `Render`
 * draws and reads back. Positions in the 64 x 64 target follow pixel = 32 + 8 * units, with left
 * and bottom edges inside a shape and right and top edges just outside. Layers are registered with
 * the renderer and not with the scene, so a test that adds them must remove them.
 */
#include "RenderFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortGroup.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"

#include <map>
#include <string>
#include <vector>

namespace Brimwell::Engine::Testing {
namespace {

// A 64 x 64 target seen by a camera at the origin showing 8 units of height: 8 pixels per unit, the
// world origin at pixel (32, 32).
class SceneDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        auto& cameraObject = scene.CreateObject("Camera");
        camera = &cameraObject.Add<Camera>();
        camera->halfHeight = 4.0f;
        // Pixels that nothing covers keep this transparent value, which the tests compare with
        // `Clear`.
        camera->clearColor = Color::Clear();
        camera->target = RenderTarget::Create(64, 64, "scene");
        camera->target->ColorTexture()->SetFilter(FilterMode::Point);
    }

    // Reads back right after drawing: `ReadPixels` takes no target, so another draw in between
    // could change what it returns.
    Image Render() {
        SceneRenderer::Render(scene, *camera);
        return Graphics::ReadPixels();
    }

    // At 8 pixels per unit the square covers 32 x 32 pixels. The returned reference lets a test
    // disable the drawer, take its sprite away or use its address as a key.
    SpriteDrawer& Square(SceneObject& object, int order, Color color) {
        auto& drawer = object.Add<SpriteDrawer>();
        drawer.sprite = Sprite::Create(Texture::White(), 1.0f / 4.0f, object.Name());  // 4 x 4 units
        drawer.order = order;
        drawer.color = color;
        return drawer;
    }

    Scene scene;
    Camera* camera = nullptr;
};

// 12 x 12 pixels with 4-pixel borders: each corner its own colour, edges grey, centre white.
std::shared_ptr<Texture> FramedTexture() {
    // Starts all white, so the centre pixels 4 to 7 on both axes are the ones the loop leaves
    // alone. Row 0 is the bottom row.
    Image image(12, 12, Color::White());
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool left = x < 4;
            const bool right = x >= 8;
            const bool bottom = y < 4;
            const bool top = y >= 8;
            if (left && bottom) image.Set(x, y, {255, 0, 0, 255});
            else if (right && bottom) image.Set(x, y, {0, 255, 0, 255});
            else if (left && top) image.Set(x, y, {0, 0, 255, 255});
            else if (right && top) image.Set(x, y, {255, 255, 0, 255});
            else if (left || right || bottom || top) image.Set(x, y, {128, 128, 128, 255});
        }
    }
    auto texture = Texture::FromImage(image);
    // Point filtering keeps neighbouring colours from mixing at the slice edges, which lets the
    // tests compare with tolerance 0.
    texture->SetFilter(FilterMode::Point);
    return texture;
}

constexpr Rgba Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Yellow{255, 255, 0, 255};
constexpr Rgba Grey{128, 128, 128, 255}, White{255, 255, 255, 255}, Clear{0, 0, 0, 0};

TEST_F(SceneDrawingTest, SlicedSpriteKeepsCornersAndStretchesTheCentre) {
    auto& object = scene.CreateObject("Frame");
    auto& drawer = object.Add<SpriteDrawer>();
    // 4 pixels per unit: each border is one unit, 8 target pixels.
    drawer.sprite = Sprite::Create(FramedTexture(), {0, 0, 12, 12}, {0.5f, 0.5f}, 4.0f, {4, 4, 4, 4}, "frame");
    drawer.mode = SpriteDrawMode::Sliced;

    struct Case {
        Vec2 size;
        int cornerPixels;  // drawn size of each corner
    };
    // Two units are 16 pixels, exactly two 8-pixel corners with nothing between them. Below that
    // the corners shrink to half the size: 1 unit is 8 pixels, so 4 each, and 1.5 units are 12
    // pixels, so 6 each.
    for (const Case c : {Case{{6, 4}, 8}, Case{{7, 7}, 8}, Case{{2, 2}, 8}, Case{{1, 1}, 4}, Case{{1.5f, 6}, 6}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size.x << " x " << c.size.y);
        // The same drawer is resized between renders, so its geometry must follow the new size
        // each time.
        drawer.size = c.size;
        const Image image = Render();
        // Half the size times 8 pixels is size * 4. For 6 x 4 this gives x 8 to 56 and y 16 to 48.
        // The cast drops fractions, so a new case should use sizes that are multiples of a quarter
        // unit.
        const int x0 = 32 - static_cast<int>(c.size.x * 4);  // left edge, pixels
        const int x1 = 32 + static_cast<int>(c.size.x * 4);
        const int y0 = 32 - static_cast<int>(c.size.y * 4);
        const int y1 = 32 + static_cast<int>(c.size.y * 4);
        // A corner can't be taller than half the drawing. The sizes in the table already respect
        // this, so the cap matters when a case is added.
        const int k = std::min(c.cornerPixels, static_cast<int>(c.size.y * 4));
        const int kx = std::min(c.cornerPixels, static_cast<int>(c.size.x * 4));
        // Corners: the pixels just inside each corner and just inside its far edge.
        EXPECT_TRUE(PixelNear(image, x0, y0, Red, 0));
        EXPECT_TRUE(PixelNear(image, x0 + kx - 1, y0 + k - 1, Red, 0));
        EXPECT_TRUE(PixelNear(image, x1 - 1, y0, Green, 0));
        EXPECT_TRUE(PixelNear(image, x1 - kx, y0 + k - 1, Green, 0));
        EXPECT_TRUE(PixelNear(image, x0, y1 - 1, Blue, 0));
        EXPECT_TRUE(PixelNear(image, x1 - 1, y1 - 1, Yellow, 0));
        EXPECT_TRUE(PixelNear(image, x1 - kx, y1 - k, Yellow, 0));
        // Nothing outside the drawn size.
        EXPECT_TRUE(PixelNear(image, x0 - 1, 32, Clear, 0));
        EXPECT_TRUE(PixelNear(image, 32, y1, Clear, 0));
        // The comparison is strict: for 2 x 2 it is 16 > 16, so there is no centre and no edge
        // piece to look at. For 6 x 4 it is 48 > 16 and 32 > 16, and the centre spans x 16 to 47
        // and y 24 to 39.
        const bool hasCentre = c.size.x * 4 > 2 * kx && c.size.y * 4 > 2 * k;
        if (hasCentre) {
            // The centre and the edge pieces fill everything between the corners.
            EXPECT_TRUE(PixelNear(image, x0 + kx, y0 + k, White, 0));
            EXPECT_TRUE(PixelNear(image, x1 - kx - 1, y1 - k - 1, White, 0));
            EXPECT_TRUE(PixelNear(image, x0, y0 + k, Grey, 0));
            EXPECT_TRUE(PixelNear(image, x0 + kx, y1 - 1, Grey, 0));
        }
    }
}

TEST_F(SceneDrawingTest, SlicedPivotAppliesToTheDrawnSize) {
    auto& object = scene.CreateObject("Glass");
    object.Transform().SetLocalPosition({0, -3, 0});
    auto& drawer = object.Add<SpriteDrawer>();
    // Bottom-centre pivot: the drawing stands on the object's origin, y 0..size.
    drawer.sprite = Sprite::Create(FramedTexture(), {0, 0, 12, 12}, {0.5f, 0.0f}, 4.0f, {4, 4, 4, 4});
    drawer.mode = SpriteDrawMode::Sliced;
    drawer.size = {2, 5};
    const Image image = Render();
    // x -1..1 -> pixels 24..40; y -3..2 -> pixels 8..48.
    EXPECT_TRUE(PixelNear(image, 24, 8, Red, 0));
    EXPECT_TRUE(PixelNear(image, 39, 47, Yellow, 0));
    EXPECT_TRUE(PixelNear(image, 32, 7, Clear, 0));
    EXPECT_TRUE(PixelNear(image, 32, 48, Clear, 0));
    // Tells the drawn size from the sprite's own size. The sprite is 12 / 4 = 3 units wide; a
    // pivot taken from that width would put the left edge at -1.5 units, pixel 20, and cover this
    // pixel.
    EXPECT_TRUE(PixelNear(image, 23, 20, Clear, 0));
}

TEST_F(SceneDrawingTest, PlainSpriteUsesItsRectPivotAndTransform) {
    auto& object = scene.CreateObject("Corner");
    object.Transform().SetLocalPosition({1, 1, 0});
    // Scaling works from the pivot, which sits at the object's position, so the sprite grows to
    // the right and its left edge stays at x 1.
    object.Transform().SetLocalScale({2, 1, 1});
    auto& drawer = object.Add<SpriteDrawer>();
    // Only the red bottom-left quarter of the texture, pivot at its lower-left: 1 x 1 unit.
    drawer.sprite = Sprite::Create(FramedTexture(), {0, 0, 4, 4}, {0, 0}, 4.0f);
    // Half of 255 is 127.5, hence the tolerance of 1 below. Red comes back halved along with alpha
    // because the target holds colour already multiplied by coverage.
    drawer.color = {1, 1, 1, 0.5f};
    const Image image = Render();
    // x 1..3, y 1..2 -> pixels 40..56, 40..48; half-transparent red over a transparent target.
    EXPECT_TRUE(PixelNear(image, 40, 40, {128, 0, 0, 128}, 1));
    EXPECT_TRUE(PixelNear(image, 55, 47, {128, 0, 0, 128}, 1));
    EXPECT_TRUE(PixelNear(image, 56, 44, Clear, 0));
    EXPECT_TRUE(PixelNear(image, 44, 48, Clear, 0));
    EXPECT_TRUE(PixelNear(image, 39, 44, Clear, 0));
}

TEST_F(SceneDrawingTest, DisabledInactiveOrEmptyDrawersDrawNothing) {
    auto& a = scene.CreateObject("a");
    Square(a, 0, {1, 0, 0, 1}).SetEnabled(false);
    auto& b = scene.CreateObject("b");
    Square(b, 0, {0, 1, 0, 1});
    b.SetActive(false);
    auto& c = scene.CreateObject("c");
    // The drawer stays enabled and its object active, so the missing sprite is the sole reason to
    // skip it.
    Square(c, 0, {0, 0, 1, 1}).sprite.reset();
    auto& d = scene.CreateObject("d");
    auto& mesh = d.Add<MeshDrawer>();  // no mesh, no material
    mesh.order = 5;
    // The three squares would all cover this pixel, so one check catches whichever of them was
    // drawn.
    EXPECT_TRUE(PixelNear(Render(), 32, 32, Clear, 0));
}

// Builds the scene a case describes: each row an object "path/name" with a drawer or a group.
struct Row {
    // Parents without a row of their own are created on the way. Repeating a path adds a second
    // component to the same object, as the last case does with "Group".
    std::string path;  // parent path joined by '/', the last part is the object's name
    char kind;         // 'S' sprite, 'M' mesh, 'G' sort group
    // For a group this is its place among its siblings; for a drawer it counts within the nearest
    // group above it or on its own object.
    int order;
};

struct SortCase {
    const char* title;
    std::vector<Row> rows;
    // Groups don't appear here, since they draw nothing themselves.
    std::vector<std::string> expected;  // drawer names, bottom first
};

TEST_F(SceneDrawingTest, SortingFollowsGroupsOrdersAndHierarchy) {
    // Orders are compared within one group at a time. In the nested case "Other" at -1 comes
    // before "Outer" at 0, so "under" is drawn first despite its 1000. Inside "Outer" the sequence
    // is 3, 5, 7; the 5 is "Inner", whose -200 and -100 are sorted among themselves and can't sink
    // below "low".
    const std::vector<SortCase> cases{
        {"a sprite at 20 is above a group at 10, whatever the orders inside it",
         {{"Board", 'S', 5}, {"Board/Bottle", 'G', 10}, {"Board/Bottle/glass", 'S', 100}, {"Board/effect", 'S', 20}},
         {"Board", "glass", "effect"}},
        {"a mesh sorts between two sprites of its group",
         {{"Bottle", 'G', 0}, {"Bottle/front", 'S', 4}, {"Bottle/back", 'S', 0}, {"Bottle/liquid", 'M', 1}},
         {"back", "liquid", "front"}},
        {"nested groups: an inner group is one layer at its own order",
         {{"Outer", 'G', 0},
          {"Outer/low", 'S', 3},
          {"Outer/Inner", 'G', 5},
          {"Outer/Inner/deep", 'S', -100},
          {"Outer/Inner/deeper", 'S', -200},
          {"Outer/high", 'S', 7},
          {"Other", 'G', -1},
          {"Other/under", 'S', 1000}},
         {"under", "low", "deeper", "deep", "high"}},
        {"ties go by hierarchy order, groups and drawers alike",
         {{"first", 'S', 0}, {"Group", 'G', 0}, {"Group/inside", 'S', 0}, {"last", 'S', 0}},
         {"first", "inside", "last"}},
        {"a pouring bottle's group at 10 lifts its stream above the other bottle",
         {{"Board/A", 'G', 0},
          {"Board/A/glassA", 'S', 4},
          {"Board/B", 'G', 10},
          {"Board/B/Visual/stream", 'S', 2},
          {"Board/B/Visual/glassB", 'S', 4}},
         {"glassA", "stream", "glassB"}},
        {"a drawer on the group's own object belongs to the group",
         {{"Group", 'G', 10}, {"Group", 'S', -5}, {"loose", 'S', 0}},
         {"loose", "Group"}},
    };

    auto mesh = std::make_shared<Mesh>("square");
    const std::vector<Vec3> corners{{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    mesh->SetVertices(corners);
    const std::vector<std::uint32_t> triangles{0, 2, 1, 0, 3, 2};  // clockwise: no culling must hide it
    mesh->SetTriangles(triangles);

    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh scene for each case keeps earlier objects out of the draw order; only the target
        // is borrowed from the fixture.
        Scene caseScene;
        auto& cameraObject = caseScene.CreateObject("Camera");
        auto& caseCamera = cameraObject.Add<Camera>();
        caseCamera.halfHeight = 4.0f;
        caseCamera.clearColor = Color::Clear();
        caseCamera.target = camera->target;

        std::map<std::string, SceneObject*> objects;
        // Keyed by address because `DrawOrder` returns drawer pointers. `colours` is keyed by bare
        // name, so two drawers in one case must not share a name.
        std::map<const Drawer*, std::string> names;
        std::map<std::string, Color> colours;
        int next = 0;
        for (const Row& row : c.rows) {
            SceneObject* parent = nullptr;
            std::string path;
            std::size_t start = 0;
            // Walks the path one part at a time: "Board/B/Visual/stream" looks up "Board",
            // "Board/B", "Board/B/Visual" and then the whole path, creating what is absent under
            // the previous object. Siblings are thus created in row order, which is the hierarchy
            // order that the case about ties relies on.
            while (true) {
                const std::size_t slash = row.path.find('/', start);
                const std::string part = row.path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                path += (path.empty() ? "" : "/") + part;
                if (!objects.contains(path)) objects[path] = &caseScene.CreateObject(part, parent);
                parent = objects[path];
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            // After the walk `parent` is the object of the row itself.
            SceneObject& object = *parent;
            const std::string name = object.Name();
            // Red and green count in base 3 through 0, 0.5 and 1, so nine rows get different
            // colours; the longest case has eight. Groups use up a number too. Row 4 gets red 0.5,
            // green 0.5 and blue 0.25.
            const Color colour{(next % 3) / 2.0f, ((next / 3) % 3) / 2.0f, 0.25f + 0.125f * (next % 4), 1.0f};
            ++next;
            if (row.kind == 'G') {
                object.Add<SortGroup>().order = row.order;
            } else if (row.kind == 'S') {
                names[&Square(object, row.order, colour)] = name;
                colours[name] = colour;
            } else {
                auto& drawer = object.Add<MeshDrawer>();
                drawer.mesh = mesh;
                drawer.order = row.order;
                drawer.material = SpriteDrawer::DefaultMaterial();
                PropertyBlock block;
                // The sprite shader multiplies by the vertex colour (white here) and _MainTex.
                auto texture = Texture::Create(1, 1);
                // Adding 0.5 before the cast rounds to the nearest byte: 0.5 * 255 + 0.5 = 128.
                const std::array<std::uint8_t, 4> px{static_cast<std::uint8_t>(colour.r * 255 + 0.5f),
                                                     static_cast<std::uint8_t>(colour.g * 255 + 0.5f),
                                                     static_cast<std::uint8_t>(colour.b * 255 + 0.5f), 255};
                texture->SetPixels(px);
                block.SetTexture("_MainTex", texture);
                // The colour travels in this drawer's property block, so the material's own
                // texture setting is left alone.
                drawer.SetPropertyBlock(block);
                names[&drawer] = name;
                colours[name] = colour;
            }
        }
        std::vector<std::string> order;
        // `at` throws for a drawer that no row created, so an unexpected one fails the test
        // instead of adding an empty name.
        for (const Drawer* d : SceneRenderer::DrawOrder(caseScene)) order.push_back(names.at(d));
        EXPECT_EQ(order, c.expected);

        // Every drawer covers the centre: what shows there is the last one drawn.
        SceneRenderer::Render(caseScene, caseCamera);
        // In the first case "effect" is row 3, with red 0, green 0.5 and blue 0.625, so the centre
        // must read 0, 128, 159 within one step.
        const Color top = colours.at(c.expected.back());
        const auto byte = [](float v) { return static_cast<std::uint8_t>(v * 255 + 0.5f); };
        EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 32, 32, {byte(top.r), byte(top.g), byte(top.b), 255}, 1));
    }
}

TEST_F(SceneDrawingTest, CameraMapsScreenAndWorldBothWays) {
    camera->Object().Transform().SetLocalPosition({10, -2, -10});
    camera->halfHeight = 5.0f;
    // Pixel size and aspect come from the target: 10 units of height over 100 pixels is 0.1 units
    // per pixel, and the view is 20 units wide.
    camera->target = RenderTarget::Create(200, 100);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    EXPECT_FLOAT_EQ(camera->UnitsPerPixel(), 0.1f);
    EXPECT_EQ(camera->PixelWidth(), 200);
    // The z of a screen point is the distance in front of the camera, so 10 from a camera at z -10
    // lands on z 0.
    const Vec3 centre = camera->ScreenToWorld({100, 50, 10});
    EXPECT_FLOAT_EQ(centre.x, 10.0f);
    EXPECT_FLOAT_EQ(centre.y, -2.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
    // The bottom-left pixel is half a view away from the camera: 10 - 10 = 0 and -2 - 5 = -7.
    const Vec3 corner = camera->ScreenToWorld({0, 0, 0});
    EXPECT_FLOAT_EQ(corner.x, 0.0f);
    EXPECT_FLOAT_EQ(corner.y, -7.0f);
    // The way back: (13.5 - 10) / 0.1 + 100 = 135 and (1 + 2) / 0.1 + 50 = 80, with the depth 10
    // in z.
    const Vec3 back = camera->WorldToScreen({13.5f, 1.0f, 0});
    EXPECT_FLOAT_EQ(back.x, 135.0f);
    EXPECT_FLOAT_EQ(back.y, 80.0f);
    EXPECT_FLOAT_EQ(back.z, 10.0f);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(SceneDrawingTest, LayersDrawAroundTheWorldByOrder) {
    auto& object = scene.CreateObject("world");
    Square(object, 0, {0, 1, 0, 1});
    std::vector<int> calls;
    // The callbacks hold a reference to the local `calls`, so the layers have to be gone before
    // the test returns.
    const auto back = SceneRenderer::AddLayer(-100, [&](const Camera&) { calls.push_back(-100); });
    const auto front = SceneRenderer::AddLayer(100, [&](const Camera&) {
        calls.push_back(100);
        // A front layer covers the world.
        Graphics::LoadPixelProjection();
        // In the pixel projection these are target pixels: a 4 x 4 red patch around the centre,
        // well inside the green square that spans 16 to 48.
        const std::vector<Vertex> quad{{{30, 30, 0}, {1, 0, 0, 1}, {}}, {{34, 30, 0}, {1, 0, 0, 1}, {}},
                                       {{34, 34, 0}, {1, 0, 0, 1}, {}}, {{30, 34, 0}, {1, 0, 0, 1}, {}}};
        Graphics::DrawQuads(quad, SpriteDrawer::DefaultMaterial().get(), 0);
    });
    // Added last but called second, which shows that the order value decides and not the time of
    // adding.
    const auto middle = SceneRenderer::AddLayer(0, [&](const Camera&) { calls.push_back(0); });
    const Image image = Render();
    SceneRenderer::RemoveLayer(back);
    SceneRenderer::RemoveLayer(front);
    SceneRenderer::RemoveLayer(middle);
    EXPECT_EQ(calls, (std::vector<int>{-100, 0, 100}));
    EXPECT_TRUE(PixelNear(image, 32, 32, Red, 0));
    // Outside the patch but inside the square, so the world was drawn and the front layer hid just
    // its own pixels.
    EXPECT_TRUE(PixelNear(image, 20, 20, Green, 0));
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
