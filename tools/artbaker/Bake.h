#pragma once
// Draws the whole art catalog and turns it into its stored form: a few PNG textures under art/ and
// art/catalog.json, every path relative to the assets folder. The same sources give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace Brimwell::ArtBaker {

struct BakedTexture {
    std::string name;  // as the manifest names it ("ui")
    std::string file;  // relative to the assets folder ("art/ui.png")
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, bottom row first
};

struct BakedCatalog {
    std::vector<BakedTexture> textures;
    std::string manifest;  // the text of art/catalog.json
};

// Reads the catalog's font from <assets>/fonts/ and draws everything. Throws std::runtime_error when
// the font cannot be read.
BakedCatalog Bake(const std::string& assetsFolder);
// Writes the textures and the manifest under <folder>/art/, creating it. Throws std::runtime_error.
void Write(const BakedCatalog& catalog, const std::string& folder);

// The manifest's font path and the files the catalog consists of, relative to the assets folder.
inline constexpr const char* FontFile = "fonts/Vazirmatn-Bold.ttf";
inline constexpr const char* ManifestFile = "art/catalog.json";

}  // namespace Brimwell::ArtBaker
