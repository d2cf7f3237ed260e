#include "view/screens/GameViewComponents.h"

#include "engine/render/Camera.h"
#include "host/input/BoardTapInput.h"
#include "view/art/ArtCatalogReader.h"
#include "view/screens/GameView.h"

#include <string>

namespace Brimwell::View {

void RegisterViewComponents(Runtime::ComponentRegistry& registry) {
    registry.Register<GameView>("GameView")
        .Field("art", [](GameView& view, const Runtime::SceneField& value) {
            const std::string name = value.AssetName();
            view.art = name.empty() ? nullptr : ArtCatalogReader::Load(name);
        })
        .Preload([](const std::string& name) { ArtCatalogReader::Preload(name); })
        .Field("worldCamera", [](GameView& view, const Runtime::SceneField& value) {
            view.worldCamera = value.Reference<Engine::Camera>();
        })
        .Field("tapInput", [](GameView& view, const Runtime::SceneField& value) {
            view.tapInput = value.Reference<Runtime::BoardTapInput>();
        });
}

}  // namespace Brimwell::View
