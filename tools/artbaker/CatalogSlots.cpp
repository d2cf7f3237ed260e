/*
 * Supplies one fixed list of slot names, built once and handed out by reference. The contact sheet
 * walks it from first to last, so the order here is the order of the tiles there, and a name with
 * no stored sprite gets a magenta tile. A sprite that is in the catalog but not in this list gets
 * no tile of its own size.
 */
#include "tools/artbaker/CatalogSlots.h"

namespace Brimwell::ArtBaker {

const std::vector<std::string>& CatalogSlots() {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls build nothing. The contact sheet looks names up by exact text among
    // the catalog's sprite keys, so a name that differs by one letter shows as empty even when its
    // picture is stored. A name entered twice would be drawn twice.
    static const std::vector<std::string> slots = {
        // Home screen and menu
        "logo", "playButton", "settingsButton", "mapButton", "dailyButton", "trophyButton", "themeButton", "stageLabel",
        // Buttons
        "nextButton", "stayButton", "exitButton", "adButton", "coinsButton", "undoButton", "restartButton", "homeButton",
        "hintButton", "addBottleButton", "closeButton", "backButton", "claimButton", "doubleButton", "plusButton",
        "useButton", "movesButton",
        // Panels, pills and badges
        "popupPanel", "hudPill", "countBadge", "pillGreen", "pillViolet", "pillGold", "pillRed", "pillCyan", "cardGlow",
        "tipPanel", "challengeBadge", "medal", "barTrack", "barFill", "checkIcon", "noSign", "handPointer",
        // Title and label pictures
        "winTitle", "stuckTitle", "undoTitle", "hintTitle", "bottleTitle", "exitTitle", "shopTitle", "settingsTitle",
        "mapTitle", "dailyTitle", "achievementsTitle", "newDesignTitle", "newAchievementTitle", "movesTitle", "movesLabel",
        "soundLabel", "musicLabel", "vibrationLabel",
        // Coins and stars
        "coin", "starFull", "starEmpty", "starSmall", "starSmallEmpty",
        // Settings
        "soundIcon", "musicIcon", "vibrationIcon", "toggleOn", "toggleOff", "toggleKnob",
        // Stage map
        "doneNode", "currentNode", "lockedNode", "pathDot", "mapBanner", "worldName1", "worldName2", "worldName3",
        "worldName4", "worldName5", "worldName6", "worldName7", "worldName8", "worldName9", "worldName10",
        // Daily reward
        "dayCard", "dayCardToday",
        // Achievements
        "achDisc", "achDiscLocked", "iconFlag", "iconBulb", "iconUndo", "iconFlame", "iconGift", "iconBottle", "iconMoves",
        "iconPalette", "iconDiamond", "iconTimer", "iconPlusBottle",
        // Designs shop
        "tabOn", "tabOff", "tabBackgrounds", "tabBottles", "cardStandard", "cardRare", "cardEpic", "cardLegendary",
        "ribbonRare", "ribbonEpic", "ribbonLegendary", "headerPremium", "headerRewards", "headerGifts",
        // Bottle and stage mechanics
        "bottleBack", "bottleFront", "liquidBody", "hiddenMark", "iceFront", "snowflake", "iceCracks", "iceBadge",
        "iceShard", "lockShackle", "lockBody", "capRing", "neckClamp", "stone", "bomb", "digit0", "digit1", "digit2",
        "digit3", "digit4", "digit5", "digit6", "digit7", "digit8", "digit9",
        // Effects and patterns
        "fxSparkle", "fxGlow", "fxRing", "motifs",
        // Daily reward coin piles
        "coinPile1", "coinPile2", "coinPile3", "coinPile4", "coinPile5",
    };
    return slots;
}

}  // namespace Brimwell::ArtBaker
