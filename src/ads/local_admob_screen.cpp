/*
 * Builds and runs the screen of a local test ad network: a banner strip, an interstitial with a
 * delayed close button and a rewarded video with a countdown. Create makes all three panels once
 * and leaves them hidden; the Show and Open methods only reset and reveal them. Both full-screen
 * formats share one set of state, which Open fills, Update advances each frame and Close clears.
 * The close button and the back key both go through Close, so they obey the same rules. Results
 * leave through the callbacks given to Open.
 */
#include "ads/local_admob_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/platform/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Image;
using engine::RectTransform;
using engine::Text;

// Laid out for a 1080 x 1920 portrait screen; the backdrops stretch with the screen.
constexpr glm::vec2 REFERENCE_RESOLUTION{1080, 1920};
constexpr float CLOSE_BUTTON_SIZE = 120;
// An offset from the top-right corner, so negative values move inwards: 36 units left and 36 down.
constexpr glm::vec2 CLOSE_BUTTON_INSET{-36, -36};
constexpr glm::vec2 VIDEO_SIZE{1000, 562};  // 16:9
constexpr float BANNER_TEXT_SHARE = 0.34f;  // of the strip's height

constexpr engine::Color BACKDROP_COLOR{0.04f, 0.05f, 0.09f, 0.97f};
constexpr engine::Color VIDEO_BACKDROP_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color CREATIVE_COLOR{0.18f, 0.52f, 0.94f, 1.0f};
constexpr engine::Color VIDEO_COLOR{0.11f, 0.16f, 0.32f, 1.0f};
constexpr engine::Color TRACK_COLOR{1.0f, 1.0f, 1.0f, 0.18f};
constexpr engine::Color PROGRESS_COLOR{1.0f, 0.76f, 0.12f, 1.0f};
constexpr engine::Color BANNER_COLOR{0.97f, 0.97f, 0.95f, 1.0f};
constexpr engine::Color BANNER_EDGE_COLOR{0.8f, 0.82f, 0.86f, 1.0f};
constexpr engine::Color BADGE_COLOR{1.0f, 0.76f, 0.12f, 1.0f};
constexpr engine::Color DARK_TEXT{0.12f, 0.14f, 0.2f, 1.0f};
constexpr engine::Color SOFT_TEXT{0.75f, 0.8f, 0.9f, 1.0f};

// A rectangle filling its parent but for `inset` on every side.
engine::RectTransform* Fill(const char* name, engine::Transform& parent, float inset = 0) {
    return RectTransform::CreateStretched(name, &parent, {0, 0}, {1, 1}, {inset, inset}, {inset, inset});
}

// A plain surface of `color` that takes the touches on it.
engine::Image* Paint(engine::RectTransform* rect, engine::Color color) {
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// The yellow "Test Ad" mark every test ad carries.
void Badge(engine::Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize) {
    // The anchor also serves as the pivot, so the position is an inset from that corner or edge:
    // anchor {0, 1} with {24, -24} puts the badge 24 units in from the left and 24 below the top.
    engine::RectTransform* badge = RectTransform::Create("AdBadge", &parent, anchor, anchor, anchor, position, size);
    // Touches pass through the badge to the surface under it, such as the banner with its button.
    Paint(badge, BADGE_COLOR)->SetRaycastTarget(false);
    Text::AddLabel(Fill("Text", badge->GetTransform()), "Test Ad", fontSize, DARK_TEXT);
}

// A full-screen panel that takes every touch below it, with the close button in its top-right corner.
engine::GameObject& FullScreenPanel(const char* name, engine::Transform& canvas, engine::Color backdrop,
                                    engine::GameObject*& closeButton, LocalAdMobScreen& screen) {
    engine::RectTransform* panel = Fill(name, canvas);
    Paint(panel, backdrop);
    engine::RectTransform* close =
        RectTransform::Create(LocalAdMobScreen::CLOSE_BUTTON_NAME, &panel->GetTransform(), {1, 1}, {1, 1}, {1, 1},
                              CLOSE_BUTTON_INSET, {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
    Image::AddPicture(close, "ui/close")->SetRaycastTarget(true);
    // The listener holds a checked reference instead of a plain pointer, so a click that arrives
    // after the screen is gone does nothing.
    close->GetGameObject().AddComponent<engine::Button>()->OnClick().Add(
        [self = engine::Ref<LocalAdMobScreen>(&screen)] {
            if (self) self->Close();
        });
    closeButton = &close->GetGameObject();
    panel->GetGameObject().SetActive(false);
    return panel->GetGameObject();
}

// Rounds up, so the countdown reads "1" until the time is really over: 4.2 seconds left gives "5"
// and 0.3 gives "1". Negative time counts as 0.
std::string Seconds(float left) { return std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f)))); }

}  // namespace

// Builds the whole hierarchy in code and keeps pointers to the parts that change later. Texts that
// depend on the ad start empty, and ShowBanner or Open fills them.
LocalAdMobScreen* LocalAdMobScreen::Create() {
    engine::GameObject* root = engine::GameObject::Create(NAME);
    engine::Canvas::AddOverlay(*root, SORTING_ORDER);
    engine::CanvasScaler::AddScaler(*root, REFERENCE_RESOLUTION, 0.5f);
    auto* screen = root->AddComponent<LocalAdMobScreen>();
    engine::Transform& canvas = root->GetTransform();
    engine::Ref<LocalAdMobScreen> self(screen);

    // The banner: sized in ShowBanner.
    screen->banner_ = RectTransform::Create(BANNER_NAME, &canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
    Paint(screen->banner_, BANNER_COLOR);
    Paint(RectTransform::Create("Edge", &screen->banner_->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3}),
          BANNER_EDGE_COLOR)
        ->SetRaycastTarget(false);
    engine::RectTransform* bannerText = Fill("Text", screen->banner_->GetTransform());
    bannerText->SetOffsetMin({150, 0});
    screen->bannerText_ = Text::AddLabel(bannerText, "", 40, DARK_TEXT);
    Badge(screen->banner_->GetTransform(), {0, 0.5f}, {24, 0}, {150, 64}, 30);
    // The handler is looked up at the moment of the tap, so onBannerTapped can be set or replaced
    // after Create has returned.
    screen->banner_->GetGameObject().AddComponent<engine::Button>()->OnClick().Add([self] {
        if (self && self->onBannerTapped) self->onBannerTapped();
    });
    screen->banner_->GetGameObject().SetActive(false);

    // The interstitial: a card with the advertiser's creative.
    engine::GameObject* close = nullptr;
    screen->interstitial_ = &FullScreenPanel(INTERSTITIAL_NAME, canvas, BACKDROP_COLOR, close, *screen);
    screen->interstitialClose_ = close;
    engine::Transform& interstitial = screen->interstitial_->GetTransform();
    engine::RectTransform* card = Fill("Card", interstitial, 90);
    // These offsets replace the even inset of 90: on the 1080 x 1920 layout the card is 900 wide
    // (1080 - 2 * 90) and 1320 high (1920 - 2 * 300).
    card->SetOffsetMin({90, 300});
    card->SetOffsetMax({-90, -300});
    Image::AddPicture(card, "ui/panel", engine::Color::White(), true)->SetRaycastTarget(true);
    engine::RectTransform* creative =
        RectTransform::Create("Creative", &card->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 700});
    Image::AddPicture(creative, "ui/button_blue", CREATIVE_COLOR, true)->SetRaycastTarget(true);
    Text::AddLabel(Fill("Title", creative->GetTransform(), 40), "Test interstitial", 84, engine::Color::White());
    Badge(creative->GetTransform(), {0, 1}, {24, -24}, {200, 76}, 36);
    Text::AddLabel(
        RectTransform::Create("Body", &card->GetTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 330}, {-120, 240}),
        "An ad of the local test network.\nThe close button comes in a moment.", 40, DARK_TEXT);
    engine::RectTransform* action =
        RectTransform::Create("Action", &card->GetTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {520, 140});
    Image::AddPicture(action, "ui/button_green", engine::Color::White(), true);
    Text::AddLabel(Fill("Text", action->GetTransform()), "Learn more", 52, engine::Color::White());
    // Has the same anchors, inset and size as the close button, which takes its place when the
    // delay ends.
    engine::RectTransform* countdown =
        RectTransform::Create("AdCloseCountdown", &interstitial, {1, 1}, {1, 1}, {1, 1}, CLOSE_BUTTON_INSET,
                              {CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE});
    Image::AddPicture(countdown, "ui/pill", {1, 1, 1, 0.25f}, true);
    screen->interstitialCountdown_ =
        Text::AddLabel(Fill("Text", countdown->GetTransform()), "", 56, engine::Color::White());

    // The rewarded video: the picture playing, its progress and the countdown to the reward.
    screen->rewardedVideo_ = &FullScreenPanel(REWARDED_VIDEO_NAME, canvas, VIDEO_BACKDROP_COLOR, close, *screen);
    engine::Transform& video = screen->rewardedVideo_->GetTransform();
    engine::RectTransform* picture =
        RectTransform::Create("Video", &video, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, VIDEO_SIZE);
    Paint(picture, VIDEO_COLOR);
    engine::RectTransform* play = RectTransform::Create("Play", &picture->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                        {0.5f, 0.5f}, {0, 40}, {220, 220});
    Image::AddPicture(play, "ui/video");
    Text::AddLabel(
        RectTransform::Create("Title", &picture->GetTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 100}),
        "Test rewarded video", 56, engine::Color::White());
    Badge(picture->GetTransform(), {0, 1}, {24, -24}, {200, 76}, 36);
    // Hangs below the picture: its centre is at 120 and half its height is 281, so its lower edge
    // is at -161, and the track's top lies 30 units further down at -191.
    engine::RectTransform* track = RectTransform::Create("Track", &video, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1},
                                                         {0, 120 - VIDEO_SIZE.y / 2 - 30}, {VIDEO_SIZE.x, 28});
    Paint(track, TRACK_COLOR)->SetRaycastTarget(false);
    screen->progress_ = Paint(Fill("Progress", track->GetTransform()), PROGRESS_COLOR);
    screen->progress_->SetRaycastTarget(false);
    screen->progress_->SetType(engine::Image::Type::Filled);
    screen->progress_->SetFillMethod(engine::Image::FillMethod::Horizontal);
    screen->videoCountdown_ =
        Text::AddLabel(RectTransform::Create("AdCountdown", &video, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1},
                                             {0, 120 - VIDEO_SIZE.y / 2 - 100}, {900, 90}),
                       "", 52, SOFT_TEXT);
    // Shares its top edge with the countdown text, at 120 - 281 - 100 = -261. Only one of the two
    // is shown at a time.
    engine::RectTransform* earned = RectTransform::Create(REWARD_EARNED_NAME, &video, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                          {0.5f, 1}, {0, 120 - VIDEO_SIZE.y / 2 - 100}, {620, 110});
    Image::AddPicture(earned, "ui/button_green", engine::Color::White(), true);
    Text::AddLabel(Fill("Text", earned->GetTransform()), "Reward earned", 52, engine::Color::White());
    screen->rewardEarned_ = &earned->GetGameObject();
    screen->rewardEarned_->SetActive(false);

    engine::DontDestroyOnLoad(root);
    return screen;
}

// Can be called again while the banner is up: each call sets the edge, height and text anew.
void LocalAdMobScreen::ShowBanner(AdSize size, AdPosition position) {
    auto* canvas = GetComponent<engine::Canvas>();
    // Falls back to 1 without a canvas or while its scale is still zero, as the height is divided
    // by this value.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    // The one value drives both anchors and the pivot, so the strip lies against the chosen edge
    // and grows inwards from it.
    const float edge = position == AdPosition::Top ? 1.0f : 0.0f;
    banner_->SetAnchorMin({0, edge});
    banner_->SetAnchorMax({1, edge});
    banner_->SetPivot({0.5f, edge});
    banner_->SetAnchoredPosition({0, 0});
    // The size's height is in screen pixels and the layout is in canvas units: 150 pixels at a
    // scale of 1.5 make a strip 100 units high. A width delta of 0 keeps it as wide as the canvas.
    banner_->SetSizeDelta({0, static_cast<float>(size.height) / scale});
    bannerText_->SetText("Test banner " + std::to_string(size.width) + " x " + std::to_string(size.height));
    // The text follows the strip's height: 100 units give a font size of 34, and a strip of 30
    // units would give 10, so the minimum of 12 applies.
    bannerText_->SetFontSize(
        std::max(12, static_cast<int>(static_cast<float>(size.height) / scale * BANNER_TEXT_SHARE)));
    banner_->GetGameObject().SetActive(true);
}

void LocalAdMobScreen::HideBanner() { banner_->GetGameObject().SetActive(false); }

bool LocalAdMobScreen::IsBannerShown() const { return banner_->GetGameObject().ActiveSelf(); }

void LocalAdMobScreen::OpenInterstitial(float closeDelay, std::function<void()> onClosed) {
    Open(FullScreen::Interstitial, closeDelay, {}, std::move(onClosed));
}

void LocalAdMobScreen::OpenRewardedVideo(float length, std::function<void()> onRewardEarned,
                                         std::function<void()> onClosed) {
    Open(FullScreen::RewardedVideo, length, std::move(onRewardEarned), std::move(onClosed));
}

// Starts either format from a clean state. It resets the widgets of both, so nothing is left over
// from the ad before. It expects no full screen to be open, because it overwrites the stored
// callbacks.
void LocalAdMobScreen::Open(FullScreen which, float seconds, std::function<void()> onRewardEarned,
                            std::function<void()> onClosed) {
    open_ = which;
    elapsed_ = 0.0f;
    // A negative time counts as 0, which makes the close button or the reward due at the next
    // Update.
    seconds_ = std::max(seconds, 0.0f);
    paid_ = false;
    onRewardEarned_ = std::move(onRewardEarned);
    onClosed_ = std::move(onClosed);
    // Hiding the button also locks Close for an interstitial, since Close checks whether it is
    // active.
    interstitialClose_->SetActive(false);
    interstitialCountdown_->GetGameObject().SetActive(true);
    interstitialCountdown_->SetText(Seconds(seconds_));
    progress_->SetFillAmount(0.0f);
    videoCountdown_->GetGameObject().SetActive(true);
    videoCountdown_->SetText("Reward in " + Seconds(seconds_) + " s");
    rewardEarned_->SetActive(false);
    Panel(which)->SetActive(true);
    // The back key acts like the close button: it is swallowed while an interstitial's delay runs,
    // and it ends a rewarded video at any moment.
    engine::Application::SetBackKeyTaker([self = engine::Ref<LocalAdMobScreen>(this)] {
        if (self) self->Close();
    });
}

// Gives nullptr for None, so callers make sure first that a full screen is open.
engine::GameObject* LocalAdMobScreen::Panel(FullScreen which) const {
    return which == FullScreen::Interstitial    ? interstitial_
           : which == FullScreen::RewardedVideo ? rewardedVideo_
                                                : nullptr;
}

void LocalAdMobScreen::Close() {
    // An interstitial cannot be closed before its button appears. A rewarded video has no such
    // wait, but leaving it early costs the reward.
    if (!IsFullScreenOpen() || (open_ == FullScreen::Interstitial && !interstitialClose_->ActiveSelf())) return;
    Panel(open_)->SetActive(false);
    // The state and the back key are released before onClosed runs, so that callback may open the
    // next ad straight away without having its set-up undone here.
    open_ = FullScreen::None;
    engine::Application::SetBackKeyTaker({});
    // Drops a reward not yet paid, so a video closed early reports only that it was closed.
    onRewardEarned_ = nullptr;
    // The member is emptied before the call. A new ad opened inside the callback can store its own
    // onClosed there, and the running function is not destroyed under itself.
    if (auto onClosed = std::exchange(onClosed_, nullptr)) onClosed();
}

void LocalAdMobScreen::Update() {
    // Runs on every update, even with no ad open, and before the countdown, so an ad opened from
    // here already counts this frame's time.
    if (onFrame) onFrame();
    if (!IsFullScreenOpen()) return;
    // Unscaled time keeps the countdown going while the game's time scale is zero.
    elapsed_ += engine::Time::UnscaledDeltaTime();
    const float left = seconds_ - elapsed_;
    if (open_ == FullScreen::Interstitial) {
        if (left > 0.0f) {
            interstitialCountdown_->SetText(Seconds(left));
            return;
        }
        interstitialCountdown_->GetGameObject().SetActive(false);
        interstitialClose_->SetActive(true);
        return;
    }
    // Shows the share of the video played: 3 of 12 seconds fill a quarter. A video without length
    // counts as full, which avoids dividing by zero.
    progress_->SetFillAmount(seconds_ > 0.0f ? elapsed_ / seconds_ : 1.0f);
    // Once the reward is paid the video stays open until the player closes it, and the steps below
    // must not run again.
    if (paid_) return;
    if (left > 0.0f) {
        videoCountdown_->SetText("Reward in " + Seconds(left) + " s");
        return;
    }
    paid_ = true;
    videoCountdown_->GetGameObject().SetActive(false);
    rewardEarned_->SetActive(true);
    // Called last, and from a local copy, so the callback may close the ad: Close clears the
    // member, not the function being run.
    if (auto onRewardEarned = std::exchange(onRewardEarned_, nullptr)) onRewardEarned();
}

void LocalAdMobScreen::OnDestroy() {
    // Gives the back key up only if an open ad holds it; otherwise a taker set by someone else
    // would be removed. Neither callback is called here.
    if (IsFullScreenOpen()) engine::Application::SetBackKeyTaker({});
}
