#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

namespace engine {

// Named float, vector and colour values for a shader. Names are turned into identifiers once
// (PropertyToID) so hot code can skip the text; an identifier keeps its meaning for the whole run.
// Reading a value that was never set gives zeros.
class ShaderProperties {
public:
    enum class Kind { Float, Vector, Color };
    struct Property {
        int id;
        Kind kind;
        glm::vec4 value;  // a float is x
    };

    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    void SetFloat(int id, float value) { Set(id, Kind::Float, {value, 0.0f, 0.0f, 0.0f}); }
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    void SetVector(int id, const glm::vec4& value) { Set(id, Kind::Vector, value); }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(PropertyToID(name), value); }
    void SetColor(int id, const Color& value) { Set(id, Kind::Color, value.ToVec4()); }
    void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToID(name), value); }

    float GetFloat(int id) const { return Value(id).x; }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    glm::vec4 GetVector(int id) const { return Value(id); }
    glm::vec4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    // In the order they were first set.
    const std::vector<Property>& Properties() const { return properties_; }

protected:
    ShaderProperties() = default;
    void ClearProperties() { properties_.clear(); }

private:
    void Set(int id, Kind kind, const glm::vec4& value);
    const Property* Find(int id) const;
    glm::vec4 Value(int id) const;

    std::vector<Property> properties_;
};

// How a surface is drawn: the shader the renderer uses and the values it feeds it. Materials are
// shared between renderers (std::shared_ptr); a change shows on every renderer that uses it.
class Material : public ShaderProperties {
public:
    explicit Material(std::string shader) : shader_(std::move(shader)) {}

    const std::string& Shader() const { return shader_; }

private:
    std::string shader_;
};

// Values one renderer draws with in place of its material's (the car's shine and grey-out).
class MaterialPropertyBlock : public ShaderProperties {
public:
    bool IsEmpty() const { return Properties().empty(); }
    void Clear() { ClearProperties(); }
};

}  // namespace engine
