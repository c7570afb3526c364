/*
 * Builds the store's interface as four templates: a tile, a page grid, a page dot and the whole
 * screen. Screen adds the StoreUIController first, then passes it to the Build functions, which
 * create the widgets and record them in its fields. Some buttons get their callbacks here; others
 * are handed to the controller without one. The tile, page and dot templates are only stored on
 * the controller, not instantiated here. Positions are worked out by hand in canvas units, so
 * changing one height affects its neighbours.
 */
#include "scenes/store_templates.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/game_audio_controller.h"
#include "scenes/template_kit.h"
#include "services/gpgs_ui_controller.h"
#include "store/store_drag_panel.h"
#include "store/store_item_ui.h"
#include "store/store_page.h"
#include "store/store_tab.h"
#include "store/store_ui_controller.h"

namespace {

using engine::Color;
using engine::TextAnchor;
using TemplateKit::Button;
using TemplateKit::FullRect;
using TemplateKit::Label;
using TemplateKit::Picture;
using TemplateKit::Rect;

// The store's colours: a deep night-blue backdrop, a white panel, dark ink on it.
constexpr Color BACKDROP{0.07f, 0.1f, 0.2f, 0.94f};
constexpr Color INK{0.16f, 0.22f, 0.36f, 1.0f};
constexpr Color SOFT_INK{0.42f, 0.49f, 0.62f, 1.0f};
constexpr Color TILE_FACE{0.93f, 0.95f, 0.98f, 1.0f};
constexpr Color OUTLINE_NEUTRAL{0.8f, 0.84f, 0.9f, 1.0f};
constexpr Color OUTLINE_SELECTED{0.25f, 0.76f, 0.25f, 1.0f};
constexpr Color LOCKED_TINT{0.78f, 0.82f, 0.88f, 1.0f};
constexpr Color TAB_SELECTED{0.18f, 0.61f, 0.96f, 1.0f};
constexpr Color TAB_NEUTRAL{0.87f, 0.9f, 0.95f, 1.0f};
constexpr Color SHINE{1.0f, 1.0f, 1.0f, 0.45f};

// The tiles: three across, two rows a page.
constexpr glm::vec2 TILE_SIZE{290.0f, 290.0f};
constexpr glm::vec2 TILE_SPACING{36.0f, 36.0f};
constexpr int TILE_COLUMNS = 3;
// 942 by 616: three 290-unit columns with two 36-unit gaps, and two rows with one gap. Page lays
// its grid out in exactly this space.
constexpr glm::vec2 STORE_PAGE_SIZE{TILE_COLUMNS * TILE_SIZE.x + (TILE_COLUMNS - 1) * TILE_SPACING.x,
                                    2 * TILE_SIZE.y + TILE_SPACING.y};
// The panel stands above the strip a banner ad takes at the bottom of the screen, so a banner
// shown while the store is open covers none of it; inside, from its top: tabs, pages, dots and the
// action buttons.
constexpr float BANNER_STRIP = 150.0f;
// Inside the panel the tabs end 24 + 120 = 144 units from the top and the action row starts 1100 -
// 36 - 180 = 884 from it; the pages and dots must fit between.
constexpr float PANEL_HEIGHT = 1100.0f;
constexpr float TABS_HEIGHT = 120.0f;
// PAGES_HOLDER_Y is measured from the area's top and is negative downwards; doubling it puts the
// holder halfway down. The dots end at 60 + 120 + 40 plus this height, so it must stay within 664
// to clear the action row.
constexpr float PAGES_AREA_HEIGHT = 2.0f * -StoreUIController::PAGES_HOLDER_Y;

// Indexed by the value of StoreProductType, as the captions are: BuildTabs casts its index to the
// enum and TabName takes the value as an int. Reordering the enum means reordering both arrays,
// and a fourth category also needs each literal 3 changed.
const char* TAB_NAMES[] = {"Tab_CharacterSkin", "Tab_EnvironmentSkin", "Tab_CoinsTab"};
const char* TAB_CAPTIONS[] = {"CARS", "TOWNS", "COINS"};

// The kit's Label is white and would not show on the white panel, so the colour is replaced
// afterwards.
engine::Text* InkLabel(engine::RectTransform* rect, const std::string& text, int size, TextAnchor alignment,
                       Color color = INK) {
    engine::Text* label = Label(rect, text, size, alignment);
    label->SetColor(color);
    return label;
}

// A coin and an amount side by side, centred in `parent`'s lower part.
engine::Text* CoinAmount(engine::Transform* parent, glm::vec2 position, int size) {
    auto* row = Rect("Price", parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, position, {260, 70});
    Picture(Rect("Coin", &row->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {64, 64}), "ui/coin");
    // The coin covers 20 to 84 of the row's 260 units. This stretched rect is 260 - 90 = 170 wide
    // and shifted 40 right of centre, so it spans 85 to 255 and starts just past the coin.
    return Label(Rect("Amount", &row->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-90, 0}), "0", size,
                 TextAnchor::MiddleCenter);
}

// Siblings are made back to front: shine, disc, preview. Changing that order changes which one
// covers the others. The floating text comes last so that it lies over the rest of the safe area.
void BuildTop(StoreUIController& screen, engine::Transform* safe) {
    engine::RectTransform* preview = Rect("PreviewArea", safe, {0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {0, 520});
    engine::Transform* area = &preview->GetTransform();
    screen.shineTransform = Rect("Shine", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 800});
    Picture(screen.shineTransform, "ui/shine", SHINE);
    screen.storeBackground =
        Picture(Rect("Disc", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 520}), "ui/disc");
    screen.previewImage =
        Picture(Rect("Preview", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {470, 470}), "");

    auto* close = Rect(StoreTemplates::CLOSE_BUTTON_NAME, safe, {0, 1}, {0, 1}, {0, 1}, {40, -40}, {130, 130});
    screen.closeButton = Button(close, "ui/close", "");
    screen.closeButtonTransform = &close->GetTransform();

    auto* coins = Rect("StoreCoins", safe, {1, 1}, {1, 1}, {1, 1}, {-40, -50}, {300, 100});
    screen.coinsPanelTransform = &coins->GetTransform();
    Picture(Rect("CoinsBackground", &coins->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-20, -12}),
            "ui/pill", Color::White(), true);
    screen.coinsIconTransform =
        Rect("CoinIcon", &coins->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {90, 90});
    Picture(screen.coinsIconTransform, "ui/coin");
    screen.coinsAmountText =
        Label(Rect("CoinsText", &coins->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-120, 0}), "0", 56,
              TextAnchor::MiddleRight);
    screen.floatingText =
        Label(Rect("FloatingText", safe, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100}), "", 60,
              TextAnchor::MiddleCenter);
}

void BuildTabs(StoreUIController& screen, engine::Transform* panel) {
    auto* row = Rect("Tabs", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-80, TABS_HEIGHT});
    for (int i = 0; i < 3; ++i) {
        // Centres of three equal columns: 1/6, 1/2 and 5/6 of the row. Both anchors share this x,
        // so a tab stays 300 wide, while their y runs from 0 to 1 and the zero height means the
        // full height of the row.
        const float anchor = (static_cast<float>(i) + 0.5f) / 3.0f;
        auto* rect = Rect(TAB_NAMES[i], &row->GetTransform(), {anchor, 0}, {anchor, 1}, {0.5f, 0.5f}, {0, 0}, {300, 0});
        auto* back = rect->GetGameObject().AddComponent<engine::Image>();
        back->SetSpriteName("ui/tab");
        back->SetType(engine::Image::Type::Sliced);
        rect->GetGameObject().AddComponent<engine::Button>();
        auto* tab = rect->GetGameObject().AddComponent<StoreTab>();
        tab->type = static_cast<StoreProductType>(i);
        tab->frontSelectedColor = Color::White();
        tab->frontNeutralColor = SOFT_INK;
        tab->backSelectedColor = TAB_SELECTED;
        tab->backNeutralColor = TAB_NEUTRAL;
        tab->backPanelImage = back;
        tab->frontPanelText =
            Label(FullRect("Caption", &rect->GetTransform()), TAB_CAPTIONS[i], 46, TextAnchor::MiddleCenter);
        tab->SetActiveState(i == 0);
        screen.tabsList.push_back(tab);
    }
}

void BuildPages(StoreUIController& screen, engine::Transform* panel) {
    // The pages area catches the drags between and over the tiles; the tiles' own presses still
    // go to the tiles.
    auto* area = Rect("PagesArea", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -(34 + TABS_HEIGHT)}, {0, PAGES_AREA_HEIGHT});
    auto* catcher = area->GetGameObject().AddComponent<engine::Image>();
    catcher->SetColor(Color::Clear());
    area->GetGameObject().AddComponent<StoreDragPanel>()->storeController = &screen;
    // A zero-size point lowered from the area's top by half the area's height, which puts it in
    // the middle.
    screen.pagesHolderTransform = Rect("PagesHolder", &area->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                       {0, StoreUIController::PAGES_HOLDER_Y}, {0, 0});

    // The pages area ends at 34 + TABS_HEIGHT + PAGES_AREA_HEIGHT, so the 60 here leaves a gap of
    // 26 units above the dots.
    auto* dots = Rect("PageDots", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -(60 + TABS_HEIGHT + PAGES_AREA_HEIGHT)},
                      {400, 40});
    // The layout places the dots, so they stay centred whatever their number. Six 34-unit dots
    // take 6 * 34 + 5 * 28 = 344 of the 400 units; a seventh would need 406.
    auto* layout = dots->GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetSpacing(28);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    screen.pageDotsHolderTransform = &dots->GetTransform();
}

void BuildActions(StoreUIController& screen, engine::Transform* panel) {
    // The callbacks copy this Ref and test it before calling, so a press does nothing once it is
    // empty. A captured plain reference could not be tested.
    engine::Ref<StoreUIController> self(&screen);
    auto* row = Rect("Actions", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 36}, {-80, 180});
    engine::Transform* actions = &row->GetTransform();

    auto* unlock =
        Rect(StoreTemplates::UNLOCK_RANDOM_BUTTON_NAME, actions, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {520, 180});
    Button(unlock, "ui/button_green", "", [self] {
        if (self) self->UnlockRandomButton();
    });
    Label(Rect("Caption", &unlock->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -22}, {0, 70}), "UNLOCK RANDOM", 44,
          TextAnchor::MiddleCenter);
    screen.unlockRandomPriceText = CoinAmount(&unlock->GetTransform(), {0, 34}, 52);
    screen.unlockRandomButtonObject = &unlock->GetGameObject();

    auto* coins =
        Rect(StoreTemplates::GET_COINS_BUTTON_NAME, actions, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {525, 0}, {245, 180});
    Button(coins, "ui/button_blue", "", [self] {
        if (self) self->GetCoinsForAds(0);
    });
    Picture(Rect("Video", &coins->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {96, 96}), "ui/video");
    screen.coinsForAdsText = CoinAmount(&coins->GetTransform(), {0, 30}, 48);
    screen.getCoinsButtonObject = &coins->GetGameObject();

    auto* achievements =
        Rect(StoreTemplates::ACHIEVEMENTS_BUTTON_NAME, actions, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {170, 170});
    // Nothing here uses the controller, so no Ref is captured. The click sound comes before the
    // instance check and is heard even when there is no GPGSUIController to show anything.
    Button(achievements, "ui/trophy", "", [] {
        GameAudioController::PlayButtonAudio();
        if (GPGSUIController* services = GPGSUIController::Instance()) services->ButtonShowAchievements();
    });
    screen.showAchievesButtonObject = &achievements->GetGameObject();

    // The coins tab shows what coins are for and one more way to get them, in place of the buttons.
    auto* tab3 = Rect("CoinsTabContent", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 36}, {-80, 180});
    InkLabel(Rect("Text", &tab3->GetTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {10, 0}, {560, 0}),
             "Coins buy new cars and towns.\nClear levels to earn them,\nor watch a video.", 36,
             TextAnchor::MiddleLeft);
    auto* watch = Rect(StoreTemplates::TAB3_COINS_BUTTON_NAME, &tab3->GetTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f},
                       {0, 0}, {380, 180});
    Button(watch, "ui/button_blue", "", [self] {
        if (self) self->GetCoinsForAds(0);
    });
    Picture(Rect("Video", &watch->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {96, 96}), "ui/video");
    Label(Rect("Caption", &watch->GetTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 70}), "FREE COINS", 44,
          TextAnchor::MiddleCenter);
    screen.tab3Content = &tab3->GetGameObject();
    // It occupies the same place as the action row, so it starts hidden; showing both would make
    // them overlap.
    screen.tab3Content->SetActive(false);
}

}  // namespace

// An index outside 0 to 2 gives an empty string, not null, so the result can be used as a string
// unchecked.
const char* StoreTemplates::TabName(int productType) {
    return productType >= 0 && productType < 3 ? TAB_NAMES[productType] : "";
}

engine::TemplateRef StoreTemplates::Item() {
    return engine::MakeTemplate(ITEM_NAME, [](engine::GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(TILE_SIZE);
        // The outline takes the presses for the whole tile.
        auto* outline = root.AddComponent<engine::Image>();
        outline->SetSpriteName("ui/tile");
        outline->SetType(engine::Image::Type::Sliced);
        outline->SetColor(OUTLINE_NEUTRAL);
        root.AddComponent<engine::Button>();
        // Inset by 12 units on each side (290 - 24 = 266), which leaves the root image showing as
        // the outline. The product picture is inset by 25, so it stays 13 units inside the face.
        auto* face = Rect("Face", &root.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
        Picture(face, "ui/tile", TILE_FACE, true);
        auto* item = root.AddComponent<StoreItemUI>();
        item->outlineColorNeutral = OUTLINE_NEUTRAL;
        item->outlineColorSelected = OUTLINE_SELECTED;
        item->lockedImageColor = LOCKED_TINT;
        item->outlineImage = outline;
        item->productImage =
            Picture(Rect("Product", &root.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-50, -50}), "");
    });
}

engine::TemplateRef StoreTemplates::Page() {
    return engine::MakeTemplate(PAGE_NAME, [](engine::GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(STORE_PAGE_SIZE);
        auto* grid = root.AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize(TILE_SIZE);
        grid->SetSpacing(TILE_SPACING);
        // Three columns fill the page's width exactly, so tiles wrap after the third. Six tiles
        // fit; a seventh would start a row below the page's edge.
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(TILE_COLUMNS);
        grid->SetChildAlignment(TextAnchor::UpperCenter);
        root.AddComponent<StorePage>()->gridLayourGroup = grid;
    });
}

engine::TemplateRef StoreTemplates::PageDot() {
    return engine::MakeTemplate(PAGE_DOT_NAME, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({34, 34});
        auto* dot = root.AddComponent<engine::Image>();
        dot->SetSpriteName("ui/dot");
        dot->SetColor(TAB_SELECTED);
        dot->SetRaycastTarget(false);
    });
}

// The lambda copies the configuration pointer and the three template handles, because it can run
// after this call has returned.
engine::TemplateRef StoreTemplates::Screen(std::shared_ptr<StoreAnimationConfig> animation, engine::TemplateRef item,
                                           engine::TemplateRef page, engine::TemplateRef dot) {
    return engine::MakeTemplate(SCREEN_NAME, [animation, item, page, dot](engine::GameObject& root) {
        auto* canvas = TemplateKit::OverlayCanvas(root, SORTING_ORDER);
        TemplateKit::Scaler(root);
        auto* screen = root.AddComponent<StoreUIController>();
        screen->animationConfig = animation;
        screen->storeItemTemplate = item;
        screen->pageTemplate = page;
        screen->pageDotTemplate = dot;
        screen->storeCanvas = canvas;
        screen->storeCanvasRect = root.GetComponent<engine::RectTransform>();
        engine::Transform* top = &root.GetTransform();

        auto* backdrop = FullRect("BackgroundCloseButton", top);
        backdrop->GetGameObject().AddComponent<engine::Image>()->SetColor(BACKDROP);
        screen->backgroundCloseButton = backdrop->GetGameObject().AddComponent<engine::Button>();

        screen->safeArea = FullRect("SafeArea", top);
        engine::Transform* safe = &screen->safeArea->GetTransform();
        BuildTop(*screen, safe);

        screen->storePanel = Rect("StorePanel", top, {0, 0}, {1, 0}, {0.5f, 0}, {0, BANNER_STRIP}, {-40, PANEL_HEIGHT});
        // Presses on the bare panel must stop here; otherwise they would reach the backdrop's
        // close button behind it.
        Picture(screen->storePanel, "ui/panel", Color::White(), true)->SetRaycastTarget(true);
        screen->storePanelCanvasGroup = screen->storePanel->GetGameObject().AddComponent<engine::CanvasGroup>();
        engine::Transform* panel = &screen->storePanel->GetTransform();
        BuildTabs(*screen, panel);
        BuildPages(*screen, panel);
        BuildActions(*screen, panel);

        // Made last so that it lies over the backdrop, the top widgets and the panel: while
        // active, this transparent image takes presses before they can. It starts inactive, or the
        // store could not be used.
        screen->blockRaycastImage = FullRect("BlockRaycast", top)->GetGameObject().AddComponent<engine::Image>();
        screen->blockRaycastImage->SetColor(Color::Clear());
        screen->blockRaycastImage->GetGameObject().SetActive(false);
        // The preview fades in with the opening.
        screen->previewImage->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
        // Only the canvas component is switched off, not its object, so the controller's object
        // stays active while the store is closed.
        canvas->SetEnabled(false);
    });
}
