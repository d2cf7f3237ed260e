#pragma once
// What one press of the back key came to. The values are fixed.
#include <cstdint>
#include <string>

namespace Brimwell::Core {

enum class BackAction : std::int32_t {
    None = 0,                  // nothing happens
    CloseDialog = 1,           // the newest registered popup was closed
    Pause = 2,                 // the running stage is paused
    Resume = 3,                // the paused stage is resumed
    NavigateBack = 4,          // one screen back: a map to home, the result to the stage map
    ShowExitConfirmation = 5,  // the exit confirmation popup is to be shown
};

// The member's name ("CloseDialog"); a value outside the enumeration gives its decimal number.
std::string ToString(BackAction action);

}  // namespace Brimwell::Core
