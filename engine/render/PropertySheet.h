#pragma once
// Named shader values: what a material holds as its defaults and what a drawer's property block
// overrides. Names become small integer ids once (PropertyId) so per-frame code never hashes strings.
// Every value is stored as plain 32-bit floats: colours are not clamped and not converted, so data
// sent through colour-typed properties arrives exactly.
#include "engine/core/Math.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Brimwell::Engine {

class Texture;

// The id of a property name, the same for the whole process. Throws ArgumentError for an empty name.
int PropertyId(std::string_view name);
// The name behind an id made by PropertyId. Throws IndexError for an unknown id.
const std::string& PropertyName(int id);

enum class PropertyKind { Float, Color, Vector, FloatArray, VectorArray, Texture };

// One stored value. Floats: 1 entry; colour and vector: 4; arrays: n or 4n.
struct PropertyValue {
    PropertyKind kind = PropertyKind::Float;
    std::vector<float> data;
    std::shared_ptr<Texture> texture;
};

class PropertySheet {
public:
    void SetFloat(int id, float value);
    void SetColor(int id, Color value);
    void SetVector(int id, Vec4 value);
    void SetFloats(int id, std::span<const float> values);
    void SetVectors(int id, std::span<const Vec4> values);
    // A null texture removes the value, so the property samples white again.
    void SetTexture(int id, std::shared_ptr<Texture> texture);

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    void SetVector(std::string_view name, Vec4 value) { SetVector(PropertyId(name), value); }
    void SetFloats(std::string_view name, std::span<const float> values) { SetFloats(PropertyId(name), values); }
    void SetVectors(std::string_view name, std::span<const Vec4> values) { SetVectors(PropertyId(name), values); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) { SetTexture(PropertyId(name), std::move(texture)); }

    // Reads; a missing value reads as 0, (0, 0, 0, 0), an empty array or a null texture.
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    Vec4 GetVector(int id) const;
    std::vector<float> GetFloats(int id) const;
    std::vector<Vec4> GetVectors(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;

    bool Has(int id) const { return values_.contains(id); }
    const PropertyValue* Find(int id) const;
    bool Empty() const { return values_.empty(); }
    void Clear() {
        Touch();
        values_.clear();
    }
    // Changes with every write; no two sheets' writes share a value, so (sheet, version) names one
    // state of values (what lets the renderer skip setting uniforms that did not change).
    std::uint64_t Version() const { return version_; }
    // engine/render's own use: called before any sheet changes, so draws queued with its old values
    // go out first.
    static void SetWriteHook(void (*hook)(const PropertySheet&));
    // Copies every value of `other` over this sheet's values.
    void CopyFrom(const PropertySheet& other);

private:
    PropertyValue& Slot(int id, PropertyKind kind);
    void Touch();
    std::unordered_map<int, PropertyValue> values_;
    std::uint64_t version_ = 0;
};

// The per-drawer overrides: a drawer draws its material's values with these on top.
using PropertyBlock = PropertySheet;

}  // namespace Brimwell::Engine
