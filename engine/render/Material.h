#pragma once
// A shader and its default property values. Drawers share materials (one liquid material serves
// every bottle); a per-drawer PropertyBlock overrides values for one drawer only.
//
// Ownership: shared_ptr; whoever made or copied a material decides when it goes.
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>

namespace Brimwell::Engine {

class Material {
public:
    // A material on `shader`, which may be null: such a material draws nothing.
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // A material on the shader of that name; null when the shader does not exist.
    static std::shared_ptr<Material> Find(const std::string& shaderName);
    // One material per shader name for the live device, shared by every drawer that names no
    // material of its own ("Brimwell/Sprite", "Brimwell/UI"); null while the shader is missing (it
    // is asked again next time: the shader folder may be set only after the first drawer exists).
    static const std::shared_ptr<Material>& Shared(const std::string& shaderName);
    // A separate copy: same shader, its own copy of every value.
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    int PassCount() const { return shader_ ? shader_->PassCount() : 0; }
    std::string name;

    PropertySheet& Properties() { return properties_; }
    const PropertySheet& Properties() const { return properties_; }

    template <typename Key> void SetFloat(Key key, float v) { properties_.SetFloat(key, v); }
    template <typename Key> void SetColor(Key key, Color v) { properties_.SetColor(key, v); }
    template <typename Key> void SetVector(Key key, Vec4 v) { properties_.SetVector(key, v); }
    template <typename Key> void SetFloats(Key key, std::span<const float> v) { properties_.SetFloats(key, v); }
    template <typename Key> void SetVectors(Key key, std::span<const Vec4> v) { properties_.SetVectors(key, v); }
    template <typename Key> void SetTexture(Key key, std::shared_ptr<Texture> t) { properties_.SetTexture(key, std::move(t)); }

private:
    std::shared_ptr<Shader> shader_;
    PropertySheet properties_;
};

}  // namespace Brimwell::Engine
