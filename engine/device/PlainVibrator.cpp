/*
 * Starts SDL's haptic subsystem and opens its device on the first buzz, then keeps both until
 * destruction, so later calls only play or do nothing.
 */
#include "engine/device/PlainVibrator.h"

#include <SDL.h>

namespace Brimwell::Engine {

SdlRumbleVibrator::~SdlRumbleVibrator() {
    // The device is closed before its subsystem quits, and the quit balances only an init that
    // succeeded.
    if (haptic_ != nullptr) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlRumbleVibrator::Vibrate() {
    if (!looked_) {
        looked_ = true;
        subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        if (subsystem_ && SDL_NumHaptics() > 0) {
            SDL_Haptic* haptic = SDL_HapticOpen(0);
            if (haptic != nullptr && SDL_HapticRumbleInit(haptic) == 0) {
                haptic_ = haptic;
            } else if (haptic != nullptr) {
                // Closed here because haptic_ stays null, so the destructor would miss it.
                SDL_HapticClose(haptic);
            }
        }
    }
    if (haptic_ != nullptr) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), Strength, Milliseconds);
}

}  // namespace Brimwell::Engine
