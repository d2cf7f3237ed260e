/*
 * Hands out render targets by exact size and keeps the returned ones in a single pool, which is
 * emptied when the device generation changes. Get, Return and ReleaseAll all reach it through
 * ThePool, so that check runs first.
 */
#include "engine/render/TemporaryTargets.h"

#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <vector>

namespace Brimwell::Engine {

namespace {

struct Pool {
    std::vector<std::shared_ptr<RenderTarget>> free;
    unsigned generation = 0;
};

Pool& ThePool() {
    static Pool pool;
    // Targets of a device that is gone are worthless: start over with each device.
    if (pool.generation != GraphicsDevice::Generation()) {
        pool.free.clear();
        pool.generation = GraphicsDevice::Generation();
    }
    return pool;
}

}  // namespace

std::shared_ptr<RenderTarget> TemporaryTargets::Get(int width, int height) {
    Pool& pool = ThePool();
    // Raised before the search, so a 4 x 4 request finds a pooled 8 x 8 target.
    const int w = std::max(8, width);
    const int h = std::max(8, height);
    const auto found = std::find_if(pool.free.begin(), pool.free.end(),
                                    [&](const auto& t) { return t->Width() == w && t->Height() == h; });
    if (found != pool.free.end()) {
        // Copied out first, since erase invalidates the iterator. If Create then fails, the target
        // is dropped and a new one made.
        auto target = *found;
        pool.free.erase(found);
        if (target->Create()) return target;
    }
    return RenderTarget::Create(w, h, "Temporary");
}

void TemporaryTargets::Return(std::shared_ptr<RenderTarget> target) {
    if (target) ThePool().free.push_back(std::move(target));
}

void TemporaryTargets::ReleaseAll() { ThePool().free.clear(); }

}  // namespace Brimwell::Engine
