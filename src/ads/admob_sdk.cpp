#include "ads/admob_sdk.h"

#include "ads/local_admob_sdk.h"

namespace {
// Reset with the ads manager's state (see ads_manager.cpp), which puts it down first.
std::unique_ptr<AdMobSdk> installed;
}  // namespace

AdMobSdk& AdMobSdk::Current() {
    if (!installed) installed = std::make_unique<LocalAdMobSdk>();
    return *installed;
}

void AdMobSdk::Install(std::unique_ptr<AdMobSdk> sdk) {
    // The old one stops (and joins its thread) before the new one takes over.
    installed.reset();
    installed = std::move(sdk);
}
