#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/headless_driver.h"
#include "app/store_shopper.h"
#include "level/swipe_solver.h"

namespace Velnora {
class Level;
}

// Plays the game by itself: accepts the ads consent when asked, taps through the start and win
// screens and clears each level with the solver's swipes, one at a time, following the tutorial's
// steps where a level has one (or, asked to, with the game's hints alone). A swipe that waits for a barrier is made just after the arm has
// opened (or shut); when the lot does not look as planned after a swipe, it plans again from what
// stands there. Only pointer events reach the game.
class Bot {
public:
    explicit Bot(HeadlessDriver& driver) : driver_(driver) {}

    // Plays until the frame budget is spent, the game quits or `done` answers true.
    void Play(const std::function<bool()>& done = {});
    // How long the bot looks at the start and win screens before it taps them, and at a new
    // level before its first swipe (0: at once).
    void SetScreenPause(double seconds) { screenPauseFrames_ = static_cast<int>(seconds / HeadlessDriver::FRAME); }
    // How often a lot did not stand as the solver had planned after a swipe, so the bot planned
    // again: a swipe that played out differently in the game than in the solver's rule.
    int Replans() const { return replans_; }
    // At the start and win screens, also spend the coins in the store whenever a random unlock is within
    // reach (and watch the store's videos for coins when short).
    void SetShopping(bool shopping) { shopper_ = shopping ? std::make_unique<StoreShopper>(driver_) : nullptr; }
    const StoreShopper* Shopper() const { return shopper_.get(); }
    // At every `wins`-th win screen that offers it, also watch the bonus video for triple coins
    // (0: never).
    void SetBonusVideoEvery(int wins) { bonusEvery_ = wins; }
    // Play with nothing but the game's hints: press the hint button, watch its video, swipe the
    // car it lights the way its arrow points; the bot's own solver stays out of it.
    void SetHintsOnly(bool hintsOnly) { hintsOnly_ = hintsOnly; }
    // Hints asked for (presses of the hint button).
    int HintsAsked() const { return hintsAsked_; }

private:
    bool Act();
    // Closes an ad that covers the screen, as a player would; nothing when there is none.
    std::optional<bool> CloseAd();
    bool SwipeNextCar();
    bool Swipe(int carListIndex, glm::vec2 screenDirection);
    bool FollowHint(const Velnora::Level& level);
    // Whether a swipe that waits for a barrier should wait on: until the arm has just moved the
    // way the swipe needs.
    bool HoldForBarrier(const Velnora::Level& level, const ::Swipe& swipe);

    HeadlessDriver& driver_;
    const Velnora::Level* solvedLevel_ = nullptr;
    std::unique_ptr<Lot> lot_;
    std::vector<::Swipe> plan_;
    std::size_t next_ = 0;
    Lot::State expected_;              // how the lot should stand before plan_[next_]
    Lot::State observed_;              // how it stands now
    std::map<int, bool> barrierShut_;  // barrier -> its arm blocked when last looked at
    bool planned_ = false;             // a plan has been made for solvedLevel_
    int replans_ = 0;
    int screenPauseFrames_ = 0;
    int screenFramesSeen_ = 0;
    const Velnora::Level* levelLookedAt_ = nullptr;
    std::unique_ptr<StoreShopper> shopper_;
    bool hintsOnly_ = false;
    int hintsAsked_ = 0;
    int bonusEvery_ = 0;
    int bonusOffers_ = 0;        // win screens that offered the bonus
    int bonusSeenAtLevel_ = -1;  // the level whose win screen offered it last
};
