#pragma once
// A page built from the interface kit alone, over the running game: a coin pill in Persian digits, a
// close button, a card of switches on and off with Persian labels, a popup over a dimmer with buttons,
// shrunk, wrapped and fitted labels, and phrases with Persian digits; the screen's insets (a notch at
// the top, a gesture bar at the bottom) drawn outside the safe area, whose edge shows faintly, so a
// picture tells whether anything crosses it. It covers the game's own screens, drawn with the game's
// art catalog and camera, on a canvas of its own.
#include "tests/app/GameSceneDriver.h"

namespace Brimwell::Testing {

// Builds the page on the driver's scene; false when the game has no view root with an art catalog.
bool ShowKitPage(GameSceneDriver& game);

}  // namespace Brimwell::Testing
