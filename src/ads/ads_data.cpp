/*
 * Turns a content node into a checked AdsData. FromContent reads the fields one by one and hands a
 * bad network name, delay or link to ContentNode::Fail, so no half-checked settings object is
 * returned. The two links are checked last, because whether they are needed depends on the consent
 * flag.
 */
#include "ads/ads_data.h"

#include "engine/platform/application.h"
#include "engine/platform/content.h"

namespace {

AdvertisingModules ReadModule(const engine::ContentNode& content, std::string_view key) {
    std::string name = content.Get<std::string>(key);
    // The index of the matching name becomes the enum value, so ADVERTISING_MODULE_NAMES must list
    // the names in the order of the enum. The match is exact, including case.
    for (std::size_t i = 0; i < ADVERTISING_MODULE_NAMES.size(); ++i)
        if (ADVERTISING_MODULE_NAMES[i] == name) return static_cast<AdvertisingModules>(i);
    // Reached when no name matched. There is no value to return, so this relies on Fail throwing.
    content.Fail(key, "must be one of Disable, Dummy, AdMob, Reserved3, Reserved4");
}

// A link the consent window opens: an http or https address, needed while the window is shown.
std::string ReadLink(const engine::ContentNode& content, std::string_view key, bool needed) {
    std::string link = content.Get<std::string>(key, "");
    // An empty link passes only when it is not needed; the address check below then skips it.
    if (link.empty() && needed)
        content.Fail(key, "is needed when isGDPREnabled is true: the consent window links to it");
    if (!link.empty() && !engine::Application::IsWebAddress(link))
        content.Fail(key, "must be an http or https address");
    return link;
}

}  // namespace

bool AdsData::IsDummyEnabled() const {
    return bannerType == AdvertisingModules::Dummy || interstitialType == AdvertisingModules::Dummy ||
           rewardedVideoType == AdvertisingModules::Dummy;
}

std::shared_ptr<AdsData> AdsData::FromContent(const engine::ContentNode& content) {
    auto data = std::make_shared<AdsData>();
    data->bannerType = ReadModule(content, "bannerType");
    data->interstitialType = ReadModule(content, "interstitialType");
    data->rewardedVideoType = ReadModule(content, "rewardedVideoType");
    if (content.Has("adMobContainer")) data->adMobContainer = AdMobData::FromContent(content.Child("adMobContainer"));
    if (content.Has("dummyContainer"))
        data->dummyContainer.bannerPosition = ReadBannerPosition(content.Child("dummyContainer"));
    data->systemLogs = content.Get<bool>("systemLogs", false);
    data->interstitialShowingDelay = content.Get<float>("interstitialShowingDelay");
    // Written as a negated comparison so that NaN is refused too: NaN >= 0 is false, while a plain
    // "< 0" test would let it through. Zero is accepted.
    if (!(data->interstitialShowingDelay >= 0.0f)) content.Fail("interstitialShowingDelay", "cannot be negative");
    data->isGDPREnabled = content.Get<bool>("isGDPREnabled", false);
    data->isIDFAEnabled = content.Get<bool>("isIDFAEnabled", false);
    data->privacyLink = ReadLink(content, "privacyLink", data->isGDPREnabled);
    data->termsOfUseLink = ReadLink(content, "termsOfUseLink", data->isGDPREnabled);
    return data;
}
