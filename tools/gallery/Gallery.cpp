// The gallery: drives the real game, headless, to every screen state a player can reach (each from a
// fresh start, by the player's own taps, swipes and back key) and photographs it, on the reference phone
// (1080 x 1920) and on a tall phone with a notch (1080 x 2400, the top 100 px inset); then lays each
// shape's pictures out on one contact sheet with their names.
//
//   brimwell_gallery [--out DIR] [--only NAME[,NAME...]]... [--shape phone|notch|both]
//                    [--size W H] [--notch PX] [--jobs N] [--list]
//
// Writes DIR/1080x1920/<state>.png, DIR/1080x2400-notch/<state>.png, DIR/sheet-1080x1920.png and
// DIR/sheet-1080x2400-notch.png (DIR defaults to "gallery"). --only photographs the states named (a
// name unknown to the tour is an error); --size and --notch photograph on one screen of that size
// (1080 x 1920 unless given) with a notch of PX pixels at the top instead, into DIR/WxH or
// DIR/WxH-notchPX; --list prints the states' names and what each shows. A state the game could not be
// driven to is photographed as it stands and captioned "not reached"; the exit status is then 1. Every
// state boots the game afresh (a new player, a new graphics device) one after the other in this
// process; with --jobs N above 1 the states are shared out among N processes that each do the same
// with their share.
#include "engine/render/Image.h"
#include "engine/ui/GlyphBitmap.h"
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Testing;

namespace {

struct Shape {
    std::string name;
    GameSceneOptions options;
};

struct Picture {
    std::string name;
    std::string note;
    std::string file;
    bool reached = false;
    bool written = false;
};

// A box-filtered reduction by a whole factor.
Engine::Image Shrink(const Engine::Image& source, int factor)
{
    const int w = source.Width() / factor, h = source.Height() / factor;
    Engine::Image out(w, h);
    const auto& in = source.Bytes();
    auto& bytes = out.Bytes();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += in[static_cast<std::size_t>(((y * factor + dy) * source.Width() + x * factor + dx) * 4 + c)];
                bytes[static_cast<std::size_t>((y * w + x) * 4 + c)] = static_cast<std::uint8_t>(sum / (factor * factor));
            }
    return out;
}

void Blit(Engine::Image& sheet, const Engine::Image& tile, int left, int top)
{
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x) {
            const int sx = left + x, sy = sheet.Height() - 1 - (top + (tile.Height() - 1 - y));
            if (sx < 0 || sy < 0 || sx >= sheet.Width() || sy >= sheet.Height()) continue;
            sheet.Set(sx, sy, tile.At(x, y));
        }
}

// ASCII text with its baseline at (left, baseline), rows counted from the top of the sheet.
void Write(Engine::Image& sheet, const Engine::GlyphFace& face, const std::string& text, float size, int left, int baseline,
           std::array<std::uint8_t, 3> ink)
{
    float pen = static_cast<float>(left);
    for (const char c : text) {
        const Engine::GlyphBitmap glyph = face.Render(static_cast<char32_t>(static_cast<unsigned char>(c)), size, pen - static_cast<float>(static_cast<int>(pen)));
        for (int row = 0; row < glyph.height; ++row)
            for (int col = 0; col < glyph.width; ++col) {
                const int a = glyph.coverage[static_cast<std::size_t>(row * glyph.width + col)];
                if (a == 0) continue;
                const int x = static_cast<int>(pen) + glyph.left + col;
                const int yTop = baseline - glyph.top + row;
                const int y = sheet.Height() - 1 - yTop;
                if (x < 0 || y < 0 || x >= sheet.Width() || y >= sheet.Height()) continue;
                auto px = sheet.At(x, y);
                for (int k = 0; k < 3; ++k) px[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((ink[static_cast<std::size_t>(k)] * a + px[static_cast<std::size_t>(k)] * (255 - a)) / 255);
                sheet.Set(x, y, px);
            }
        pen += glyph.advance;
    }
}

void WriteSheet(const std::string& path, const std::string& title, const std::vector<Picture>& pictures)
{
    constexpr int Factor = 4, Columns = 6, Pad = 24, Caption = 64, Header = 90;
    std::vector<Engine::Image> tiles;
    for (const Picture& p : pictures) tiles.push_back(Shrink(Engine::Image::LoadPng(p.file), Factor));
    if (tiles.empty()) return;
    const int tw = tiles.front().Width(), th = tiles.front().Height();
    const int rows = (static_cast<int>(tiles.size()) + Columns - 1) / Columns;
    Engine::Image sheet(Pad + Columns * (tw + Pad), Header + rows * (th + Caption + Pad) + Pad, Engine::Color{0.1f, 0.1f, 0.12f, 1});
    const auto face = Engine::GlyphFace::Load(std::string(BRIMWELL_SOURCE_DIR) + "/assets/fonts/Vazirmatn-Bold.ttf");
    Write(sheet, *face, title, 44, Pad, 60, {240, 240, 240});
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int col = static_cast<int>(i) % Columns, row = static_cast<int>(i) / Columns;
        const int left = Pad + col * (tw + Pad), top = Header + row * (th + Caption + Pad);
        Blit(sheet, tiles[i], left, top);
        const Picture& p = pictures[i];
        Write(sheet, *face, p.name + (p.reached ? "" : "  (not reached)"), 24, left, top + th + 28,
              p.reached ? std::array<std::uint8_t, 3>{240, 240, 240} : std::array<std::uint8_t, 3>{255, 110, 110});
        Write(sheet, *face, p.note, 17, left, top + th + 54, {170, 170, 185});
    }
    sheet.SavePng(path);
}

// One state on one shape, in this process: boots, drives, photographs. Exit 0 when reached, 3 when
// the state could not be reached (the picture shows what is there), 1 when nothing could be written.
int PhotographOne(const Shape& shape, const TourStop& stop, const std::string& file)
{
    GameSceneOptions options = shape.options;
    if (stop.prepare) stop.prepare(options);
    GameSceneDriver game(options);
    if (!game.Booted()) {
        std::cerr << "brimwell_gallery: " << game.BootError() << "\n";
        return 1;
    }
    const bool reached = stop.reach(game);
    if (!game.Screenshot(file)) {
        std::cerr << "brimwell_gallery: could not write " << file << "\n";
        return 1;
    }
    for (const auto& entry : game.Log().Entries())
        if (entry.level == Engine::LogLevel::Error) std::cerr << "brimwell_gallery: " << stop.name << ": " << entry.text << "\n";
    return reached ? 0 : 3;
}

constexpr const char* PhoneName = "1080x1920";
constexpr const char* NotchedPhoneName = "1080x2400-notch";

// A screen of `width` x `height` with the top `notch` pixels inset, named as its pictures' folder.
Shape CustomShape(int width, int height, int notch)
{
    GameSceneOptions options;
    options.width = width;
    options.height = height;
    if (notch > 0) options.safeArea = Engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height - notch)};
    return {std::to_string(width) + "x" + std::to_string(height) + (notch > 0 ? "-notch" + std::to_string(notch) : ""), options};
}

// The shape a folder name stands for ("1080x1920", "1080x2400-notch", "540x960-notch40"); none when
// the name is none of them.
std::optional<Shape> ShapeNamed(const std::string& name)
{
    if (name == PhoneName) return Shape{name, GameSceneOptions::Phone()};
    if (name == NotchedPhoneName) return Shape{name, GameSceneOptions::NotchedPhone()};
    int width = 0, height = 0, notch = 0, used = 0;
    if (std::sscanf(name.c_str(), "%dx%d-notch%d%n", &width, &height, &notch, &used) == 3 ||
        std::sscanf(name.c_str(), "%dx%d%n", &width, &height, &used) == 2) {
        const Shape shape = CustomShape(width, height, notch);
        if (used == static_cast<int>(name.size()) && shape.name == name) return shape;
    }
    return std::nullopt;
}

// A whole number of at least `least`, or none.
std::optional<int> Whole(const char* text, int least)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < least || value > 100000) return std::nullopt;
    return static_cast<int>(value);
}

void Report(const std::string& shape, Picture& picture, int code)
{
    picture.reached = code == 0;
    picture.written = code == 0 || code == 3;
    std::cout << shape << " " << picture.name << (picture.reached ? "" : picture.written ? " (not reached)" : " (failed)")
              << "\n" << std::flush;
}

// Photographs every picture of the shape in this process, one boot after the other.
void PhotographAll(const Shape& shape, const std::vector<TourStop>& tour, std::vector<Picture>& pictures)
{
    for (Picture& picture : pictures)
        for (const TourStop& stop : tour)
            if (stop.name == picture.name) Report(shape.name, picture, PhotographOne(shape, stop, picture.file));
}

// Shares the pictures out among `jobs` processes, each photographing its share one after the other
// and telling the exit code of each picture back through a pipe.
void PhotographInProcesses(const Shape& shape, const std::vector<TourStop>& tour, std::vector<Picture>& pictures, int jobs)
{
    std::cout << std::flush;
    std::vector<std::pair<pid_t, int>> workers;
    for (int job = 0; job < jobs; ++job) {
        int ends[2];
        if (::pipe(ends) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            std::vector<Picture> mine;
            for (std::size_t i = static_cast<std::size_t>(job); i < pictures.size(); i += static_cast<std::size_t>(jobs)) {
                int code = 1;
                for (const TourStop& stop : tour)
                    if (stop.name == pictures[i].name) code = PhotographOne(shape, stop, pictures[i].file);
                const std::string line = std::to_string(i) + " " + std::to_string(code) + "\n";
                if (::write(ends[1], line.data(), line.size()) < 0) ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            break;
        }
        workers.emplace_back(pid, ends[0]);
    }
    for (const auto& [pid, fd] : workers) {
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = text.substr(at, end - at);
            const std::size_t space = line.find(' ');
            const auto index = static_cast<std::size_t>(std::stoul(line.substr(0, space)));
            if (index < pictures.size()) Report(shape.name, pictures[index], std::stoi(line.substr(space + 1)));
        }
    }
    // A share whose process died half-way leaves its remaining pictures unwritten.
    for (Picture& picture : pictures)
        if (!picture.reached && !picture.written && !std::filesystem::exists(picture.file))
            std::cout << shape.name << " " << picture.name << " (failed)\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string out = "gallery";
    std::set<std::string> only;
    std::string shapes = "both";
    int jobs = 1;
    std::optional<int> width, height, notch;
    bool list = false;
    const std::vector<TourStop> tour = ScreenTour();
    const auto usage = [] {
        std::cerr << "usage: brimwell_gallery [--out DIR] [--only NAME[,NAME...]]... [--shape phone|notch|both]\n"
                     "                        [--size W H] [--notch PX] [--jobs N] [--list]\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--one" && i + 3 < argc) {
            // One state on one shape, in this process (for a look at a single state from scripts).
            const std::string name = argv[i + 2], file = argv[i + 3];
            const std::optional<Shape> shape = ShapeNamed(argv[i + 1]);
            for (const TourStop& stop : tour)
                if (shape && stop.name == name) return PhotographOne(*shape, stop, file);
            return 2;
        }
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            std::string names = argv[++i];
            for (std::size_t start = 0; start <= names.size();) {
                const std::size_t comma = std::min(names.find(',', start), names.size());
                if (comma > start) only.insert(names.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (a == "--jobs" && i + 1 < argc && Whole(argv[i + 1], 1)) {
            jobs = *Whole(argv[++i], 1);
        } else if (a == "--shape" && i + 1 < argc && (std::string(argv[i + 1]) == "phone" || std::string(argv[i + 1]) == "notch" ||
                                                      std::string(argv[i + 1]) == "both")) {
            shapes = argv[++i];
        } else if (a == "--size" && i + 2 < argc && Whole(argv[i + 1], 64) && Whole(argv[i + 2], 64)) {
            width = Whole(argv[i + 1], 64);
            height = Whole(argv[i + 2], 64);
            i += 2;
        } else if (a == "--notch" && i + 1 < argc && Whole(argv[i + 1], 0)) {
            notch = Whole(argv[++i], 0);
        } else if (a == "--list") {
            list = true;
        } else {
            return usage();
        }
    }
    if (list) {
        for (const TourStop& stop : tour) std::cout << stop.name << "  " << stop.note << "\n";
        return 0;
    }
    for (const std::string& name : only) {
        if (std::none_of(tour.begin(), tour.end(), [&](const TourStop& stop) { return stop.name == name; })) {
            std::cerr << "brimwell_gallery: no state is named '" << name << "' (--list names them)\n";
            return 2;
        }
    }
    std::vector<Shape> chosen;
    if (width || notch) {
        if (notch && *notch >= height.value_or(1920)) {
            std::cerr << "brimwell_gallery: the notch must be lower than the screen\n";
            return 2;
        }
        chosen.push_back(CustomShape(width.value_or(1080), height.value_or(1920), notch.value_or(0)));
    } else {
        if (shapes != "notch") chosen.push_back(*ShapeNamed(PhoneName));
        if (shapes != "phone") chosen.push_back(*ShapeNamed(NotchedPhoneName));
    }

    bool allReached = true;
    for (const Shape& shape : chosen) {
        const std::string folder = out + "/" + shape.name;
        std::filesystem::create_directories(folder);
        std::vector<Picture> pictures;
        for (const TourStop& stop : tour)
            if (only.empty() || only.count(stop.name)) pictures.push_back({stop.name, stop.note, folder + "/" + stop.name + ".png"});
        if (jobs > 1 && pictures.size() > 1)
            PhotographInProcesses(shape, tour, pictures, std::min(jobs, static_cast<int>(pictures.size())));
        else
            PhotographAll(shape, tour, pictures);
        std::vector<Picture> written;
        for (const Picture& p : pictures) {
            allReached = allReached && p.reached;
            if (p.written) written.push_back(p);
        }
        const std::string sheet = out + "/sheet-" + shape.name + ".png";
        WriteSheet(sheet, "Brimwell, every screen state, " + shape.name, written);
        std::cout << "wrote " << sheet << "\n";
    }
    return allReached ? 0 : 1;
}
