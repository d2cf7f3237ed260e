/*
 * Appends one word to a shared list from each of four pointer callbacks, so a test can compare the
 * whole sequence at once, for example down, up, click.
 */
#pragma once
// Records the pointer events an object receives, in order.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace Brimwell::Engine::Testing {

class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler {
public:
    // Grows until the test clears it; repeated events are kept as separate entries.
    std::vector<std::string> events;
    void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
    void OnPointerExit(const PointerEvent&) override { events.push_back("exit"); }
    void OnPointerClick(const PointerEvent&) override { events.push_back("click"); }
};

}  // namespace Brimwell::Engine::Testing
