#include "view/screens/GameViewComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "host/input/BoardTapInput.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/screens/GameView.h"

#include <string>
#include <string_view>

namespace Brimwell::View {

namespace {

// Shaders the view draws with by name rather than through a catalog material: every sprite and every
// interface element without a material of its own, the background and the bottle skins.
constexpr const char* DrawingShaders[] = {BottleSkinRenderer::ShaderName, BackdropRenderer::ShaderName, "Brimwell/Sprite",
                                          "Brimwell/UI"};

std::shared_ptr<ArtCatalog> RequireArt(const Runtime::SceneField& value, const std::string& name) {
    // The shaders first, the skin's before the others: it is compiled only to know it can be, and
    // given back at once, so the others' compiling reuses its memory instead of adding to it.
    for (const char* shader : DrawingShaders) {
        const std::shared_ptr<Engine::Shader> found = Engine::Shader::Find(shader);
        if (!found) {
            value.Fail("is refused: the shader " + std::string(shader) + " does not exist or does not compile (" +
                       Engine::ShaderLibrary::PathFor(shader) + "; the log above says why).");
        } else if (std::string_view(shader) == BottleSkinRenderer::ShaderName) {
            found->ReleasePrograms();
        }
    }
    std::shared_ptr<ArtCatalog> art;
    try {
        art = ArtCatalogReader::Require(name);
    } catch (const ArtCatalogError& error) {
        value.Fail(std::string("is refused: ") + error.what());
    }
    return art;
}

}  // namespace

void RegisterViewComponents(Runtime::ComponentRegistry& registry) {
    registry.Register<GameView>("GameView")
        .Field("art", [](GameView& view, const Runtime::SceneField& value) {
            const std::string name = value.AssetName();
            view.art = name.empty() ? nullptr : RequireArt(value, name);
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
