/*
 * Imitates an ad network: loads, shows and banner taps become timed jobs, and their reports reach
 * the ads' listeners on the SDK's own thread, or within the main loop's frame where the build has
 * no threads. The handles given to the game, the job thread and the screen's callbacks meet in one
 * Core, whose mutex guards the job queue and the ads' changing state. A full-screen ad has to load
 * before it can show, and a show uses that load up. Listeners and handed-over actions are called
 * with the lock let go, since they may call straight back in.
 */
#include "ads/local_admob_sdk.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "ads/local_admob_screen.h"
#include "engine/base/object.h"
#include "engine/platform/screen.h"
#include "engine/platform/threads.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"

namespace {

using Clock = std::chrono::steady_clock;
using AdFormat = LocalAdMobSdk::AdFormat;

// The standard banner is 320 x 50; an adaptive one keeps that shape at the width asked for, at least
// 50 pixels high and at most 15 % of the screen's height.
constexpr int STANDARD_BANNER_WIDTH = 320;
constexpr int STANDARD_BANNER_HEIGHT = 50;
constexpr double MAX_BANNER_SHARE = 0.15;

// One ad object: its handle, the SDK's thread and the screen share it.
struct AdState {
    AdState(AdFormat adFormat, std::string unitId, AdSize adSize = {}, AdPosition adPosition = AdPosition::Bottom)
        : format(adFormat), adUnitId(std::move(unitId)), size(adSize), position(adPosition) {}

    // These four never change after construction, so either thread may read them without the lock.
    const AdFormat format;
    const std::string adUnitId;
    const AdSize size;  // banners
    const AdPosition position;
    // Under the core's lock:
    bool destroyed = false;
    // True from an accepted load until its answer; a further load in that time is recorded but
    // starts nothing and gets no report of its own.
    bool loading = false;
    // Set by the load's answer. A show clears it, while a banner keeps it through a reload, so the
    // strip stays up until the new answer comes.
    bool loaded = false;
    // Set by Banner::Hide and cleared by the next load that starts, not by that load's answer.
    bool hidden = false;
    AdEvents listeners;
};

double EngineTime() { return engine::Engine::HasCurrent() ? engine::Time::UnscaledTime() : 0.0; }

}  // namespace

// Everything the SDK's thread, the ad objects and the screen share. The handles and the screen's
// callbacks may outlive the SDK: once it has stopped, nothing more is reported.
struct LocalAdMobSdk::Core : std::enable_shared_from_this<Core> {
    struct Job {
        Clock::time_point due;
        // Breaks ties between equal due times, so jobs posted within one clock tick still run in
        // posting order.
        std::uint64_t order;
        std::function<void()> run;
    };

    explicit Core(const Options& sdkOptions) : options(sdkOptions), random(sdkOptions.seed) {}

    const Options options;

    mutable std::mutex lock;
    // The job thread and WaitIdle both sleep on this for different conditions, hence notify_all:
    // waking just one could wake the wrong one.
    std::condition_variable changed;
    // Under the lock:
    std::vector<Job> jobs;
    std::uint64_t posted = 0;
    bool busy = false;  // the thread is running a job
    bool stopping = false;
    std::vector<std::function<void()>> mainLoopWork;
    std::mt19937 random;
    std::map<AdFormat, std::deque<bool>> loadResults;
    std::map<AdFormat, std::deque<bool>> showResults;
    std::vector<LoadRecord> loads;
    std::map<AdFormat, int> shows;
    RequestConfiguration configuration;
    bool pauseApp = false;
    bool initialized = false;
    std::vector<std::weak_ptr<AdState>> banners;

    // The main loop's alone:
    engine::Ref<LocalAdMobScreen> screen;
    // Only compared with the visible banner's address to spot a change, never read through.
    const AdState* shownBanner = nullptr;
    // The game's time scale from before the pause; having a value is what marks the game as held.
    std::optional<float> pausedTimeScale;

    // The caller holds the lock. Once the SDK is stopping the job is simply dropped, which keeps
    // handles and screen callbacks that outlive it silent.
    void PostLocked(Clock::duration delay, std::function<void()> run) {
        if (stopping) return;
        jobs.push_back({Clock::now() + delay, posted++, std::move(run)});
        changed.notify_all();
    }

    void Post(Clock::duration delay, std::function<void()> run) {
        std::lock_guard guard(lock);
        PostLocked(delay, std::move(run));
    }

    // Under the lock: runs the earliest job when it is due (the lock let go while it runs) and says
    // so; otherwise `nextDue` is when the earliest is due (the clock's end when there is none).
    bool RunDueJob(std::unique_lock<std::mutex>& guard, Clock::time_point& nextDue) {
        if (jobs.empty()) {
            nextDue = Clock::time_point::max();
            return false;
        }
        auto next = std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > Clock::now()) {
            nextDue = next->due;
            return false;
        }
        // Moved out and erased before the lock is let go: the job may post others, and a growing
        // vector would invalidate `next`.
        std::function<void()> run = std::move(next->run);
        jobs.erase(next);
        // When the last job has left the queue but is still running, this flag alone keeps
        // WaitIdle waiting.
        busy = true;
        guard.unlock();
        run();
        // Destroys what the job captured while the lock is still free, as the destructor of a
        // captured object may need the lock itself.
        run = nullptr;
        guard.lock();
        busy = false;
        changed.notify_all();
        return true;
    }

    // The SDK's thread: each job when it is due, earliest first, in the order posted.
    void Work() {
        std::unique_lock guard(lock);
        Clock::time_point nextDue;
        // Each pass looks at the queue afresh, so a wake-up without cause does no harm and a newly
        // posted job that is due sooner shortens the wait. Jobs still queued when `stopping` is
        // set do not run.
        while (!stopping) {
            if (RunDueJob(guard, nextDue)) continue;
            if (nextDue == Clock::time_point::max()) changed.wait(guard);
            else changed.wait_until(guard, nextDue);
        }
    }

    // Where there are no threads the main loop does the thread's work: the jobs due by now, or, to
    // wait until idle, every job when it is due.
    void RunJobs(bool untilIdle) {
        std::unique_lock guard(lock);
        Clock::time_point nextDue;
        while (!stopping) {
            if (RunDueJob(guard, nextDue)) continue;
            if (!untilIdle || jobs.empty()) return;
            guard.unlock();
            std::this_thread::sleep_until(nextDue);
            guard.lock();
        }
    }

    // On the SDK's thread: reports to the object's listener unless the object is gone.
    template <class Listener, class... Args>
    void Fire(const std::shared_ptr<AdState>& ad, Listener AdEvents::*member, Args&&... args) {
        // Copied under the lock and called after it: the mutex is not recursive, so a listener
        // that loads or destroys its ad would otherwise lock up.
        Listener listener;
        {
            std::lock_guard guard(lock);
            if (ad->destroyed) return;
            listener = ad->listeners.*member;
        }
        if (listener) listener(std::forward<Args>(args)...);
    }

    // Whether the next load or show of `format` succeeds: the queued result, else a draw.
    bool Succeeds(std::map<AdFormat, std::deque<bool>>& queued, AdFormat format, double rate) {
        // The caller holds the lock. The draw lies in [0, 1), so a rate of 1 always succeeds and a
        // rate of 0 never does. Queued results leave the generator untouched: with {false, true}
        // queued and a rate of 1, the calls give false, true, and then true from there on.
        std::deque<bool>& next = queued[format];
        if (!next.empty()) {
            bool result = next.front();
            next.pop_front();
            return result;
        }
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) < rate;
    }

    // Used both by Destroy and by the handle's destructor. The local is declared before the guard
    // and so destroyed after it, which is what puts the listeners' destruction outside the lock.
    void Detach(AdState& ad) {
        AdEvents listeners;  // dropped outside the lock
        std::lock_guard guard(lock);
        ad.destroyed = true;
        std::swap(listeners, ad.listeners);
    }

    // Every request is recorded, even for a destroyed or already loading ad. The outcome is
    // settled here and only reported after the latency, so queued results and draws are used in
    // the order the loads were asked for. An empty unit ID fails without using up either.
    void Load(const std::shared_ptr<AdState>& ad, const AdRequest& request) {
        const double now = EngineTime();
        std::lock_guard guard(lock);
        loads.push_back({ad->format, ad->adUnitId, request, now});
        if (ad->destroyed || ad->loading) return;
        ad->loading = true;
        ad->hidden = false;
        const bool validUnit = !ad->adUnitId.empty();
        const bool fills = validUnit && Succeeds(loadResults, ad->format, options.fillRate);
        // The job keeps the ad alive but takes the core as plain `this`: the queue belongs to the
        // core, and a shared pointer stored in it would make the core own itself.
        PostLocked(options.latency, [this, ad, fills, validUnit] {
            {
                std::lock_guard answer(lock);
                if (ad->destroyed) return;
                ad->loading = false;
                ad->loaded = fills;
            }
            if (fills) Fire(ad, &AdEvents::onAdLoaded);
            else Fire(ad, &AdEvents::onAdFailedToLoad, AdError{validUnit ? NO_FILL_MESSAGE : INVALID_UNIT_MESSAGE});
        });
    }

    // The first check that fails is the one reported. An ad that is loaded while another is open
    // gets ALREADY_SHOWING_MESSAGE and has to load again. The queued result or draw is used only
    // when nothing else stands in the way.
    void Show(const std::shared_ptr<AdState>& ad) {
        LocalAdMobScreen* view = Screen();
        {
            std::lock_guard guard(lock);
            if (ad->destroyed) return;
            const char* failure = nullptr;
            // An ad shows once, whether the show works or not.
            if (!std::exchange(ad->loaded, false)) failure = NOT_READY_MESSAGE;
            else if (!view) failure = NO_SCREEN_MESSAGE;
            else if (view->IsFullScreenOpen()) failure = ALREADY_SHOWING_MESSAGE;
            else if (!Succeeds(showResults, ad->format, 1.0 - options.showFailureRate)) failure = SHOW_FAILED_MESSAGE;
            if (failure) {
                PostLocked({}, [this, ad, failure] { Fire(ad, &AdEvents::onAdFailedToShow, AdError{failure}); });
                return;
            }
            ++shows[ad->format];
            PostLocked({}, [this, ad] { Fire(ad, &AdEvents::onAdOpening); });
        }
        // Outside the lock, because PauseApp takes it again. onAdOpening is already queued, so it
        // comes before the reward and the close.
        PauseApp(true);
        std::weak_ptr<Core> weak = weak_from_this();
        // The two callbacks are separate closures, so the one that pays tells the one that closes
        // through this shared flag.
        auto paid = std::make_shared<bool>(false);
        auto reward = [ad](Core& core) {
            core.Post({}, [&core, ad] {
                core.Fire(ad, &AdEvents::onUserEarnedReward, Reward{REWARD_AMOUNT, REWARD_TYPE});
            });
        };
        auto closed = [weak, ad, paid, reward] {
            std::shared_ptr<Core> core = weak.lock();
            if (!core) return;
            core->PauseApp(false);
            core->Post({}, [raw = core.get(), ad] { raw->Fire(ad, &AdEvents::onAdClosed); });
            // Posted after onAdClosed, so the listener hears of the close first and the reward
            // second. For an interstitial, or a video closed early, the flag is still false.
            if (*paid && core->options.rewardAfterClose) reward(*core);
        };
        if (ad->format == AdFormat::Interstitial) {
            view->OpenInterstitial(options.interstitialCloseDelay, closed);
            return;
        }
        view->OpenRewardedVideo(
            options.rewardedVideoLength,
            [weak, paid, reward] {
                *paid = true;
                std::shared_ptr<Core> core = weak.lock();
                if (core && !core->options.rewardAfterClose) reward(*core);
            },
            closed);
    }

    // The game is held while a full-screen ad covers it, when the game asked for that.
    void PauseApp(bool pause) {
        bool wanted = false;
        {
            std::lock_guard guard(lock);
            wanted = pauseApp;
        }
        // A second pause is ignored while a scale is saved; it would save the 0 set by the first,
        // and the game would stay frozen. Letting go looks at the saved scale and not at the
        // setting, so switching the setting off during an ad still brings the old scale back.
        if (pause && wanted && !pausedTimeScale && screen) {
            pausedTimeScale = engine::Time::TimeScale();
            engine::Time::SetTimeScale(0.0f);
        } else if (!pause && pausedTimeScale) {
            if (screen) engine::Time::SetTimeScale(*pausedTimeScale);
            pausedTimeScale.reset();
        }
    }

    // The screen, built on first use in the current engine; none without an engine.
    LocalAdMobScreen* Screen() {
        if (!screen && engine::Engine::HasCurrent()) {
            screen = LocalAdMobScreen::Create();
            // Forgetting the old banner makes the next Frame draw the strip again on the new
            // screen.
            shownBanner = nullptr;
            std::weak_ptr<Core> weak = weak_from_this();
            screen->onFrame = [weak] {
                if (std::shared_ptr<Core> core = weak.lock()) core->Frame();
            };
            screen->onBannerTapped = [weak] {
                if (std::shared_ptr<Core> core = weak.lock()) core->TapBanner();
            };
        }
        return screen.Get();
    }

    // The newest banner that is loaded, not hidden and not destroyed; under the lock.
    std::shared_ptr<AdState> VisibleBanner() {
        std::erase_if(banners, [](const std::weak_ptr<AdState>& banner) { return banner.expired(); });
        // Banners are appended as they are created, so the reverse search meets the newest first:
        // of loaded banners A, B and C with C hidden, B shows. `destroyed` is checked as well
        // because a waiting report can keep a dropped ad alive.
        for (auto banner = banners.rbegin(); banner != banners.rend(); ++banner)
            if (std::shared_ptr<AdState> ad = banner->lock(); ad && !ad->destroyed && ad->loaded && !ad->hidden)
                return ad;
        return nullptr;
    }

    // The main loop, once a frame: the work handed to it, and the banner strip.
    void Frame() {
        if constexpr (!engine::HAS_THREADS) RunJobs(false);
        std::vector<std::function<void()>> work;
        std::shared_ptr<AdState> banner;
        {
            std::lock_guard guard(lock);
            // Takes the whole batch at once, so an action that calls ExecuteInUpdate finds the
            // lock free and its work runs in the next frame, not in this loop.
            work.swap(mainLoopWork);
            banner = VisibleBanner();
        }
        if (LocalAdMobScreen* view = screen.Get(); view && banner.get() != shownBanner) {
            shownBanner = banner.get();
            if (banner) view->ShowBanner(banner->size, banner->position);
            else view->HideBanner();
        }
        for (std::function<void()>& action : work) action();
    }

    // The player visits the advertiser's page and comes straight back.
    void TapBanner() {
        std::lock_guard guard(lock);
        // Looked up again, since the banner may have been hidden or destroyed after the strip was
        // last drawn.
        std::shared_ptr<AdState> banner = VisibleBanner();
        if (!banner) return;
        PostLocked({}, [this, banner] { Fire(banner, &AdEvents::onAdOpening); });
        PostLocked({}, [this, banner] { Fire(banner, &AdEvents::onAdClosed); });
    }
};

// ---- the ad objects --------------------------------------------------------------------------

// What every ad object's handle does the same way; dropping it stops the ad's reports.
template <class Interface>
class LocalAdMobSdk::Ad : public Interface {
public:
    Ad(std::shared_ptr<Core> core, std::shared_ptr<AdState> ad) : core_(std::move(core)), ad_(std::move(ad)) {}
    // The handle shares the core, so this also works after the SDK has gone.
    ~Ad() override { core_->Detach(*ad_); }

    // Replaces the whole set; Fire passes over an event left empty in `events`.
    void Subscribe(AdEvents events) override {
        std::lock_guard guard(core_->lock);
        ad_->listeners = std::move(events);
    }
    void LoadAd(const AdRequest& request) override { core_->Load(ad_, request); }

protected:
    std::shared_ptr<Core> core_;
    std::shared_ptr<AdState> ad_;
};

// The interstitial and the rewarded video show the same way.
template <class Interface>
class LocalAdMobSdk::FullScreen : public Ad<Interface> {
public:
    using Ad<Interface>::Ad;
    void Show() override { this->core_->Show(this->ad_); }
    bool IsLoaded() const override {
        std::lock_guard guard(this->core_->lock);
        return this->ad_->loaded && !this->ad_->destroyed;
    }
};

class LocalAdMobSdk::Banner final : public Ad<BannerView> {
public:
    using Ad::Ad;
    // The strip changes at the next Frame, to an older visible banner or to nothing.
    void Hide() override {
        std::lock_guard guard(core_->lock);
        ad_->hidden = true;
    }
    void Destroy() override { core_->Detach(*ad_); }
    float GetHeightInPixels() const override { return static_cast<float>(ad_->size.height); }
    float GetWidthInPixels() const override { return static_cast<float>(ad_->size.width); }
};

class LocalAdMobSdk::Interstitial final : public FullScreen<InterstitialAd> {
public:
    using FullScreen::FullScreen;
    void Destroy() override { core_->Detach(*ad_); }
};

// ---- the SDK ---------------------------------------------------------------------------------

LocalAdMobSdk::LocalAdMobSdk() : LocalAdMobSdk(Options()) {}

LocalAdMobSdk::LocalAdMobSdk(Options options) : core_(std::make_shared<Core>(options)) {
    // The thread holds its own share of the core, so the plain pointers in its jobs stay valid
    // while it runs.
    if constexpr (engine::HAS_THREADS) thread_ = std::thread([core = core_] { core->Work(); });
}

LocalAdMobSdk::~LocalAdMobSdk() {
    // Both lists are emptied into locals so that the callbacks in them are destroyed with the lock
    // free. The join needs the lock free too, as Work must take it to see `stopping`. It waits for
    // a listener call in progress, so a listener must not delete the SDK: a thread cannot join
    // itself.
    std::vector<Core::Job> dropped;
    std::vector<std::function<void()>> unrun;
    {
        std::lock_guard guard(core_->lock);
        core_->stopping = true;
        dropped.swap(core_->jobs);
        unrun.swap(core_->mainLoopWork);
        core_->changed.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    core_->PauseApp(false);
    if (LocalAdMobScreen* screen = core_->screen.Get()) {
        screen->onFrame = nullptr;
        screen->onBannerTapped = nullptr;
        engine::Destroy(&screen->GetGameObject());
    }
}

// Adds to what is still queued, so several calls make one sequence.
void LocalAdMobSdk::QueueLoadResults(AdFormat format, std::vector<bool> results) {
    std::lock_guard guard(core_->lock);
    core_->loadResults[format].insert(core_->loadResults[format].end(), results.begin(), results.end());
}

void LocalAdMobSdk::QueueShowResults(AdFormat format, std::vector<bool> results) {
    std::lock_guard guard(core_->lock);
    core_->showResults[format].insert(core_->showResults[format].end(), results.begin(), results.end());
}

std::vector<LocalAdMobSdk::LoadRecord> LocalAdMobSdk::Loads() const {
    std::lock_guard guard(core_->lock);
    return core_->loads;
}

int LocalAdMobSdk::ShowCount(AdFormat format) const {
    std::lock_guard guard(core_->lock);
    auto found = core_->shows.find(format);
    return found == core_->shows.end() ? 0 : found->second;
}

RequestConfiguration LocalAdMobSdk::Configuration() const {
    std::lock_guard guard(core_->lock);
    return core_->configuration;
}

bool LocalAdMobSdk::PausesAppDuringFullScreenAds() const {
    std::lock_guard guard(core_->lock);
    return core_->pauseApp;
}

bool LocalAdMobSdk::IsInitialized() const {
    std::lock_guard guard(core_->lock);
    return core_->initialized;
}

void LocalAdMobSdk::WaitIdle() {
    if constexpr (!engine::HAS_THREADS) {
        core_->RunJobs(true);
        return;
    }
    std::unique_lock guard(core_->lock);
    // Covers jobs only: work given to ExecuteInUpdate still waits for a Frame. A listener must not
    // call this, because its own job keeps `busy` set.
    core_->changed.wait(guard, [this] { return core_->stopping || (core_->jobs.empty() && !core_->busy); });
}

void LocalAdMobSdk::SetAppPauseOnFullScreenAds(bool pause) {
    std::lock_guard guard(core_->lock);
    core_->pauseApp = pause;
}

void LocalAdMobSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard guard(core_->lock);
    core_->configuration = configuration;
}

void LocalAdMobSdk::Initialize(std::function<void()> onInitialized) {
    core_->Screen();  // it runs the work handed to the main loop
    std::lock_guard guard(core_->lock);
    core_->PostLocked(core_->options.latency, [core = core_.get(), onInitialized = std::move(onInitialized)] {
        {
            std::lock_guard done(core->lock);
            core->initialized = true;
        }
        // Called with the flag already set and the lock free, so IsInitialized is true inside it.
        if (onInitialized) onInitialized();
    });
}

void LocalAdMobSdk::ExecuteInUpdate(std::function<void()> action) {
    // Frame calls the actions unchecked, so empty ones are turned away here.
    if (!action) return;
    std::lock_guard guard(core_->lock);
    if (!core_->stopping) core_->mainLoopWork.push_back(std::move(action));
}

AdSize LocalAdMobSdk::CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) {
    // On a 1080 x 1920 screen at full width the shape gives 168.75, so 169 high, below the cap of
    // 288. At 1920 x 1080 it asks for 300 and the cap of 162 wins. At a height of 300 the share is
    // only 45; raising `tallest` to 50 keeps the bounds in the order std::clamp requires.
    const int screenWidth = engine::Screen::Width();
    if (width == AdSize::FULL_WIDTH || width > screenWidth) width = screenWidth;
    const int tallest =
        std::max(STANDARD_BANNER_HEIGHT,
                 static_cast<int>(std::lround(MAX_BANNER_SHARE * static_cast<double>(engine::Screen::Height()))));
    const int height =
        static_cast<int>(std::lround(static_cast<double>(width) * STANDARD_BANNER_HEIGHT / STANDARD_BANNER_WIDTH));
    return {width, std::clamp(height, STANDARD_BANNER_HEIGHT, tallest)};
}

std::unique_ptr<BannerView> LocalAdMobSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                            AdPosition position) {
    core_->Screen();
    auto ad = std::make_shared<AdState>(AdFormat::Banner, adUnitId, size, position);
    {
        std::lock_guard guard(core_->lock);
        // Stored as a weak pointer, so the list does not keep a dropped banner alive;
        // VisibleBanner clears out the expired ones.
        core_->banners.push_back(ad);
    }
    return std::make_unique<Banner>(core_, std::move(ad));
}

std::unique_ptr<InterstitialAd> LocalAdMobSdk::CreateInterstitialAd(const std::string& adUnitId) {
    return std::make_unique<Interstitial>(core_, std::make_shared<AdState>(AdFormat::Interstitial, adUnitId));
}

std::unique_ptr<RewardedAd> LocalAdMobSdk::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_unique<FullScreen<RewardedAd>>(core_, std::make_shared<AdState>(AdFormat::Rewarded, adUnitId));
}
