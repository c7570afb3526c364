#pragma once
#include <functional>

#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace Velnora {

// A full-screen invisible catcher behind a pop-up: open while the pop-up shows, a tap anywhere
// on it closes it. Listeners hear every opening (true) and closing (false).
class ClickZone : public engine::Component, public engine::IPointerClickHandler {
public:
    bool isOpened = false;

    static ClickZone* Instance();
    static const std::function<void(bool)>& OnZoneClick();
    static void SetOnZoneClick(std::function<void(bool)> callback);

    static void Open();
    static void Close();

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Velnora
