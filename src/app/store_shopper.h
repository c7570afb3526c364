#pragma once
#include <optional>
#include <string>

#include "app/headless_driver.h"
#include "store/store_product.h"

// What the bot does in the store when it is told to shop: at the start and win screens, whenever a random
// unlock is within reach, it opens the store, picks the category, turns to a page with locked
// skins and presses the random unlock, as long as the coins last. Short of coins for the cheapest
// skin still locked, it watches store videos for coins (a few a visit). Only pointer events reach
// the game, through the real buttons.
class StoreShopper {
public:
    // Store videos watched a visit at most, so the bot also goes back to playing.
    static constexpr int VIDEOS_PER_VISIT = 4;

    explicit StoreShopper(HeadlessDriver& driver) : driver_(driver) {}

    // One step of shopping at the start screen: nothing when there is nothing more to do this
    // visit and the bot should play on; otherwise what the driver answered (false: the run ends).
    std::optional<bool> Step();
    // The bot leaves the start screen: the next visit may watch videos again.
    void NextVisit();
    // Skins bought since the bot first looked at the store.
    int Bought() const;

private:
    // The category the bot wants now: one with a locked skin it can pay for, or (with videos left
    // this visit) the cheapest one with a locked skin.
    std::optional<StoreProductType> Wanted() const;
    bool StepInside(StoreProductType wanted);
    bool TapNamed(const std::string& name);

    HeadlessDriver& driver_;
    int videosThisVisit_ = 0;
    std::optional<std::size_t> ownedAtStart_;  // products owned when the bot first looked
    bool visitDone_ = false;
};
