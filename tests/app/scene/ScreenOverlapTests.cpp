// What a player reads is never covered: every stop of the screen tour, on both phone shapes, read from
// the live scene after the stop is reached.
//
//  - No two texts overlap. A text is a label's drawn glyphs (the quads it submits, not its box) or a
//    baked text picture (a title, the logo, a world name, a tab's word), at its opaque pixels.
//  - No text runs into an icon or pill that is not its own background. An image is the text's own
//    background when it is the text's object or an ancestor of it (the button or pill the text is on),
//    when its opaque part holds the whole text (a panel, card, pill or dimmer it sits on), or when it
//    is the first thing drawn in the nearest object holding both (a panel's background under a title
//    that overhangs the panel's edge). Any other image whose opaque part the text's glyphs reach into
//    is a collision, whichever is drawn on top.
//  - A bar's fill stays inside its track.
//  - A tip's panel covers no bottle's rectangle (its hit area, which holds the glass and the lift).
//
// What is behind an open popup is left out: anything drawn before the topmost dimmer is the dimmed
// backdrop, except that a popup's text that is not wholly on its own panel (a title overhanging the
// panel's edge) must keep 32 pixels from a text of the backdrop that shows through (closer, the two
// read as one). Something fully covered by an opaque image drawn after it, faded out (below
// 15% alpha), clipped away by a mask or scaled to nothing is not seen and is left out too. Images are
// measured at the pixels of their sprite sheet that are at least half opaque, so a glow or a shadow's
// soft edge touching a text is no collision, and light effects (glows, sparkles, rings) are no icons.
// Two boxes collide when they overlap by more than a pixel both ways.
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/board/BoardView.h"
#include "view/board/BottleView.h"
#include "puzzle/StageDefinition.h"
#include "puzzle/StageRuleFlags.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Brimwell::Testing {
namespace {

// Screen pixels, origin bottom-left.
struct Box {
    float x0 = std::numeric_limits<float>::max();
    float y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest();
    float y1 = std::numeric_limits<float>::lowest();

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(float x, float y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    void Add(const Box& b)
    {
        if (b.Empty()) return;
        Add(b.x0, b.y0);
        Add(b.x1, b.y1);
    }
    Box Clipped(const Box& to) const { return {std::max(x0, to.x0), std::max(y0, to.y0), std::min(x1, to.x1), std::min(y1, to.y1)}; }
    // Overlap by more than `slack` pixels along both axes.
    bool Overlaps(const Box& b, float slack = 1.0f) const
    {
        return std::min(x1, b.x1) - std::max(x0, b.x0) > slack && std::min(y1, b.y1) - std::max(y0, b.y0) > slack;
    }
    Box Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool Holds(const Box& b, float slack = 2.0f) const
    {
        return b.x0 >= x0 - slack && b.y0 >= y0 - slack && b.x1 <= x1 + slack && b.y1 <= y1 + slack;
    }
};

std::string Describe(const Box& b)
{
    std::ostringstream out;
    out << "[" << static_cast<int>(b.x0) << ".." << static_cast<int>(b.x1) << " x " << static_cast<int>(b.y0) << ".."
        << static_cast<int>(b.y1) << "]";
    return out.str();
}

std::string PathOf(const Engine::SceneObject* object)
{
    std::string path;
    for (; object; object = object->Parent()) path = object->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

// The opaque pixels of the sprite sheets, read from the committed pictures the art catalog names.
class SheetAlpha {
public:
    SheetAlpha()
    {
        const std::string root = std::string(BRIMWELL_SOURCE_DIR) + "/assets/";
        std::ifstream in(root + "art/catalog.json");
        const auto catalog = nlohmann::json::parse(in, nullptr, false);
        if (catalog.is_discarded() || !catalog.contains("textures")) return;
        for (const auto& [name, texture] : catalog["textures"].items())
            if (texture.contains("file")) files_[name] = root + texture["file"].get<std::string>();
    }

    // The part of `uv` (a rectangle of the texture) whose pixels are at least half opaque, in the same
    // UV units; nullopt when the sheet is unknown (then the whole quad counts), an empty box when none is.
    std::optional<Box> OpaquePart(const Engine::Texture& texture, const Box& uv)
    {
        const Engine::Image* image = Sheet(texture.name);
        if (!image || image->Width() == 0) return std::nullopt;
        const int w = image->Width(), h = image->Height();
        const int px0 = std::clamp(static_cast<int>(std::floor(uv.x0 * static_cast<float>(w))), 0, w);
        const int px1 = std::clamp(static_cast<int>(std::ceil(uv.x1 * static_cast<float>(w))), 0, w);
        const int py0 = std::clamp(static_cast<int>(std::floor(uv.y0 * static_cast<float>(h))), 0, h);
        const int py1 = std::clamp(static_cast<int>(std::ceil(uv.y1 * static_cast<float>(h))), 0, h);
        Box found;
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x)
                if (image->At(x, y)[3] >= 128) {
                    found.Add(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h));
                    found.Add(static_cast<float>(x + 1) / static_cast<float>(w), static_cast<float>(y + 1) / static_cast<float>(h));
                }
        return found;
    }

private:
    const Engine::Image* Sheet(const std::string& name)
    {
        const auto kept = images_.find(name);
        if (kept != images_.end()) return kept->second.get();
        std::unique_ptr<Engine::Image> image;
        const auto file = files_.find(name);
        if (file != files_.end()) {
            try {
                image = std::make_unique<Engine::Image>(Engine::Image::LoadPng(file->second));
            } catch (const std::exception&) {
            }
        }
        return (images_[name] = std::move(image)).get();
    }

    std::map<std::string, std::string> files_;
    std::map<std::string, std::unique_ptr<Engine::Image>> images_;
};

SheetAlpha& Sheets()
{
    static SheetAlpha sheets;
    return sheets;
}

bool IsTextPicture(const std::string& sprite)
{
    const auto endsWith = [&](std::string_view end) { return sprite.size() >= end.size() && sprite.ends_with(end); };
    return sprite == "logo" || endsWith("Title") || endsWith("Label") || sprite.starts_with("worldName") ||
           sprite == "tabBackgrounds" || sprite == "tabBottles" || sprite.starts_with("header");
}

bool IsLight(const std::string& sprite) { return sprite.ends_with("Glow") || sprite.starts_with("fx"); }

struct Element {
    const Engine::SceneObject* object = nullptr;
    Box box;            // what is seen of it
    bool text = false;  // a label or a text picture
    bool dimmer = false;
    bool opaque = false;  // hides what it holds
    bool fill = false;    // a bar's fill (a filled image)
    bool light = false;   // a glow or sparkle laid over or under things
    std::string sprite;
    int order = 0;  // draw order across the interface
    bool backdrop = false;
    bool hidden = false;

    std::string Name() const
    {
        return PathOf(object) + (sprite.empty() ? "" : " (" + sprite + ")") + " " + Describe(box);
    }
};

class ScreenReader {
public:
    explicit ScreenReader(GameSceneDriver& game) : game_(game) {}

    std::vector<Element> Read()
    {
        std::vector<Element> all;
        std::vector<Engine::Canvas*> canvases;
        for (Engine::SceneObject* root : game_.Scene().Roots()) Collect(*root, canvases);
        // Canvases behind the world (the page backdrop) hold no text or icon a player reads.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Engine::Canvas* a, const Engine::Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
        for (Engine::Canvas* canvas : canvases)
            if (canvas->SortingOrder() >= 0 && canvas->IsActiveAndEnabled()) Walk(canvas->Object(), *canvas, 1.0f, std::nullopt, all);
        Classify(all);
        return all;
    }

private:
    static void Collect(Engine::SceneObject& object, std::vector<Engine::Canvas*>& out)
    {
        // A canvas below another one lays out like any node; only the topmost draws.
        if (auto* canvas = object.Get<Engine::Canvas>(); canvas && Engine::Canvas::RootOf(object) == canvas) {
            out.push_back(canvas);
            return;
        }
        for (Engine::SceneObject* child : object.Children()) Collect(*child, out);
    }

    Box ToScreen(const Engine::RectNode& node, const Engine::Canvas& canvas, float x0, float y0, float x1, float y1) const
    {
        Box b;
        for (const Engine::Vec2 p : {Engine::Vec2{x0, y0}, Engine::Vec2{x0, y1}, Engine::Vec2{x1, y0}, Engine::Vec2{x1, y1}}) {
            const Engine::Vec2 s = canvas.WorldToScreen(node.LocalToWorld({p.x, p.y, 0}));
            b.Add(s.x, s.y);
        }
        return b;
    }

    void Walk(const Engine::SceneObject& object, const Engine::Canvas& canvas, float alpha, std::optional<Box> clip,
              std::vector<Element>& out)
    {
        if (!object.IsActiveSelf()) return;
        if (const auto* group = object.Get<Engine::CanvasGroup>(); group && group->IsEnabled()) alpha *= group->alpha;
        if (const auto* mask = object.Get<Engine::RectMask>(); mask && mask->IsEnabled()) {
            const Engine::PixelRect r = mask->ScreenRect();
            const Box m{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height)};
            clip = clip ? clip->Clipped(m) : m;
        }
        const auto* node = object.Get<Engine::RectNode>();
        if (node && !node->IsCollapsed()) {
            for (const Engine::Graphic* graphic : object.GetAll<Engine::Graphic>()) {
                if (!graphic->IsEnabled() || graphic->color.a * alpha < 0.15f) continue;
                Element e = Measure(*graphic, *node, canvas);
                if (clip) e.box = e.box.Clipped(*clip);
                if (e.box.Empty()) continue;
                e.object = &object;
                e.order = order_++;
                e.opaque = e.opaque && graphic->color.a * alpha >= 0.95f;
                out.push_back(std::move(e));
            }
        }
        for (const Engine::SceneObject* child : object.Children()) Walk(*child, canvas, alpha, clip, out);
    }

    Element Measure(const Engine::Graphic& graphic, const Engine::RectNode& node, const Engine::Canvas& canvas) const
    {
        Element e;
        Engine::UiGeometry geometry;
        graphic.Populate(geometry);
        const auto* image = dynamic_cast<const Engine::UiImage*>(&graphic);
        const auto* label = dynamic_cast<const Engine::Label*>(&graphic);
        if (label) {
            e.text = true;
            for (const auto& v : geometry.vertices) {
                const Engine::Vec2 s = canvas.WorldToScreen(node.LocalToWorld({v.position.x, v.position.y, 0}));
                e.box.Add(s.x, s.y);
            }
            return e;
        }
        const Engine::Rect r = node.Rect();
        if (image) {
            e.dimmer = graphic.Object().Name() == "Dimmer";
            e.fill = image->type == Engine::ImageType::Filled;
            e.opaque = !e.dimmer;
            if (image->sprite) {
                e.sprite = image->sprite->name;
                e.text = IsTextPicture(e.sprite);
                e.light = IsLight(e.sprite);
                const auto& texture = image->sprite->GetTexture();
                // Each quad maps a rectangle of the sheet onto a rectangle of the node.
                for (std::size_t q = 0; q + 3 < geometry.vertices.size(); q += 4) {
                    Box at, uv;
                    for (std::size_t k = q; k < q + 4; ++k) {
                        at.Add(geometry.vertices[k].position.x, geometry.vertices[k].position.y);
                        uv.Add(geometry.vertices[k].uv.x, geometry.vertices[k].uv.y);
                    }
                    std::optional<Box> solid = texture ? Sheets().OpaquePart(*texture, uv) : std::nullopt;
                    if (solid && solid->Empty()) continue;
                    Box part = at;
                    if (solid && uv.x1 > uv.x0 && uv.y1 > uv.y0) {
                        const auto mapX = [&](float u) { return at.x0 + (u - uv.x0) / (uv.x1 - uv.x0) * (at.x1 - at.x0); };
                        const auto mapY = [&](float v) { return at.y0 + (v - uv.y0) / (uv.y1 - uv.y0) * (at.y1 - at.y0); };
                        part = {mapX(solid->x0), mapY(solid->y0), mapX(solid->x1), mapY(solid->y1)};
                    }
                    e.box.Add(ToScreen(node, canvas, part.x0, part.y0, part.x1, part.y1));
                }
                return e;
            }
        }
        // A plain rectangle, a raw picture or a mesh: its whole node.
        e.opaque = (image != nullptr || dynamic_cast<const Engine::RawImage*>(&graphic) != nullptr) && !e.dimmer;
        e.box = ToScreen(node, canvas, r.x, r.y, r.x + r.width, r.y + r.height);
        return e;
    }

    // Marks the dimmed backdrop and what is hidden under an opaque image drawn later.
    static void Classify(std::vector<Element>& all)
    {
        int lastDimmer = -1;
        for (const Element& e : all)
            if (e.dimmer) lastDimmer = std::max(lastDimmer, e.order);
        for (Element& e : all) e.backdrop = e.order < lastDimmer || e.dimmer;
        for (Element& e : all)
            for (const Element& above : all)
                if (above.order > e.order && above.opaque && above.box.Holds(e.box, 0.0f)) {
                    e.hidden = true;
                    break;
                }
    }

    GameSceneDriver& game_;
    int order_ = 0;
};

bool Related(const Element& a, const Element& b)
{
    return a.object == b.object || a.object->IsDescendantOf(*b.object) || b.object->IsDescendantOf(*a.object);
}

// The image is what the text's container is drawn on: the first thing drawn in the nearest object
// holding both (a panel's background under a title that overhangs the panel's edge).
bool ContainerBackground(const Element& image, const Element& text, const std::vector<Element>& all)
{
    if (image.order > text.order) return false;
    const Engine::SceneObject* common = image.object->Parent();
    while (common && !text.object->IsDescendantOf(*common)) common = common->Parent();
    if (!common) return false;
    for (const Element& e : all)
        if (e.order < image.order && (e.object == common || e.object->IsDescendantOf(*common))) return false;
    return true;
}

// A popup's text this close to a dimmed text showing through reads as part of it.
constexpr float BackdropTextGap = 32;

// The text lies wholly on an opaque image of the popup drawn before it (its panel): it cannot be read
// as part of what shows through the dimmer.
bool OnOwnPanel(const Element& text, const std::vector<Element>& all)
{
    for (const Element& e : all)
        if (!e.backdrop && e.opaque && !e.text && e.order < text.order && e.box.Holds(text.box)) return true;
    return false;
}

// Every collision of one screen, one line each.
std::vector<std::string> Collisions(const std::vector<Element>& all)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Element& a = all[i];
        if (a.hidden || a.backdrop) continue;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const Element& b = all[j];
            if (i == j || b.hidden || b.dimmer || b.light || !a.text || Related(a, b)) continue;
            if (b.text && b.backdrop) {
                if (!OnOwnPanel(a, all) && a.box.Grown(BackdropTextGap).Overlaps(b.box))
                    found.push_back("text against the backdrop's: " + a.Name() + " and " + b.Name());
                continue;
            }
            if (!a.box.Overlaps(b.box)) continue;
            if (b.text) {
                if (j < i) continue;  // each pair once
                found.push_back("text on text: " + a.Name() + " and " + b.Name());
            } else if (!b.backdrop && !b.box.Holds(a.box) && !ContainerBackground(b, a, all)) {
                found.push_back("text on an icon: " + a.Name() + " and " + b.Name());
            }
        }
    }
    for (const Element& fill : all) {
        if (!fill.fill || fill.hidden || fill.backdrop) continue;
        for (const Element& track : all)
            if (track.object == fill.object->Parent() && !track.box.Holds(fill.box, 1.0f))
                found.push_back("a fill past its track: " + fill.Name() + " in " + track.Name());
    }
    return found;
}

// The screen rectangles of the board's bottles.
std::vector<Box> BottleBoxes(GameSceneDriver& game)
{
    std::vector<Box> boxes;
    View::BoardView* board = game.Board();
    Engine::Camera* camera = game.WorldCamera();
    if (!board || !camera || !board->Object().IsActiveInTree()) return boxes;
    for (View::BottleView* bottle : board->Bottles()) {
        if (!bottle || !bottle->Object().IsActiveInTree()) continue;
        const Engine::Rect r = bottle->HitArea().WorldBounds();
        Box b;
        for (const Engine::Vec3 p : {Engine::Vec3{r.x, r.y, 0}, Engine::Vec3{r.x + r.width, r.y + r.height, 0}}) {
            const Engine::Vec3 s = camera->WorldToScreen(p);
            b.Add(s.x, s.y);
        }
        boxes.push_back(b);
    }
    return boxes;
}

std::vector<std::string> TipOverBottles(GameSceneDriver& game, const std::vector<Element>& all)
{
    std::vector<std::string> found;
    const Engine::SceneObject* panel = game.IsShown("UI/SafeArea/Tip/Panel") ? game.Find("UI/SafeArea/Tip/Panel") : nullptr;
    if (!panel) return found;
    Box tip;
    for (const Element& e : all)
        if (e.object == panel || e.object->IsDescendantOf(*panel)) tip.Add(e.box);
    const std::vector<Box> bottles = BottleBoxes(game);
    for (std::size_t i = 0; i < bottles.size(); ++i)
        if (tip.Overlaps(bottles[i], 0.0f))
            found.push_back("the tip " + Describe(tip) + " covers bottle " + std::to_string(i) + " " + Describe(bottles[i]));
    return found;
}

struct Case {
    std::string stop;
    bool notch = false;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.stop << (c.notch ? " on the notched phone" : " on the phone"); }

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.stop + (info.param.notch ? "_notch" : "_phone");
    // Test names take letters, digits and underscores only ("pour-0.30" becomes "pour_0_30").
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<Case> EveryStop()
{
    std::vector<Case> cases;
    for (const TourStop& stop : ScreenTour())
        for (const bool notch : {false, true}) cases.push_back({stop.name, notch});
    return cases;
}

class ScreenOverlapTest : public testing::TestWithParam<Case> {};

TEST_P(ScreenOverlapTest, NothingAPlayerReadsIsCovered)
{
    const std::vector<TourStop> tour = ScreenTour();
    const auto stop = std::find_if(tour.begin(), tour.end(), [&](const TourStop& s) { return s.name == GetParam().stop; });
    ASSERT_NE(stop, tour.end());
    GameSceneOptions options = GetParam().notch ? GameSceneOptions::NotchedPhone() : GameSceneOptions::Phone();
    if (stop->prepare) stop->prepare(options);
    GameSceneDriver game(options);
    ASSERT_TRUE(game.Booted()) << game.BootError();
    ASSERT_TRUE(stop->reach(game)) << "the state was not reached";

    const std::vector<Element> all = ScreenReader(game).Read();
    ASSERT_FALSE(all.empty());
    // BRIMWELL_OVERLAP_DUMP=1 lists everything measured, for looking into a report.
    if (std::getenv("BRIMWELL_OVERLAP_DUMP"))
        for (const Element& e : all)
            std::cout << e.order << (e.text ? " text " : " image ") << (e.backdrop ? "backdrop " : "") << (e.hidden ? "hidden " : "")
                      << (e.opaque ? "opaque " : "") << e.Name() << "\n";
    std::vector<std::string> found = Collisions(all);
    const std::vector<std::string> tip = TipOverBottles(game, all);
    found.insert(found.end(), tip.begin(), tip.end());
    std::string report;
    for (const std::string& line : found) report += "\n  " + line;
    EXPECT_TRUE(found.empty()) << found.size() << " collisions:" << report;
}

INSTANTIATE_TEST_SUITE_P(EveryState, ScreenOverlapTest, testing::ValuesIn(EveryStop()), CaseName);

}  // namespace
}  // namespace Brimwell::Testing

namespace Brimwell::Testing {
namespace {

// The tip on every board size the stages bring a mechanic on: the first such stage of each size,
// started as a new player would (its tip up), on both shapes.
struct BoardCase {
    int containers = 0;
    bool notch = false;
};

void PrintTo(const BoardCase& c, std::ostream* out)
{
    *out << c.containers << " bottles" << (c.notch ? " on the notched phone" : " on the phone");
}

std::string BoardCaseName(const testing::TestParamInfo<BoardCase>& info)
{
    return std::to_string(info.param.containers) + (info.param.notch ? "_bottles_notch" : "_bottles_phone");
}

std::vector<BoardCase> BoardSizes()
{
    std::vector<BoardCase> cases;
    for (int n = 5; n <= 16; ++n)
        for (const bool notch : {false, true}) cases.push_back({n, notch});
    return cases;
}

class TipPlacementTest : public testing::TestWithParam<BoardCase> {};

TEST_P(TipPlacementTest, LeavesEveryBottleInSight)
{
    GameSceneDriver game(GetParam().notch ? GameSceneOptions::NotchedPhone() : GameSceneOptions::Phone());
    ASSERT_TRUE(game.Booted()) << game.BootError();
    ASSERT_TRUE(WaitForHome(game));
    const int n = GetParam().containers;
    const int id = FirstStageWhere(game, [n](const Puzzle::StageDefinition& s) {
        return s.containerCount == n && s.specialRules != Puzzle::StageRuleFlags::None;
    });
    if (id == 0) GTEST_SKIP() << "no stage of " << n << " bottles has a mechanic";
    ASSERT_TRUE(PlayStage(game, id, false));
    game.Seconds(1.2);
    ASSERT_TRUE(game.IsShown("UI/SafeArea/Tip")) << "stage " << id << " shows no tip";
    ASSERT_EQ(static_cast<int>(game.Board()->Bottles().size()), n);

    const std::vector<Element> all = ScreenReader(game).Read();
    std::string report;
    for (const std::string& line : TipOverBottles(game, all)) report += "\n  " + line;
    EXPECT_TRUE(report.empty()) << "stage " << id << ":" << report;
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, TipPlacementTest, testing::ValuesIn(BoardSizes()), BoardCaseName);

}  // namespace
}  // namespace Brimwell::Testing
