/*
 * Holds a picture as tightly packed RGBA bytes, four per pixel, with the bottom row first. LoadPng
 * and LoadAsset differ just in where the bytes come from; both end in Decode, which turns the rows
 * over, and SavePng turns a copy back. Premultiply and BleedTransparent change the pixels in
 * place, and their order matters: premultiplying sets the colour of fully transparent pixels to
 * zero, which wipes out what bleeding put there.
 */
#include "engine/render/Image.h"

#include "core/Errors.h"
#include "engine/assets/AssetReader.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Brimwell::Engine {

namespace {

// Clamps before scaling, so values outside 0..1 cannot wrap round in the byte. Halves round up:
// 0.5 gives 127.5 and so 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Swaps rows top to bottom in place; PNG files are stored top-down, our pictures bottom-up.
void FlipRows(std::vector<std::uint8_t>& bytes, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Stops at the middle: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        auto top = bytes.begin() + static_cast<std::ptrdiff_t>(y * stride);
        auto bottom = bytes.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(stride), bottom);
    }
}

}  // namespace

Image::Image(int width, int height, Color fill) : width_(width), height_(height) {
    // Checked before the size is worked out, since a negative number cast to size_t would ask for
    // a huge buffer.
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    const std::array<std::uint8_t, 4> px{ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    bytes_.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < bytes_.size(); i += 4) std::copy(px.begin(), px.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(i));
}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba) : width_(width), height_(height), bytes_(std::move(rgba)) {
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    // Looks at bytes_ because `rgba` has already been moved from. The match must be exact: 2 by 3
    // pixels need 24 bytes.
    if (bytes_.size() != static_cast<std::size_t>(width) * height * 4) {
        throw ArgumentError("The pixel data does not match the picture's size.", "rgba");
    }
}

std::array<std::uint8_t, 4> Image::At(int x, int y) const {
    CheckIndex(x, width_);
    CheckIndex(y, height_);
    // In a picture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36. x is checked on its own
    // because one past the row's end would land in the next row.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
}

void Image::Set(int x, int y, std::array<std::uint8_t, 4> rgba) {
    CheckIndex(x, width_);
    CheckIndex(y, height_);
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    std::copy(rgba.begin(), rgba.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(i));
}

Image Image::LoadPng(const std::string& path) {
    const std::string bytes = FileAssetReader::ReadWholeFile(path, "The picture '" + path + "'", IAssetReader::MaxBytes);
    return Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path);
}

Image Image::LoadAsset(const std::string& name) {
    const std::vector<std::uint8_t> bytes = Assets::ReadBytes(name);
    return Decode(bytes.data(), bytes.size(), name);
}

Image Image::Decode(const std::uint8_t* bytes, std::size_t size, const std::string& name) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // stb_image takes the length as an int, and a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::runtime_error("Cannot read the picture '" + name + "': it is too large.");
    // The final 4 forces RGBA whatever the source holds, so a picture without alpha comes out
    // opaque; `channels` gets the source's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (data == nullptr) {
        throw std::runtime_error("Cannot read the picture '" + name + "': " + stbi_failure_reason());
    }
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    FlipRows(rgba, w, h);
    return Image(w, h, std::move(rgba));
}

// Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves a
// colour unchanged. Call it once per picture, as a second call darkens again: 128 at alpha 128
// becomes 64, then 32.
void Image::Premultiply() {
    for (std::size_t i = 0; i + 3 < bytes_.size(); i += 4) {
        const unsigned a = bytes_[i + 3];
        for (std::size_t c = 0; c < 3; ++c) bytes_[i + c] = static_cast<std::uint8_t>((bytes_[i + c] * a + 127) / 255);
    }
}

// Gives fully transparent pixels the average colour of their known neighbours, one ring further
// out per pass, so that filtered sampling at an edge does not mix in an unrelated hidden colour.
// Alpha stays zero, so the picture looks the same unfiltered.
void Image::BleedTransparent(int passes) {
    if (Empty()) return;
    const auto index = [this](int x, int y) { return (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 4; };
    // Texels that count as having a colour: visible ones, then those filled by earlier passes.
    std::vector<std::uint8_t> known(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) known[static_cast<std::size_t>(y) * width_ + x] = bytes_[index(x, y) + 3] != 0;
    // Pixels filled in this pass become known only after the whole scan. Marking them at once
    // would smear colour along the scan direction: with only x = 0 visible in a one-row picture,
    // pass 1 must fill x = 1 alone and pass 2 x = 2.
    std::vector<std::pair<int, int>> filled;
    for (int pass = 0; pass < passes; ++pass) {
        filled.clear();
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (known[static_cast<std::size_t>(y) * width_ + x]) continue;
                unsigned sum[3] = {0, 0, 0};
                unsigned count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        if (!known[static_cast<std::size_t>(ny) * width_ + nx]) continue;
                        const std::size_t n = index(nx, ny);
                        for (int c = 0; c < 3; ++c) sum[c] += bytes_[n + static_cast<std::size_t>(c)];
                        ++count;
                    }
                }
                if (count == 0) continue;
                const std::size_t i = index(x, y);
                // Half the count is added to round: 100 and 201 give (301 + 1) / 2 = 151.
                for (int c = 0; c < 3; ++c) bytes_[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
                filled.emplace_back(x, y);
            }
        }
        // Nothing left to fill, or no visible pixel to start from, so a generous pass count costs
        // little.
        if (filled.empty()) break;
        for (const auto& [x, y] : filled) known[static_cast<std::size_t>(y) * width_ + x] = 1;
    }
}

void Image::SavePng(const std::string& path) const {
    if (Empty()) throw InvalidOperationError("An empty picture cannot be written.");
    // Flipped in a copy, so saving leaves this picture's row order alone.
    std::vector<std::uint8_t> topDown = bytes_;
    FlipRows(topDown, width_, height_);
    if (stbi_write_png(path.c_str(), width_, height_, 4, topDown.data(), width_ * 4) == 0) {
        throw std::runtime_error("Cannot write the picture '" + path + "'.");
    }
}

}  // namespace Brimwell::Engine
