#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// A named recipe for an object tree (what other engines call a prefab). Instantiate builds a
// fresh copy: the root object is created with the template's name, then `build` adds its
// components and children. Awake and OnEnable of the whole copy run after `build` returns, so
// components see their configured fields and their siblings.
class Template {
public:
    using Build = std::function<void(GameObject& root)>;
    Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& Name() const { return name_; }
    void BuildInto(GameObject& root) const {
        if (build_) build_(root);
    }

private:
    std::string name_;
    Build build_;
};

// Templates are shared by whoever hands out copies (pools, spawners); empty means "missing".
using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Build build) {
    return std::make_shared<const Template>(std::move(name), std::move(build));
}

// A scene: a name and the code that builds its objects.
struct Scene {
    std::string name;
    std::function<void()> build;
};

}  // namespace engine
