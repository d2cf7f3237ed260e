/*
 * Builds materials from shader names and keeps one cached material per name, replaced when the
 * graphics device generation changes.
 */
#include "engine/render/Material.h"

#include "engine/render/GraphicsDevice.h"

#include <map>

namespace Brimwell::Engine {

Material::Material(std::shared_ptr<Shader> shader, std::string materialName)
    : name(std::move(materialName)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Find(const std::string& shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) return nullptr;
    return std::make_shared<Material>(std::move(shader), shaderName);
}

const std::shared_ptr<Material>& Material::Shared(const std::string& shaderName) {
    struct Entry {
        std::shared_ptr<Material> material;
        unsigned generation = 0;
    };
    static auto* const shared = new std::map<std::string, Entry>();  // never destroyed: drawers outlive statics
    Entry& entry = (*shared)[shaderName];
    // A failed lookup leaves a null entry, so the next call lands here again and retries. A new
    // generation replaces the material, and property values set on the old shared one do not carry
    // over.
    if (!entry.material || entry.generation != GraphicsDevice::Generation()) {
        entry.material = Find(shaderName);
        entry.generation = GraphicsDevice::Generation();
    }
    return entry.material;
}

}  // namespace Brimwell::Engine
