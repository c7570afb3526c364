/*
 * Builds the store screen and keeps its pages, dots, tabs and swipes in step. Awake finds the
 * layout parts, creates the pools and registers the opening call; Start then reads the page counts
 * that InitStoreUI needs. InitStoreUI rebuilds a whole category from the pools, on opening and on
 * a change of tab, and UpdateCurrentPage refreshes what depends on the page in view. Most of the
 * state is static and shared with the animation code, which reads the lists of locked products and
 * pages. The static functions reach scene objects through instance, which is null when no screen
 * exists.
 */
#include "store/store_ui_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/statics.h"
#include "engine/input/pointer_event_data.h"
#include "engine/platform/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/game_ui_controller.h"
#include "presentation/ui_controller.h"
#include "store/store_controller.h"
#include "store/store_page.h"
#include "store/store_tab.h"

namespace {

constexpr int STORE_ITEM_POOL_SIZE = 10;
constexpr int PAGES_POOL_SIZE = 3;
constexpr int PAGE_DOTS_POOL_SIZE = 3;
constexpr float DOTS_SETTLE_DELAY = 0.1f;

// A fresh engine starts with a fresh screen.
engine::StaticReset resetStoreScreen([] {
    StoreUIController::instance = nullptr;
    StoreUIController::productsByGroupDictionary.clear();
    StoreUIController::pageDotsImagesList.clear();
    StoreUIController::pagesList.clear();
    StoreUIController::skinsOnCurrentPageList.clear();
    StoreUIController::closedSkinsOnCurrentPageIndexes.clear();
    StoreUIController::pagesAmountForEachProductType.clear();
    StoreUIController::pageDotsLayout = nullptr;
    StoreUIController::storeItemPool = nullptr;
    StoreUIController::pagesPool = nullptr;
    StoreUIController::pageDotsPool = nullptr;
    StoreUIController::canvasScalerRef = nullptr;
    StoreUIController::pagesHolderLocalPosition = glm::vec3(0.0f);
    // Goes through the setter, unlike the fields around it; the store starts on character skins.
    StoreUIController::SetCurrentProductType(StoreProductType::CharacterSkin);
    StoreUIController::isAnimationRunning = false;
    StoreUIController::canvasWidth = 0.0f;
    StoreUIController::currentPageIndex = 0;
    StoreUIController::pagesAmount = 0;
    StoreUIController::previewAnimationPlaying = false;
    StoreUIController::shouldKillPreviewAnimation = false;
});

void SetAlpha(engine::Image& image, float alpha) {
    engine::Color color = image.GetColor();
    color.a = alpha;
    image.SetColor(color);
}

}  // namespace

// Stays true while the closing animation plays, because the canvas is switched off only by the
// delayed call at its end.
bool StoreUIController::IsOpen() { return instance && instance->storeCanvas && instance->storeCanvas->Enabled(); }

void StoreUIController::Awake() {
    instance = this;
    // The static reset above does not cover these counters and handles, so a new screen clears
    // here what the previous one left. A stale count would keep RestartPreview waiting for runs
    // that no longer exist.
    previewRoutines_ = 0;
    pendingPreview_ = nullptr;
    restartWaiting_ = false;
    stageRoutines_.clear();
    stageTweens_.clear();
    closeCall_ = nullptr;

    // Comes first because SetupUIForScreenRatio and the canvas width both read the scaler; without
    // one, the width falls back to screen pixels.
    canvasScalerRef = storeCanvasRect ? storeCanvasRect->GetGameObject().GetComponent<engine::CanvasScaler>() : nullptr;
    SetupUIForScreenRatio();
    canvasWidth =
        canvasScalerRef ? canvasScalerRef->ReferenceResolution().x : static_cast<float>(engine::Screen::Width());
    pageDotsLayout = pageDotsHolderTransform
                         ? pageDotsHolderTransform->GetGameObject().GetComponent<engine::HorizontalLayoutGroup>()
                         : nullptr;

    storeItemPool = Velnora::PoolManager::AddPool(
        Velnora::PoolSettings(STORE_ITEM_POOL_NAME, storeItemTemplate, STORE_ITEM_POOL_SIZE, true));
    // Pages are created under the pages holder, so moving the holder in a swipe moves them all
    // together.
    pagesPool = Velnora::PoolManager::AddPool(
        Velnora::PoolSettings(PAGES_POOL_NAME, pageTemplate, PAGES_POOL_SIZE, true,
                              pagesHolderTransform ? &pagesHolderTransform->GetTransform() : nullptr));
    pageDotsPool = Velnora::PoolManager::AddPool(
        Velnora::PoolSettings(PAGE_DOT_POOL_NAME, pageDotTemplate, PAGE_DOTS_POOL_SIZE, true, pageDotsHolderTransform));

    // The close buttons are the screen's own to wire; they wake with the store's opening.
    engine::Ref<StoreUIController> self(this);
    for (engine::Button* button : {closeButton, backgroundCloseButton}) {
        if (!button) continue;
        button->OnClick().Add([self] {
            if (self) self->CloseStoreButton();
        });
        // OpenStore enables the buttons again once the close button has popped in.
        button->SetEnabled(false);
    }
    if (closeButtonTransform) closeButtonTransform->SetLocalScale(glm::vec3(0.0f));
    // Lets the game's UI open the store without holding this screen; OnDestroy takes the call
    // back.
    GameUIController::openStore = [] { OpenStore(); };
}

void StoreUIController::Start() {
    if (StoreController::IsInitialized()) {
        // Read once here. Until then the list is empty and InitStoreUI shows no pages.
        pagesAmountForEachProductType = StoreController::Database().GetPagesAmountPerProducts();
        // The store model calls OnNewSkinSelected itself right before it raises OnProductSelected;
        // it is not subscribed to the event as well, or every selection would redraw twice.
        StoreController::SetNewSkinSelectedHook([](StoreProduct& product) { OnNewSkinSelected(product); });
    }
    // The safe area's offset is in pixels; the canvas is laid out in its own units.
    if (safeArea) {
        // An offset of 90 pixels at a scale factor of 1.5 is 60 canvas units, so the area moves
        // down by 60.
        const float scale = canvasScalerRef ? canvasScalerRef->ScaleFactor() : 1.0f;
        safeArea->SetAnchoredPosition({0.0f, -UIController::SafeAreaTopOffset() / scale});
    }
}

void StoreUIController::Update() {
    // The limit counts from the start of the application, not from the opening of the store.
    // Within it the banner is hidden again on every frame the store is open.
    if (storeCanvas && storeCanvas->Enabled() && engine::Time::RealtimeSinceStartup() < BANNER_HIDDEN_SECONDS)
        AdsManager::HideBanner();
}

void StoreUIController::OnDestroy() {
    // If a newer screen has already taken over, its instance, hooks and lists must not be cleared
    // by the old one.
    if (instance != this) return;
    instance = nullptr;
    GameUIController::openStore = nullptr;
    StoreController::SetNewSkinSelectedHook(nullptr);
    // The lists hold plain pointers to scene objects, so they are emptied with the screen.
    pagesList.clear();
    pageDotsImagesList.clear();
}

void StoreUIController::SetupUIForScreenRatio() {
    if (!canvasScalerRef) return;
    const glm::vec2 reference = canvasScalerRef->ReferenceResolution();
    // Cast before dividing, or a portrait ratio such as 1080 / 2400 would come out as 0.
    const float screenRatio =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // Fits by height on screens wider than the design. Against a reference of 1080 x 1920
    // (0.5625), a screen of 1536 x 2048 (0.75) switches, while 1080 x 2400 (0.45) keeps the
    // scaler's own setting.
    if (reference.x / reference.y < screenRatio) canvasScalerRef->SetMatchWidthOrHeight(1.0f);
}

// The larger of the two widths, so neighbouring pages stand at least a full canvas apart.
float StoreUIController::PageWidth() { return std::max(static_cast<float>(engine::Screen::Width()), canvasWidth); }

void StoreUIController::InitStoreUI(StoreProductType type) {
    SetCurrentProductType(type);
    // Everything goes back to the pools before the lists are refilled, so tiles, pages and dots of
    // the old category are reused for the new one.
    if (storeItemPool) storeItemPool->ReturnToPoolEverything(true);
    if (pagesPool) pagesPool->ReturnToPoolEverything(false);
    if (pageDotsPool) pageDotsPool->ReturnToPoolEverything(false);
    pageDotsImagesList.clear();
    pagesList.clear();
    isAnimationRunning = false;

    const auto typeIndex = static_cast<std::size_t>(type);
    // A category without an entry in the page counts gets 0 pages, and the loops below have
    // nothing to do.
    pagesAmount = typeIndex < pagesAmountForEachProductType.size() ? pagesAmountForEachProductType[typeIndex] : 0;
    if (!StoreController::IsInitialized() || !instance) return;
    const StoreDatabase& database = StoreController::Database();
    if (instance->unlockRandomPriceText)
        instance->unlockRandomPriceText->SetText(std::to_string(type == StoreProductType::CharacterSkin
                                                                    ? StoreController::CharacterSkinPrice()
                                                                    : StoreController::EnvironmentSkinPrice()));
    if (instance->coinsForAdsText) instance->coinsForAdsText->SetText(std::to_string(database.CoinsForAdsAmount()));
    productsByGroupDictionary = database.GetProductsByPageDictionary(type);
    // The page value of the selected product doubles as an index, so the store opens on the page
    // that holds the selection.
    currentPageIndex =
        static_cast<int>(StoreController::GetProduct(StoreController::GetSelectedProductSkinID(type))->Page());
    // A category whose pages are all on the second page (or a selected product on a page the
    // category does not show) still opens on a page that exists.
    currentPageIndex = std::clamp(currentPageIndex, 0, std::max(pagesAmount - 1, 0));

    const float width = PageWidth();
    // The holder is shifted left by one width for each page before the current one: page 2 at a
    // width of 1080 rests at -2160.
    pagesHolderLocalPosition = {-width * static_cast<float>(currentPageIndex), PAGES_HOLDER_Y, 0.0f};
    // A page turn still in motion would otherwise go on moving the holder away from the position
    // set next.
    StopPageTween();
    if (instance->pagesHolderTransform)
        instance->pagesHolderTransform->SetAnchoredPosition({pagesHolderLocalPosition.x, pagesHolderLocalPosition.y});
    for (int i = 0; i < pagesAmount; ++i) {
        engine::GameObject* pageObject = pagesPool ? pagesPool->GetPooledObject(true) : nullptr;
        auto* page = pageObject ? pageObject->GetComponent<StorePage>() : nullptr;
        // Leaves pagesList shorter than pagesAmount, which is why code that indexes the list
        // checks the range first.
        if (!page) break;
        glm::vec3 position = pageObject->GetTransform().LocalPosition();
        // Page i stands i widths to the right, which cancels the holder's shift: page 2 at 2160
        // under a holder at -2160 is in view.
        position.x = width * static_cast<float>(i);
        pageObject->GetTransform().SetLocalPosition(position);
        pagesList.push_back(page);
        // A single page gets no dots.
        if (pagesAmount > 1) {
            if (pageDotsLayout) pageDotsLayout->SetEnabled(true);
            engine::GameObject* dot = pageDotsPool ? pageDotsPool->GetPooledObject(true) : nullptr;
            if (auto* image = dot ? dot->GetComponent<engine::Image>() : nullptr) {
                pageDotsImagesList.push_back(image);
                SetAlpha(*image, i == currentPageIndex ? DOT_ALPHA_CURRENT : DOT_ALPHA_OTHER);
            }
        }
        // Must follow the push_back above, because InitPage finds the page through pagesList.
        InitPage(i);
    }
    // No redraw is asked for, since InitPage has just filled the pages.
    UpdateCurrentPage(false);
    UpdateTabsState();
    engine::Ref<engine::HorizontalLayoutGroup> layout(pageDotsLayout);
    Velnora::Tween::DelayedCall(DOTS_SETTLE_DELAY, [layout] {
        if (layout) layout->SetEnabled(true);
    });
}

void StoreUIController::InitPage(int pageIndex) {
    const auto page = static_cast<std::size_t>(pageIndex);
    if (page >= pagesList.size()) return;
    // The page index is used directly as a StorePageName, so the enum's values must run in the
    // order of the pages.
    pagesList[page]->Init(productsByGroupDictionary[static_cast<StorePageName>(pageIndex)]);
}

void StoreUIController::UpdateCurrentPage(bool redrawStorePage) {
    UpdatePagePoints();
    skinsOnCurrentPageList = productsByGroupDictionary[static_cast<StorePageName>(currentPageIndex)];
    closedSkinsOnCurrentPageIndexes.clear();
    for (std::size_t i = 0; i < skinsOnCurrentPageList.size(); ++i) {
        const StoreProduct& product = *skinsOnCurrentPageList[i];
        // Dummies are never for sale. With four products of which 0 is unlocked and 3 is a dummy,
        // the list becomes [1, 2].
        if (!product.IsUnlocked() && product.GetBehaviourType() != BehaviourType::Dummy)
            closedSkinsOnCurrentPageIndexes.push_back(static_cast<int>(i));
    }
    // The random unlock is offered only while this page has something left to unlock.
    if (instance && instance->unlockRandomButtonObject)
        instance->unlockRandomButtonObject->SetActive(!closedSkinsOnCurrentPageIndexes.empty());
    const auto page = static_cast<std::size_t>(currentPageIndex);
    // Callers that only turn the page pass false; the random unlock passes true, because a tile's
    // state may have changed.
    if (redrawStorePage && page < pagesList.size()) pagesList[page]->UpdatePage();
}

void StoreUIController::UpdatePagePoints() {
    for (std::size_t i = 0; i < pageDotsImagesList.size(); ++i)
        SetAlpha(*pageDotsImagesList[i], static_cast<int>(i) == currentPageIndex ? DOT_ALPHA_CURRENT : DOT_ALPHA_OTHER);
}

void StoreUIController::UpdateTabsState() {
    if (!instance) return;
    for (StoreTab* tab : instance->tabsList) tab->SetActiveState(tab->Type() == CurrentProductType());
}

void StoreUIController::OnTabPressed(StoreProductType productType) {
    // Pressing the open tab again would otherwise rebuild the pages and lose the page swiped to.
    if (productType == CurrentProductType()) return;
    // Sets the current type before the preview starts, so the pages and the preview belong to the
    // same category.
    InitStoreUI(productType);
    if (StoreController::IsInitialized()) ChangePreview(*StoreController::GetSelectedProduct(productType));
}

void StoreUIController::OnNewSkinSelected(StoreProduct& /*product*/) {
    // All pages are redrawn, because the product selected before may sit on a different page from
    // the new one.
    for (StorePage* page : pagesList) page->UpdatePage();
    UpdateProductPreviewStoreItem();
}

void StoreUIController::OnDrag(engine::PointerEventData& data) {
    if (!pagesHolderTransform) return;
    // The finger takes over from a page turn still in motion; otherwise both would move the
    // holder.
    StopPageTween();
    pagesHolderTransform->SetAnchoredPosition(
        {pagesHolderLocalPosition.x + DRAG_FOLLOW * (data.position.x - data.pressPosition.x),
         pagesHolderLocalPosition.y});
}

void StoreUIController::OnEndDrag(engine::PointerEventData& data) {
    // The swipe as a share of the canvas width, positive when the finger moves left. A press at
    // 800 released at 500 on a width of 1000 gives 0.3 and asks for the next page.
    const float d = canvasWidth > 0.0f ? (data.pressPosition.x - data.position.x) / canvasWidth : 0.0f;
    const int s = d >= 0.0f ? 1 : -1;
    const bool turns = std::abs(d) >= swipeThereshold &&
                       ((s == 1 && currentPageIndex < pagesAmount - 1) || (s == -1 && currentPageIndex >= 1));
    // Too short a swipe, or one beyond the first or last page, sends the holder back to its rest.
    if (!turns) {
        MovePagesTo(pagesHolderLocalPosition);
        return;
    }
    // Changed before UpdateCurrentPage, which takes the dots and the locked products from this
    // index.
    currentPageIndex += s;
    UpdateCurrentPage(false);
    // Going forward moves the holder left by one page width, going back moves it right.
    MovePagesTo(pagesHolderLocalPosition + glm::vec3(-static_cast<float>(s) * PageWidth(), 0.0f, 0.0f));
}

void StoreUIController::MovePagesTo(glm::vec3 rest) {
    // The new rest holds from now: a finger that takes the pages again before they arrive drags
    // them from the page they are going to.
    pagesHolderLocalPosition = rest;
    // The tween before this one has to go first, or two would pull the holder towards different
    // pages.
    StopPageTween();
    if (instance && instance->pagesHolderTransform)
        pageTween_ =
            Velnora::TweenExtensions::DOAnchoredPosition(*instance->pagesHolderTransform, rest, PAGE_TURN_DURATION);
}

void StoreUIController::StopPageTween() {
    pageTween_.Kill();
    pageTween_ = nullptr;
}

void StoreUIController::OpenStoreButtonDev() { OpenStore(); }
