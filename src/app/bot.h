#pragma once
#include <functional>
#include <map>
#include <vector>

#include "app/headless_driver.h"

namespace Velnora {
class Level;
}

// Plays the game by itself: taps through the start and win screens and clears each level by
// swiping its cars in an order the level solver proves sound, one car at a time, following the
// tutorial's steps where a level has one. Only pointer events reach the game.
class Bot {
public:
    explicit Bot(HeadlessDriver& driver) : driver_(driver) {}

    // Plays until the frame budget is spent, the game quits or `done` answers true.
    void Play(const std::function<bool()>& done = {});
    // How long the bot looks at the start and win screens before it taps them, and at a new
    // level before its first swipe (0: at once).
    void SetScreenPause(double seconds) { screenPauseFrames_ = static_cast<int>(seconds / HeadlessDriver::FRAME); }

private:
    bool Act();
    bool SwipeNextCar();
    bool Swipe(int carListIndex, glm::vec2 screenDirection);

    HeadlessDriver& driver_;
    const Velnora::Level* solvedLevel_ = nullptr;
    std::vector<std::pair<int, bool>> plan_;  // level car index, leaves forwards
    std::map<int, int> swipes_;               // level car index -> swipes tried
    int screenPauseFrames_ = 0;
    int screenFramesSeen_ = 0;
    const Velnora::Level* levelLookedAt_ = nullptr;
};
