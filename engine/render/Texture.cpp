/*
 * Creates GL textures, updates them, and makes some of them again after the device is lost. The
 * factories prepare texels and hand them to Allocate, which makes the GL object and applies the
 * sampling fields. A texture that can come back holds either its texels in copy_ or a function in
 * source_ that produces them, and is listed in Keepers for RecreateAll. IsAlive compares the
 * stored generation with the device's, and the methods that touch the GL object depend on it.
 * Draws already queued are flushed before a texture changes, so they still see the old contents.
 */
#include "engine/render/Texture.h"

#include "core/Errors.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/GraphicsState.h"
#include "engine/render/TexelSheet.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace Brimwell::Engine {

namespace {

// Premultiplied texels of white alone (r = g = b = a in every one: a mask) as their one channel.
bool WhiteCoverage(std::span<const std::uint8_t> texels, std::vector<std::uint8_t>& coverage) {
    // Stops at the first texel that does not fit. (128, 128, 128, 128) is kept as the single byte
    // 128, while (128, 128, 128, 255) is an opaque grey and makes the whole picture stay RGBA.
    for (std::size_t i = 0; i + 3 < texels.size(); i += 4)
        if (texels[i] != texels[i + 3] || texels[i + 1] != texels[i + 3] || texels[i + 2] != texels[i + 3]) return false;
    coverage.resize(texels.size() / 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = texels[i * 4 + 3];
    return true;
}

std::size_t BytesPerTexel(TextureFormat format) { return format == TextureFormat::R8 ? 1 : 4; }

void RequireDevice() {
    if (!Gl::HasContext()) throw InvalidOperationError("No graphics device exists.");
}

GLint GlWrap(WrapMode mode) { return mode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// Straight colour to what the texture stores: premultiplied, or straight with transparent texels
// taking their neighbours' colour.
void Prepare(Image& image, bool premultiply) {
    // Premultiplying turns fully transparent texels black, so bleeding matters only for straight
    // colour, where filtering would otherwise mix their hidden colour into the edges.
    if (premultiply) image.Premultiply();
    else image.BleedTransparent();
}

// Every texture that comes back by itself after a lost device.
std::unordered_set<Texture*>& Keepers() {
    // Allocated once and never deleted, so a texture destroyed during static destruction can still
    // take itself off the list. The pointers are not owned; ~Texture removes them.
    static auto* const keepers = new std::unordered_set<Texture*>();
    return *keepers;
}

}  // namespace

// Makes no GL object. Until Allocate has run, the texture is not alive.
Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(width), height_(height), format_(format), mipmaps_(mipmaps) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format,
                                         std::span<const std::uint8_t> pixels, bool mipmaps) {
    RequireDevice();
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    std::shared_ptr<Texture> texture(new Texture(width, height, format, mipmaps));
    texture->Allocate(pixels);
    return texture;
}

std::shared_ptr<Texture> Texture::CreateFromBottomRows(int width, int height, TextureFormat format,
                                                       std::span<const std::uint8_t> bottomRows) {
    RequireDevice();
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    // Only whole rows are accepted, and no more than the texture has. At width 4 in RGBA a row is
    // 16 bytes: 48 bytes fill three rows, 40 are refused.
    const std::size_t row = static_cast<std::size_t>(width) * BytesPerTexel(format);
    if (bottomRows.size() % row != 0 || bottomRows.size() / row > static_cast<std::size_t>(height)) {
        throw ArgumentError("The rows do not fit the texture's width and height.", "bottomRows");
    }
    std::shared_ptr<Texture> texture(new Texture(width, height, format, false));
    // Storage for the full height comes first, because SetRegion writes only into a live texture.
    // The rows then go in from y = 0 upwards.
    texture->Allocate({}, true);
    texture->SetRegion(0, 0, width, static_cast<int>(bottomRows.size() / row), bottomRows);
    return texture;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, bool mipmaps, bool premultiply) {
    if (image.Empty()) throw ArgumentError("The picture is empty.", "image");
    Image prepared = image;
    Prepare(prepared, premultiply);
    std::shared_ptr<Texture> texture(new Texture(image.Width(), image.Height(), TextureFormat::Rgba8, mipmaps));
    // The prepared texels stay in memory as the copy to restore from. Allocate gets a view of that
    // same vector and must not assign it to itself.
    texture->copy_ = std::make_unique<std::vector<std::uint8_t>>(std::move(prepared.Bytes()));
    // Listed before the upload. If Allocate throws, the destructor takes the texture off the list
    // again.
    Keepers().insert(texture.get());
    texture->Allocate(*texture->copy_);
    texture->premultiplied = premultiply;
    return texture;
}

std::shared_ptr<Texture> Texture::FromTexels(int width, int height, std::span<const std::uint8_t> texels, TexelSource source,
                                             bool mipmaps) {
    RequireDevice();
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    std::vector<std::uint8_t> coverage;
    // The size is compared first, so WhiteCoverage sees only complete pictures. Texels of a wrong,
    // non-zero size take the RGBA path, where Allocate throws.
    const bool white = texels.size() == static_cast<std::size_t>(width) * height * 4 && WhiteCoverage(texels, coverage);
    std::shared_ptr<Texture> texture(new Texture(width, height, white ? TextureFormat::R8 : TextureFormat::Rgba8, mipmaps));
    if (white) {
        // Set before Allocate, which ends in ApplySampling and sets the swizzle from this flag.
        texture->coverage_ = true;
        texture->Allocate(coverage);
        // The source answers the four channels; the texture is made again from their coverage.
        source = [read = std::move(source)] {
            std::vector<std::uint8_t> again;
            if (!WhiteCoverage(read(), again)) throw std::runtime_error("its texels are no longer white coverage");
            return again;
        };
    } else {
        texture->Allocate(texels);
    }
    texture->premultiplied = true;
    texture->RestoreFrom(std::move(source));
    return texture;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, bool mipmaps, bool premultiply) {
    // The first load and every restore go through this one function, so a restored texture gets
    // the same preparation. It captures path by value because it outlives the call.
    const auto read = [path, premultiply] {
        Image image = Image::LoadPng(path);
        Prepare(image, premultiply);
        return image;
    };
    Image image = read();
    std::shared_ptr<Texture> texture(new Texture(image.Width(), image.Height(), TextureFormat::Rgba8, mipmaps));
    texture->Allocate(image.Bytes());
    texture->premultiplied = premultiply;
    texture->name = path;
    texture->RestoreFrom([read] { return std::move(read().Bytes()); });
    return texture;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& name, bool mipmaps, bool premultiply) {
    const std::shared_ptr<const IAssetReader> assets = Assets::Shared();
    std::shared_ptr<Texture> texture;
    // Sheets hold premultiplied texels only, so straight colour has to be decoded from the picture
    // itself. The premultiplied way may also end as a one-channel texture through FromTexels.
    if (premultiply) {
        const PictureTexels texels = TexelSheet::Load(*assets, name);
        // The first upload reads past the header through a view and copies nothing. The restoring
        // function must return a vector of bare texels, hence TakeTexels. It also holds assets,
        // which keeps the reader alive as long as the function.
        texture = FromTexels(texels.width, texels.height, texels.Texels(),
                             [assets, name] { return TexelSheet::Load(*assets, name).TakeTexels(); }, mipmaps);
    } else {
        const auto read = [assets, name] {
            const std::vector<std::uint8_t> bytes = assets->ReadBytes(name);
            Image image = Image::Decode(bytes.data(), bytes.size(), name);
            Prepare(image, false);
            return image;
        };
        Image image = read();
        texture.reset(new Texture(image.Width(), image.Height(), TextureFormat::Rgba8, mipmaps));
        texture->Allocate(image.Bytes());
        texture->RestoreFrom([read] { return std::move(read().Bytes()); });
    }
    texture->name = name;
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() { return GraphicsState::WhiteTexture(); }

Texture::~Texture() {
    // Without this, RecreateAll would follow a dangling pointer.
    Keepers().erase(this);
    Free();
}

// The copy is dropped because the source now answers for the texels. An empty source takes the
// texture off the list, and it no longer comes back.
void Texture::RestoreFrom(TexelSource source) {
    copy_.reset();
    source_ = std::move(source);
    if (source_) Keepers().insert(this);
    else Keepers().erase(this);
}

// True only when the texture was actually made again; one that is still alive gives false.
// Failures are logged, not thrown, so RecreateAll goes on to the next texture. Filter, wrap and
// swizzle return too, since Allocate applies them from the fields.
bool Texture::Recreate() {
    if (IsAlive() || !Restorable() || !Gl::HasContext()) return false;
    try {
        if (copy_) {
            Allocate(*copy_);
        } else {
            // Held in a local because Allocate takes only a view of it.
            const std::vector<std::uint8_t> texels = source_();
            Allocate(texels);
        }
    } catch (const std::exception& e) {
        Log::Error("[Render] The texture '" + name + "' could not be made again after the lost device: " + e.what());
        return false;
    }
    return true;
}

void Texture::RecreateAll() {
    // A copy: a failing texture's owner may drop it from inside a log handler.
    const std::vector<Texture*> textures(Keepers().begin(), Keepers().end());
    // The lookup compares the pointer's value without following it, so a texture destroyed earlier
    // in this loop is skipped.
    for (Texture* texture : textures)
        if (Keepers().count(texture)) texture->Recreate();
}

bool Texture::IsAlive() const {
    // The generation matters because GL names are plain numbers: name 5 from a lost device may
    // belong to a different texture on the new one.
    return name_ != 0 && Gl::HasContext() && generation_ == GraphicsDevice::Generation();
}

void Texture::Free() {
    // A name from an earlier device is forgotten without deleting, since the same number may now
    // be another texture's.
    if (IsAlive()) {
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
}

void Texture::Allocate(std::span<const std::uint8_t> pixels, bool cleared) {
    RequireDevice();
    // Queued draws go out first, while every texture still holds what they were queued with, and
    // before this binds anything.
    GraphicsState::FlushPending();
    // A 3 x 2 texture expects 24 bytes as RGBA8 and 6 as R8. The check stands before Free, so
    // refused pixels leave the old texture in place.
    const std::size_t expected = static_cast<std::size_t>(width_) * height_ * BytesPerTexel(format_);
    if (!pixels.empty() && pixels.size() != expected) {
        throw ArgumentError("The pixel data does not match the texture's size.", "pixels");
    }
    Free();
    // Noted before pixels may be pointed at the zeros, which are not counted as an upload.
    const bool given = !pixels.empty();
    std::vector<std::uint8_t> zeros;
    // Without pixels a block of zeros is uploaded. With cleared set that block is not built, and
    // the null pointer passed to glTexImage2D only reserves storage.
    if (pixels.empty() && !cleared) {
        zeros.assign(expected, 0);
        pixels = zeros;
    }
    glGenTextures(1, &name_);
    generation_ = GraphicsDevice::Generation();
    glBindTexture(GL_TEXTURE_2D, name_);
    // Rows are tightly packed. With GL's default alignment of 4, an R8 texture 5 wide would be
    // read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (given) GraphicsState::CountUpload(pixels.size());
    // Keeps the restoring copy equal to what is uploaded. The pointer test covers FromImage and
    // Recreate, which pass the copy itself: assigning a vector from its own range is not allowed.
    if (copy_ && pixels.data() != copy_->data()) copy_->assign(pixels.begin(), pixels.end());
    const void* data = pixels.empty() ? nullptr : pixels.data();
    if (format_ == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, data);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    // A new GL texture starts with a minifying filter that needs mipmaps and would be incomplete
    // without them, so the stored settings must be applied each time.
    ApplySampling();
    Gl::Check("texture upload");
}

void Texture::SetPixels(std::span<const std::uint8_t> pixels) {
    const std::size_t expected = static_cast<std::size_t>(width_) * height_ * BytesPerTexel(format_);
    if (pixels.size() != expected) throw ArgumentError("The pixel data does not match the texture's size.", "pixels");
    if (source_) {
        // Every texel replaced: what the source answers is gone, the copy is what comes back.
        source_ = nullptr;
        // Left empty here and filled below, by Allocate for a texture that is not alive or by the
        // assign for a live one. The texture is already in Keepers from RestoreFrom.
        copy_ = std::make_unique<std::vector<std::uint8_t>>();
    }
    if (!IsAlive()) {
        Allocate(pixels);
        return;
    }
    GraphicsState::FlushPending();
    GraphicsState::CountUpload(pixels.size());
    if (copy_) copy_->assign(pixels.begin(), pixels.end());
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, format_ == TextureFormat::R8 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.data());
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    Gl::Check("texture update");
}

void Texture::SetRegion(int x, int y, int w, int h, std::span<const std::uint8_t> pixels) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw ArgumentOutOfRangeError("x", "The rectangle is not inside the texture.");
    if (pixels.size() != static_cast<std::size_t>(w) * h * BytesPerTexel(format_))
        throw ArgumentError("The pixel data does not match the rectangle's size.", "pixels");
    // The arguments are checked even for an empty rectangle, so a wrong size never passes
    // silently.
    if (w == 0 || h == 0 || !IsAlive()) return;
    GraphicsState::FlushPending();
    GraphicsState::CountUpload(pixels.size());
    // Must come before the copy is patched: it turns a source into a copy that this change can
    // then be written to.
    KeepChanged();
    if (copy_ && copy_->size() == static_cast<std::size_t>(width_) * height_ * BytesPerTexel(format_)) {
        const std::size_t texel = BytesPerTexel(format_);
        // Each row lands at its own offset in the full picture. In an RGBA texture 8 wide, a
        // region at (2, 1) starts at byte (1 * 8 + 2) * 4 = 40, and its next row at 72.
        for (int row = 0; row < h; ++row)
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * w * texel), static_cast<std::size_t>(w) * texel,
                        copy_->begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y + row) * width_ + x) * texel));
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format_ == TextureFormat::R8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    Gl::Check("texture region update");
}

void Texture::KeepChanged() {
    if (!source_) return;
    // Texels changed in place are no longer what the source answers: keep them in memory from now on.
    try {
        copy_ = std::make_unique<std::vector<std::uint8_t>>(source_());
    } catch (const std::exception& e) {
        Log::Warning("[Render] The texture '" + name + "' cannot come back after a lost device: " + e.what());
        copy_.reset();
        // The texture stays usable on the present device but is no longer among those RecreateAll
        // tries.
        Keepers().erase(this);
    }
    // Dropped whether or not the read worked, so the source is asked once at most and later
    // changes go straight to the copy.
    source_ = nullptr;
}

void Texture::SetCoverageSwizzle(bool on) {
    // The field is kept even while the texture is not alive, when ApplySampling does nothing; the
    // next Allocate applies it. Filter and wrap work the same way.
    coverage_ = on;
    ApplySampling();
}

void Texture::SetFilter(FilterMode filter) {
    filter_ = filter;
    ApplySampling();
}

void Texture::SetWrap(WrapMode u, WrapMode v) {
    wrapU_ = u;
    wrapV_ = v;
    ApplySampling();
}

void Texture::GenerateMipmaps() {
    if (!IsAlive()) return;
    GraphicsState::FlushPending();
    // From here on each upload rebuilds the smaller levels too, and ApplySampling below switches
    // to a filter that reads them.
    mipmaps_ = true;
    glBindTexture(GL_TEXTURE_2D, name_);
    glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling();
}

void Texture::ApplySampling() {
    if (!IsAlive()) return;
    // Sampling settings belong to the GL texture, so draws still queued would otherwise be
    // filtered with the new ones.
    GraphicsState::FlushPending();
    glBindTexture(GL_TEXTURE_2D, name_);
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    switch (filter_) {
        case FilterMode::Point:
            // The mipmap filters are chosen only when the levels exist, as a texture lacking them
            // would be incomplete. Trilinear without mipmaps is therefore plain GL_LINEAR.
            // Magnifying has no mipmap variants.
            minFilter = mipmaps_ ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear:
            minFilter = mipmaps_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            break;
        case FilterMode::Trilinear:
            minFilter = mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(wrapU_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(wrapV_));
    // R8 samples as (r, 0, 0, 1) unless swizzled; RGBA is never swizzled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, coverage_ ? GL_RED : GL_GREEN);
    // With coverage on, a stored 128 samples as 128 in all four channels, the same premultiplied
    // white that WhiteCoverage reduced to one byte.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, coverage_ ? GL_RED : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, coverage_ ? GL_RED : GL_ALPHA);
}

}  // namespace Brimwell::Engine
