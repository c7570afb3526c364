/*
 * Builds assets and init modules from content by looking up a factory under the name each file or
 * entry gives. The constructor registers the framework's kinds; a factory gets the library back as
 * an argument, so a settings file can create modules, which in turn load further asset files.
 * LoadAsset ties this together: it returns a cached asset when it has one, refuses a file that is
 * still being loaded, and stores a result only after its factory succeeded. Templates are looked
 * up while modules are read, so they have to be registered before that load.
 */
#include "core/content_library.h"

#include "core/audio_controller_init_module.h"
#include "core/audio_settings.h"
#include "core/color_debug_settings.h"
#include "core/data_asset_init_module.h"
#include "core/frame_rate_init_module.h"
#include "core/prefs_init_module.h"
#include "core/project_init_settings.h"
#include "core/service_init_modules.h"
#include "core/template_init_module.h"
#include "core/tween_init_module.h"

namespace Velnora {
namespace {

// A missing key returns the fallback unchecked; a present one must be one of the four rates, and
// the number itself is cast to the enum, so 60 becomes the value 60.
FrameRateInitModule::AllowedFrameRates ReadFrameRate(const engine::ContentNode& node, std::string_view key,
                                                     FrameRateInitModule::AllowedFrameRates fallback) {
    if (!node.Has(key)) return fallback;
    int rate = node.Get<int>(key);
    if (rate != 30 && rate != 60 && rate != 90 && rate != 120) node.Fail(key, "must be 30, 60, 90 or 120");
    return static_cast<FrameRateInitModule::AllowedFrameRates>(rate);
}

// A module kind read field by field from its entry; every module may rename itself.
template <class Module, class Read>
ContentLibrary::ModuleFactory ModuleKind(Read read) {
    // The reader is captured by value because the returned factory is kept in the library after
    // this call ends.
    return [read](const engine::ContentNode& entry, ContentLibrary& library) -> std::unique_ptr<InitModule> {
        auto module = std::make_unique<Module>();
        // The name set by the module's constructor serves as the default, so the module has to
        // exist before the entry is read.
        module->moduleName = entry.Get<std::string>("moduleName", module->moduleName);
        read(*module, entry, library);
        return module;
    };
}

void RegisterFrameworkKinds(ContentLibrary& library) {
    library.RegisterAssetKind("ProjectInitSettings", [](const engine::ContentNode& content, ContentLibrary& lib) {
        auto settings = std::make_shared<ProjectInitSettings>();
        bool settingsLoaded = false;
        for (const auto& entry : content.Items("initModules")) {
            // The module is created before its order is checked, so an unknown type is reported by
            // CreateModule first. Modules keep their file order in initModules.
            settings->initModules.push_back(lib.CreateModule(entry));
            const std::string type = entry.Get<std::string>("type");
            // The flag turns true only after a PrefsInitModule entry. An audio module listed first
            // therefore fails even if the prefs module follows, and so does an audio module in a
            // list with no prefs module at all.
            if (type == "AudioControllerInitModule" && !settingsLoaded)
                entry.Fail("type",
                           "comes before the PrefsInitModule, but the audio controller reads the volume and "
                           "vibration settings as it is made");
            settingsLoaded = settingsLoaded || type == "PrefsInitModule";
        }
        return settings;
    });
    library.RegisterAssetKind("PrefsSettings", [](const engine::ContentNode& content, ContentLibrary&) {
        return std::shared_ptr<PrefsSettings>(PrefsSettings::FromContent(content));
    });
    library.RegisterAssetKind("ColorDebugSettings", [](const engine::ContentNode& content, ContentLibrary&) {
        return ColorDebugSettings::FromContent(content);
    });
    // There are no fields to read, so the content is ignored beyond the kind that led here.
    library.RegisterAssetKind(
        "GameSettings", [](const engine::ContentNode&, ContentLibrary&) { return std::make_shared<GameSettings>(); });
    library.RegisterAssetKind("AudioSettings", [](const engine::ContentNode& content, ContentLibrary&) {
        return AudioSettings::FromContent(content);
    });

    library.RegisterModuleKind(
        "PrefsInitModule", ModuleKind<PrefsInitModule>([](auto& m, auto& entry, auto& lib) {
            // The typed LoadAsset throws if the path names a file of another kind.
            m.prefsSettings = lib.template LoadAsset<PrefsSettings>(entry.template Get<std::string>("prefsSettings"));
        }));
    library.RegisterModuleKind(
        "TweenInitModule", ModuleKind<TweenInitModule>([](auto& m, auto& entry, auto&) {
            m.tweensUpdateCount = entry.template Get<int>("tweensUpdateCount", m.tweensUpdateCount);
            m.tweensPhysicsUpdateCount =
                entry.template Get<int>("tweensPhysicsUpdateCount", m.tweensPhysicsUpdateCount);
            m.tweensPostUpdateCount = entry.template Get<int>("tweensPostUpdateCount", m.tweensPostUpdateCount);
            m.enableSystemLogs = entry.template Get<bool>("enableSystemLogs", m.enableSystemLogs);
            // Runs on the final values, defaults included: 0 passes, and -1 fails under its own
            // key.
            for (auto [key, count] : {std::pair{"tweensUpdateCount", m.tweensUpdateCount},
                                      std::pair{"tweensPhysicsUpdateCount", m.tweensPhysicsUpdateCount},
                                      std::pair{"tweensPostUpdateCount", m.tweensPostUpdateCount}})
                if (count < 0) entry.Fail(key, "cannot be negative");
        }));
    library.RegisterModuleKind(
        "AudioControllerInitModule", ModuleKind<AudioControllerInitModule>([](auto& m, auto& entry, auto& lib) {
            // A null field leaves the module without settings; a file is loaded only when a path
            // is given.
            engine::ContentNode settings = entry.Child("audioSettings");
            m.audioSettings = settings.IsNull()
                                  ? nullptr
                                  : lib.template LoadAsset<AudioSettings>(settings.template As<std::string>());
            m.playRandomMusic = entry.template Get<bool>("playRandomMusic", m.playRandomMusic);
        }));
    library.RegisterModuleKind(
        "FrameRateInitModule", ModuleKind<FrameRateInitModule>([](auto& m, auto& entry, auto&) {
            m.setFrameRateAutomatically = entry.template Get<bool>("setFrameRateAutomatically", false);
            m.defaultFrameRate = ReadFrameRate(entry, "defaultFrameRate", m.defaultFrameRate);
            m.batterySaveFrameRate = ReadFrameRate(entry, "batterySaveFrameRate", m.batterySaveFrameRate);
        }));
    library.RegisterModuleKind("TemplateInitModule",
                               ModuleKind<TemplateInitModule>([](auto& m, auto& entry, auto& lib) {
                                   // A null item stays in the list as a null template, so
                                   // positions match the content; a name that is not registered by
                                   // now fails here.
                                   for (const auto& item : entry.Items("templates"))
                                       m.templates.push_back(item.IsNull() ? nullptr : lib.FindTemplate(item));
                               }));
    library.RegisterModuleKind("DataAssetInitModule",
                               ModuleKind<DataAssetInitModule>([](auto& m, auto& entry, auto& lib) {
                                   for (const auto& item : entry.Items("initObjects"))
                                       m.initObjects.push_back(lib.LoadAssetField(item));
                               }));
    library.RegisterModuleKind("AppsFlyerInitModule", ModuleKind<AppsFlyerInitModule>([](auto& m, auto& entry, auto&) {
                                   m.developerKey = entry.template Get<std::string>("developerKey", "");
                                   m.appleID = entry.template Get<std::string>("appleID", "");
                               }));
    library.RegisterModuleKind("FacebookInitModule", ModuleKind<FacebookInitModule>([](auto& m, auto& entry, auto&) {
                                   m.appID = entry.template Get<std::string>("appID", "");
                               }));
    // An empty reader is enough here, as ModuleKind still applies the optional moduleName.
    library.RegisterModuleKind("FirebaseInitModule", ModuleKind<FirebaseInitModule>([](auto&, auto&, auto&) {}));
    library.RegisterModuleKind("FirebaseDynamicLinksInitModule",
                               ModuleKind<FirebaseDynamicLinksInitModule>([](auto&, auto&, auto&) {}));
    library.RegisterModuleKind("FirebaseMessagesInitModule",
                               ModuleKind<FirebaseMessagesInitModule>([](auto&, auto&, auto&) {}));
    library.RegisterModuleKind("OneSignalInitModule", ModuleKind<OneSignalInitModule>([](auto& m, auto& entry, auto&) {
                                   m.iOSAppID = entry.template Get<std::string>("iOSAppID", "");
                                   m.androidAppID = entry.template Get<std::string>("androidAppID", "");
                               }));
}

}  // namespace

ContentLibrary::ContentLibrary() { RegisterFrameworkKinds(*this); }

// Registering a kind again replaces the earlier factory; assets already loaded stay cached as they
// were.
void ContentLibrary::RegisterAssetKind(std::string kind, AssetFactory factory) {
    assetKinds_[std::move(kind)] = std::move(factory);
}

void ContentLibrary::RegisterModuleKind(std::string type, ModuleFactory factory) {
    moduleKinds_[std::move(type)] = std::move(factory);
}

// A null recipe is ignored, and a second one with the same name replaces the first.
void ContentLibrary::RegisterTemplate(engine::TemplateRef recipe) {
    if (recipe) templates_[recipe->Name()] = std::move(recipe);
}

std::shared_ptr<DataAsset> ContentLibrary::LoadAsset(const std::filesystem::path& relativePath) {
    // Different spellings of one path share a cache entry: "a/../b.json" and "b.json" both become
    // "b.json".
    std::string key = relativePath.lexically_normal().generic_string();
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    // If A loads B and B loads A, the second request for A finds its key in loading_ and throws
    // instead of recursing without end.
    if (loading_.contains(key)) throw engine::ContentError(key, "", "refers back to itself");
    loading_.insert(key);
    // Erases the key on return and on a throw alike, so a failed load can be tried again. Declared
    // after key, it is destroyed first and its reference stays valid.
    struct Done {
        std::set<std::string>& loading;
        const std::string& key;
        ~Done() { loading.erase(key); }
    } done{loading_, key};

    auto content = engine::ContentNode::Load(key);
    std::string kind = content.Get<std::string>("kind");
    auto factory = assetKinds_.find(kind);
    if (factory == assetKinds_.end()) content.Fail("kind", "unknown asset kind \"" + kind + "\"");
    // The factory may re-enter LoadAsset for other files, and the asset gets its name only after
    // the factory returns.
    auto asset = factory->second(content, *this);
    asset->SetName(relativePath.stem().string());
    assets_[key] = asset;
    return asset;
}

std::shared_ptr<DataAsset> ContentLibrary::LoadAssetField(const engine::ContentNode& field) {
    if (field.IsNull()) return nullptr;
    return LoadAsset(field.As<std::string>());
}

std::unique_ptr<InitModule> ContentLibrary::CreateModule(const engine::ContentNode& entry) {
    std::string type = entry.Get<std::string>("type");
    auto factory = moduleKinds_.find(type);
    if (factory == moduleKinds_.end()) entry.Fail("type", "unknown module type \"" + type + "\"");
    return factory->second(entry, *this);
}

// Returns null for an unknown name and leaves the reaction to the caller; the overload below turns
// that into a content error.
engine::TemplateRef ContentLibrary::FindTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

engine::TemplateRef ContentLibrary::FindTemplate(const engine::ContentNode& field) const {
    std::string name = field.As<std::string>();
    auto found = FindTemplate(name);
    if (!found) field.Fail("no template is called \"" + name + "\"");
    return found;
}

}  // namespace Velnora
