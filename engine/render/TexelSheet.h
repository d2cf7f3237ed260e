#pragma once
// The fast stored form of a picture: its texels exactly as a texture takes them (RGBA8, colour already
// multiplied by alpha, bottom row first) behind a small header, so loading one is a read and an upload,
// with no decoding, premultiplying or row flipping. The build makes a sheet beside each picture of the
// art catalog ("art/ui.png" -> "art/ui.texels"); the picture stays the source and what people look at.
//
// The header names the picture file the sheet was made from (its length and a digest of its bytes):
// a sheet left behind by another version of the picture is never shown, the picture is decoded instead.
//
//   offset  0  "BWTEXELS"
//           8  u32 version (1)
//          12  u32 width, u32 height (each at least 1)
//          20  u32 flags (bit 0: premultiplied, always set)
//          24  u64 length of the picture file, u64 digest of its bytes
//          40  width * height * 4 texel bytes, nothing after them
//   every number little-endian.
//
// Threads: everything here is free of GL and of shared state; workers load sheets while the main
// thread opens the display.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {

class IAssetReader;

// Texels ready for Texture::Create: RGBA8, premultiplied, bottom row first. `bytes` may start with a
// header (a sheet as read, kept whole to spare a copy of many megabytes); Texels() is what a texture takes.
struct PictureTexels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;
    bool fromSheet = false;

    std::span<const std::uint8_t> Texels() const { return std::span(bytes).subspan(offset); }
    // The texels alone, the header dropped.
    std::vector<std::uint8_t> TakeTexels() &&;
};

class TexelSheet {
public:
    TexelSheet() = delete;

    static constexpr std::size_t HeaderBytes = 40;

    // The sheet's asset name beside its picture: the extension replaced by ".texels".
    static std::string NameFor(std::string_view picture);
    // 64 bits that change with any change of the picture file's bytes (not a secure hash: it tells
    // versions of one file apart, nothing more).
    static std::uint64_t Digest(std::span<const std::uint8_t> bytes);
    // The sheet of a picture file: decoded, premultiplied, with the header naming `pictureFile`. Throws
    // std::runtime_error naming `name` when the picture does not decode.
    static std::vector<std::uint8_t> Make(std::span<const std::uint8_t> pictureFile, const std::string& name);
    // The texels of the picture `name` read through `assets`: from its sheet when that was made from
    // this very picture file, else decoded from the picture. `note`, when given, says why a sheet that
    // is there was not used (empty when it was used or there is none). Throws AssetError when the
    // picture cannot be read and std::runtime_error when it does not decode.
    static PictureTexels Load(const IAssetReader& assets, std::string_view name, std::string* note = nullptr);

    // The texels a sheet holds, when `sheet` is a whole, well-formed sheet made from `pictureFile`;
    // otherwise false with the reason in `why`.
    static bool Read(std::vector<std::uint8_t>& sheet, std::span<const std::uint8_t> pictureFile, PictureTexels& out,
                     std::string& why);
};

}  // namespace Brimwell::Engine
