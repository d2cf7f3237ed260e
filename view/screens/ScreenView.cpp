#include "view/screens/ScreenView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

namespace Brimwell::View {

void ScreenView::Setup(std::shared_ptr<const ArtCatalog> art, std::shared_ptr<Core::GameServices> services) {
    art_ = std::move(art);
    services_ = std::move(services);
    Build();
    shown_ = false;
    Object().SetActive(false);
}

void ScreenView::SetVisible(bool visible) {
    if (visible == shown_) return;
    shown_ = visible;
    Object().SetActive(visible);
    if (visible) OnShown();
}

Engine::Routine ScreenView::PopIn(Engine::RectNode& panel, float delay) {
    // The panel is held by reference: the routine belongs to the screen that owns the panel, so it
    // stops before the panel can go. A routine stopped halfway is destroyed, and the count with it.
    struct Counted {
        explicit Counted(int& count) : count_(count) { ++count_; }
        ~Counted() { --count_; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
        int& count_;
    } counted(poppingIn_);
    panel.Transform().SetLocalScale({0, 0, 0});
    if (delay > 0) co_await Tween::Wait(delay);
    co_await Tween::Run(0.32f, Ease::OutBack, [&panel](float t) {
        const float s = 0.7f + 0.3f * t;
        panel.Transform().SetLocalScale({s, s, s});
    });
}

}  // namespace Brimwell::View
