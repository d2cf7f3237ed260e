#pragma once
// A pool of render targets for short jobs (a bake): take one of a size, draw, read back, return it.
// A returned target is handed out again for the same size, re-created first if its storage was lost.
//
// Ownership: a taken target belongs to the caller until Return; the pool owns the returned ones.
#include "engine/render/RenderTarget.h"

#include <memory>

namespace Brimwell::Engine {

class TemporaryTargets {
public:
    // A created target of at least width x height (sides below 8 are raised to 8, as for any target).
    static std::shared_ptr<RenderTarget> Get(int width, int height);
    // Gives a target back for reuse; null is ignored.
    static void Return(std::shared_ptr<RenderTarget> target);
    // Frees every pooled target.
    static void ReleaseAll();
};

}  // namespace Brimwell::Engine
