#pragma once
// The component types a scene description may name, each registered by the library that owns it
// (host registers its own and the engine's, view/ its views), so the description's reader never knows
// a view type. A registered type has a name ("GameBootstrap"), a way to make one, and its scene fields,
// each with a setter that reads the field's JSON value through a SceneField.
//
// Fields are set before the component is added to its object, so OnCreate already sees them; a
// reference to another component of the description may therefore point to one not yet created.
// Setters must not reach the component's object.
//
// Filled once at start-up, then only read; main thread only.
#include "core/Errors.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Brimwell::Runtime {

// Raised by the scene description's reader and by field setters; the message names the description,
// the object, the component and the field.
class SceneDescriptionError : public FormatError {
public:
    using FormatError::FormatError;
};

// Finds what a field refers to while a description is being built.
class SceneReferences {
public:
    virtual ~SceneReferences() = default;
    // The first component on the object at `path` (names from the root joined by '/') for which
    // `matches` holds, created or still to be created by the description; null when there is none.
    virtual Engine::Component* FindComponent(std::string_view path,
                                             const std::function<bool(Engine::Component&)>& matches) const = 0;
};

// One field's value in a description, with what it needs to read it and to name it in an error.
class SceneField {
public:
    SceneField(const nlohmann::ordered_json& value, std::string where, const SceneReferences& references)
        : value_(value), where_(std::move(where)), references_(references)
    {
    }

    const nlohmann::ordered_json& Json() const noexcept { return value_; }
    bool IsNull() const noexcept { return value_.is_null(); }

    std::int32_t Int32() const;
    float Float() const;
    bool Bool() const;
    std::string Text() const;
    Engine::Vec3 Vector3() const;  // [x, y] or [x, y, z]
    Engine::Color Colour() const;  // [r, g, b] or [r, g, b, a], each 0 to 1
    // The name of an asset under the assets root ("config/game.json"); empty for null.
    std::string AssetName() const;
    // The component of type T on the object whose path the field holds; null for a null field. An
    // object that is not there, or has no T, is an error.
    template <typename T>
    T* Reference() const
    {
        if (IsNull()) return nullptr;
        const std::string path = Text();
        Engine::Component* found = references_.FindComponent(
            path, [](Engine::Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
        if (found == nullptr) Fail("refers to '" + path + "', which is not an object with a component of the kind it needs.");
        return dynamic_cast<T*>(found);
    }

    // Raises SceneDescriptionError naming this field: «...: field 'x' must be a whole number.»
    [[noreturn]] void Fail(std::string_view problem) const;

private:
    const nlohmann::ordered_json& value_;
    std::string where_;
    const SceneReferences& references_;
};

class ComponentRegistry {
public:
    using Setter = std::function<void(Engine::Component&, const SceneField&)>;
    // Starts loading, on worker threads, the asset a field names, ahead of the scene's building (see
    // SceneDescription::Preload); the field's setter then takes what was loaded.
    using Preloader = std::function<void(const std::string& assetName)>;

    struct Entry {
        std::function<std::unique_ptr<Engine::Component>()> create;
        std::map<std::string, Setter, std::less<>> fields;
        std::map<std::string, Preloader, std::less<>> preloads;
    };

    // Adds scene fields to a registered type.
    template <typename T>
    class Fields {
    public:
        explicit Fields(Entry& entry) : entry_(entry) {}
        // A second field of the same name replaces the first.
        Fields& Field(std::string name, std::function<void(T&, const SceneField&)> set)
        {
            last_ = name;
            entry_.fields[std::move(name)] = [set = std::move(set)](Engine::Component& c, const SceneField& value) {
                set(static_cast<T&>(c), value);
            };
            return *this;
        }
        // The field added last names an asset that `preload` may start loading before the scene is built.
        Fields& Preload(Preloader preload)
        {
            entry_.preloads[last_] = std::move(preload);
            return *this;
        }

    private:
        Entry& entry_;
        std::string last_;
    };

    // Registers T under `name`, made by its default constructor. A name taken already raises
    // ArgumentError("The component type 'X' is registered already.", "name").
    template <typename T>
    Fields<T> Register(std::string name)
    {
        return Fields<T>(Add(std::move(name), [] { return std::unique_ptr<Engine::Component>(std::make_unique<T>()); }));
    }

    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The entry of `name`, or null.
    const Entry* Find(std::string_view name) const;

private:
    Entry& Add(std::string name, std::function<std::unique_ptr<Engine::Component>()> create);

    std::map<std::string, Entry, std::less<>> types_;
};

}  // namespace Brimwell::Runtime
