#pragma once
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

class StoreUIController;

// The drag receiver over the store's pages: hands the engine's drag events to the screen.
class StoreDragPanel : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    StoreUIController* storeController = nullptr;

    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
};
