/*
 * Packs glyph pictures into pages kept in memory and mirrors those pages to GPU textures. Placing
 * a picture finds room on the last page's current shelf, copies the pixels and widens that page's
 * band of changed rows; it needs no graphics device. Uploading later sends the band, or the kept
 * rows when the texture is absent or dead, and then empties the band. Only the newest page takes
 * pictures, so space left on earlier ones stays unused.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace Brimwell::Engine {

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas* const atlas = new GlyphAtlas();  // never destroyed: fonts in statics outlive it
    return *atlas;
}

// Gives the picture's corner inside its padding and advances the shelf. On an empty page a 20 x 30
// picture takes 22 x 32 texels and lands at (1, 1). With shelfX at 1010 it would reach 1032, past
// 1024, so a new shelf opens above the tallest picture of the old one.
bool GlyphAtlas::Fit(PageData& page, int w, int h, int& x, int& y) const {
    const int fullW = w + 2 * Padding;
    const int fullH = h + 2 * Padding;
    if (fullW > PageSize || fullH > PageSize) return false;
    if (page.shelfX + fullW > PageSize) {
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + fullH > PageSize) return false;
    x = page.shelfX + Padding;
    y = page.shelfY + Padding;
    page.shelfX += fullW;
    page.shelfHeight = std::max(page.shelfHeight, fullH);
    return true;
}

GlyphAtlas::Slot GlyphAtlas::Place(int w, int h, const std::uint8_t* topDownRows, int pitch) {
    // Oversized pictures are refused here, so the second Fit below, on a fresh page, succeeds and
    // its result needs no check.
    if (w <= 0 || h <= 0 || w + 2 * Padding > PageSize || h + 2 * Padding > PageSize) return {};
    int x = 0;
    int y = 0;
    if (pages_.empty() || !Fit(pages_.back(), w, h, x, y)) {
        pages_.emplace_back();
        ++counters_.pagesAdded;
        Fit(pages_.back(), w, h, x, y);
    }
    PageData& page = pages_.back();
    // Rows must exist before the copy. The shelf top includes the padding, so the clear row above
    // the picture is held too.
    Hold(page, page.shelfY + page.shelfHeight);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* source = topDownRows + static_cast<std::ptrdiff_t>(row) * pitch;
        // For a picture 30 rows high at y = 1, source row 0 goes to row 30 and source row 29 to
        // row 1.
        const int ty = y + (h - 1 - row);  // the texture's bottom row comes first
        std::memcpy(&page.pixels[static_cast<std::size_t>(ty) * PageSize + static_cast<std::size_t>(x)], source,
                    static_cast<std::size_t>(w));
    }
    page.dirtyLow = std::min(page.dirtyLow, y);
    page.dirtyHigh = std::max(page.dirtyHigh, y + h);
    return {static_cast<int>(pages_.size()) - 1, x, y};
}

// Only ever grows. With capacity for 40 rows, asking for 60 reserves 80.
void GlyphAtlas::Hold(PageData& page, int rows) {
    const std::size_t wanted = static_cast<std::size_t>(std::min(rows, PageSize)) * PageSize;
    if (wanted <= page.pixels.size()) return;
    if (wanted > page.pixels.capacity()) {
        // Doubling keeps the copying rare; a page never holds more than its own rows.
        const std::size_t whole = static_cast<std::size_t>(PageSize) * PageSize;
        page.pixels.reserve(std::min(whole, std::max(wanted, 2 * page.pixels.capacity())));
    }
    page.pixels.resize(wanted, 0);
}

void GlyphAtlas::UploadPage(PageData& page) {
    if (!page.texture || !page.texture->IsAlive()) {
        page.texture = Texture::CreateFromBottomRows(PageSize, PageSize, TextureFormat::R8, page.pixels);
        page.texture->name = "Glyph atlas";
        page.texture->premultiplied = true;
        page.texture->SetCoverageSwizzle(true);
        ++counters_.uploads;
        counters_.bytesUploaded += page.pixels.size();
    } else if (page.dirtyHigh > page.dirtyLow) {
        // The band covers full page width: rows 1 to 30 send 30 x 1024 = 30720 bytes, starting at
        // byte 1024.
        const std::size_t offset = static_cast<std::size_t>(page.dirtyLow) * PageSize;
        const std::size_t bytes = static_cast<std::size_t>(page.dirtyHigh - page.dirtyLow) * PageSize;
        page.texture->SetRegion(0, page.dirtyLow, PageSize, page.dirtyHigh - page.dirtyLow,
                                std::span<const std::uint8_t>(page.pixels.data() + offset, bytes));
        ++counters_.uploads;
        counters_.bytesUploaded += bytes;
    }
    // An empty band has low above high, so the next min and max take the new picture's rows as
    // they are.
    page.dirtyLow = PageSize;
    page.dirtyHigh = 0;
}

// Gives a null pointer for an unknown page or when there is no device. The reference points into
// the page list, which may move when a page is added, so copy the pointer to keep it.
const std::shared_ptr<Texture>& GlyphAtlas::Page(int page) {
    static const std::shared_ptr<Texture> none;
    if (page < 0 || page >= PageCount() || GraphicsDevice::Current() == nullptr) return none;
    PageData& data = pages_[static_cast<std::size_t>(page)];
    // Made (or made again after a lost device) with every picture; changed rows wait for Upload.
    if (!data.texture || !data.texture->IsAlive()) UploadPage(data);
    return data.texture;
}

std::size_t GlyphAtlas::BytesHeld() const {
    std::size_t bytes = 0;
    for (const PageData& page : pages_) bytes += page.pixels.size();
    return bytes;
}

void GlyphAtlas::Upload() {
    // Changed bands are left as they are without a device, so they go out with a later upload.
    if (GraphicsDevice::Current() == nullptr) return;
    for (PageData& page : pages_) UploadPage(page);
}

}  // namespace Brimwell::Engine
