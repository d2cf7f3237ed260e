#pragma once
// The sounds-and-vibrations moments of the game. The cue table of the sound player has one row per
// member; the numbers are part of that table's format, so new members go at the end.
#include <cstdint>
#include <string>

namespace Brimwell::Core {

enum class FeedbackCue : std::int32_t {
    Tap = 0,            // a plain tap on an interface control (views)
    Select = 1,         // a container became selected
    Pour = 2,           // a pour was applied
    CorrectPour = 3,    // a pour completed a container
    InvalidMove = 4,    // an illegal pour was attempted
    Undo = 5,           // a pour was undone
    Hint = 6,           // a hint was granted
    ExtraBottle = 7,    // an extra bottle was added
    StageComplete = 8,  // a stage was solved
    Star = 9,           // the first star of a result is shown (views)
    Coin = 10,          // the coin balance rose
    RewardGranted = 11, // a rewarded advertisement paid off, or extra moves were bought with coins
    StarSecond = 12,    // (views)
    StarThird = 13,     // (views)
    Achievement = 14,   // an achievement was unlocked (views)
    Toggle = 15,        // a switch was flipped (views)
    Reveal = 16,        // hidden layers were revealed (board view)
    IceCrack = 17,      // a frozen bottle cracked (board view)
    IceBreak = 18,      // a frozen bottle thawed (board view)
    Unlock = 19,        // a locked bottle opened (board view)
    BombExplode = 20,   // (board view)
    BombDefuse = 21,    // (board view)
    Purchase = 22,      // a design was bought in the shop (views)
};

// The member's name as spelled ("CorrectPour"); a value outside the enumeration gives its number.
std::string ToString(FeedbackCue cue);

namespace FeedbackCues {

// The cue of the star shown at `index` (0 first): Star for 0 or less, StarSecond for 1, StarThird
// for 2 or more.
FeedbackCue ForStar(int index) noexcept;

}  // namespace FeedbackCues

}  // namespace Brimwell::Core
