#pragma once
// The bottle sprite's pixel geometry, turned into world units for a bottle of any capacity. The pixel
// values describe the sprite of a bottle of `baseCapacity` slots; a bottle of capacity c is that sprite
// stretched by (c - baseCapacity) slots of `unit` pixels each (fewer for smaller bottles). The mouth
// lies 9 sprite pixels below the top.
//
// A plain record held by the art catalog; the catalog's reader never lets pixelsPerUnit be 0 or less.
// Results are single precision; the capacity difference is taken in integers.
#include <cstdint>

namespace Brimwell::View {

struct BottleMetrics {
    float unit = 100;             // height of one liquid slot, pixels
    std::int32_t baseCapacity = 4; // capacity the sprite is drawn for
    float liquidBottom = 15;      // liquid floor above the sprite's bottom, pixels
    float liquidWidth = 124;      // width of the liquid column, pixels
    float liquidRadius = 40;      // corner radius of the column's bottom, pixels
    float interiorTop = 461;      // top of the usable interior, pixels
    float spriteWidth = 172;      // pixels
    float spriteHeight = 492;     // pixels
    float pixelsPerUnit = 160;    // sprite pixels per world unit

    // Distance of the mouth below the top of the sprite, pixels.
    static constexpr float MouthDepth = 9;

    float SlotHeight() const;
    float Width() const;
    float LiquidWidth() const;
    float LiquidBottom() const;
    float LiquidRadius() const;
    float Height(std::int32_t capacity) const;
    float InteriorHeight(std::int32_t capacity) const;
    float Mouth(std::int32_t capacity) const;

    bool operator==(const BottleMetrics&) const = default;

private:
    // unit x (capacity - baseCapacity), pixels.
    float Stretch(std::int32_t capacity) const;
};

}  // namespace Brimwell::View
