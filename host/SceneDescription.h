#pragma once
// The scene the program runs, written down: a JSON file under assets/scenes/ that lists the scene's
// objects in order, each with its children and its components, and the values of their scene fields.
//
//   {"objects": [
//     {"name": "Host", "components": [
//       {"type": "GameBootstrap", "config": "config/game.json", "stages": "stages/stages.json", "targetFrameRate": 60}]},
//     {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "halfHeight": 6}]},
//     {"name": "Input", "components": [{"type": "BoardTapInput", "worldCamera": "Main Camera"}]}]}
//
// An object has a "name" and may have "active" (true), "position" ([x, y] or [x, y, z]), "children"
// and "components". A component has a "type" registered in the ComponentRegistry; every other key is
// one of that type's fields. A field that refers to another component holds the path of its object
// from the root ("UI/SafeArea"), which may be any object of the description.
//
// Building is all or nothing: every object is made first, then every component with its fields set,
// then the components are added to their objects in the order written (OnCreate, then OnEnabled). An
// unknown type or field, or a value its setter refuses, raises SceneDescriptionError naming the
// description, the object, the component and the field, and leaves the scene as it was.
//
// Main thread only (the preloads it starts run on worker threads).
#include "engine/core/Scene.h"
#include "host/ComponentRegistry.h"

#include <string_view>
#include <vector>

namespace Brimwell::Runtime {

class SceneDescription {
public:
    SceneDescription() = delete;

    // The scene the game runs.
    static constexpr const char* GameScene = "scenes/game.json";

    // Builds the objects of `text` as new roots of `scene`; answers them in order. `source` names the
    // description in errors.
    static std::vector<Engine::SceneObject*> Build(Engine::Scene& scene, std::string_view text,
                                                   const ComponentRegistry& registry, std::string_view source);
    // Reads the asset `name` through the asset door and builds it; an asset that cannot be read is a
    // SceneDescriptionError too.
    static std::vector<Engine::SceneObject*> Load(Engine::Scene& scene, std::string_view name,
                                                  const ComponentRegistry& registry);
    // Starts loading the assets that the description `name` names in fields with a preloader, so they
    // load on worker threads while the caller does something else (opens the display); Load then takes
    // them. Quiet: a description that cannot be read or is malformed starts nothing, and Load reports
    // what is wrong with it. Answers the number of preloads started.
    static int Preload(std::string_view name, const ComponentRegistry& registry);
};

}  // namespace Brimwell::Runtime
