#pragma once
// An RGBA8 picture in memory. Rows run bottom first, so pixel (0, 0) is the lower-left corner, the
// same way GL lays out textures and reads back framebuffers.
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brimwell::Engine {

class Image {
public:
    Image() = default;
    // A width x height picture filled with `fill`. Throws ArgumentOutOfRangeError for a size below 1.
    Image(int width, int height, Color fill = Color::Clear());
    // Takes width * height * 4 bytes, bottom row first.
    Image(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

    // The four channels at (x, y), origin lower-left. Throws IndexError outside the picture.
    std::array<std::uint8_t, 4> At(int x, int y) const;
    void Set(int x, int y, std::array<std::uint8_t, 4> rgba);

    // Multiplies every texel's colour by its alpha (straight to premultiplied), rounding to nearest.
    void Premultiply();
    // Gives every fully transparent texel the mean colour of its visible neighbours, spreading outwards
    // a few texels, so straight-alpha filtering and mip maps blend towards the picture's own colour
    // instead of black. Alpha is untouched.
    void BleedTransparent(int passes = 8);

    // Reads a PNG (or any format stb reads), turning its top-down rows so that the top of the picture
    // ends at the last row. Throws std::runtime_error naming the file when it cannot be read.
    static Image LoadPng(const std::string& path);
    // The same for an asset ("art/Bottle.png") read through the asset door; throws AssetError or
    // std::runtime_error.
    static Image LoadAsset(const std::string& name);
    // Decodes PNG (or any format stb reads) bytes; `name` goes into the error message.
    static Image Decode(const std::uint8_t* bytes, std::size_t size, const std::string& name);
    // Writes a PNG with the top row first, as viewers expect. Throws std::runtime_error on failure.
    void SavePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Brimwell::Engine
