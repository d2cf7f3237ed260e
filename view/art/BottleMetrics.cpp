/*
 * Turns the sprite's pixel measures into world units by dividing by pixelsPerUnit; the heights add
 * Stretch first, while widths, liquid floor and corner radius ignore capacity.
 */
#include "view/art/BottleMetrics.h"

namespace Brimwell::View {

float BottleMetrics::Stretch(std::int32_t capacity) const {
    // In 64 bits: capacities at the ends of the int range must not overflow the difference.
    const std::int64_t slots = std::int64_t{capacity} - std::int64_t{baseCapacity};
    // Negative below baseCapacity: with the defaults, capacity 3 gives -100 pixels, which shortens
    // the bottle by one slot.
    return unit * static_cast<float>(slots);
}

float BottleMetrics::SlotHeight() const { return unit / pixelsPerUnit; }
float BottleMetrics::Width() const { return spriteWidth / pixelsPerUnit; }
float BottleMetrics::LiquidWidth() const { return liquidWidth / pixelsPerUnit; }
float BottleMetrics::LiquidBottom() const { return liquidBottom / pixelsPerUnit; }
float BottleMetrics::LiquidRadius() const { return liquidRadius / pixelsPerUnit; }

float BottleMetrics::Height(std::int32_t capacity) const { return (spriteHeight + Stretch(capacity)) / pixelsPerUnit; }

float BottleMetrics::InteriorHeight(std::int32_t capacity) const {
    return (interiorTop - liquidBottom + Stretch(capacity)) / pixelsPerUnit;
}

// With the defaults and capacity 5 this is (492 + 100) / 160 - 9 / 160 = 3.64375.
float BottleMetrics::Mouth(std::int32_t capacity) const {
    return (spriteHeight + Stretch(capacity)) / pixelsPerUnit - MouthDepth / pixelsPerUnit;
}

}  // namespace Brimwell::View
