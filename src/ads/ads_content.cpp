/*
 * Registers the advertising asset kind, module kind and canvas template with the content library,
 * so content files can name them. The module factory resolves its settings and canvas through the
 * library it is handed, not one it captures.
 */
#include "ads/ads_content.h"

#include "ads/ads_data.h"
#include "ads/ads_dummy_canvas.h"
#include "ads/ads_manager_init_module.h"
#include "core/content_library.h"
#include "engine/platform/content.h"

void RegisterAdsContent(Velnora::ContentLibrary& library) {
    library.RegisterAssetKind("AdsData", [](const engine::ContentNode& content, Velnora::ContentLibrary&) {
        return AdsData::FromContent(content);
    });
    library.RegisterModuleKind(
        "AdsManagerInitModule", [](const engine::ContentNode& entry, Velnora::ContentLibrary& lib) {
            auto module = std::make_unique<AdsManagerInitModule>();
            // The module's own default is the fallback here and for loadAdOnStart, so the defaults
            // stay in the module class.
            module->moduleName = entry.Get<std::string>("moduleName", module->moduleName);
            engine::ContentNode settings = entry.Child("settings");
            // A null node gives no settings, which AdsManager::Init reports as an error.
            module->settings = settings.IsNull() ? nullptr : lib.LoadAsset<AdsData>(settings.As<std::string>());
            engine::ContentNode canvas = entry.Child("dummyCanvasTemplate");
            module->dummyCanvasTemplate = canvas.IsNull() ? nullptr : lib.FindTemplate(canvas);
            module->loadAdOnStart = entry.Get<bool>("loadAdOnStart", module->loadAdOnStart);
            return module;
        });
    library.RegisterTemplate(AdsDummyCanvas::Create());
}
