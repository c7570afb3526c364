#pragma once
#include <memory>

#include "engine/scene/template.h"

class StoreAnimationConfig;

// The store screen, built in code on its own canvas over the HUD: the dim close area, the
// preview on its tinted disc with the shine behind it, the close button and the coin counter at
// the top (inside the safe area), and the panel below with the category tabs, the swiped pages of
// tiles, the page dots and the action buttons (random unlock with its price, coins for a video,
// achievements), or the coins tab's own content. The canvas starts switched off; the shop button
// opens it.
class StoreTemplates {
public:
    static constexpr const char* SCREEN_NAME = "StoreCanvas";
    static constexpr const char* ITEM_NAME = "StoreItem";
    static constexpr const char* PAGE_NAME = "StorePage";
    static constexpr const char* PAGE_DOT_NAME = "PageDot";
    // Above the HUD (10) and the tutorial (20), under the black curtain and the ads.
    static constexpr int SORTING_ORDER = 30;
    // The buttons' names, for scripts that press them.
    static constexpr const char* CLOSE_BUTTON_NAME = "StoreCloseButton";
    static constexpr const char* UNLOCK_RANDOM_BUTTON_NAME = "UnlockRandomButton";
    static constexpr const char* GET_COINS_BUTTON_NAME = "GetCoinsButton";
    static constexpr const char* ACHIEVEMENTS_BUTTON_NAME = "AchievementsButton";
    static constexpr const char* TAB3_COINS_BUTTON_NAME = "WatchForCoinsButton";
    // The tabs are called "Tab_" + their category's name: Tab_CharacterSkin, ...
    static const char* TabName(int productType);

    // The tile, page and dot templates the screen's pools copy.
    static engine::TemplateRef Item();
    static engine::TemplateRef Page();
    static engine::TemplateRef PageDot();
    static engine::TemplateRef Screen(std::shared_ptr<StoreAnimationConfig> animation, engine::TemplateRef item,
                                      engine::TemplateRef page, engine::TemplateRef dot);
};
