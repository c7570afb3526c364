#pragma once
#include <memory>

#include "ads/ads_data.h"
#include "core/init_module.h"
#include "engine/scene/template.h"

// Sets up the ads manager at start-up with the advertising settings and the dummy network's canvas.
class AdsManagerInitModule : public Velnora::InitModule {
public:
    AdsManagerInitModule() { moduleName = "Ads Manager"; }

    std::shared_ptr<AdsData> settings;
    engine::TemplateRef dummyCanvasTemplate;
    bool loadAdOnStart = true;

    void CreateComponent(Velnora::Initialiser& initialiser) override;
};
