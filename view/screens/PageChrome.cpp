/*
 * Builds the common frame of a page and keeps the backdrops of built pages matched to one shared
 * background view. Build stores each page's parts in a static list and paints its backdrop at
 * once. SetBackground hooks RefreshAll onto the view's Changed event, and RefreshAll runs
 * ShowBackdrop over the list. SetBackground itself repaints nothing, so pages already built keep
 * their picture until the next Changed or a direct RefreshAll.
 */
#include "view/screens/PageChrome.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BackdropParticles.h"
#include "view/art/BackgroundView.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"
#include "view/screens/CoinCounterLabel.h"
#include "view/screens/HudScreen.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <vector>

namespace Brimwell::View {

namespace {

// The list shares ownership of the Parts records, so a record outlives its page until RefreshAll
// or ResetStatics drops it.
std::vector<PageChrome::PartsPtr>& Pages() {
    static std::vector<PageChrome::PartsPtr> pages;
    return pages;
}

constexpr Engine::Vec2 PageSize{1080, 1920};

// `changed` is valid only for the Changed event of `view`, so the two are always replaced
// together; 0 stands for no subscription.
struct LiveBackground {
    Engine::Ref<BackgroundView> view;
    Event<>::Handle changed = 0;
};

LiveBackground& Live() {
    static LiveBackground live;
    return live;
}

// Initialising this constant is what subscribes the reset; the handle is not read again.
const Event<>::Handle resetOnFirstLoad = Engine::Scene::BeforeFirstLoad().Add([] { PageChrome::ResetStatics(); });

}  // namespace

PageChrome::PartsPtr PageChrome::Build(Engine::SceneObject& root, const ArtCatalog& art, std::shared_ptr<Engine::Sprite> title,
                                       std::function<void()> back) {
    auto parts = std::make_shared<Parts>();
    Engine::RectNode& backdropNode = Ui::Place(Ui::Node("Backdrop", &root), Ui::Center, {0, 0}, PageSize);
    auto& backdrop = backdropNode.Object().Add<Engine::RawImage>();
    backdrop.raycastTarget = true;  // nothing behind a page receives taps
    parts->Backdrop = backdrop;

    Engine::RectNode& particlesNode = Ui::Fill("Particles", &backdropNode.Object());
    auto& particles = particlesNode.Object().Add<BackdropParticles>();
    particles.Setup(art.motifs ? art.motifs->GetTexture() : nullptr);
    particles.raycastTarget = false;
    parts->Particles = particles;

    Engine::RectNode& shadeNode = Ui::Fill("Shade", &backdropNode.Object());
    auto& shade = shadeNode.Object().Add<Engine::UiImage>();
    shade.color = ShadeColor;
    shade.raycastTarget = false;
    parts->Shade = shade;

    parts->Content = Ui::Place(Ui::Node("Content", &root), Ui::Center, {0, 0}, PageSize);

    parts->Title = Ui::AddImage("Title", &root, std::move(title), Ui::Top, {0, HeaderY});
    FitTitle(*parts, 760);

    auto& backButton = Ui::AddButton("Back", &root, art.backButton, Ui::TopRight, {-110, -118}, [back] {
        if (back) back();
    });
    parts->Back = backButton;

    Pages().push_back(parts);
    ShowBackdrop(parts, art);
    return parts;
}

void PageChrome::FitTitle(const Parts& parts, float width) {
    Engine::UiImage* title = parts.Title.Get();
    if (!title || !title->sprite) return;
    const Engine::Vec2 native = Ui::NativeSize(title->sprite);
    // Scales from the sprite's native size, not the current one, so a second call replaces the
    // first. A 1000x200 title becomes 760x152 at width 760 and 360x72 at width 360; a 300-wide one
    // stays as it is. The zero check avoids a division by zero.
    const float scale = native.x > 0 ? std::min(1.0f, width / native.x) : 1.0f;
    title->Node().SetSize({native.x * scale, native.y * scale});
}

void PageChrome::ShowBackdrop(const PartsPtr& parts, const ArtCatalog& /*art*/) {
    if (!parts) return;
    Engine::RawImage* backdrop = parts->Backdrop.Get();
    if (!backdrop) return;
    Ui::CoverScreen(backdrop->Node());
    BackgroundView* live = Background();
    backdrop->texture = live ? live->Texture() : nullptr;
    backdrop->color = backdrop->texture ? Engine::Color::White() : Fallback;
    // The particles restart only for another look object: an unchanged look keeps them drifting.
    const BackgroundLook* look = live ? live->Look() : nullptr;
    // Compared by address: a look edited in place does not restart the particles, while a change
    // from some look to none calls Show with null.
    if (look != parts->ParticlesLook) {
        parts->ParticlesLook = look;
        if (BackdropParticles* particles = parts->Particles.Get()) particles->Show(look);
    }
}

BackgroundView* PageChrome::Background() { return Live().view.Get(); }

void PageChrome::SetBackground(BackgroundView* view) {
    LiveBackground& live = Live();
    // The old subscription goes first, so registering the same view twice still leaves one
    // RefreshAll per Changed. A destroyed view reads as null and its handle is simply overwritten.
    if (BackgroundView* previous = live.view.Get()) previous->Changed.Remove(live.changed);
    live.view = view;
    live.changed = view ? view->Changed.Add([] { RefreshAll(); }) : 0;
}

void PageChrome::RefreshAll() {
    auto& pages = Pages();
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const PartsPtr& p) { return !p->Backdrop; }), pages.end());
    static const ArtCatalog none;
    // Walking a copy keeps the loop valid if a refresh ends up adding or clearing pages.
    const auto snapshot = pages;
    for (const auto& parts : snapshot) ShowBackdrop(parts, none);
}

Engine::RectNode& PageChrome::AddCoinCounter(const Parts& parts, Engine::SceneObject& root, const ArtCatalog& art,
                                            std::shared_ptr<Core::GameServices> services, std::function<void()> onClick) {
    // Narrower than the room between the back button and the pill: a gap before the pill's "+".
    FitTitle(parts, 360);
    Engine::Label* amount = nullptr;
    Engine::Button& pill = HudScreen::CoinCounterButton(root, art, std::move(onClick), amount, true);
    auto& label = pill.Object().Add<CoinCounterLabel>();
    label.Bind(std::move(services), amount);
    return *pill.Object().Get<Engine::RectNode>();
}

// Holds both arguments by reference across the wait, so they must outlive the routine. At an eased
// t of 0.5 the alpha is 0.5 and the content sits at x = -35.
Engine::Routine PageChrome::SlideIn(Engine::RectNode& content, Engine::CanvasGroup& group) {
    group.alpha = 0;
    co_await Tween::Run(0.2f, Ease::OutCubic, [&content, &group](float t) {
        group.alpha = t;
        content.SetAnchoredPosition({-70.0f * (1 - t), 0});
    });
    group.alpha = 1;
    content.SetAnchoredPosition({0, 0});
}

// Includes pages whose backdrop has gone since the last RefreshAll, as only that call prunes them.
std::size_t PageChrome::PageCount() { return Pages().size(); }

void PageChrome::ResetStatics() {
    Pages().clear();
    // Goes through SetBackground so that a view still alive also loses its subscription.
    SetBackground(nullptr);
}

}  // namespace Brimwell::View
