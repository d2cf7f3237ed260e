#pragma once
// Reads the art catalog asset: a JSON manifest (art/catalog.json) beside its PNG textures, all through
// the asset door (engine/assets). Names in the manifest are asset names, relative to the assets root;
// a name that would leave it is refused like any other fault.
//
//   textures       short name -> { file, filter (point | bilinear | trilinear), wrapU, wrapV
//                  (clamp | repeat), mipmaps }; loaded so that v = 0 is the bottom row of the picture
//   sprites        slot name -> null (the slot stays empty) or { texture, rect [x, y, w, h] in texture
//                  pixels from the lower-left, pivot [x, y] as fractions of the rect, pixelsPerUnit,
//                  border [left, bottom, right, top] in pixels }
//   backdropProps  a texture name
//   colors         hiddenLiquid, stoneLiquid: "#RRGGBB" or "#RRGGBBAA"; liquidColors: a list of them
//   bottle         the nine BottleMetrics fields; each one missing keeps its default
//   font           the font file
//   materials      slot name -> null or { shader, properties: name -> number | [x, y, z, w] |
//                  "#RRGGBB[AA]" | { texture: name } }
//
// Faults are contained: whatever cannot be used (a texture that does not load, a rect outside its
// texture or of no area, a border larger than its sprite or negative, pixels per unit of 0 or less, a
// value of the wrong type, an unknown slot or shader) is reported as one error line naming the item,
// the item stays at its default (an empty slot, the default colour or metric) and the rest loads. Only
// a manifest that cannot be read, nests deeper than 64 levels or is not a JSON object yields nothing
// but the defaults.
//
// Textures are read through their texel sheets (engine/render/TexelSheet) where a current one lies
// beside the picture, else decoded from it; the texture keeps no copy of its texels and reads its file
// again after a lost device.
//
// Main thread only (but Preload, which only starts work): textures, materials and the font are created
// on the live graphics device.
#include "view/art/ArtCatalog.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {
class IAssetReader;
}

namespace Brimwell::View {

struct ArtCatalogLoad {
    std::shared_ptr<ArtCatalog> catalog;  // never null; the defaults when the manifest was unusable
    std::vector<std::string> errors;      // one line per item refused, naming it
    bool manifestRead = false;            // false: the manifest could not be read or parsed at all

    bool Ok() const { return manifestRead && errors.empty(); }
};

class ArtCatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArtCatalogReader {
public:
    static constexpr std::string_view ManifestName = "art/catalog.json";

    // Reads the manifest and everything it names through `assets`.
    static ArtCatalogLoad Read(const Engine::IAssetReader& assets, std::string_view manifest = ManifestName);
    // The same under a folder of plain files (tools and tests).
    static ArtCatalogLoad Read(const std::string& assetsRoot, std::string_view manifest = ManifestName);
    // From manifest text already in memory; the files it names are read through `assets`.
    static ArtCatalogLoad Parse(std::string_view manifestText, const Engine::IAssetReader& assets);
    static ArtCatalogLoad Parse(std::string_view manifestText, const std::string& assetsRoot);
    // Read through the process-wide asset door, with every error written to the engine log as an error
    // line; answers the catalog (the defaults when the manifest is unusable).
    static std::shared_ptr<ArtCatalog> Load(std::string_view manifest = ManifestName);
    // Starts reading the textures the manifest names on worker threads (their texel sheets, or the
    // pictures decoded), through the process-wide asset door; a Read under the same root then takes
    // them instead of reading again. Quiet: whatever goes wrong is found and reported by that Read.
    static void Preload(std::string_view manifest = ManifestName);

    // What the game starts with: Load, but a catalog with any error line (the manifest or a texture,
    // the font or a shader it names cannot be read or used) raises ArtCatalogError naming the manifest
    // and the first error, since a game drawn without it shows blank buttons and no text.
    static std::shared_ptr<ArtCatalog> Require(std::string_view manifest = ManifestName);

    // Every check of Read without a graphics device: pictures are decoded and measured but not uploaded,
    // materials are checked for a shader file in the shader library's folder but not compiled. Answers
    // the error lines (empty: the asset is sound), with a first line for a manifest that cannot be read.
    static std::vector<std::string> Check(const Engine::IAssetReader& assets, std::string_view manifest = ManifestName);
    static std::vector<std::string> Check(const std::string& assetsRoot, std::string_view manifest = ManifestName);
};

}  // namespace Brimwell::View
