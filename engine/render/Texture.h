#pragma once
// A texture on the GPU. Its texel (0, 0) is the lower-left corner: v = 0 is the bottom row, which is
// why pictures are flipped on load. Filtering and wrapping are per texture, wrapping per axis.
//
// Ownership: shared. Sprites, materials and property blocks hold a shared_ptr; the GL name is freed
// with the last holder (or dies with its device).
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Engine {

enum class TextureFormat { Rgba8, R8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    // A width x height texture. `pixels` is empty (contents transparent black) or exactly
    // width * height * bytes-per-texel, bottom row first. With `mipmaps` the full chain is built.
    // Bilinear and clamped to start with. Throws ArgumentOutOfRangeError for a size below 1 and
    // ArgumentError for pixel data of the wrong length.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::Rgba8,
                                           std::span<const std::uint8_t> pixels = {}, bool mipmaps = false);
    // A picture's texture. Premultiplied by default (colour times alpha at upload, `premultiplied` set),
    // so filtering and mip maps never pull in the colour of transparent texels. With `premultiply`
    // false the texels stay straight for a material that wants them so, and transparent texels take
    // their neighbours' colour first (Image::BleedTransparent) so straight filtering shows no dark
    // fringe either.
    static std::shared_ptr<Texture> FromImage(const Image& image, bool mipmaps = false, bool premultiply = true);
    // Reads a picture file; the top of the picture ends up at v = 1. Throws std::runtime_error.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, bool mipmaps = false, bool premultiply = true);
    // The same for an asset read through the asset door ("art/Bottle.png").
    static std::shared_ptr<Texture> LoadAsset(const std::string& name, bool mipmaps = false, bool premultiply = true);
    // The 1 x 1 white texture that stands in for every texture property nobody set.
    static const std::shared_ptr<Texture>& White();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    bool HasMipmaps() const { return mipmaps_; }
    std::string name;
    // True when the texels hold colour already multiplied by alpha (render targets, copies of them,
    // glyph coverage). The default shaders multiply straight texels themselves, so both kinds draw
    // right; a straight-alpha material reads the texels as stored.
    bool premultiplied = false;

    // Replaces every texel (same rules as Create) and rebuilds the mip chain when there is one.
    void SetPixels(std::span<const std::uint8_t> pixels);
    // Replaces the texels of the w x h rectangle at (x, y) with `pixels` (w * h * bytes-per-texel,
    // bottom row first); only those bytes go to the GPU. Rebuilds the mip chain when there is one.
    // Throws ArgumentOutOfRangeError for a rectangle outside the texture, ArgumentError for data of
    // the wrong length.
    void SetRegion(int x, int y, int w, int h, std::span<const std::uint8_t> pixels);
    // An R8 texture sampled as (r, r, r, r): coverage that tints as premultiplied white, so one
    // shader draws glyphs and pictures alike.
    void SetCoverageSwizzle(bool on);
    // Trilinear needs a mip chain; without one it samples as bilinear.
    void SetFilter(FilterMode filter);
    FilterMode Filter() const { return filter_; }
    void SetWrap(WrapMode both) { SetWrap(both, both); }
    void SetWrap(WrapMode u, WrapMode v);
    WrapMode WrapU() const { return wrapU_; }
    WrapMode WrapV() const { return wrapV_; }
    // Builds the full mip chain from level 0 (after a GPU copy into level 0).
    void GenerateMipmaps();

    // Keeps a copy of the texels in memory (kept up to date by SetPixels and SetRegion), so the texture
    // comes back by itself after a lost device. Pictures made by FromImage, LoadPng and LoadAsset keep
    // theirs; a render target's texture never does (its owner draws it again on the device's
    // recreate event).
    void KeepPixels(bool keep);
    bool KeepsPixels() const { return keep_; }
    // After a lost device: makes the storage again from the kept texels, with the same sampling; false
    // for a texture that keeps none or is alive.
    bool Recreate();
    // Recreates every texture that keeps its pixels (the device calls it after making a new context).
    static void RecreateAll();

    // True while its storage exists on the live device.
    bool IsAlive() const;
    // The GL name for engine/render's own use (0 when not alive).
    unsigned GlName() const { return IsAlive() ? name_ : 0; }

private:
    friend class RenderTarget;
    friend class Graphics;
    Texture(int width, int height, TextureFormat format, bool mipmaps);
    void Allocate(std::span<const std::uint8_t> pixels);
    void ApplySampling();
    void Free();

    int width_;
    int height_;
    TextureFormat format_;
    bool mipmaps_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrapU_ = WrapMode::Clamp;
    WrapMode wrapV_ = WrapMode::Clamp;
    bool coverage_ = false;
    bool keep_ = false;
    std::vector<std::uint8_t> kept_;
    unsigned name_ = 0;
    unsigned generation_ = 0;
};

}  // namespace Brimwell::Engine
