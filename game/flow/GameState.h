#pragma once
// The screen-level state of the whole game. The values are fixed: screens and logs refer to them.
#include <cstdint>
#include <string>

namespace Brimwell::Core {

enum class GameState : std::int32_t {
    Boot = 0,            // start-up, before the first screen
    Home = 1,            // home screen
    WorldSelection = 2,  // world map
    StageSelection = 3,  // stage map of a world
    LoadingStage = 4,    // a stage is being set up
    Playing = 5,
    Paused = 6,
    StageCompleted = 7,  // the running stage was solved; the result is shown
    StageFailed = 8,     // the running stage is stuck: no productive move, no moves left or a bomb went off
};

inline constexpr int GameStateCount = 9;

// The member's name ("StageSelection"); a value outside the enumeration gives its decimal number.
std::string ToString(GameState state);

}  // namespace Brimwell::Core
