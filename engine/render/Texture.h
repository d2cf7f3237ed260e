#pragma once
// A texture on the GPU. Its texel (0, 0) is the lower-left corner: v = 0 is the bottom row, which is
// why pictures are flipped on load. Filtering and wrapping are per texture, wrapping per axis.
//
// Ownership: shared. Sprites, materials and property blocks hold a shared_ptr; the GL name is freed
// with the last holder (or dies with its device).
#include "engine/render/Image.h"

#include <cstdint>
#include <functional>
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
    // Where the texels come from again after a lost device: answers level 0 exactly as Create takes it.
    // It may throw; the texture then stays dead and the failure is logged.
    using TexelSource = std::function<std::vector<std::uint8_t>()>;

    // A width x height texture. `pixels` is empty (contents transparent black) or exactly
    // width * height * bytes-per-texel, bottom row first. With `mipmaps` the full chain is built.
    // Bilinear and clamped to start with. Throws ArgumentOutOfRangeError for a size below 1 and
    // ArgumentError for pixel data of the wrong length.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::Rgba8,
                                           std::span<const std::uint8_t> pixels = {}, bool mipmaps = false);
    // A width x height texture whose bottom rows are `bottomRows` (whole rows, at most `height` of
    // them, bottom row first). The rows above hold nothing defined yet: its maker fills them with
    // SetRegion before anything samples them. A texture that fills from the bottom (the glyph atlas)
    // so needs no buffer of zeros and no upload as large as itself. Throws like Create, and
    // ArgumentError for data that is not whole rows or more rows than the texture has.
    static std::shared_ptr<Texture> CreateFromBottomRows(int width, int height, TextureFormat format,
                                                         std::span<const std::uint8_t> bottomRows);
    // A picture's texture. Premultiplied by default (colour times alpha at upload, `premultiplied` set),
    // so filtering and mip maps never pull in the colour of transparent texels. With `premultiply`
    // false the texels stay straight for a material that wants them so, and transparent texels take
    // their neighbours' colour first (Image::BleedTransparent) so straight filtering shows no dark
    // fringe either.
    // It keeps a copy of its texels to come back after a lost device: a picture made in memory has
    // nowhere else to be read from again.
    static std::shared_ptr<Texture> FromImage(const Image& image, bool mipmaps = false, bool premultiply = true);
    // Reads a picture file; the top of the picture ends up at v = 1. Throws std::runtime_error. The
    // texture reads the file again after a lost device.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, bool mipmaps = false, bool premultiply = true);
    // The same for an asset read through the asset door ("art/Bottle.png"), through its texel sheet
    // when a current one lies beside it (premultiplied only).
    static std::shared_ptr<Texture> LoadAsset(const std::string& name, bool mipmaps = false, bool premultiply = true);
    // Premultiplied texels already prepared (a texel sheet): uploaded as they are, `premultiplied` set,
    // restored from `source` after a lost device. Throws like Create. Texels that are all white
    // (r = g = b = a in each: a mask) are held as one channel sampled as (a, a, a, a), the coverage
    // swizzle below: the same samples in a quarter of the memory.
    static std::shared_ptr<Texture> FromTexels(int width, int height, std::span<const std::uint8_t> texels, TexelSource source,
                                               bool mipmaps = false);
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

    // After a lost device the texture makes its storage again from `source` (null: not at all; its
    // owner makes it again, as render targets' owners do on the device's recreate event). A picture
    // loaded from a file or an asset re-reads it, so no second copy of its pixels stays in memory beside
    // the driver's; one made in memory (FromImage) keeps a copy, having nowhere else to come back from.
    // A restorable texture whose texels change in place (SetPixels, SetRegion) keeps them as a copy.
    void RestoreFrom(TexelSource source);
    // True when the texture comes back by itself after a lost device.
    bool Restorable() const { return source_ || copy_; }
    // True when it holds a copy of its texels in memory for that.
    bool KeepsCopy() const { return copy_ != nullptr; }
    // After a lost device: makes the storage again from its source or copy, with the same sampling;
    // false for a texture that has neither, is alive, or whose source failed.
    bool Recreate();
    // Recreates every restorable texture (the device calls it after making a new context).
    static void RecreateAll();

    // True while its storage exists on the live device.
    bool IsAlive() const;
    // The GL name for engine/render's own use (0 when not alive).
    unsigned GlName() const { return IsAlive() ? name_ : 0; }

private:
    friend class RenderTarget;
    friend class Graphics;
    Texture(int width, int height, TextureFormat format, bool mipmaps);
    // Empty `pixels` make the texels transparent black, unless `cleared` says the caller clears the
    // storage itself (a render target), which spares a buffer of zeros as large as the texture.
    void Allocate(std::span<const std::uint8_t> pixels, bool cleared = false);
    void ApplySampling();
    void Free();
    // Before texels change in place: a texture restored from a source keeps a copy from then on.
    void KeepChanged();

    int width_;
    int height_;
    TextureFormat format_;
    bool mipmaps_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrapU_ = WrapMode::Clamp;
    WrapMode wrapV_ = WrapMode::Clamp;
    bool coverage_ = false;
    TexelSource source_;
    std::unique_ptr<std::vector<std::uint8_t>> copy_;
    unsigned name_ = 0;
    unsigned generation_ = 0;
};

}  // namespace Brimwell::Engine
