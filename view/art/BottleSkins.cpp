/*
 * Bakes bottle pictures on request and keeps them, with the worn id, in a single static cache. Get
 * turns away ids that need no bake, drops entries whose textures have died, then searches, and
 * bakes only when the search finds nothing. ReleaseExcept and ResetStatics empty a skin before
 * dropping it, so a holder of the shared pointer then finds null sprites in it.
 */
#include "view/art/BottleSkins.h"

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottleSkinRenderer.h"

#include <vector>

namespace Brimwell::View {

namespace {

struct Cache {
    std::string worn = BottleSkins::PlainGlass;
    std::vector<std::shared_ptr<BottleSkin>> baked;
};

// Built on the first call, so it does not depend on the order in which the static objects of other
// files are set up.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::shared_ptr<Engine::Sprite> Wrap(std::shared_ptr<Engine::Texture> texture, std::int32_t capacity) {
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // Copied first, because the texture pointer is moved away in the call below.
    std::string name = texture->name;
    // The pivot is a fraction of the height: a 16 pixel margin on a 320 pixel canvas would give
    // 0.05.
    const float pivotY = static_cast<float>(BottleSkinRenderer::MarginBottom) /
                         static_cast<float>(BottleSkinRenderer::CanvasSize(capacity).height);
    return Engine::Sprite::Create(std::move(texture), {0, 0, w, h}, {0.5f, pivotY}, BottleSkins::PixelsPerUnit, {},
                                  std::move(name));
}

// Whatever a previous run of the application left cached goes before the first scene.
const Event<>::Handle resetOnFirstLoad = Engine::Scene::BeforeFirstLoad().Add([] { BottleSkins::ResetStatics(); });

}  // namespace

std::shared_ptr<Engine::Texture> BottleSkin::BackTexture() const { return Back ? Back->GetTexture() : nullptr; }

// A released skin has no sprites, so it counts as dead and the next Get that searches the cache
// drops it.
bool BottleSkin::IsAlive() const {
    for (const auto& sprite : {Back, Front})
        if (!sprite || !sprite->GetTexture() || !sprite->GetTexture()->IsAlive()) return false;
    return true;
}

void BottleSkin::Release() {
    Back.reset();
    Front.reset();
}

const std::string& BottleSkins::Current() { return TheCache().worn; }

void BottleSkins::SetCurrent(std::string id) { TheCache().worn = std::move(id); }

std::shared_ptr<const BottleSkin> BottleSkins::Get(const std::string& id, std::int32_t capacity) {
    if (id.empty() || id == PlainGlass) return nullptr;
    if (!BottleLooks::Has(id) || !BottleSkinRenderer::IsReady()) return nullptr;
    Cache& cache = TheCache();
    // Skins baked on a device that is gone (a lost context, a display opened again) bake again here.
    std::erase_if(cache.baked, [](const std::shared_ptr<BottleSkin>& skin) { return !skin->IsAlive(); });
    for (const auto& skin : cache.baked)
        if (skin->Look->Id == id && skin->Capacity == capacity) return skin;
    auto look = BottleLooks::Get(id);
    std::shared_ptr<Engine::Texture> back, front;
    // A failed bake stores nothing, so the next request for the same look and capacity tries
    // again.
    if (!BottleSkinRenderer::Bake(look.get(), capacity, back, front) || !back || !front) return nullptr;
    auto skin = std::make_shared<BottleSkin>();
    skin->Look = std::move(look);
    skin->Capacity = capacity;
    skin->Back = Wrap(std::move(back), capacity);
    skin->Front = Wrap(std::move(front), capacity);
    cache.baked.push_back(skin);
    return skin;
}

void BottleSkins::ReleaseExcept(std::optional<std::string_view> keep) {
    auto& baked = TheCache().baked;
    // Runs from the back, so erasing slot k shifts only entries that were already visited.
    for (std::size_t k = baked.size(); k-- > 0;) {
        if (keep && baked[k]->Look->Id == *keep) continue;
        baked[k]->Release();
        baked.erase(baked.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

void BottleSkins::Setup(const ArtCatalog* art) { BottleSkinRenderer::Setup(art); }

int BottleSkins::BakedCount() { return static_cast<int>(TheCache().baked.size()); }

void BottleSkins::ResetStatics() {
    Cache& cache = TheCache();
    for (const auto& skin : cache.baked) skin->Release();
    cache.baked.clear();
    cache.worn = PlainGlass;
}

}  // namespace Brimwell::View
