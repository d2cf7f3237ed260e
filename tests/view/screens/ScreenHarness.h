#pragma once
// The stage on which the screens are tested: a camera, the "UI" canvas with its "SafeArea" node, an
// event system, the real art catalog and a real game services container over memory (fixture
// stages 1-10, instant advertisements, recorded analytics, a hand-set clock).
//
// Screens are created as the view root creates them: one named node under "UI/SafeArea" each, set up
// once. Objects are found by their name path from the scene root ("UI/SafeArea/Hud/Undo"); a tap goes
// through the real event system at the object's screen centre; the back key is fed as the input
// layer gets it and routed to the flow's back press as the host's back-key input does; frames step at
// a fixed 1/60 s of unscaled time.
#include "../kit/KitScene.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectNode.h"
#include "game/flow/BackAction.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "puzzle/StageDefinition.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ui.h"
#include "view/screens/ScreenView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::View::Testing {

struct HarnessOptions {
    int width = 1080;
    int height = 1920;
    std::optional<Engine::Rect> safeArea;  // pixels, origin bottom-left
    std::optional<Core::GameConfig> config;
    // Fixture stages replaced by these records under the same ids.
    std::map<int, Puzzle::StageDefinition> stages;
};

class ScreenHarness {
public:
    explicit ScreenHarness(HarnessOptions options = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    KitScene ui;
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services;
    std::shared_ptr<const ArtCatalog> art;

    Engine::SceneObject& SafeArea() const { return *safeArea_; }

    // A screen of type T on a full-stretch node `name` under "UI/SafeArea", set up (hidden).
    template <typename T>
    T& AddScreen(const std::string& name) {
        Engine::RectNode& node = Ui::Fill(name, safeArea_);
        T& screen = node.Object().template Add<T>();
        screen.Setup(art, services);
        return screen;
    }

    // The object at the path of names from the scene root; null when any step is missing.
    Engine::SceneObject* Find(std::string_view path) const;
    // A press and a release at the centre of the object's rectangle on screen, one frame each.
    // False (and nothing fed) when the object is missing, inactive or has no rectangle.
    bool Tap(std::string_view path);
    void TapPixel(Engine::Vec2 pixel);
    // One frame in which the back key went down; answers what the flow did with it.
    Core::BackAction Back();
    void Frame(int count = 1) { ui.Frame(count); }
    // Frames of 1/60 s until at least `seconds` have passed.
    void Seconds(float seconds);

    // Starts a fixture stage through the flow (Playing afterwards) and answers its play.
    std::shared_ptr<Gameplay::PuzzleSession> StartStage(int stageId);
    // Applies the stored solution's next move, or false when none is left.
    bool PlayStoredMove();

private:
    Engine::SceneObject* safeArea_ = nullptr;
    Core::BackAction lastBack_ = Core::BackAction::None;
    friend class BackKeyProbe;
};

}  // namespace Brimwell::View::Testing
