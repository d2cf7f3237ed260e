/*
 * Builds a live UI scene around a booted services container and drives it as a player would,
 * through taps, the back key and stepped frames. The constructor boots the services, takes the
 * shared art and creates the safe-area node that screens are later added under. Input calls step
 * frames before they return, so a test can check a screen's reaction straight away.
 */
#include "ScreenHarness.h"

#include "EditedStages.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalogReader.h"
#include "view/kit/SafeArea.h"
#include "../ViewTestDevice.h"
#include "engine/core/Screen.h"

#include <stdexcept>

namespace Brimwell::View::Testing {

// Routes the back key to the flow exactly as the host's back-key input does, for the harness's own
// services (the host's input reads the process-wide container, which tests do not start).
class BackKeyProbe final : public Engine::Component {
public:
    ScreenHarness* harness = nullptr;

protected:
    void OnFrame() override {
        if (!harness || !Engine::Input::BackPressedThisFrame()) return;
        // Leaves the answer where Back() picks it up once its frame has run.
        harness->lastBack_ = harness->services->Flow().HandleBack();
    }
};

namespace {

std::shared_ptr<const ArtCatalog> ProjectArt() {
    // The catalog is read once per process and shared by all harnesses. If the read throws, the
    // static stays uninitialised and the next harness tries again.
    static const std::shared_ptr<const ArtCatalog> art = [] {
        EnsureDevice();
        ArtCatalogLoad load = ArtCatalogReader::Read(ProjectAssets());
        if (!load.manifestRead) throw std::runtime_error("the project's art catalog could not be read");
        return std::shared_ptr<const ArtCatalog>(load.catalog);
    }();
    return art;
}

}  // namespace

ScreenHarness::ScreenHarness(HarnessOptions options) : ui(options.width, options.height) {
    // Has to precede the Apply() call below, which fits the node to the area set here.
    if (options.safeArea) Engine::Screen::SetSafeArea(*options.safeArea);
    Engine::Input::SetKeyboardPresent(true);
    services = std::make_shared<Core::GameServices>(std::move(options.config), std::make_shared<EditedStages>(std::move(options.stages)),
                                                    fixture.Platform());
    services->Flow().Boot();
    art = ProjectArt();
    Engine::RectNode& safe = Ui::Fill("SafeArea", &ui.Root());
    safe.Object().Add<View::SafeArea>().Apply();
    safeArea_ = &safe.Object();
    ui.scene.CreateObject("BackKey").Add<BackKeyProbe>().harness = this;
}

// Members are destroyed in reverse order, so services and art would go before ui; emptying the
// scene first means no screen outlives what it uses.
ScreenHarness::~ScreenHarness() { ui.scene.DestroyAll(); }

Engine::SceneObject* ScreenHarness::Find(std::string_view path) const {
    return ui.scene.FindPath(path);
}

bool ScreenHarness::Tap(std::string_view path) {
    Engine::SceneObject* object = Find(path);
    if (!object || !object->IsActiveInTree()) return false;
    auto* rect = object->Get<Engine::RectNode>();
    Engine::Vec2 centre;
    if (!rect || !rect->ScreenCenter(centre)) return false;
    TapPixel(centre);
    return true;
}

void ScreenHarness::TapPixel(Engine::Vec2 pixel) {
    ui.Down(pixel);
    ui.Up(pixel);
}

Core::BackAction ScreenHarness::Back() {
    // Cleared first, so a frame in which the probe does not answer reports None instead of the
    // previous press.
    lastBack_ = Core::BackAction::None;
    Engine::Input::FeedBack();
    Frame();
    return lastBack_;
}

void ScreenHarness::Seconds(float seconds) {
    // Rounds up to whole frames: 0.18 s is 10.8 steps, plus 0.999 gives 11 frames, while 0.3 s
    // stays at 18.
    const int frames = static_cast<int>(seconds / KitScene::Step + 0.999f);
    Frame(frames);
}

std::shared_ptr<Gameplay::PuzzleSession> ScreenHarness::StartStage(int stageId) {
    auto& data = services->Store().Data();
    // Only ever raises the unlocked stage, so starting an earlier one keeps later progress.
    if (data.highestUnlockedStage < stageId) data.highestUnlockedStage = stageId;
    if (!services->Flow().StartStage(stageId, false)) throw std::runtime_error("the fixture stage did not start");
    return services->Flow().Session();
}

bool ScreenHarness::PlayStoredMove() {
    const auto& play = services->Flow().Session();
    if (!play) return false;
    const Puzzle::Move move = play->NextStoredSolutionMove();
    // A negative source means there is no stored move to play.
    if (move.From < 0) return false;
    play->Tap(move.From);
    play->Tap(move.To);
    return true;
}

}  // namespace Brimwell::View::Testing
