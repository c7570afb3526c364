#include "ads/gdpr_panel.h"

#include "ads/ads_manager.h"
#include "engine/base/statics.h"
#include "engine/platform/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace {
GDPRPanel* instance = nullptr;
engine::StaticReset resetInstance([] { instance = nullptr; });

void OpenLink(const std::string AdsData::*link) {
    if (const AdsData* settings = AdsManager::Settings()) engine::Application::OpenURL(settings->*link);
}
}  // namespace

GDPRPanel* GDPRPanel::Instance() { return instance; }

void GDPRPanel::Awake() {
    if (!instance) instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
    // Asked once: until the player has chosen, where the settings require consent.
    const AdsData* settings = AdsManager::Settings();
    const bool ask = settings && settings->isGDPREnabled && !AdsManager::IsGDPRStateExist();
    if (engine::GameObject* window = panelObject.Get()) window->SetActive(ask);
}

void GDPRPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool GDPRPanel::IsPanelOpened() {
    engine::GameObject* window = instance ? instance->panelObject.Get() : nullptr;
    return window && window->ActiveInHierarchy();
}

void GDPRPanel::OpenWindow() {
    if (engine::GameObject* window = instance ? instance->panelObject.Get() : nullptr) window->SetActive(true);
}

void GDPRPanel::CloseWindow() {
    if (engine::GameObject* window = instance ? instance->panelObject.Get() : nullptr) window->SetActive(false);
}

void GDPRPanel::OpenPrivacyLinkButton() { OpenLink(&AdsData::privacyLink); }

void GDPRPanel::OpenTermsOfUseLinkButton() { OpenLink(&AdsData::termsOfUseLink); }

// The stored state is whether the player asked for ads that are not personalised: ACCEPT stores
// false, DECLINE true, and the ad requests carry "npa" = "1" while it is true.
void GDPRPanel::SetGDPRStateButton(bool state) {
    AdsManager::SetGDPR(state);
    CloseWindow();
}
