#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/data_asset.h"
#include "core/init_module.h"
#include "engine/platform/content.h"
#include "engine/scene/template.h"

namespace Velnora {

// Where content files become objects: data assets by file, init modules by type, and the scene
// templates that code builds, by name. The framework's own kinds are known from the start; the
// game's subsystems register theirs before loading anything that uses them.
//
// A data asset file names its kind:  {"kind": "ColorDebugSettings", ...}
// A module entry names its type:     {"type": "TweenInitModule", "tweensUpdateCount": 300}
class ContentLibrary {
public:
    using AssetFactory = std::function<std::shared_ptr<DataAsset>(const engine::ContentNode&, ContentLibrary&)>;
    using ModuleFactory = std::function<std::unique_ptr<InitModule>(const engine::ContentNode&, ContentLibrary&)>;

    ContentLibrary();

    void RegisterAssetKind(std::string kind, AssetFactory factory);
    void RegisterModuleKind(std::string type, ModuleFactory factory);
    void RegisterTemplate(engine::TemplateRef recipe);

    // The asset of a content file (path relative to the content folder); loaded once, then shared.
    std::shared_ptr<DataAsset> LoadAsset(const std::filesystem::path& relativePath);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::filesystem::path& relativePath) {
        auto asset = LoadAsset(relativePath);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) throw engine::ContentError(relativePath.generic_string(), "kind", "is not the kind expected here");
        return typed;
    }
    // Reads a field that refers to an asset file: a path, or null for "none" (an empty pointer).
    std::shared_ptr<DataAsset> LoadAssetField(const engine::ContentNode& field);

    std::unique_ptr<InitModule> CreateModule(const engine::ContentNode& entry);

    // The template of that name; an unknown name is a content error at `field`.
    engine::TemplateRef FindTemplate(const engine::ContentNode& field) const;
    engine::TemplateRef FindTemplate(std::string_view name) const;

private:
    std::map<std::string, AssetFactory, std::less<>> assetKinds_;
    std::map<std::string, ModuleFactory, std::less<>> moduleKinds_;
    std::map<std::string, engine::TemplateRef, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<DataAsset>> assets_;
    std::set<std::string> loading_;
};

}  // namespace Velnora
