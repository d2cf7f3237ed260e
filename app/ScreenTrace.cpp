/*
 * Compares each screen with the state remembered from the last look and writes a line only when
 * that changes.
 */
#include "app/ScreenTrace.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "view/screens/ScreenView.h"

namespace Brimwell::Program {

void ScreenTrace::Look(const Engine::Scene& scene) {
    for (const View::ScreenView* screen : scene.FindAll<View::ScreenView>(true)) {
        // A screen met for the first time starts as not opened. One hidden before it settles
        // therefore prints neither line.
        bool& opened = opened_[screen];
        if (!opened && screen->IsSettled()) {
            opened = true;
            out_ << "screen: " << screen->Object().Name() << " opened" << std::endl;
        } else if (opened && !screen->IsShown()) {
            opened = false;
            out_ << "screen: " << screen->Object().Name() << " closed" << std::endl;
        }
    }
}

}  // namespace Brimwell::Program
