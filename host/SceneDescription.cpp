/*
 * Turns a JSON scene text into live objects and components in separate passes. Collect flattens
 * the tree into two lists and checks its shape, the components are created unattached, Make
 * creates the objects, SetFields fills the fields, and only then does each object adopt its
 * components. The two lists are linked by index and point into the parsed document, which has to
 * outlive them. Preload walks the same JSON on its own and leniently, just to start asset loads
 * before Load is called.
 */
#include "host/SceneDescription.h"

#include "engine/core/SceneObject.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace Brimwell::Runtime {

namespace {

using Json = nlohmann::ordered_json;

// One object of the description. Records lie in written order with a parent ahead of its children,
// so `parent` is smaller than the record's own index.
struct PendingObject {
    const Json* json = nullptr;
    std::string path;          // names from the root, joined by '/'
    std::string where;         // "Scene 'x': object 'Input'"
    int parent = -1;           // index into the objects, -1 for a root
    Engine::SceneObject* made = nullptr;
};

struct PendingComponent {
    const Json* json = nullptr;
    std::string type;
    std::string where;         // "...: object 'Input', component 'BoardTapInput'"
    const ComponentRegistry::Entry* entry = nullptr;
    // An index rather than a pointer, since objects_ still grows and may move its records while
    // components are collected.
    std::size_t object = 0;
    // Owned here until Adopt takes it; a build that fails earlier destroys it together with the
    // Builder.
    std::unique_ptr<Engine::Component> component;
};

// Good for a single Build, as the lists are filled once and never cleared. It also answers the
// lookups of other components that field setters make through SceneReferences.
class Builder final : public SceneReferences {
public:
    Builder(Engine::Scene& scene, const ComponentRegistry& registry, std::string_view source)
        : scene_(scene), registry_(registry), source_("Scene '" + std::string(source) + "'")
    {
    }

    std::vector<Engine::SceneObject*> Build(std::string_view text)
    {
        // An empty text means no problem. Collect recurses once per level of children, so this
        // limit also bounds its stack.
        if (std::string problem = Engine::JsonNestingProblem(source_, text); !problem.empty()) {
            throw SceneDescriptionError(problem);
        }
        Json document;
        try {
            document = Json::parse(text);
        } catch (const Json::exception& error) {
            throw SceneDescriptionError(source_ + ": the text is not JSON (" + error.what() + ").");
        }
        if (!document.is_object()) throw SceneDescriptionError(source_ + ": the text must hold one JSON object.");
        for (const auto& [key, value] : document.items()) {
            if (key != "objects") throw SceneDescriptionError(source_ + ": unknown key '" + key + "'.");
        }
        const auto objects = document.find("objects");
        if (objects == document.end() || !objects->is_array()) {
            throw SceneDescriptionError(source_ + ": 'objects' must be a list of objects.");
        }
        for (const Json& object : *objects) Collect(object, -1);
        // All components exist before the first field is set, so a field can refer to a component
        // written later in the text. The scene is still untouched, and a throw up to here needs no
        // undo.
        for (PendingComponent& pending : components_) pending.component = pending.entry->create();

        std::vector<Engine::SceneObject*> roots;
        try {
            Make(roots);
            SetFields();
        } catch (...) {
            // Make lists a root as soon as it is created, before reading its position, so a root
            // whose own position is refused is undone too.
            for (Engine::SceneObject* root : roots) root->Destroy();
            throw;
        }
        // Adopting moves the ownership and not the component, so addresses that setters got from
        // FindComponent still hold.
        for (PendingComponent& pending : components_) {
            objects_[pending.object].made->Adopt(std::move(pending.component));
        }
        return roots;
    }

    // Looks among the described objects first and in the scene second. The first record with the
    // path decides: if none of its components match, the answer is null, and an object of the same
    // path that the scene already had is not tried.
    Engine::Component* FindComponent(std::string_view path,
                                     const std::function<bool(Engine::Component&)>& matches) const override
    {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i].path != path) continue;
            for (const PendingComponent& pending : components_) {
                if (pending.object == i && pending.component && matches(*pending.component)) return pending.component.get();
            }
            return nullptr;
        }
        // An object the scene had already (one kept across a load).
        if (Engine::SceneObject* existing = scene_.FindPath(path)) {
            for (Engine::Component* component : existing->Components()) {
                if (matches(*component)) return component;
            }
        }
        return nullptr;
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const
    {
        throw SceneDescriptionError(where + ": " + problem);
    }

    // Adds the object, then its components, then its children, depth first. For "UI" with a child
    // "SafeArea" the records are index 0 with parent -1, and index 1 with parent 0 and path
    // "UI/SafeArea".
    void Collect(const Json& json, int parent)
    {
        const std::string parentPath = parent < 0 ? std::string() : objects_[static_cast<std::size_t>(parent)].path + "/";
        if (!json.is_object()) Fail(source_, "every object must be a JSON object (under '" + parentPath + "').");
        const auto name = json.find("name");
        if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
            Fail(source_, "every object needs a \"name\" (under '" + parentPath + "').");
        }
        PendingObject object;
        object.json = &json;
        object.path = parentPath + name->get<std::string>();
        object.where = source_ + ": object '" + object.path + "'";
        object.parent = parent;
        for (const auto& [key, value] : json.items()) {
            // Refused rather than ignored, so that a misspelt "activ" cannot silently leave an
            // object active.
            if (key != "name" && key != "active" && key != "position" && key != "children" && key != "components") {
                Fail(object.where, "unknown key '" + key + "'.");
            }
        }
        const auto active = json.find("active");
        if (active != json.end() && !active->is_boolean()) Fail(object.where, "'active' must be true or false.");
        const int index = static_cast<int>(objects_.size());
        // Must come before the children are collected: they take their path from this record, and
        // Make needs the parent first.
        objects_.push_back(object);

        if (const auto list = json.find("components"); list != json.end()) {
            if (!list->is_array()) Fail(object.where, "'components' must be a list.");
            for (const Json& component : *list) CollectComponent(component, static_cast<std::size_t>(index));
        }
        if (const auto children = json.find("children"); children != json.end()) {
            if (!children->is_array()) Fail(object.where, "'children' must be a list.");
            for (const Json& child : *children) Collect(child, index);
        }
    }

    void CollectComponent(const Json& json, std::size_t object)
    {
        const std::string& owner = objects_[object].where;
        if (!json.is_object()) Fail(owner, "every component must be a JSON object.");
        const auto type = json.find("type");
        if (type == json.end() || !type->is_string()) Fail(owner, "every component needs a \"type\".");
        PendingComponent pending;
        pending.json = &json;
        pending.type = type->get<std::string>();
        pending.where = owner + ", component '" + pending.type + "'";
        pending.object = object;
        pending.entry = registry_.Find(pending.type);
        if (pending.entry == nullptr) Fail(owner, "unknown component type '" + pending.type + "'.");
        for (const auto& [key, value] : json.items()) {
            // A key that passes here is sure to be found again in SetFields, which uses the result
            // of find without a test.
            if (key != "type" && !pending.entry->fields.contains(key)) Fail(pending.where, "unknown field '" + key + "'.");
        }
        components_.push_back(std::move(pending));
    }

    // Goes through the list in order, so a parent's `made` is set by the time a child asks it for
    // CreateChild. Names and the type of 'active' were checked in Collect; the position is checked
    // only here, by SceneField.
    void Make(std::vector<Engine::SceneObject*>& roots)
    {
        for (PendingObject& object : objects_) {
            const std::string name = object.json->at("name").get<std::string>();
            if (object.parent < 0) {
                object.made = &scene_.CreateObject(name);
                roots.push_back(object.made);
            } else {
                object.made = &objects_[static_cast<std::size_t>(object.parent)].made->CreateChild(name);
            }
            if (const auto position = object.json->find("position"); position != object.json->end()) {
                object.made->Transform().SetLocalPosition(
                    SceneField(*position, object.where + ", 'position'", *this).Vector3());
            }
            // Inactive before any component arrives, so none is enabled on the way.
            if (const auto active = object.json->find("active"); active != object.json->end() && !active->get<bool>()) {
                object.made->SetActive(false);
            }
        }
    }

    // Runs after Make, so a setter can already look up any described object. The setters of one
    // component run in the order its keys are written, which the ordered JSON type keeps.
    void SetFields()
    {
        for (PendingComponent& pending : components_) {
            for (const auto& [key, value] : pending.json->items()) {
                if (key == "type") continue;
                const SceneField field(value, pending.where + ", field '" + key + "'", *this);
                pending.entry->fields.find(key)->second(*pending.component, field);
            }
        }
    }

    Engine::Scene& scene_;
    const ComponentRegistry& registry_;
    std::string source_;
    std::vector<PendingObject> objects_;
    std::vector<PendingComponent> components_;
};

}  // namespace

std::vector<Engine::SceneObject*> SceneDescription::Build(Engine::Scene& scene, std::string_view text,
                                                          const ComponentRegistry& registry, std::string_view source)
{
    return Builder(scene, registry, source).Build(text);
}

namespace {

// Deep enough for any scene written by hand; deeper ones are left to Load to judge.
constexpr int PreloadDepth = 32;

// Answers how many preloads were started; an asset named twice counts twice. Entries that Collect
// would refuse are passed over. The root list has depth 0, so lists of children are followed down
// to depth 32 and one at depth 33 adds nothing.
int PreloadObjects(const Json& objects, const ComponentRegistry& registry, int depth)
{
    if (!objects.is_array() || depth > PreloadDepth) return 0;
    int started = 0;
    for (const Json& object : objects) {
        if (!object.is_object()) continue;
        if (const auto list = object.find("components"); list != object.end() && list->is_array()) {
            for (const Json& component : *list) {
                if (!component.is_object()) continue;
                const auto type = component.find("type");
                if (type == component.end() || !type->is_string()) continue;
                const ComponentRegistry::Entry* entry = registry.Find(type->get<std::string>());
                if (entry == nullptr) continue;
                for (const auto& [field, preload] : entry->preloads) {
                    const auto value = component.find(field);
                    if (value == component.end() || !value->is_string()) continue;
                    const std::string asset = value->get<std::string>();
                    if (!Engine::IAssetReader::IsValidName(asset)) continue;
                    preload(asset);
                    ++started;
                }
            }
        }
        // No type check is needed: the call answers 0 for a value that is not a list.
        if (const auto children = object.find("children"); children != object.end())
            started += PreloadObjects(*children, registry, depth + 1);
    }
    return started;
}

}  // namespace

int SceneDescription::Preload(std::string_view name, const ComponentRegistry& registry)
{
    try {
        // Read and parsed for this pass alone; Load reads the text again.
        const std::string text = Engine::Assets::ReadText(name);
        if (!Engine::JsonNestingProblem(name, text).empty()) return 0;
        const Json document = Json::parse(text);
        if (!document.is_object()) return 0;
        const auto objects = document.find("objects");
        return objects == document.end() ? 0 : PreloadObjects(*objects, registry, 0);
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<Engine::SceneObject*> SceneDescription::Load(Engine::Scene& scene, std::string_view name,
                                                         const ComponentRegistry& registry)
{
    std::string text;
    try {
        text = Engine::Assets::ReadText(name);
    } catch (const Engine::AssetError& error) {
        // Build starts its messages the same way, so an unreadable asset and a bad text both begin
        // with "Scene 'scenes/game.json'".
        throw SceneDescriptionError("Scene '" + std::string(name) + "': " + error.what());
    }
    return Build(scene, text, registry, name);
}

}  // namespace Brimwell::Runtime
