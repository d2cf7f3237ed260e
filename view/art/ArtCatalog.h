#pragma once
// The one authored art asset every view reads: the interface and bottle sprites, the font, the
// materials of the liquid, sprite, background and skin renderers, the background props texture, the
// liquid colours and the bottle geometry. The view root receives it at start-up and hands the same
// catalog to every screen, the board and the art renderers; nothing in it changes at run time.
//
// Every sprite slot may be empty: the view that reads a slot decides what an empty slot means. A new
// catalog holds the default colours and bottle metrics and no sprites, font, materials or textures;
// ArtCatalogReader fills it from the asset.
//
// Ownership: shared (std::shared_ptr<const ArtCatalog>); sprites, font, materials and textures are
// shared with whoever draws them. Main thread only, like everything it holds.
#include "engine/core/Math.h"
#include "view/art/BottleMetrics.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {
class Font;
class Material;
class Sprite;
class Texture;
}  // namespace Brimwell::Engine

// The sprite slots by use, one name each; the field names are also the asset's keys.
#define BRIMWELL_ART_SPRITE_SLOTS(X)                                                                          \
    /* home screen and menu */                                                                              \
    X(logo) X(playButton) X(settingsButton) X(mapButton) X(dailyButton) X(trophyButton) X(themeButton)      \
    X(stageLabel)                                                                                           \
    /* buttons */                                                                                           \
    X(nextButton) X(stayButton) X(exitButton) X(adButton) X(coinsButton) X(undoButton) X(restartButton)     \
    X(homeButton) X(hintButton) X(addBottleButton) X(closeButton) X(backButton) X(claimButton)              \
    X(doubleButton) X(plusButton) X(useButton) X(movesButton)                                               \
    /* panels, pills and badges */                                                                          \
    X(popupPanel) X(hudPill) X(countBadge) X(pillGreen) X(pillViolet) X(pillGold) X(pillRed) X(pillCyan)    \
    X(cardGlow) X(tipPanel) X(challengeBadge) X(medal) X(barTrack) X(barFill) X(checkIcon) X(noSign)        \
    X(handPointer)                                                                                          \
    /* titles and labels drawn as pictures */                                                               \
    X(winTitle) X(stuckTitle) X(undoTitle) X(hintTitle) X(bottleTitle) X(exitTitle) X(shopTitle)           \
    X(settingsTitle) X(mapTitle) X(dailyTitle) X(achievementsTitle) X(newDesignTitle)                       \
    X(newAchievementTitle) X(movesTitle) X(movesLabel) X(soundLabel) X(musicLabel) X(vibrationLabel)        \
    /* coins and stars */                                                                                   \
    X(coin) X(starFull) X(starEmpty) X(starSmall) X(starSmallEmpty)                                         \
    /* settings */                                                                                          \
    X(soundIcon) X(musicIcon) X(vibrationIcon) X(toggleOn) X(toggleOff) X(toggleKnob)                       \
    /* stage map */                                                                                         \
    X(doneNode) X(currentNode) X(lockedNode) X(pathDot) X(mapBanner) X(worldName1) X(worldName2)            \
    X(worldName3) X(worldName4) X(worldName5) X(worldName6) X(worldName7) X(worldName8) X(worldName9)       \
    X(worldName10)                                                                                          \
    /* daily reward */                                                                                      \
    X(dayCard) X(dayCardToday) X(coinPile1) X(coinPile2) X(coinPile3) X(coinPile4) X(coinPile5)             \
    /* achievements */                                                                                      \
    X(achDisc) X(achDiscLocked) X(iconFlag) X(iconBulb) X(iconUndo) X(iconFlame) X(iconGift) X(iconBottle)  \
    X(iconMoves) X(iconPalette) X(iconDiamond) X(iconTimer) X(iconPlusBottle)                               \
    /* designs shop */                                                                                      \
    X(tabOn) X(tabOff) X(tabBackgrounds) X(tabBottles) X(cardStandard) X(cardRare) X(cardEpic)              \
    X(cardLegendary) X(ribbonRare) X(ribbonEpic) X(ribbonLegendary) X(headerPremium) X(headerRewards)       \
    X(headerGifts)                                                                                          \
    /* bottle and stage mechanics */                                                                        \
    X(bottleBack) X(bottleFront) X(liquidBody) X(hiddenMark) X(iceFront) X(snowflake) X(iceCracks)          \
    X(iceBadge) X(iceShard) X(lockShackle) X(lockBody) X(capRing) X(neckClamp) X(stone) X(bomb) X(digit0)   \
    X(digit1) X(digit2) X(digit3) X(digit4) X(digit5) X(digit6) X(digit7) X(digit8) X(digit9)              \
    /* effects and patterns (motifs: the 8 x 4 motif atlas, row 0 at the top) */                            \
    X(fxSparkle) X(fxGlow) X(fxRing) X(motifs)

// The six materials, by field name.
#define BRIMWELL_ART_MATERIAL_SLOTS(X) \
    X(spriteMaterial) X(liquidMaterial) X(shimmerMaterial) X(uiShimmerMaterial) X(backdropMaterial) X(skinMaterial)

namespace Brimwell::View {

struct ArtCatalog {
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using MaterialPtr = std::shared_ptr<Engine::Material>;

    // Pseudo colour indices of a stone unit and of a hidden unit.
    static constexpr std::int32_t StoneColor = 98;
    static constexpr std::int32_t HiddenColor = 99;

#define BRIMWELL_ART_DECLARE_SLOT(name) SpritePtr name;
    BRIMWELL_ART_SPRITE_SLOTS(BRIMWELL_ART_DECLARE_SLOT)
#undef BRIMWELL_ART_DECLARE_SLOT

    Engine::Color hiddenLiquid = Hex(0x6E7385);
    Engine::Color stoneLiquid = Hex(0x8A837B);
    // One per puzzle colour index.
    std::vector<Engine::Color> liquidColors = DefaultLiquidColors();
    BottleMetrics bottle;
    // The font of every label.
    std::shared_ptr<Engine::Font> font;

    // spriteMaterial: when set, world sprites of the bottle view and the effects use it. liquidMaterial:
    // the liquid renderer's (the texture of liquidBody is its shading texture). backdropMaterial,
    // skinMaterial, uiShimmerMaterial: when empty their renderers make one from their own shader.
    // shimmerMaterial: the sweep over a worn bottle skin; not drawn without it.
#define BRIMWELL_ART_DECLARE_MATERIAL(name) MaterialPtr name;
    BRIMWELL_ART_MATERIAL_SLOTS(BRIMWELL_ART_DECLARE_MATERIAL)
#undef BRIMWELL_ART_DECLARE_MATERIAL

    // Prop pictures of the background renderer.
    std::shared_ptr<Engine::Texture> backdropProps;

    // 98: stoneLiquid; 99: hiddenLiquid; 0 .. liquidColors.size() - 1: that entry; anything else magenta.
    Engine::Color Liquid(std::int32_t color) const;
    // digit0 .. digit8 for 0 .. 8; digit9 for every other value.
    const SpritePtr& Digit(std::int32_t digit) const;
    // worldName1 .. worldName10 for 1 .. 10; empty for any other number.
    SpritePtr WorldName(std::int32_t number) const;
    // coinPile1 .. coinPile4 for ranks 0 .. 3; coinPile5 for any other rank.
    const SpritePtr& CoinPile(std::int32_t rank) const;

    // Red from bits 16-23, green 8-15, blue 0-7, each / 255; alpha 1. Higher bits are ignored.
    static constexpr Engine::Color Hex(std::int32_t rgb) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
    }
    // A new list of the 15 default liquid colours.
    static std::vector<Engine::Color> DefaultLiquidColors();

    static constexpr Engine::Color Magenta{1, 0, 1, 1};

    // Every sprite slot by its asset key, in the order above (149 in all).
    struct SpriteSlot {
        std::string_view name;
        SpritePtr ArtCatalog::*field;
    };
    static std::span<const SpriteSlot> SpriteSlots();
    struct MaterialSlot {
        std::string_view name;
        MaterialPtr ArtCatalog::*field;
    };
    static std::span<const MaterialSlot> MaterialSlots();
    // The slot of that key, or null.
    SpritePtr* FindSprite(std::string_view name);
    const SpritePtr* FindSprite(std::string_view name) const;
};

}  // namespace Brimwell::View
