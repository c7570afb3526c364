/*
 * Colours a store tab and, on a tap, shows or hides the screen's parts for its category before
 * passing the type to the store screen.
 */
#include "store/store_tab.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "store/store_ui_controller.h"

void StoreTab::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<StoreTab> self(this);
        button->OnClick().Add([self] {
            if (self) self->OnClick();
        });
    }
}

void StoreTab::SetActiveState(bool active) {
    if (frontPanelText) frontPanelText->SetColor(active ? frontSelectedColor : frontNeutralColor);
    if (backPanelImage) backPanelImage->SetColor(active ? backSelectedColor : backNeutralColor);
}

void StoreTab::OnClick() {
    StoreUIController* screen = StoreUIController::instance;
    if (!screen) return;
    // Each of these objects is optional on the screen; a null one is skipped.
    const auto show = [](engine::GameObject* object, bool shown) {
        if (object) object->SetActive(shown);
    };
    const bool coinsTab = type == StoreProductType::CoinsTab;
    show(screen->tab3Content, coinsTab);
    show(screen->getCoinsButtonObject, !coinsTab);
    show(screen->showAchievesButtonObject, !coinsTab);
    // Needs both a skin tab and at least one entry in the closed skins list: with an empty list
    // the button stays hidden on a skin tab too.
    show(screen->unlockRandomButtonObject, !coinsTab && !StoreUIController::closedSkinsOnCurrentPageIndexes.empty());
    StoreUIController::OnTabPressed(type);
}
