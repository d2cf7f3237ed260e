/*
 * Puts bottles on one test board and drives them frame by frame. The art catalog is read on first
 * use, after the device is up, and then shared by later callers. Effects are counted among the
 * board's direct children, skipping those already destroyed.
 */
#include "BottleScene.h"

#include "../ViewTestDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BottleView.h"
#include "view/board/Effects.h"

#include <cmath>
#include <string>

namespace Brimwell::View::Testing {

std::shared_ptr<const ArtCatalog> GameArt() {
    static std::shared_ptr<const ArtCatalog> art = [] {
        EnsureDevice();
        return std::shared_ptr<const ArtCatalog>(ArtCatalogReader::Read(ProjectAssets()).catalog);
    }();
    return art;
}

BottleScene::BottleScene() { EnsureDevice(); }

BottleView& BottleScene::Make(int index, int capacity) { return BottleView::Create(&board, GameArt(), index, capacity); }

// Rounds to the nearest frame, halves upward: 0.125 s is 7.5 frames and runs 8.
void BottleScene::Run(float seconds) { stepper.Step(static_cast<int>(std::lround(seconds * 60.0f))); }

int BottleScene::EffectCount(const char* spriteName) const {
    int n = 0;
    for (Engine::SceneObject* child : board.Children()) {
        if (child->IsDestroyed()) continue;
        const auto* drawer = child->Get<Engine::SpriteDrawer>();
        if (drawer && drawer->order == Effects::Order && drawer->sprite && drawer->sprite->name == spriteName) ++n;
    }
    return n;
}

}  // namespace Brimwell::View::Testing
