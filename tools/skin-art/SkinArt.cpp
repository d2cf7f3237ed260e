// Pictures of the bottle skins, for looking at them.
//
//   skin-art sheet [--out file.png]       the preview bake of every bottle design, in catalog order
//   skin-art capacities [--out file.png]  three skins baked at capacities 2, 4 and 8, back, a liquid
//                                         column and front composited the way the board draws them
//   skin-art styles [--out file.png]      one bottle per glass fill, wall, rim, collar and base style
//   skin-art looks ID... [--out file.png] the previews of the named designs at the shop's size
//   skin-art board [--out file.png]       four worn skins on bottle views with their effects, at 0, 0.5
//                                         and 1 s side by side
//   skin-art preview [ID] [--out file.png] the shop's bottle preview of one design (a 300 x 790 preview
//                                         on a canvas of scale 1) with its sweep, halo and glints, at 0,
//                                         0.5 and 1 s side by side
//
// Pictures go over the game's violet so they read as they will on screen. The shaders and the art
// catalog are the project's own (assets/).
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottlePreviewView.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/board/BottleView.h"
#include "puzzle/Board.h"
#include "puzzle/PuzzleLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;
using View::BottleLook;
using View::BottleLooks;
using View::BottleSkinRenderer;

namespace {

// Alpha is 1 because Over assumes an opaque pixel beneath and writes 255 back, so a sheet that
// starts in this colour stays a valid ground for one paste after another.
const Color Backdrop{0.22f, 0.16f, 0.5f, 1};

using Rgba = std::array<std::uint8_t, 4>;

// Clamping comes before the scaling, so a sum slightly above 1 gives 255 instead of wrapping round
// to a dark byte. Halves round up: 0.5 becomes 127.5 and then 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Premultiplied `top` (as every render target holds it) over the opaque pixel `under`.
Rgba Over(Rgba under, Rgba top) {
    const float a = top[3] / 255.0f;
    Rgba out{};
    // The top colour is not multiplied by its alpha here, since it already has been; doing it
    // again would darken soft edges. The sum is on the 0 to 255 scale and is divided for Byte: top
    // 128 with alpha 128 over 100 gives 128 + 100 * 0.498 = 177.8, stored as 178.
    for (int i = 0; i < 3; ++i) out[i] = Byte((top[i] + under[i] * (1 - a)) / 255.0f);
    out[3] = 255;
    return out;
}

// Blends a picture into the sheet with its lower left corner at (left, bottom); rows count upwards
// from the bottom.
void Paste(Image& sheet, const Image& picture, int left, int bottom) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int sx = left + x, sy = bottom + y;
            // Pixels that fall outside the sheet are dropped, so a picture wider or taller than
            // the room left for it, or a negative corner, is cropped and never reaches Set.
            if (sx < 0 || sy < 0 || sx >= sheet.Width() || sy >= sheet.Height()) continue;
            sheet.Set(sx, sy, Over(sheet.At(sx, sy), picture.At(x, y)));
        }
}

// Bakes one look at the given size and reads it back into an Image. The pixels keep their
// premultiplied alpha, which is what Paste expects.
Image Preview(const BottleLook& look, int w, int h) {
    auto target = RenderTarget::Create(w, h);
    BottleSkinRenderer::BakePreview(&look, target.get());
    // ReadPixels takes no target of its own, so the baked one is made active for the read. It is
    // released again below, before the target goes out of scope.
    Graphics::SetActiveTarget(target.get());
    Image image = Graphics::ReadPixels();
    Graphics::SetActiveTarget(nullptr);
    return image;
}

// Reads a texture back by drawing it into a target of the same size. One pixel covers one texel,
// and gl_FragCoord lies on pixel centres, so textureLod at level 0 hits texel centres and nothing
// is resampled. Blending is off, so the alpha arrives unchanged.
Image Pixels(const std::shared_ptr<Texture>& texture) {
    // Static, so the shader is built once, on the first call; that call has to come after the
    // graphics device exists.
    static auto shader = Shader::FromSource("Tools/ShowTexture", R"(
uniform sampler2D _MainTex;
uniform vec4 _Size;
#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = textureLod(_MainTex, gl_FragCoord.xy / _Size.xy, 0.0); }
)");
    Material show(shader);
    show.SetTexture("_MainTex", texture);
    show.SetVector("_Size", {static_cast<float>(texture->Width()), static_cast<float>(texture->Height()), 0, 0});
    auto target = RenderTarget::Create(texture->Width(), texture->Height());
    Graphics::Blit(target.get(), &show, 0);
    // Nothing sets the active target before this read, unlike in Preview: it counts on Blit having
    // left its destination active.
    Image image = Graphics::ReadPixels();
    Graphics::SetActiveTarget(nullptr);
    return image;
}

int Sheet(const std::string& out) {
    constexpr int CellW = 150, CellH = 330, Columns = 12;
    const auto& all = BottleLooks::All();
    // Rounds up so that a part-filled last row gets its space: 25 looks in 12 columns give (25 +
    // 11) / 12 = 3 rows.
    const int rows = static_cast<int>((all.size() + Columns - 1) / Columns);
    Image sheet(Columns * CellW, rows * CellH, Backdrop);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int col = static_cast<int>(i % Columns);
        const int row = static_cast<int>(i / Columns);
        // The row is flipped because Paste counts from the bottom while the catalog should read
        // from the top. With 3 rows, look 13 is column 1, row 1 and lands at x 150, y 330; look 0
        // lands at y 660.
        Paste(sheet, Preview(*all[i], CellW, CellH), col * CellW, (rows - 1 - row) * CellH);
    }
    sheet.SavePng(out);
    std::cout << "wrote " << out << " (" << all.size() << " looks)\n";
    return 0;
}

// The liquid column of the bottle frame, in canvas pixels: 124 wide, floor 15 above the bottle's
// bottom, bottom corners of radius 40, filled `units` slots of 100.
void PourLiquid(Image& canvas, int units, const std::vector<Color>& colors) {
    // The margin below the bottle in the baked picture is added first, so py in the loop is the
    // height above the liquid's floor.
    const float bottom = static_cast<float>(BottleSkinRenderer::MarginBottom) + 15.0f;
    const float centre = canvas.Width() / 2.0f;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            // The half pixel measures from pixel centres, which keeps the column symmetric about
            // the middle of the canvas.
            const float px = x + 0.5f - centre, py = y + 0.5f - bottom;
            if (py < 0 || py >= units * 100.0f || std::abs(px) > 62) continue;
            // Position relative to the centre of the corner's arc, which is 62 - 40 = 22 from the
            // axis and 40 above the floor. Taking the absolute value of px lets one test serve
            // both corners.
            const float cx = std::abs(px) - 22, cy = py - 40;
            // Only the square outside the arc centre and below it is rounded off; 1600 is the
            // radius squared. At px 60, py 5 the offsets are 38 and -35, their squares add up to
            // 2669, and the pixel is left out.
            if (cx > 0 && cy < 0 && cx * cx + cy * cy > 1600) continue;
            // Each 100 px slot takes the next colour and the list wraps when there are more slots
            // than colours: py 250 is slot 2, and with two colours that is colour 0 again. The
            // list must not be empty, as its size is the divisor.
            const Color& c = colors[static_cast<std::size_t>(py / 100) % colors.size()];
            // Each slot brightens from 0.85 at its floor to almost 1 at its top, so the step back
            // to 0.85 marks the border even between slots of one colour.
            const float shade = 0.85f + 0.15f * std::fmod(py, 100.0f) / 100.0f;
            // Set replaces the pixel instead of blending, so the liquid hides the back layer
            // wherever it is poured.
            canvas.Set(x, y, {Byte(c.r * shade), Byte(c.g * shade), Byte(c.b * shade), 255});
        }
}

int Capacities(const std::string& out) {
    const char* ids[] = {"bottle_sky", "bottle_champion", "bottle_lava_core"};
    const int capacities[] = {2, 4, 8};
    const int cellW = 230, cellH = 960;
    // Nine cells: three skins times three capacities, all in one row.
    Image sheet(9 * cellW, cellH, Backdrop);
    int cell = 0;
    for (const char* id : ids) {
        const auto look = BottleLooks::Get(id);
        for (const int c : capacities) {
            std::shared_ptr<Texture> back, front;
            // Bake hands its two layers back through the last two arguments. They stay textures,
            // so Pixels has to fetch them before they can be composited.
            BottleSkinRenderer::Bake(look.get(), c, back, front);
            const Image b = Pixels(back), f = Pixels(front);
            Image canvas(b.Width(), b.Height(), Backdrop);
            // The order is the effect: back, then liquid, then front, so that the front's
            // highlights and walls lie over the liquid and the back shows only around it.
            Paste(canvas, b, 0, 0);
            // One slot stays empty, so the glass above the liquid can be seen as well: capacity 4
            // is poured with 3 units, capacity 2 with 1.
            PourLiquid(canvas, c - 1, look->PreviewLiquid);
            Paste(canvas, f, 0, 0);
            // Centred in its cell across, and set 10 px up from the sheet's bottom, so bottles of
            // different heights stand on one line.
            Paste(sheet, canvas, cell * cellW + (cellW - canvas.Width()) / 2, 10);
            ++cell;
        }
    }
    sheet.SavePng(out);
    std::cout << "wrote " << out << "\n";
    return 0;
}

int Styles(const std::string& out) {
    using namespace View;
    std::vector<BottleLook> looks;
    // Appends a bottle with shared glass, ink, wall and liquid, so each entry below needs to state
    // only what it shows off. The reference points into the vector and the next add may move the
    // elements, so it must be used up before add is called again.
    const auto add = [&](const std::string& name) -> BottleLook& {
        BottleLook& l = looks.emplace_back(name);
        l.Glass("#D8F0FF", "#9AD0F4", 1.8f).WithInk("#14284A").WithWall(WallStyle::Gradient, "#8AD0FF", "#3A8AD0", 12, 2, 0.6f);
        l.WithPreview({"#FF3B47", "#FFD83A", "#2F7BFF"});
        return l;
    };
    // Fills.
    add("fill none");
    add("fill motifs").WithFill(GlassFill::Motifs, "#FFFFFF", 0.7f, 20, 30, Motif::Star);
    add("fill dots").WithFill(GlassFill::Dots, "#FFFFFF", 0.6f, 12, 26);
    add("fill stripes").WithFill(GlassFill::Stripes, "#FFFFFF", 0.6f, 10, 28);
    add("fill marble").WithFill(GlassFill::Marble, "#FFFFFF", 0.7f, 0, 34, Motif::Dot, "#4A7AB0", 5);
    add("fill galaxy").WithFill(GlassFill::Galaxy, "#FF8AE0", 0.8f, 55, 0, Motif::Dot, "#5AC8FF", 7);
    add("fill bubbles").WithFill(GlassFill::Bubbles, "#FFFFFF", 0.7f, 16, 30);
    add("fill waves").WithFill(GlassFill::Waves, "#FFFFFF", 0.6f, 10, 28);
    add("fill motif bands").WithFill(GlassFill::MotifBands, "#FFFFFF", 0.7f, 22, 32, Motif::Hexagon);
    // Walls.
    add("wall flat").WithWall(WallStyle::Flat, "#3A8AD0", std::nullopt, 13, 2, 0.5f);
    // Needs no call of its own, since the base look from add already has the gradient wall.
    add("wall gradient");
    add("wall metal").WithWall(WallStyle::Metal, "#FFFFFF", "#7A8694", 13, 2, 1);
    add("wall stripes").WithWall(WallStyle::Stripes, "#FF3B47", "#FFFFFF", 13, 2, 0.5f, 26);
    add("wall rainbow").WithWall(WallStyle::Rainbow, "#FFFFFF", std::nullopt, 13, 2, 0.5f);
    add("wall neon").Glass("#2A3A6A", "#0A0E24", 2.4f, 0.4f).WithWall(WallStyle::Neon, "#22D3EE", std::nullopt, 12, 2, 0).WithGlow("#22D3EE", 8, 0.55f, 0.4f);
    // Rims.
    const RimStyle rims[] = {RimStyle::Pill, RimStyle::Thick, RimStyle::Beads, RimStyle::Crown, RimStyle::Double, RimStyle::Scallop};
    for (const RimStyle r : rims) {
        BottleLook& l = add("rim");
        // The rims share their colours; Thick alone gets the true flag, and Crown the larger last
        // value, 18 against 16. Crown also gets gems below.
        l.WithRim(r, "#FFFFFF", "#FFD040", "#B07818", r == RimStyle::Thick, 0, r == RimStyle::Crown ? 18 : 16);
        if (r == RimStyle::Crown) l.WithCrownGems("#FF3B5A");
    }
    // Collars and bases.
    const CollarStyle collars[] = {CollarStyle::Band, CollarStyle::Studs, CollarStyle::Rope, CollarStyle::Double};
    for (const CollarStyle k : collars) add("collar").WithCollar(k, "#FFE08A", "#B07818", "#FF4A5E", k == CollarStyle::Double);
    add("base cup").WithBase(BaseStyle::Cup, "#D8A060", "#7A4E1E", false, 40);
    add("base stand").WithBase(BaseStyle::Stand, "#FFE08A", "#A86E14", true, 40);
    constexpr int CellW = 150, CellH = 330, Columns = 9;
    const int rows = static_cast<int>((looks.size() + Columns - 1) / Columns);
    Image sheet(Columns * CellW, rows * CellH, Backdrop);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const int col = static_cast<int>(i % Columns);
        const int row = static_cast<int>(i / Columns);
        Paste(sheet, Preview(looks[i], CellW, CellH), col * CellW, (rows - 1 - row) * CellH);
    }
    sheet.SavePng(out);
    // The total is counted but the breakdown is fixed text, so a bottle added above needs its
    // number changed here too: 9 + 6 + 6 + 4 + 2 = 27, three full rows of nine.
    std::cout << "wrote " << out << " (" << looks.size() << " bottles: 9 fills, 6 walls, 6 rims, 4 collars, 2 bases)\n";
    return 0;
}

int Looks(const std::vector<std::string>& ids, const std::string& out) {
    constexpr int CellW = 300, CellH = 790;
    // The width follows the number of ids, so the list must not be empty; main turns an empty one
    // away before calling.
    Image sheet(static_cast<int>(ids.size()) * CellW, CellH, Backdrop);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An unknown id is only reported. Its cell is still drawn from what Get returns, so the
        // other designs keep their places in the picture.
        if (!BottleLooks::Has(ids[i])) std::cerr << "skin-art: no look " << ids[i] << "; the plain glass instead\n";
        Paste(sheet, Preview(*BottleLooks::Get(ids[i]), CellW, CellH), static_cast<int>(i) * CellW, 0);
    }
    sheet.SavePng(out);
    std::cout << "wrote " << out << "\n";
    return 0;
}

// Four worn skins on the board, at 0, 0.5 and 1 s: the sweep, the halo's breath and the glints.
int Board(const std::string& out) {
    const char* ids[] = {"bottle_champion", "bottle_lava_core", "bottle_diamond", "bottle_galaxy_deluxe"};
    const std::string assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";
    // Declared before the driver, which holds its address: locals are destroyed in reverse order,
    // so the display outlives the driver.
    GlDisplay display;
    AppOptions app;
    app.display.width = 720;
    app.display.height = 640;
    app.display.vsync = false;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "skin-art: could not open the headless display\n";
        return 1;
    }
    // Kept outside the Load callback because the skin renderer is set up with a bare pointer to
    // the catalog, and the frames stepped later still run after the callback has returned.
    std::shared_ptr<const View::ArtCatalog> art;
    driver.GetApp().Load([&](Scene& scene) {
        View::ArtCatalogLoad load = View::ArtCatalogReader::Read(assets);
        for (const std::string& error : load.errors) std::cerr << "art catalog: " << error << "\n";
        art = load.catalog;
        BottleSkinRenderer::Setup(art.get());
        auto& camera = scene.CreateObject("Camera").Add<Camera>();
        // Half of 4.8 units over 640 px makes about 133 px a unit, so the 720 px width shows 5.4
        // units.
        camera.halfHeight = 2.4f;
        camera.clearColor = Backdrop;
        camera.Object().Transform().SetLocalPosition({0, 1.85f, 0});
        const Puzzle::Board board(Puzzle::PuzzleLayout(4, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}}));
        SceneObject& row = scene.CreateObject("Bottles");
        for (int i = 0; i < 4; ++i) {
            View::BottleView& view = View::BottleView::Create(&row, art, i, 4);
            // Places the bottles at x -1.8, -0.6, 0.6 and 1.8, symmetric about the camera.
            view.Object().Transform().SetLocalPosition({-1.8f + 1.2f * static_cast<float>(i), 0, 0});
            view.SetSkin(ids[i]);
            view.Render(board, i, 0, -1, 0);
        }
    });
    std::vector<Image> shots;
    for (int shot = 0; shot < 3; ++shot) {
        // Thirty frames are half a second at 60 a second. The first picture takes one step, so
        // that a frame has been drawn; the three are taken after 1, 31 and 61 steps.
        if (shot > 0) driver.Step(30);
        else driver.Step(1);
        // Each shot goes through a temporary file beside the output, such as skin-board.png.0.png,
        // which is read back and removed at once.
        const std::string path = out + "." + std::to_string(shot) + ".png";
        if (!driver.Screenshot(path)) {
            std::cerr << "skin-art: could not write " << path << "\n";
            return 1;
        }
        shots.push_back(Image::LoadPng(path));
        std::filesystem::remove(path);
    }
    driver.Close();
    // Three shots and two gaps of 10 px, so 720 px shots make a sheet 2180 wide. The darker ground
    // shows only in the gaps.
    Image sheet(shots[0].Width() * 3 + 20, shots[0].Height(), Color{0.1f, 0.08f, 0.2f, 1});
    for (int i = 0; i < 3; ++i) Paste(sheet, shots[static_cast<std::size_t>(i)], i * (shots[0].Width() + 10), 0);
    sheet.SavePng(out);
    std::cout << "wrote " << out << " (0, 0.5 and 1 s)\n";
    return 0;
}

// One design in the shop's preview panel, at 0, 0.5 and 1 s: the sweep crossing the glass, the halo's
// breath and the glints flashing.
int Preview(const std::string& id, const std::string& out) {
    if (!BottleLooks::Has(id)) std::cerr << "skin-art: no look " << id << "; the plain glass instead\n";
    const std::string assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";
    GlDisplay display;
    AppOptions app;
    app.display.width = 400;
    app.display.height = 860;
    app.display.vsync = false;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::cerr << "skin-art: could not open the headless display\n";
        return 1;
    }
    std::shared_ptr<const View::ArtCatalog> art;
    driver.GetApp().Load([&](Scene& scene) {
        View::ArtCatalogLoad load = View::ArtCatalogReader::Read(assets);
        for (const std::string& error : load.errors) std::cerr << "art catalog: " << error << "\n";
        art = load.catalog;
        SceneObject& eye = scene.CreateObject("Camera");
        eye.Transform().SetLocalPosition({0, 0, -10});
        Camera& camera = eye.Add<Camera>();
        camera.clearColor = Backdrop;
        SceneObject& root = scene.CreateObject("UI");
        Canvas& canvas = root.Add<Canvas>();
        canvas.worldCamera = &camera;
        canvas.planeDistance = 5;
        // At scale 1 a canvas unit is a pixel, so the 300 x 790 preview fits the 400 x 860 window
        // with 100 px of width and 70 of height to spare.
        canvas.SetScaleFactor(1);
        View::BottlePreviewView::Create(&root, *art, {0, 0}, {300, 790}).Show(BottleLooks::Get(id));
    });
    std::vector<Image> shots;
    for (int shot = 0; shot < 3; ++shot) {
        driver.Step(shot > 0 ? 30 : 1);
        const std::string path = out + "." + std::to_string(shot) + ".png";
        if (!driver.Screenshot(path)) {
            std::cerr << "skin-art: could not write " << path << "\n";
            return 1;
        }
        shots.push_back(Image::LoadPng(path));
        std::filesystem::remove(path);
    }
    driver.Close();
    Image sheet(shots[0].Width() * 3 + 20, shots[0].Height(), Color{0.1f, 0.08f, 0.2f, 1});
    for (int i = 0; i < 3; ++i) Paste(sheet, shots[static_cast<std::size_t>(i)], i * (shots[0].Width() + 10), 0);
    sheet.SavePng(out);
    std::cout << "wrote " << out << " (" << id << " at 0, 0.5 and 1 s)\n";
    return 0;
}

// Returns the exit status for a bad command line, so callers can write return Usage(); failures
// while drawing exit with 1 instead.
int Usage() {
    std::cerr << "usage: skin-art sheet|capacities|styles [--out file.png]\n"
                 "       skin-art looks ID... [--out file.png]\n"
                 "       skin-art board [--out file.png]\n"
                 "       skin-art preview [ID] [--out file.png]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string mode = argv[1];
    std::string out = "skin-" + mode + ".png";
    std::vector<std::string> ids;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // An --out with no value after it fails this test, and the leading dashes keep it from
        // being taken as an id, so it ends in the usage text.
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if ((mode == "looks" || (mode == "preview" && ids.empty())) && a.rfind("--", 0) != 0) ids.push_back(a);
        else return Usage();
    }
    if (mode != "sheet" && mode != "capacities" && mode != "styles" && mode != "looks" && mode != "board" &&
        mode != "preview")
        return Usage();
    if (mode == "looks" && ids.empty()) return Usage();
    try {
        // The last argument 0 keeps a driver already chosen in the environment. It has to run
        // before a display is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::string assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";
        if (std::getenv("BRIMWELL_SHADERS") == nullptr) ShaderLibrary::SetRoot(assets + "/shaders");
        // These two open a display of their own through HeadlessDriver, so they branch off before
        // the hidden device below is created.
        if (mode == "board") return Board(out);
        if (mode == "preview") return Preview(ids.empty() ? std::string("bottle_galaxy_deluxe") : ids[0], out);
        GraphicsOptions options;
        options.title = "skin-art";
        // The window can be tiny because the remaining modes draw into render targets of their own
        // size and never show it.
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.vsync = false;
        // Not named again, but it must live until the mode returns: every bake and read back below
        // needs its context.
        auto device = GraphicsDevice::Create(options);
        const View::ArtCatalogLoad load = View::ArtCatalogReader::Read(assets);
        for (const std::string& error : load.errors) std::cerr << "art catalog: " << error << "\n";
        // The renderer gets a bare pointer, so load has to stay in scope while the sheets are
        // drawn.
        BottleSkinRenderer::Setup(load.catalog.get());
        if (!BottleSkinRenderer::IsReady()) {
            std::cerr << "skin-art: no skin material\n";
            return 1;
        }
        if (mode == "sheet") return Sheet(out);
        if (mode == "capacities") return Capacities(out);
        if (mode == "looks") return Looks(ids, out);
        // Only styles is left here, since the check of the mode above turned away all other names.
        return Styles(out);
    } catch (const std::exception& e) {
        std::cerr << "skin-art: " << e.what() << "\n";
        return 1;
    }
}
