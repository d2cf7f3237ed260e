#pragma once
// Fades a whole subtree: every graphic below (this object included) is drawn with its alpha multiplied
// by `alpha`, and nested groups multiply. With `blocksRaycasts` off nothing in the subtree takes pointer
// hits; alpha never affects hits.
#include "engine/core/Component.h"

namespace Brimwell::Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

}  // namespace Brimwell::Engine
