#pragma once
// What the baker draws before packing: one picture per catalog slot, with the texture it goes to,
// its pivot (fraction of the picture, (0.5, 0) = bottom centre), pixels per unit and 9-slice border
// (left, bottom, right, top, pixels).
#include "engine/ui/GlyphBitmap.h"
#include "tools/artbaker/Raster.h"

#include <array>
#include <string>
#include <vector>

namespace Brimwell::ArtBaker {

// The textures of the catalog, by short name.
inline constexpr const char* UiTexture = "ui";
inline constexpr const char* BoardTexture = "board";
inline constexpr const char* LiquidTexture = "liquid";
inline constexpr const char* MotifTexture = "motifs";
inline constexpr const char* PropTexture = "props";

// Interface sprites are one canvas unit a pixel; world sprites match the bottle's 160 a unit.
inline constexpr float UiPixelsPerUnit = 100.0f;
inline constexpr float WorldPixelsPerUnit = 160.0f;

struct SpriteArt {
    std::string slot;
    std::string texture;
    Canvas picture;
    P pivot{0.5f, 0.5f};
    float pixelsPerUnit = UiPixelsPerUnit;
    std::array<int, 4> border{0, 0, 0, 0};
};

struct ArtSet {
    const Engine::GlyphFace* face = nullptr;
    std::vector<SpriteArt> sprites;
    // The props picture, written as a texture of its own (not a sprite slot).
    Canvas props;

    SpriteArt& Add(std::string slot, std::string texture, Canvas picture, P pivot = {0.5f, 0.5f},
                   float pixelsPerUnit = UiPixelsPerUnit, std::array<int, 4> border = {0, 0, 0, 0});
};

// The drawing, split by subject.
void DrawInterface(ArtSet& art);
void DrawBoard(ArtSet& art);
void DrawWords(ArtSet& art);
void DrawPatterns(ArtSet& art);

}  // namespace Brimwell::ArtBaker
