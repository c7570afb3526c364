/*
 * Turns the store's present state into one tap, drag or idle frame per Step call, keeping no plan
 * between calls. Step waits for the store's controllers, opens the store when Wanted names a
 * category, and inside it asks Wanted again before StepInside acts, so each purchase or coin gain
 * redirects the next step. An empty result hands control back to the caller, while a bool is the
 * driver's own answer. Once visitDone_ is set, the store stays shut until NextVisit clears it
 * along with the video count.
 */
#include "app/store_shopper.h"

#include <algorithm>

#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "gameplay/game_controller.h"
#include "scenes/store_templates.h"
#include "store/store_controller.h"
#include "store/store_ui_controller.h"

namespace {

constexpr const char* STORE_BUTTON = "StoreButton";
constexpr const char* PAGES_AREA = "PagesArea";
constexpr double PAGE_SWIPE_SECONDS = 0.3;
constexpr StoreProductType SKIN_TYPES[] = {StoreProductType::CharacterSkin, StoreProductType::EnvironmentSkin};

int Price(StoreProductType type) {
    return type == StoreProductType::CharacterSkin ? StoreController::CharacterSkinPrice()
                                                   : StoreController::EnvironmentSkinPrice();
}

bool HasLocked(StoreProductType type) { return StoreController::GetRandomLockedProduct(type) != nullptr; }

// The first page of the category on screen, other than the current one, with a skin to win.
std::optional<int> PageWithLocked() {
    for (const auto& [page, products] : StoreUIController::productsByGroupDictionary) {
        const int index = static_cast<int>(page);
        if (index == StoreUIController::currentPageIndex || index >= StoreUIController::pagesAmount) continue;
        for (const StoreProduct* product : products)
            if (!product->IsUnlocked() && product->GetBehaviourType() != BehaviourType::Dummy) return index;
    }
    return std::nullopt;
}

}  // namespace

// Affordable skins come first, in SKIN_TYPES order. With 300 coins and locked skins at 500 and
// 400, the first loop finds none and the second picks the 400 one; after VIDEOS_PER_VISIT videos
// the answer is empty instead.
std::optional<StoreProductType> StoreShopper::Wanted() const {
    for (StoreProductType type : SKIN_TYPES)
        if (HasLocked(type) && Price(type) <= GameController::CoinsCount()) return type;
    if (videosThisVisit_ >= VIDEOS_PER_VISIT) return std::nullopt;
    std::optional<StoreProductType> cheapest;
    for (StoreProductType type : SKIN_TYPES)
        if (HasLocked(type) && (!cheapest || Price(type) < Price(*cheapest))) cheapest = type;
    return cheapest;
}

// A target that is not on screen still costs one frame, so the game moves on before the next try.
bool StoreShopper::TapNamed(const std::string& name) {
    if (auto point = driver_.ObjectScreenPoint(name)) return driver_.Tap(*point);
    return driver_.Frames(1);
}

int StoreShopper::Bought() const {
    if (!ownedAtStart_ || !StoreController::IsInitialized()) return 0;
    return static_cast<int>(StoreController::SavedData().unlockedProductsIds.size() - *ownedAtStart_);
}

void StoreShopper::NextVisit() {
    videosThisVisit_ = 0;
    visitDone_ = false;
}

std::optional<bool> StoreShopper::Step() {
    if (!StoreController::IsInitialized() || !StoreUIController::instance) return std::nullopt;
    // Taken once, before the bot's first tap, as the baseline for Bought: 3 owned then and 5 now
    // gives 2.
    if (!ownedAtStart_) ownedAtStart_ = StoreController::SavedData().unlockedProductsIds.size();

    if (!StoreUIController::IsOpen()) {
        if (visitDone_ || !Wanted()) return std::nullopt;
        return TapNamed(STORE_BUTTON);
    }
    // Opening, closing, a random unlock or a preview change: look on.
    engine::Button* close = StoreUIController::CloseButton();
    if (!StoreUIController::CanInteract() || !close || !close->Enabled()) return driver_.Frames(1);
    const std::optional<StoreProductType> wanted = Wanted();
    if (!wanted) {
        visitDone_ = true;
        return TapNamed(StoreTemplates::CLOSE_BUTTON_NAME);
    }
    return StepInside(*wanted);
}

// The tab comes first because the page data read below belongs to the category on screen.
bool StoreShopper::StepInside(StoreProductType wanted) {
    if (StoreUIController::CurrentProductType() != wanted)
        return TapNamed(StoreTemplates::TabName(static_cast<int>(wanted)));
    if (Price(wanted) > GameController::CoinsCount()) {
        // Counts the press, whatever it pays out, so the visit stays bounded.
        ++videosThisVisit_;
        return TapNamed(StoreTemplates::GET_COINS_BUTTON_NAME);
    }
    if (!StoreUIController::closedSkinsOnCurrentPageIndexes.empty())
        return TapNamed(StoreTemplates::UNLOCK_RANDOM_BUTTON_NAME);
    const std::optional<int> page = PageWithLocked();
    const auto area = driver_.ObjectScreenPoint(PAGES_AREA);
    // With no page to turn to or no area to swipe, the visit ends rather than repeating the same
    // step.
    if (!page || !area) {
        visitDone_ = true;
        return TapNamed(StoreTemplates::CLOSE_BUTTON_NAME);
    }
    // A finger moving left turns to the next page.
    const float reach = static_cast<float>(engine::Screen::Width()) * 0.3f;
    // On a screen 1000 wide, a later page drags from 300 right of the area's point to 300 left of
    // it; an earlier page reverses this.
    const float side = *page > StoreUIController::currentPageIndex ? 1.0f : -1.0f;
    return driver_.Drag(*area + glm::vec2(side * reach, 0.0f), *area - glm::vec2(side * reach, 0.0f),
                        PAGE_SWIPE_SECONDS);
}
