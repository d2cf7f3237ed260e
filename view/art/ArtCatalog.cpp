/*
 * Turns colour indices, numbers and asset keys into the catalog's colours and sprites. The two
 * tables are expanded from the header's slot lists and pair each field's name with a pointer to
 * that member, so one constant table serves every catalog and a slot added to a list is declared
 * and findable at once. The numbered lookups check their range first and have a fixed answer for
 * anything outside it.
 */
#include "view/art/ArtCatalog.h"

#include <array>

namespace Brimwell::View {

namespace {

#define BRIMWELL_ART_SLOT_ROW(name) ArtCatalog::SpriteSlot{#name, &ArtCatalog::name},
constexpr ArtCatalog::SpriteSlot SpriteTable[] = {BRIMWELL_ART_SPRITE_SLOTS(BRIMWELL_ART_SLOT_ROW)};
#undef BRIMWELL_ART_SLOT_ROW

#define BRIMWELL_ART_MATERIAL_ROW(name) ArtCatalog::MaterialSlot{#name, &ArtCatalog::name},
constexpr ArtCatalog::MaterialSlot MaterialTable[] = {BRIMWELL_ART_MATERIAL_SLOTS(BRIMWELL_ART_MATERIAL_ROW)};
#undef BRIMWELL_ART_MATERIAL_ROW

// Adding or removing a slot in the header's lists stops the build here until the count is updated
// too.
static_assert(std::size(SpriteTable) == 149);
static_assert(std::size(MaterialTable) == 6);

}  // namespace

// The position in the list is the puzzle's colour index, red being 0 and olive 14, so an entry
// inserted in the middle would recolour all the later ones.
std::vector<Engine::Color> ArtCatalog::DefaultLiquidColors() {
    return {
        Hex(0xFF3B47),  // red
        Hex(0x2F7BFF),  // blue
        Hex(0x3DDC4A),  // green
        Hex(0xFFD83A),  // yellow
        Hex(0xA45CFF),  // purple
        Hex(0xFF8A1F),  // orange
        Hex(0x22D3EE),  // cyan
        Hex(0xFF5FB2),  // pink
        Hex(0x9A5A2E),  // brown
        Hex(0xB4F03C),  // lime
        Hex(0x13A89E),  // teal
        Hex(0x9AA6B2),  // gray
        Hex(0xF5F5F5),  // white
        Hex(0x2B2F3A),  // dark slate
        Hex(0x8C9A2A),  // olive
    };
}

Engine::Color ArtCatalog::Liquid(std::int32_t color) const {
    // The two pseudo indices are tested before the list, so they keep their meaning however long
    // the list is.
    if (color == StoneColor) return stoneLiquid;
    if (color == HiddenColor) return hiddenLiquid;
    if (color >= 0 && static_cast<std::size_t>(color) < liquidColors.size()) return liquidColors[static_cast<std::size_t>(color)];
    return Magenta;
}

const ArtCatalog::SpritePtr& ArtCatalog::Digit(std::int32_t digit) const {
    // Holds addresses, not shared pointers, so nothing is copied and the returned reference is to
    // the catalog's own field, valid as long as the catalog.
    const std::array<const SpritePtr*, 9> digits{&digit0, &digit1, &digit2, &digit3, &digit4,
                                                 &digit5, &digit6, &digit7, &digit8};
    if (digit >= 0 && digit <= 8) return *digits[static_cast<std::size_t>(digit)];
    return digit9;
}

ArtCatalog::SpritePtr ArtCatalog::WorldName(std::int32_t number) const {
    const std::array<const SpritePtr*, 10> names{&worldName1, &worldName2, &worldName3, &worldName4, &worldName5,
                                                 &worldName6, &worldName7, &worldName8, &worldName9, &worldName10};
    // Worlds count from 1, so 3 reads entry 2. The result is returned by value because a number
    // out of range has no field to refer to.
    if (number >= 1 && number <= 10) return *names[static_cast<std::size_t>(number - 1)];
    return nullptr;
}

const ArtCatalog::SpritePtr& ArtCatalog::CoinPile(std::int32_t rank) const {
    const std::array<const SpritePtr*, 4> piles{&coinPile1, &coinPile2, &coinPile3, &coinPile4};
    if (rank >= 0 && rank <= 3) return *piles[static_cast<std::size_t>(rank)];
    return coinPile5;
}

std::span<const ArtCatalog::SpriteSlot> ArtCatalog::SpriteSlots() { return SpriteTable; }
std::span<const ArtCatalog::MaterialSlot> ArtCatalog::MaterialSlots() { return MaterialTable; }

// A result that is not null means the key exists, though its sprite may still be empty. Assigning
// through the pointer fills the slot.
ArtCatalog::SpritePtr* ArtCatalog::FindSprite(std::string_view name) {
    for (const SpriteSlot& slot : SpriteTable)
        if (slot.name == name) return &(this->*slot.field);
    return nullptr;
}

const ArtCatalog::SpritePtr* ArtCatalog::FindSprite(std::string_view name) const {
    // The cast only lets both overloads share one search, which changes nothing; the result
    // becomes const again on return.
    return const_cast<ArtCatalog*>(this)->FindSprite(name);
}

}  // namespace Brimwell::View
