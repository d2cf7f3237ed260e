#pragma once
// How many moves above a stage's minimum still earn three or two stars. Held by the game configuration
// under "stars"; the field names are the configuration's keys.

namespace Brimwell::Gameplay {

struct StarConfig {
    // The slacks are single precision on purpose: the published limits (20 -> 23, 100 -> 116) are those
    // of the float product, and a double product gives different ones.
    float threeStarSlack = 0.15f;
    int threeStarMinimumSlack = 1;
    float twoStarSlack = 0.5f;
    int twoStarMinimumSlack = 3;
    bool extraBottleCapsAtTwoStars = true;
    bool hintsCapAtTwoStars = false;
};

}  // namespace Brimwell::Gameplay
