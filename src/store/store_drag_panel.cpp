/*
 * Forwards drag and end-of-drag events to the store screen, and drops them while `storeController`
 * is null.
 */
#include "store/store_drag_panel.h"

#include "store/store_ui_controller.h"

void StoreDragPanel::OnDrag(engine::PointerEventData& data) {
    if (storeController) storeController->OnDrag(data);
}

void StoreDragPanel::OnEndDrag(engine::PointerEventData& data) {
    if (storeController) storeController->OnEndDrag(data);
}
