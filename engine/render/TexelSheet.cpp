/*
 * Packs a decoded, premultiplied picture behind a fixed header and reads it back without decoding.
 * Make writes the header fields at the same offsets where Read expects them, so the two must
 * change together, along with Version. Load reads the picture file first, tries the sheet beside
 * it, and decodes the picture when Read refuses the sheet or reading it throws.
 */
#include "engine/render/TexelSheet.h"

#include "engine/assets/AssetReader.h"
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Brimwell::Engine {

namespace {

constexpr char Magic[8] = {'B', 'W', 'T', 'E', 'X', 'E', 'L', 'S'};
constexpr std::uint32_t Version = 1;
constexpr std::uint32_t Premultiplied = 1;

// Writes the low byte first whatever the host's byte order: 258 at width 4 becomes 2, 1, 0, 0. The
// buffer must already reach at + width.
void Put(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The reverse of Put, starting from the highest byte. It checks no bounds, so Read tests the
// sheet's length before calling it.
std::uint64_t Get(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

}  // namespace

std::vector<std::uint8_t> PictureTexels::TakeTexels() && {
    // Moves the texels to the front of the same buffer, which costs a shift of the whole picture
    // but no second allocation.
    if (offset > 0) bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    offset = 0;
    return std::move(bytes);
}

std::string TexelSheet::NameFor(std::string_view picture) {
    const std::size_t slash = picture.rfind('/');
    const std::size_t dot = picture.rfind('.');
    // A dot counts only after the last slash: "art.v2/ui" has no extension and becomes
    // "art.v2/ui.texels".
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExtension ? picture.substr(0, dot) : picture) + ".texels";
}

std::uint64_t TexelSheet::Digest(std::span<const std::uint8_t> bytes) {
    // FNV-1a over 8-byte words with a final mix: a byte at a time would cost several milliseconds
    // for the largest picture on every start.
    constexpr std::uint64_t Prime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        // memcpy reads the word without requiring the data to be aligned.
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * Prime;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes go in one at a time. 20 bytes make two words and four single steps.
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * Prime;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::vector<std::uint8_t> TexelSheet::Make(std::span<const std::uint8_t> pictureFile, const std::string& name) {
    Image image = Image::Decode(pictureFile.data(), pictureFile.size(), name);
    image.Premultiply();
    std::vector<std::uint8_t> out(HeaderBytes + image.Bytes().size());
    std::memcpy(out.data(), Magic, sizeof Magic);
    Put(out, 8, Version, 4);
    Put(out, 12, static_cast<std::uint32_t>(image.Width()), 4);
    Put(out, 16, static_cast<std::uint32_t>(image.Height()), 4);
    Put(out, 20, Premultiplied, 4);
    Put(out, 24, pictureFile.size(), 8);
    Put(out, 32, Digest(pictureFile), 8);
    std::memcpy(out.data() + HeaderBytes, image.Bytes().data(), image.Bytes().size());
    return out;
}

bool TexelSheet::Read(std::vector<std::uint8_t>& sheet, std::span<const std::uint8_t> pictureFile, PictureTexels& out,
                      std::string& why) {
    // The length test comes first: it keeps the comparison and the header reads below inside the
    // buffer.
    if (sheet.size() < HeaderBytes || !std::equal(std::begin(Magic), std::end(Magic), sheet.begin())) {
        why = "it is not a texel sheet";
        return false;
    }
    const std::span<const std::uint8_t> bytes(sheet);
    if (Get(bytes, 8, 4) != Version) {
        why = "it is of another version";
        return false;
    }
    const std::uint64_t width = Get(bytes, 12, 4);
    const std::uint64_t height = Get(bytes, 16, 4);
    // With sides up to 32768 the texel bytes come to at most 2^32, so the 64-bit product below
    // cannot overflow.
    if (width < 1 || height < 1 || width > 1u << 15 || height > 1u << 15) {
        why = "its size is not a picture's";
        return false;
    }
    if ((Get(bytes, 20, 4) & Premultiplied) == 0) {
        why = "its texels are not premultiplied";
        return false;
    }
    // The length must match exactly, so cut-off and overlong sheets are both refused. A 2 x 2
    // sheet has 40 + 16 = 56 bytes.
    if (sheet.size() != HeaderBytes + width * height * 4) {
        why = "it holds " + std::to_string(sheet.size() - HeaderBytes) + " texel bytes, not the " +
              std::to_string(width * height * 4) + " of its size";
        return false;
    }
    // A differing length settles it without computing the digest.
    if (Get(bytes, 24, 8) != pictureFile.size() || Get(bytes, 32, 8) != Digest(pictureFile)) {
        why = "it was made from another version of the picture";
        return false;
    }
    // Reached only after every check, so a refused sheet leaves both out and sheet untouched. On
    // success the buffer moves into out, header included, and offset skips it.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.bytes = std::move(sheet);
    out.offset = HeaderBytes;
    out.fromSheet = true;
    return true;
}

PictureTexels TexelSheet::Load(const IAssetReader& assets, std::string_view name, std::string* note) {
    // Needed even when the sheet is used, since Read compares the sheet's header with these bytes.
    const std::vector<std::uint8_t> picture = assets.ReadBytes(name);
    const std::string sheetName = NameFor(name);
    PictureTexels texels;
    // A picture whose own name ends in ".texels" must not be taken for its own sheet.
    if (sheetName != name && assets.Exists(sheetName)) {
        std::string why;
        // A sheet that cannot be read only supplies a reason; the picture is still there to
        // decode.
        try {
            std::vector<std::uint8_t> sheet = assets.ReadBytes(sheetName);
            if (Read(sheet, picture, texels, why)) return texels;
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (note) *note = "the texel sheet " + sheetName + " is not used (" + why + "); " + std::string(name) + " is decoded instead";
    }
    Image image = Image::Decode(picture.data(), picture.size(), std::string(name));
    image.Premultiply();
    texels.width = image.Width();
    texels.height = image.Height();
    texels.bytes = std::move(image.Bytes());
    texels.offset = 0;
    texels.fromSheet = false;
    return texels;
}

}  // namespace Brimwell::Engine
