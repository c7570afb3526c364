#pragma once
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "core/tween_handle.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "store/store_animation_config.h"
#include "store/store_product.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
class Transform;
struct PointerEventData;
}  // namespace engine
namespace Velnora {
class Pool;
}  // namespace Velnora
class StorePage;
class StoreTab;

// The store screen: the products of one category on pages of tiles swiped sideways, page dots,
// one tab per category, a big preview of the selected product on a tinted disc, the balance, the
// random unlock with its price, coins for a video and the achievements. Its state and most of
// its operations are static, like the store model under it. This file's half builds and pages
// the tiles; store_ui_animation.cpp holds the opening and closing, the preview cross-fade, the
// random unlock and the coins for a video.
class StoreUIController : public engine::Component {
public:
    static constexpr const char* STORE_ITEM_POOL_NAME = "StoreItem";
    static constexpr const char* PAGES_POOL_NAME = "StorePage";
    static constexpr const char* PAGE_DOT_POOL_NAME = "PageDot";
    // The banner stays hidden while the store is open in the first seconds after the start.
    static constexpr double BANNER_HIDDEN_SECONDS = 12.0;
    // The pages holder's rest height on the panel, in canvas units.
    static constexpr float PAGES_HOLDER_Y = -320.0f;
    // The pages follow the finger at this share of its travel.
    static constexpr float DRAG_FOLLOW = 0.8f;
    static constexpr float PAGE_TURN_DURATION = 0.1f;
    static constexpr float DOT_ALPHA_CURRENT = 1.0f;
    static constexpr float DOT_ALPHA_OTHER = 0.4f;
    // The random unlock's hops: the first delay, how long the slow-down takes, and its bounds.
    static constexpr float RANDOM_FIRST_DELAY = 0.05f;
    static constexpr float RANDOM_RAMP_SECONDS = 3.0f;
    static constexpr float RANDOM_MIN_DELAY = 0.05f;
    static constexpr float RANDOM_MAX_DELAY = 0.5f;
    static constexpr float PREVIEW_FADE_DURATION = 0.15f;
    static constexpr int COIN_CLOUD_ELEMENTS = 15;
    static constexpr float COIN_COUNT_DURATION = 0.5f;

    // ---- set when the screen is built ----
    float swipeThereshold = 0.2f;  // of the canvas reference width
    std::shared_ptr<StoreAnimationConfig> animationConfig;
    engine::TemplateRef storeItemTemplate;
    engine::TemplateRef pageDotTemplate;
    engine::TemplateRef pageTemplate;
    engine::Canvas* storeCanvas = nullptr;
    engine::Image* storeBackground = nullptr;
    engine::RectTransform* shineTransform = nullptr;
    engine::RectTransform* storePanel = nullptr;
    engine::CanvasGroup* storePanelCanvasGroup = nullptr;
    engine::RectTransform* pagesHolderTransform = nullptr;
    engine::Transform* pageDotsHolderTransform = nullptr;
    engine::Image* previewImage = nullptr;
    engine::Image* blockRaycastImage = nullptr;
    engine::RectTransform* storeCanvasRect = nullptr;
    engine::GameObject* unlockRandomButtonObject = nullptr;
    engine::GameObject* showAchievesButtonObject = nullptr;
    engine::GameObject* getCoinsButtonObject = nullptr;
    engine::GameObject* tab3Content = nullptr;
    engine::Text* unlockRandomPriceText = nullptr;
    engine::Text* coinsForAdsText = nullptr;
    engine::Transform* coinsPanelTransform = nullptr;
    engine::Text* coinsAmountText = nullptr;
    engine::RectTransform* safeArea = nullptr;
    engine::Transform* closeButtonTransform = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* backgroundCloseButton = nullptr;
    std::vector<StoreTab*> tabsList;
    // Where the coins bought by a video fly to while the store is open, and the "+N" over them.
    engine::RectTransform* coinsIconTransform = nullptr;
    engine::Text* floatingText = nullptr;

    // ---- static state ----
    inline static StoreUIController* instance = nullptr;
    inline static std::map<StorePageName, std::vector<StoreProduct*>> productsByGroupDictionary;
    inline static std::vector<engine::Image*> pageDotsImagesList;
    inline static std::vector<StorePage*> pagesList;
    inline static std::vector<StoreProduct*> skinsOnCurrentPageList;
    inline static std::vector<int> closedSkinsOnCurrentPageIndexes;
    inline static std::vector<std::int32_t> pagesAmountForEachProductType;
    inline static engine::HorizontalLayoutGroup* pageDotsLayout = nullptr;
    inline static Velnora::Pool* storeItemPool = nullptr;
    inline static Velnora::Pool* pagesPool = nullptr;
    inline static Velnora::Pool* pageDotsPool = nullptr;
    inline static engine::CanvasScaler* canvasScalerRef = nullptr;
    inline static glm::vec3 pagesHolderLocalPosition{0.0f};
    inline static bool isAnimationRunning = false;
    inline static float canvasWidth = 0.0f;
    inline static int currentPageIndex = 0;
    inline static int pagesAmount = 0;
    inline static bool previewAnimationPlaying = false;
    inline static bool shouldKillPreviewAnimation = false;

    static StoreProductType CurrentProductType() { return currentProductType_; }
    static void SetCurrentProductType(StoreProductType type) { currentProductType_ = type; }
    // Neither a random unlock nor a preview change is running.
    static bool CanInteract() { return !isAnimationRunning && !previewAnimationPlaying; }
    // The store is on screen (its canvas is on).
    static bool IsOpen();

    // The fields, read from the screen on the scene.
    static float SwipeThereshold() { return instance->swipeThereshold; }
    static const std::shared_ptr<StoreAnimationConfig>& AnimationConfig() { return instance->animationConfig; }
    static const engine::TemplateRef& StoreItemTemplate() { return instance->storeItemTemplate; }
    static const engine::TemplateRef& PageDotTemplate() { return instance->pageDotTemplate; }
    static const engine::TemplateRef& PageTemplate() { return instance->pageTemplate; }
    static engine::Canvas* StoreCanvas() { return instance->storeCanvas; }
    static engine::Image* StoreBackground() { return instance->storeBackground; }
    static engine::RectTransform* ShineTransform() { return instance->shineTransform; }
    static engine::RectTransform* StorePanel() { return instance->storePanel; }
    static engine::CanvasGroup* StorePanelCanvasGroup() { return instance->storePanelCanvasGroup; }
    static engine::RectTransform* PagesHolderTransform() { return instance->pagesHolderTransform; }
    static engine::Transform* PageDotsHolderTransform() { return instance->pageDotsHolderTransform; }
    static engine::Image* PreviewImage() { return instance->previewImage; }
    static engine::Image* BlockRaycastImage() { return instance->blockRaycastImage; }
    static engine::RectTransform* StoreCanvasRect() { return instance->storeCanvasRect; }
    static engine::GameObject* UnlockRandomButtonObject() { return instance->unlockRandomButtonObject; }
    static engine::GameObject* ShowAchievesButtonObject() { return instance->showAchievesButtonObject; }
    static engine::GameObject* GetCoinsButtonObject() { return instance->getCoinsButtonObject; }
    static engine::GameObject* Tab3Content() { return instance->tab3Content; }
    static engine::Text* UnlockRandomPriceText() { return instance->unlockRandomPriceText; }
    static engine::Text* CoinsForAdsText() { return instance->coinsForAdsText; }
    static engine::Transform* CoinsPanelTransform() { return instance->coinsPanelTransform; }
    static engine::Text* CoinsAmountText() { return instance->coinsAmountText; }
    static engine::RectTransform* SafeArea() { return instance->safeArea; }
    static engine::Transform* CloseButtonTransform() { return instance->closeButtonTransform; }
    static engine::Button* CloseButton() { return instance->closeButton; }
    static engine::Button* BackgroundCloseButton() { return instance->backgroundCloseButton; }
    static const std::vector<StoreTab*>& TabsList() { return instance->tabsList; }

    // ---- the pages (store_ui_controller.cpp) ----
    // Rebuilds the pages, dots and tiles of a category, on the page of its selected product.
    static void InitStoreUI(StoreProductType type);
    static void InitPage(int pageIndex);
    // Dots, the tiles of the current page the random unlock can win, the random-unlock button;
    // the tiles are redrawn too when asked.
    static void UpdateCurrentPage(bool redrawStorePage);
    static void UpdatePagePoints();
    static void UpdateTabsState();
    static void OnTabPressed(StoreProductType productType);
    // A skin became the selected one (the store model calls it): the tiles and the preview follow.
    static void OnNewSkinSelected(StoreProduct& product);
    // A screen wider than the canvas's reference shape matches the height.
    static void SetupUIForScreenRatio();

    void OnDrag(engine::PointerEventData& data);
    void OnEndDrag(engine::PointerEventData& data);
    void OpenStoreButtonDev();

    // ---- the motion (store_ui_animation.cpp) ----
    static void OpenStore();
    static void ChangePreview(StoreProduct& product);
    static void UpdateProductPreviewStoreItem();
    void CloseStoreButton();
    void UnlockRandomButton();
    // `num` coins for a rewarded video; 0 pays the catalogue's amount.
    void GetCoinsForAds(int num);

    static engine::Routine ChangePreviewRoutine(StoreProduct* product);
    static engine::Routine CRUpdateProductPreviewStoreItem();
    static engine::Routine DoFade(float start, float end, float duration, std::function<void(float)> action);
    static engine::Routine DoColor(engine::Color start, engine::Color end, float duration,
                                   std::function<void(engine::Color)> action);
    static engine::Routine CircleScaleAnimation(std::vector<AnimationStageScale> stages);
    static engine::Routine CircleColorAnimation(std::vector<AnimationStageColor> stages);
    static engine::Routine PanelPositionAnim(std::vector<AnimationStageAnchoredPosition> stages);
    static engine::Routine PanelFadeAnim(std::vector<AnimationStageFade> stages);
    static engine::Routine PreviewPositionAnim(std::vector<AnimationStageAnchoredPosition> stages);
    static engine::Routine PreviewFadeAnim(std::vector<AnimationStageFade> stages);
    static engine::Routine AnimationStageRoutine(AnimationStage stage, std::function<void()> animationEvent);
    engine::Routine RandomUnlockAnimation();
    // Keeps a tween a stage routine started, so that the next opening or closing can stop it.
    static void Track(Velnora::TweenHandle<> tween);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The width pages are laid out at: the screen's, at least the canvas's reference width.
    static float PageWidth();
    // Slides the pages to `rest`, where they rest from now on.
    static void MovePagesTo(glm::vec3 rest);
    static void StopPageTween();
    // The six stage routines of an opening or a closing; those of the one before are stopped.
    template <class Lists>
    static void PlayStages(const Lists& lists);
    // A new preview change waits for the one it cancels to end, then starts.
    static engine::Routine RestartPreview();
    // Both preview changes: fade out, tint the disc, show the product `product()` names then.
    static engine::Routine PreviewRoutine(std::function<StoreProduct*()> product);
    struct PreviewRun;

    inline static StoreProductType currentProductType_ = StoreProductType::CharacterSkin;
    // Preview routines alive (a cancelled one ends on its next frame), and the product a
    // cancelling ChangePreview waits to show.
    inline static int previewRoutines_ = 0;
    inline static StoreProduct* pendingPreview_ = nullptr;
    inline static bool restartWaiting_ = false;
    inline static std::vector<engine::RoutineHandle> stageRoutines_;
    inline static std::vector<Velnora::TweenHandle<>> stageTweens_;
    inline static Velnora::TweenHandle<> pageTween_;
    // The close's switch-off of the canvas, called off when the store opens again first.
    inline static Velnora::TweenHandle<> closeCall_;
};
