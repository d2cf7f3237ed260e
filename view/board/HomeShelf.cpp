/*
 * Fills a row of bottle views from a fixed board and keeps the row aligned with the bottom of the
 * screen. Build creates the bottles and places them once; OnFrame then compares the camera and
 * safe area with the values stored by Place and repeats the placement only when they differ.
 * Placement writes each bottle's own transform while the bob writes its Visual, so neither
 * overwrites the other.
 */
#include "view/board/HomeShelf.h"

#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "puzzle/Board.h"
#include "puzzle/PuzzleLayout.h"
#include "view/art/ArtCatalog.h"
#include "view/board/BottleView.h"
#include "view/kit/Approximately.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

const std::array<std::vector<int>, 5>& HomeShelf::Contents() {
    static const std::array<std::vector<int>, 5> contents = {{
        {0, 0, 0, 0},
        {1, 3, 1, 2},
        {4, 4, 4, 4},
        {2, 7, 3},
        {3, 3, 3, 3},
    }};
    return contents;
}

// Bottles are appended without clearing the list, so call this once per shelf.
void HomeShelf::Build(std::shared_ptr<const ArtCatalog> art, Engine::Camera* worldCamera) {
    view_ = worldCamera;
    const std::vector<std::vector<int>> contents(Contents().begin(), Contents().end());
    const Puzzle::Board board{Puzzle::PuzzleLayout(ShelfCapacity, contents)};
    for (int c = 0; c < board.ContainerCount(); ++c) {
        BottleView& bottle = BottleView::Create(&Object(), art, c, ShelfCapacity);
        bottle.Render(board, c, 0, -1, 0);
        const bool complete = board.IsComplete(c);
        // The top colour is asked for only when the container is complete; otherwise the glow is
        // hidden and white is just a filler.
        bottle.SetComplete(complete, false, complete ? art->Liquid(board.GetTopColor(c)) : Engine::Color::White());
        bottle.HitArea().SetEnabled(false);
        bottles_.push_back(&bottle);
    }
    Place();
}

void HomeShelf::SetSkin(const std::string& id) {
    for (BottleView* bottle : bottles_) bottle->SetSkin(id);
}

void HomeShelf::Place() {
    if (!view_) return;
    const float s = view_->halfHeight;
    placedHalfHeight_ = s;
    placedAspect_ = view_->Aspect();
    placedSafeBottom_ = Engine::Screen::SafeArea().y;
    // The view is centred on the shelf's origin.
    const float pixel = 2 * s / static_cast<float>(std::max(1, view_->PixelHeight()));
    const float y = pixel * std::max(0.0f, placedSafeBottom_) - s + BaseLift;
    // Centres the row on x = 0: five bottles give a middle of 2 and positions from -2.44 to 2.44.
    const float middle = static_cast<float>(bottles_.size() - 1) / 2.0f;
    for (std::size_t i = 0; i < bottles_.size(); ++i) {
        Engine::Transform& t = bottles_[i]->Transform();
        t.SetLocalPosition({(static_cast<float>(i) - middle) * Spacing, y, 0});
        t.SetLocalScale({Scale, Scale, Scale});
    }
}

// Reads view_ unchecked, so the caller tests for a camera first.
bool HomeShelf::PlacedForCurrentView() const {
    return Approximately(view_->halfHeight, placedHalfHeight_) && Approximately(view_->Aspect(), placedAspect_) &&
           Approximately(Engine::Screen::SafeArea().y, placedSafeBottom_);
}

void HomeShelf::OnFrame() {
    if (view_ && !PlacedForCurrentView()) Place();
    const float time = Engine::Time::UnscaledTime();
    // The position is absolute, so the bob never accumulates. Neighbours are 1.1 radians apart,
    // and a cycle takes about 3.5 s.
    for (std::size_t i = 0; i < bottles_.size(); ++i)
        bottles_[i]->Visual().Transform().SetLocalPosition(
            {0, BobHeight * std::sin(1.1f * static_cast<float>(i) + 1.8f * time), 0});
}

}  // namespace Brimwell::View
