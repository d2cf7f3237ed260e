/*
 * Stores shader values by integer id, beside a process-wide table that turns names into ids and
 * back. Each write calls Touch first, which runs the write hook and takes a new version number,
 * and only then changes the map; setters that store a value get their entry from Slot. Reads look
 * the id up and fall back to an empty default when it is missing.
 */
#include "engine/render/PropertySheet.h"

#include "core/Errors.h"

#include <deque>

namespace Brimwell::Engine {

namespace {

// An id is the position of its name in the deque, whose elements do not move when more are
// appended, so references from PropertyName stay valid.
struct NameTable {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
};

NameTable& Names() {
    static NameTable table;
    return table;
}

}  // namespace

int PropertyId(std::string_view name) {
    if (name.empty()) throw ArgumentError("A property name cannot be empty.", "name");
    NameTable& table = Names();
    const auto found = table.ids.find(std::string(name));
    if (found != table.ids.end()) return found->second;
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(table.names.back(), id);
    return id;
}

const std::string& PropertyName(int id) {
    const NameTable& table = Names();
    CheckIndex(id, static_cast<long long>(table.names.size()));
    return table.names[static_cast<std::size_t>(id)];
}

namespace {
void (*writeHook)(const PropertySheet&) = nullptr;
}  // namespace

void PropertySheet::SetWriteHook(void (*hook)(const PropertySheet&)) { writeHook = hook; }

void PropertySheet::Touch() {
    // Must run before the values change, so the hook still sees the old ones.
    if (writeHook != nullptr) writeHook(*this);
    // One counter serves every sheet: if a write to one sheet takes 7, the next write to any sheet
    // takes 8. A copied sheet keeps its source's version until its own next write.
    static std::uint64_t writes = 0;  // main thread only, as every sheet
    version_ = ++writes;
}

// Returns the entry for the id, creating it if needed, with its kind set and any old texture
// released. The old floats stay, so each caller must replace them.
PropertyValue& PropertySheet::Slot(int id, PropertyKind kind) {
    Touch();
    PropertyValue& value = values_[id];
    value.kind = kind;
    value.texture.reset();
    return value;
}

void PropertySheet::SetFloat(int id, float value) { Slot(id, PropertyKind::Float).data.assign({value}); }

void PropertySheet::SetColor(int id, Color value) {
    Slot(id, PropertyKind::Color).data.assign({value.r, value.g, value.b, value.a});
}

void PropertySheet::SetVector(int id, Vec4 value) {
    Slot(id, PropertyKind::Vector).data.assign({value.x, value.y, value.z, value.w});
}

void PropertySheet::SetFloats(int id, std::span<const float> values) {
    Slot(id, PropertyKind::FloatArray).data.assign(values.begin(), values.end());
}

void PropertySheet::SetVectors(int id, std::span<const Vec4> values) {
    auto& data = Slot(id, PropertyKind::VectorArray).data;
    data.clear();
    data.reserve(values.size() * 4);
    for (const Vec4& v : values) data.insert(data.end(), {v.x, v.y, v.z, v.w});
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (!texture) {
        Touch();
        values_.erase(id);
        return;
    }
    PropertyValue& value = Slot(id, PropertyKind::Texture);
    // Without this, an id that held a float before would still give it through GetFloat, which
    // does not look at the kind.
    value.data.clear();
    value.texture = std::move(texture);
}

const PropertyValue* PropertySheet::Find(int id) const {
    const auto found = values_.find(id);
    return found == values_.end() ? nullptr : &found->second;
}

float PropertySheet::GetFloat(int id) const {
    const PropertyValue* v = Find(id);
    return v && !v->data.empty() ? v->data[0] : 0.0f;
}

Color PropertySheet::GetColor(int id) const {
    const Vec4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

Vec4 PropertySheet::GetVector(int id) const {
    const PropertyValue* v = Find(id);
    if (!v || v->data.empty()) return {};
    Vec4 r;
    float* out[4] = {&r.x, &r.y, &r.z, &r.w};
    // Takes at most the first four floats whatever the kind, so an array of 1, 2, 3, 4, 5 reads as
    // (1, 2, 3, 4).
    for (std::size_t i = 0; i < 4 && i < v->data.size(); ++i) *out[i] = v->data[i];
    return r;
}

std::vector<float> PropertySheet::GetFloats(int id) const {
    const PropertyValue* v = Find(id);
    if (!v || v->kind == PropertyKind::Texture) return {};
    return v->data;
}

std::vector<Vec4> PropertySheet::GetVectors(int id) const {
    const PropertyValue* v = Find(id);
    if (!v || v->kind == PropertyKind::Texture) return {};
    // Only whole groups of four count: 10 floats give 2 vectors and the last 2 floats are left
    // out.
    std::vector<Vec4> r(v->data.size() / 4);
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = {v->data[i * 4], v->data[i * 4 + 1], v->data[i * 4 + 2], v->data[i * 4 + 3]};
    }
    return r;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(int id) const {
    const PropertyValue* v = Find(id);
    return v ? v->texture : nullptr;
}

void PropertySheet::CopyFrom(const PropertySheet& other) {
    Touch();
    // Ids that only this sheet holds keep their values; copied texture entries share the same
    // texture.
    for (const auto& [id, value] : other.values_) values_[id] = value;
}

}  // namespace Brimwell::Engine
