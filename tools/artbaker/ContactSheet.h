#pragma once
// One picture of the whole stored catalog for people to look at: every slot at its own size on a
// checkerboard with its name, pivot (red cross) and borders (cyan lines); every sliced sprite at three
// sizes; the bottle frame stretched to capacities 2, 4 and 8 with liquid between back and front; the
// props texture.
#include <string>

namespace Brimwell::ArtBaker {

// Reads <assets>/art/catalog.json and its textures; writes the sheet as a PNG. Throws
// std::runtime_error when the catalog cannot be read.
void WriteContactSheet(const std::string& assetsFolder, const std::string& pngPath);

}  // namespace Brimwell::ArtBaker
