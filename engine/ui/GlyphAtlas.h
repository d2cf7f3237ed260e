#pragma once
// The one glyph atlas of the process: pages of one-channel coverage (R8, sampled as premultiplied
// white), shared by every font, so labels in different fonts and weights, and a label's fallback
// glyphs, draw from the same texture and batch together.
//
// Glyphs are packed on shelves from the bottom of a page up. Pixels stay in memory, but only the rows
// the shelves have reached (a page that holds a few labels keeps a few dozen rows, not a megabyte);
// what changed since the last upload goes to the GPU as whole rows of the changed band only, when
// Upload() runs (the canvas calls it once a frame, after building every graphic and before drawing
// any). The rows above the shelves are never sampled, so they are never sent. A full page is never
// cleared: a new page is added, so pictures placed earlier stay valid. A lost device is handled by
// making the page textures again from the kept rows.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Brimwell::Engine {

class Texture;

class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;
    // Free texels around each picture so bilinear sampling never reads a neighbour.
    static constexpr int Padding = 1;

    struct Slot {
        int page = -1;  // -1: nothing placed (a picture too large for a page)
        int x = 0;      // texels, origin lower-left
        int y = 0;
    };

    static GlyphAtlas& Shared();

    // Copies a w x h coverage picture (rows top-down, `pitch` bytes apart, as FreeType gives them) into
    // a free place, adding a page when the current one is full.
    Slot Place(int w, int h, const std::uint8_t* topDownRows, int pitch);

    // The page's texture (made with every picture placed so far when it does not exist yet or was lost
    // with a device; pictures placed later show once Upload runs).
    const std::shared_ptr<Texture>& Page(int page);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Sends every page's changed rows to the GPU (remaking textures lost with a device).
    void Upload();

    struct Counters {
        std::uint64_t pagesAdded = 0;
        std::uint64_t uploads = 0;
        std::uint64_t bytesUploaded = 0;
    };
    const Counters& Stats() const { return counters_; }
    // The bytes of pixels kept in memory over every page.
    std::size_t BytesHeld() const;

private:
    struct PageData {
        std::vector<std::uint8_t> pixels;  // rows [0, pixels.size() / PageSize), bottom row first
        std::shared_ptr<Texture> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
        int dirtyLow = PageSize;  // rows [dirtyLow, dirtyHigh) changed since the last upload
        int dirtyHigh = 0;
    };
    bool Fit(PageData& page, int w, int h, int& x, int& y) const;
    // Makes the page hold rows [0, rows), the new ones clear.
    static void Hold(PageData& page, int rows);
    void UploadPage(PageData& page);

    std::vector<PageData> pages_;
    Counters counters_;
};

}  // namespace Brimwell::Engine
