/*
 * Routes the game's ad calls to the network handlers the settings select and brings the results
 * back on the main loop. Init takes the settings, collects the active handlers and initialises
 * them, either at once or from SetGDPR when consent is still to be given; a routine then repeats
 * LoadFirstAds until it succeeds. A show looks up the handler of its network, checks its
 * conditions and answers a refusal through the queue that Update drains. Everything else lives in
 * one shared state object without a lock, so only the queue is prepared for calls from other
 * threads.
 */
#include "ads/ads_manager.h"

#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "ads/ad_event_executor.h"
#include "ads/admob_handler.h"
#include "ads/admob_sdk.h"
#include "ads/ads_dummy_controller.h"
#include "ads/ads_manager_init_module.h"
#include "ads/dummy_handler.h"
#include "core/initialiser.h"
#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/prefs.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "store/store_controller.h"
#include "ui/floating_message.h"

namespace {

// Every network handler this build knows, in the order Init looks at them.
std::vector<std::unique_ptr<AdvertisingHandler>> MakeHandlers() {
    std::vector<std::unique_ptr<AdvertisingHandler>> handlers;
    handlers.push_back(std::make_unique<DummyHandler>());
    handlers.push_back(std::make_unique<AdMobHandler>());
    return handlers;
}

// Everything the manager remembers between calls. Assigning a fresh AdsState is the whole reset,
// so a new field needs a default that means "not started".
struct AdsState {
    bool isForcedAdEnabled = false;
    bool isModuleInitialized = false;
    engine::TemplateRef dummyCanvasTemplate;
    std::shared_ptr<const AdsData> settings;
    // Holds the time after which the next interstitial may show, not the time of the last one: a
    // reset at 100 seconds with a delay of 30 stores 130.
    double lastInterstitialTime = 0.0;
    RewardedVideoCallback rewardedVideoCallback;
    InterstitialCallback interstitalCallback;
    bool isFirstAdLoaded = false;
    // Failed tries of the first load; the wait before the next try grows with it.
    int initAttemps = 0;
    // True from the start of a rewarded show until its first answer, which lets one answer through
    // per show.
    bool waitingForRewardVideoCallback = false;
    std::vector<std::unique_ptr<AdvertisingHandler>> advertisingModules = MakeHandlers();
    // Borrowed pointers into advertisingModules, which owns the handlers. Both must be replaced
    // together, or the map would dangle.
    std::map<AdvertisingModules, AdvertisingHandler*> advertisingActiveModules;
    engine::RoutineHandle firstLoadRoutine;
    std::optional<AdvertisingModules> network;  // serves every format the settings switch on
    // Shows started, against callbacks that have actually run. The two differ while a video is
    // open or its answer still waits in the queue.
    int rewardedRequests = 0;
    int rewardedAnswers = 0;
};
AdsState state;

// The callbacks waiting for the main loop. Network threads append while the main loop drains, so
// the list and its count are only touched under the lock.
struct MainThreadQueue {
    std::mutex lock;
    std::vector<MainThreadEvent> mainThreadEvents;
    // Kept equal to the size of the list: every change to one changes the other under the same
    // lock.
    int mainThreadEventsCount = 0;
};
MainThreadQueue queue;

engine::StaticReset resetAds([] {
    // The network SDK goes first: once its thread is joined nothing reports into the handlers.
    AdMobSdk::Install(nullptr);
    // Also builds new handlers through MakeHandlers and forgets the network chosen by UseNetwork,
    // so that choice has to be made again before the next Init.
    state = AdsState{};
    {
        std::lock_guard guard(queue.lock);
        queue.mainThreadEvents.clear();
        queue.mainThreadEventsCount = 0;
    }
    // Init adds its own listeners to several of these events. Without clearing them, an Init after
    // the reset would add the same listeners a second time.
    for (auto* event : {&AdsManager::OnBannerAdLoadedEvent, &AdsManager::OnBannerAdLoadFailedEvent,
                        &AdsManager::OnBannerAdClickedEvent, &AdsManager::OnInterstitialLoadedEvent,
                        &AdsManager::OnInterstitialLoadFailedEvent, &AdsManager::OnInterstitialHiddenEvent,
                        &AdsManager::OnInterstitialDisplayedEvent, &AdsManager::OnRewardedAdLoadedEvent,
                        &AdsManager::OnRewardedAdLoadFailedEvent, &AdsManager::OnRewardedAdDisplayedEvent,
                        &AdsManager::OnRewardedAdHiddenEvent, &AdsManager::OnRewardedAdReceivedRewardEvent})
        event->Clear();
    AdsManager::OnAdsModuleInitializedEvent.Clear();
    AdsManager::ExtraInterstitialReadyConditions.Clear();
    AdsManager::ExtraBannerReadyConditions.Clear();
});

bool SystemLogs() { return state.settings && state.settings->systemLogs; }

void LogInfo(const std::string& text) {
    if (SystemLogs()) engine::Log::Info(text);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string ModuleName(AdvertisingModules module) { return std::string(ToString(module)); }

// A format waits for its network when the network has a handler that has not initialised yet.
bool WaitsForNetwork(AdvertisingModules module) {
    return AdsManager::IsModuleActive(module) && !AdsManager::IsModuleInititalized(module);
}

// A stored consent other than the 0 or 1 SetGDPR writes is no choice the player made: it is
// dropped, so the player is asked again.
void DropDamagedConsent() {
    std::optional<engine::PrefsStore::Value> entry = engine::Prefs::GetEntry(AdsManager::GDPR_PREFS_KEY);
    if (!entry) return;
    // get_if gives null when the entry holds another type, so a value stored as text is dropped as
    // well, even if it reads "1".
    const int* value = std::get_if<int>(&*entry);
    if (value && (*value == 0 || *value == 1)) return;
    engine::Log::Warning(std::string("[AdsManager]: Ignoring the stored ") + AdsManager::GDPR_PREFS_KEY +
                         ", which is not 0 or 1: consent will be asked again");
    engine::Prefs::DeleteKey(AdsManager::GDPR_PREFS_KEY);
}

// Tries the first load after one second, then waits one second longer after each failure: 2, 3, 4
// and so on. The tries therefore fall at about 1, 3, 6 and 10 seconds. There is no limit, since
// consent may take the player any length of time.
engine::Routine FirstLoadRoutine() {
    co_await engine::WaitSeconds{1.0f};
    while (!AdsManager::LoadFirstAds()) {
        ++state.initAttemps;
        co_await engine::WaitSeconds{static_cast<float>(state.initAttemps + 1)};
    }
    LogInfo("[AdsManager]: First ads have loaded!");
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------------

void AdsManager::Init(const AdsManagerInitModule& module, bool loadOnStart) {
    // The flag is set before anything else is done, so a second Init changes nothing; it would
    // otherwise add the listeners and the executor twice.
    if (state.isModuleInitialized) {
        engine::Log::Warning("[AdsManager]: Module already exists!");
        return;
    }
    state.isModuleInitialized = true;
    state.isFirstAdLoaded = false;
    state.initAttemps = 0;
    state.settings = module.settings;
    if (state.settings && state.network) {
        // Works on a copy, so the settings asset held by the module keeps its own networks.
        // Formats set to Disable stay off: with Dummy chosen, Disable, AdMob, AdMob becomes
        // Disable, Dummy, Dummy.
        auto chosen = std::make_shared<AdsData>(*state.settings);
        for (AdvertisingModules* type : {&chosen->bannerType, &chosen->interstitialType, &chosen->rewardedVideoType})
            if (*type != AdvertisingModules::Disable) *type = *state.network;
        state.settings = std::move(chosen);
    }
    state.dummyCanvasTemplate = module.dummyCanvasTemplate;
    // Gates interstitials and banners. Rewarded videos do not look at it, because the player asks
    // for those.
    state.isForcedAdEnabled = true;

    // Even without settings the refusals of every show reach their callers through the queue.
    engine::GameObject* host = Velnora::Initialiser::InitialiserObject();
    if (!host) {
        // Set up without the start-up scene (tools, tests): the executor gets a lasting object of its own.
        host = engine::GameObject::Create("AdEventExecutor");
        engine::DontDestroyOnLoad(host);
    }
    host->AddComponent<AdEventExecutor>();

    // Without settings the map of active handlers stays empty, so later shows find no handler and
    // are answered with false.
    if (!state.settings) {
        engine::Log::Error("[AdsManager]: Settings don't exist!");
        return;
    }
    const AdsData& settings = *state.settings;

    // A network that serves several formats gets one entry and is initialised once.
    for (const auto& handler : state.advertisingModules)
        if (IsModuleEnabled(handler->ModuleType()))
            state.advertisingActiveModules[handler->ModuleType()] = handler.get();

    if (settings.systemLogs) {
        for (auto [format, type] :
             {std::pair{"Banner", settings.bannerType}, std::pair{"Interstitial", settings.interstitialType},
              std::pair{"Rewarded Video", settings.rewardedVideoType}})
            if (type != AdvertisingModules::Disable && !IsModuleActive(type))
                engine::Log::Warning("[AdsManager]: " + std::string(format) + " type (" + ModuleName(type) +
                                     ") is selected, but isn't active!");
    }

    // Comes before InitModules, so the dummy handler already has its controller when it is
    // initialised.
    if (IsModuleEnabled(AdvertisingModules::Dummy)) InitDummy();

    // Starts the delay at launch: with a delay of 30, no interstitial passes the time check in the
    // first 30 seconds after Init.
    state.lastInterstitialTime = Now() + settings.interstitialShowingDelay;

    // Each of these events starts the delay afresh. Rewarded videos count too, so an interstitial
    // does not follow straight after one.
    OnInterstitialDisplayedEvent.Add(ResetInterstitialDelayTime);
    OnInterstitialHiddenEvent.Add(ResetInterstitialDelayTime);
    OnRewardedAdHiddenEvent.Add(ResetInterstitialDelayTime);
    OnRewardedAdReceivedRewardEvent.Add(ResetInterstitialDelayTime);
    // Makes the delay one of the conditions ShowInterstitial checks, beside those added from
    // elsewhere.
    ExtraInterstitialReadyConditions.Add(CheckInterstitialTime);

    Velnora::Initialiser::SetFirstAdsLoader(TryToLoadFirstAds);
    // The store allows the banner 30 seconds after it starts and asks for it then.
    StoreController::SetShowBannerHook([] { ShowBanner(); });

    // Has to run before the check below, which only asks whether the key exists and would take a
    // damaged value for a choice.
    DropDamagedConsent();
    // When consent is needed and not yet stored, the handlers stay uninitialised until SetGDPR is
    // called.
    if (!settings.isGDPREnabled || IsGDPRStateExist()) InitModules();

    if (loadOnStart) TryToLoadFirstAds();
}

void AdsManager::InitModules() {
    for (const auto& [module, handler] : state.advertisingActiveModules) InitModule(module);
}

// Starts one active handler with the current settings. A network that is not active is only
// logged, and only with system logs on.
void AdsManager::InitModule(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    if (!handler) {
        if (SystemLogs()) engine::Log::Warning("[AdsManager]: Module " + ModuleName(module) + " is disabled!");
        return;
    }
    LogInfo("[AdsManager]: Module " + ModuleName(module) + " trying to initialize!");
    handler->Init(state.settings);
}

void AdsManager::InitDummy() {
    if (!state.settings || !state.settings->IsDummyEnabled()) return;
    // A missing template and a template without the controller both end in the error below.
    engine::GameObject* canvas = state.dummyCanvasTemplate ? engine::Instantiate(*state.dummyCanvasTemplate) : nullptr;
    auto* controller = canvas ? canvas->GetComponent<AdsDummyController>() : nullptr;
    if (!controller) {
        engine::Log::Error("[AdsManager]: Dummy controller can't be null!");
        // A canvas without a controller could never be driven, so the instance is not left in the
        // scene.
        if (canvas) engine::Destroy(canvas);
        return;
    }
    engine::Transform& transform = canvas->GetTransform();
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    controller->Init(*state.settings);
    for (const auto& handler : state.advertisingModules)
        if (handler->ModuleType() == AdvertisingModules::Dummy) {
            // The cast is unchecked: it relies on DummyHandler being the only handler that reports
            // the Dummy type.
            static_cast<DummyHandler&>(*handler).SetDummyController(controller);
            break;
        }
}

// ---- first load ----------------------------------------------------------------------------

void AdsManager::TryToLoadFirstAds() {
    // Init and the initialiser both ask; one routine is enough.
    if (!state.settings || state.isFirstAdLoaded) return;
    // The handle stays set after the routine ends, so it is not enough to test it alone; a
    // finished or stopped routine may be started again.
    if (state.firstLoadRoutine && engine::Engine::Current().Routines().IsRunning(state.firstLoadRoutine)) return;
    state.firstLoadRoutine = Velnora::Tween::InvokeRoutine(FirstLoadRoutine());
}

// Returns false to mean "try again later" and true once the first requests are made.
// FirstLoadRoutine stops at the first true, and later calls return at once without requesting
// again.
bool AdsManager::LoadFirstAds() {
    if (state.isFirstAdLoaded) return true;
    if (!state.settings) return false;
    const AdsData& settings = *state.settings;
    // Both checks wait for the player's answer, not for a yes: a stored refusal lets the load go
    // on just as well.
    if (settings.isGDPREnabled && !IsGDPRStateExist()) return false;
    if (settings.isIDFAEnabled && !IsIDFADetermined()) return false;

    bool rewardedWaits = WaitsForNetwork(settings.rewardedVideoType);
    bool interstitialWaits = WaitsForNetwork(settings.interstitialType);
    bool bannerWaits = WaitsForNetwork(settings.bannerType);
    // One network still starting holds back all formats, so the first requests are made together
    // in a single pass.
    if (rewardedWaits || interstitialWaits || bannerWaits) return false;

    if (settings.rewardedVideoType != AdvertisingModules::Disable) RequestRewardBasedVideo();
    if (settings.interstitialType != AdvertisingModules::Disable && state.isForcedAdEnabled) RequestInterstitial();
    // The banner can still be refused here by its extra conditions or by the store, yet the first
    // load counts as done. The hook set in Init gives the store a way to ask again.
    if (settings.bannerType != AdvertisingModules::Disable && state.isForcedAdEnabled) ShowBanner();
    state.isFirstAdLoaded = true;
    return true;
}

// ---- main-loop queue -----------------------------------------------------------------------

void AdsManager::CallEventInMainThread(SimpleCallback callback) {
    // Empty callbacks are dropped here, which lets Update call each entry without a check.
    if (!callback) return;
    std::lock_guard guard(queue.lock);
    queue.mainThreadEvents.push_back(MainThreadEvent{std::move(callback)});
    ++queue.mainThreadEventsCount;
}

void AdsManager::Update() {
    std::vector<MainThreadEvent> due;
    {
        std::lock_guard guard(queue.lock);
        if (queue.mainThreadEventsCount < 1) return;
        // Takes the whole list and leaves an empty one behind, so the lock is held only for the
        // swap and the callbacks run in the order they were queued.
        due.swap(queue.mainThreadEvents);
        queue.mainThreadEventsCount = 0;
    }
    // Outside the lock: a callback may queue more, which run on the next frame.
    for (MainThreadEvent& event : due) event.callback();
}

// ---- networks ------------------------------------------------------------------------------

bool AdsManager::IsModuleEnabled(AdvertisingModules module) {
    // Enabled means the settings name the network for at least one format. Active, below, also
    // needs a handler, and initialised needs that handler to have finished starting.
    if (module == AdvertisingModules::Disable || !state.settings) return false;
    const AdsData& settings = *state.settings;
    return module == settings.bannerType || module == settings.interstitialType || module == settings.rewardedVideoType;
}

bool AdsManager::IsModuleActive(AdvertisingModules module) { return state.advertisingActiveModules.contains(module); }

// False for a network without an active handler too, so a false alone does not mean that it is
// still starting.
bool AdsManager::IsModuleInititalized(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    return handler && handler->IsInitialized();
}

// Gives null for a network that is not active; callers test the result instead of checking the
// network first. The handler stays owned by the state.
AdvertisingHandler* AdsManager::GetActiveHandler(AdvertisingModules module) {
    auto found = state.advertisingActiveModules.find(module);
    return found == state.advertisingActiveModules.end() ? nullptr : found->second;
}

// ---- interstitials -------------------------------------------------------------------------

namespace {
// Without settings this and the two functions below give Disable. Init never makes Disable active,
// so the calls without a network argument then find no handler.
AdvertisingModules InterstitialType() {
    return state.settings ? state.settings->interstitialType : AdvertisingModules::Disable;
}
AdvertisingModules RewardedVideoType() {
    return state.settings ? state.settings->rewardedVideoType : AdvertisingModules::Disable;
}
AdvertisingModules BannerType() { return state.settings ? state.settings->bannerType : AdvertisingModules::Disable; }
}  // namespace

void AdsManager::RequestInterstitial() { RequestInterstitial(InterstitialType()); }

void AdsManager::RequestInterstitial(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    // An ad that is already loaded is kept, so repeated requests are harmless.
    if (state.isForcedAdEnabled && handler && !handler->IsInterstitialLoaded()) handler->RequestInterstitial();
}

bool AdsManager::IsInterstitialLoaded() { return IsInterstitialLoaded(InterstitialType()); }

// Says whether an interstitial may be used, not just whether it is there: false while forced ads
// are off, even with one loaded.
bool AdsManager::IsInterstitialLoaded(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    return state.isForcedAdEnabled && handler && handler->IsInterstitialLoaded();
}

void AdsManager::ShowInterstitial(InterstitialCallback callback) {
    ShowInterstitial(InterstitialType(), std::move(callback));
}

void AdsManager::ShowInterstitial(AdvertisingModules module, InterstitialCallback callback) {
    // Stored before the checks, because ExecuteInterstitialCallback answers from the state, both
    // for the refusal below and for the dummy's close button.
    state.interstitalCallback = callback;
    AdvertisingHandler* handler = GetActiveHandler(module);
    // The delay is among the extra conditions, so a loaded interstitial is still refused while the
    // delay runs.
    if (state.isForcedAdEnabled && handler && CheckExtraInterstitialCondition() && handler->IsInterstitialLoaded())
        handler->ShowInterstitial(std::move(callback));
    else ExecuteInterstitialCallback(false);
}

void AdsManager::ExecuteInterstitialCallback(bool result) {
    if (!state.interstitalCallback) return;
    // The callback is copied into the queue entry, so a show that starts before the next Update
    // cannot replace the one being answered.
    CallEventInMainThread([callback = state.interstitalCallback, result] { callback(result); });
}

void AdsManager::ResetInterstitialDelayTime() {
    // Counts from now, not from the earlier limit. Without settings the delay is zero.
    state.lastInterstitialTime = Now() + (state.settings ? state.settings->interstitialShowingDelay : 0.0f);
}

bool AdsManager::CheckInterstitialTime() {
    double now = Now();
    if (SystemLogs()) {
        std::ostringstream line;
        line << "[AdsManager]: Interstitial Time: " << state.lastInterstitialTime << "; Time: " << now;
        engine::Log::Info(line.str());
    }
    // The comparison is strict: with a limit of 130 the check fails at exactly 130 and passes just
    // after it.
    return state.lastInterstitialTime < now;
}

bool AdsManager::CheckExtraInterstitialCondition() {
    bool ready = ExtraInterstitialReadyConditions.AllReady();
    LogInfo(std::string("[AdsManager]: Extra condition interstitial state: ") + TrueFalse(ready));
    return ready;
}

bool AdsManager::CheckExtraBannerCondition() {
    bool ready = ExtraBannerReadyConditions.AllReady();
    LogInfo(std::string("[AdsManager]: Extra condition banner state: ") + TrueFalse(ready));
    return ready;
}

// ---- rewarded videos -----------------------------------------------------------------------

void AdsManager::RequestRewardBasedVideo() { RequestRewardBasedVideo(RewardedVideoType()); }

// Does not check the forced ads flag, unlike RequestInterstitial, so rewarded videos load whatever
// that flag says.
void AdsManager::RequestRewardBasedVideo(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    if (handler && !handler->IsRewardedVideoLoaded()) handler->RequestRewardedVideo();
}

bool AdsManager::IsRewardBasedVideoLoaded() { return IsRewardBasedVideoLoaded(RewardedVideoType()); }

bool AdsManager::IsRewardBasedVideoLoaded(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    return handler && handler->IsRewardedVideoLoaded();
}

void AdsManager::ShowRewardBasedVideo(RewardedVideoCallback callback, bool showErrorMessage) {
    ShowRewardBasedVideo(RewardedVideoType(), std::move(callback), showErrorMessage);
}

void AdsManager::ShowRewardBasedVideo(AdvertisingModules module, RewardedVideoCallback callback,
                                      bool showErrorMessage) {
    // A show still open when the next one starts ends without reward, so its caller is not left waiting.
    ExecuteRewardVideoCallback(false);
    // Counted after the previous show was closed above, which still needed the old callback; only
    // then may the new one replace it.
    ++state.rewardedRequests;
    state.rewardedVideoCallback = callback;
    state.waitingForRewardVideoCallback = true;
    AdvertisingHandler* handler = GetActiveHandler(module);
    if (handler && handler->IsRewardedVideoLoaded()) {
        handler->ShowRewardedVideo(std::move(callback));
        return;
    }
    // The refusal goes through the queue as well, so the caller's callback never runs inside its
    // own call to show.
    ExecuteRewardVideoCallback(false);
    if (showErrorMessage) Velnora::FloatingMessage::ShowMessage(NETWORK_ERROR_MESSAGE, 1.0f);
}

// Only the first answer of a show counts. When the reward button has sent true, a false that
// follows finds the waiting flag cleared and is dropped. Without a callback nothing is queued.
void AdsManager::ExecuteRewardVideoCallback(bool result) {
    if (!state.rewardedVideoCallback || !state.waitingForRewardVideoCallback) return;
    // The answer is counted when the callback runs in Update, not when it is queued.
    CallEventInMainThread([callback = state.rewardedVideoCallback, result] {
        ++state.rewardedAnswers;
        callback(result);
    });
    state.waitingForRewardVideoCallback = false;
    LogInfo(std::string("[AdsManager]: Reward received: ") + TrueFalse(result));
}

// ---- banner --------------------------------------------------------------------------------

void AdsManager::ShowBanner() { ShowBanner(BannerType()); }

void AdsManager::ShowBanner(AdvertisingModules module) {
    AdvertisingHandler* handler = GetActiveHandler(module);
    // All four must hold: forced ads on, an active handler, the extra conditions and the store's
    // permission.
    if (state.isForcedAdEnabled && handler && CheckExtraBannerCondition() && StoreController::CanShowBannerAd())
        handler->ShowBanner();
}

void AdsManager::HideBanner() { HideBanner(BannerType()); }

void AdsManager::HideBanner(AdvertisingModules module) {
    // Not tied to the forced ads flag, so a banner that is already up can be taken down after the
    // flag goes off. DestroyBanner works the same way.
    if (AdvertisingHandler* handler = GetActiveHandler(module)) handler->HideBanner();
}

void AdsManager::DestroyBanner() { DestroyBanner(BannerType()); }

void AdsManager::DestroyBanner(AdvertisingModules module) {
    if (AdvertisingHandler* handler = GetActiveHandler(module)) handler->DestroyBanner();
}

// ---- state ---------------------------------------------------------------------------------

bool AdsManager::IsForcedAdEnabled(bool /*useCachedValue*/) { return state.isForcedAdEnabled; }

void AdsManager::SetGDPR(bool consent) {
    // Stored first, so the choice exists before any handler is started or told, and the next try
    // of the first load gets past its consent check.
    engine::Prefs::SetInt(GDPR_PREFS_KEY, consent ? 1 : 0);
    for (const auto& [module, handler] : state.advertisingActiveModules) {
        // A handler that was held back for consent is started now; a running one only gets the new
        // choice.
        if (!handler->IsInitialized()) InitModule(module);
        else handler->SetGDPR(consent);
    }
}

// False both for a refusal and for no choice yet; IsGDPRStateExist tells the two apart.
bool AdsManager::GetGDPRState() { return engine::Prefs::GetInt(GDPR_PREFS_KEY, 0) == 1; }
bool AdsManager::IsGDPRStateExist() { return engine::Prefs::HasKey(GDPR_PREFS_KEY); }

// Read by Init alone, so it has to be called before Init to have an effect.
void AdsManager::UseNetwork(AdvertisingModules network) { state.network = network; }
// Null until Init has been given settings. The pointer is borrowed from the state, so it should
// not be kept across a reset.
const AdsData* AdsManager::Settings() { return state.settings.get(); }
int AdsManager::RewardedVideoRequests() { return state.rewardedRequests; }
int AdsManager::RewardedVideoAnswers() { return state.rewardedAnswers; }
bool AdsManager::IsFirstAdLoaded() { return state.isFirstAdLoaded; }
int AdsManager::InitAttemps() { return state.initAttemps; }
// Like the field, this is the end of the current delay and usually lies in the future just after
// an ad.
double AdsManager::LastInterstitialTime() { return state.lastInterstitialTime; }
// The one clock for setting the delay and for checking it, so both sides are always comparable.
double AdsManager::Now() { return engine::Time::RealtimeSinceStartup(); }
