#pragma once
// Checks a stored art catalog against what the game relies on: every slot present, every rectangle
// inside its texture, every border inside its sprite, the bottle frame at its fixed size, pixels per
// unit and borders, a square glow, readable colours, the font and the materials' shader files.
#include <string>
#include <vector>

namespace Brimwell::ArtBaker {

struct CheckReport {
    std::vector<std::string> errors;
    std::vector<std::string> missingShaders;  // "liquidMaterial: Brimwell/Liquid"
    int slotsResolved = 0;
};

// `assetsFolder` holds art/catalog.json, the textures it names, fonts/ and shaders/.
CheckReport CheckCatalog(const std::string& assetsFolder);

// The slots the screens draw nine-sliced: each must have a border.
const std::vector<std::string>& SlicedSlots();

}  // namespace Brimwell::ArtBaker
