#include "engine/render/Material.h"

namespace Brimwell::Engine {

Material::Material(std::shared_ptr<Shader> shader, std::string materialName)
    : name(std::move(materialName)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Find(const std::string& shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) return nullptr;
    return std::make_shared<Material>(std::move(shader), shaderName);
}

}  // namespace Brimwell::Engine
