/*
 * Keeps one zone and one listener at file scope, switching the zone's object on and off and
 * telling the listener, with isOpened making a repeated open or close do nothing.
 */
#include "ui/click_zone.h"

#include "engine/base/statics.h"
#include "engine/scene/game_object.h"

namespace Velnora {
namespace {
ClickZone* instance = nullptr;
std::function<void(bool)> onZoneClick;
engine::StaticReset resetClickZone([] {
    instance = nullptr;
    onZoneClick = nullptr;
});

void Notify(bool opened) {
    if (onZoneClick) onZoneClick(opened);
}
}  // namespace

ClickZone* ClickZone::Instance() { return instance; }
const std::function<void(bool)>& ClickZone::OnZoneClick() { return onZoneClick; }
// Replaces the previous listener; nullptr leaves the zone silent.
void ClickZone::SetOnZoneClick(std::function<void(bool)> callback) { onZoneClick = std::move(callback); }

void ClickZone::Awake() {
    instance = this;
    // The zone starts closed, matching isOpened's default; instance is already set, so Open() can
    // reach the inactive object.
    GetGameObject().SetActive(false);
}

void ClickZone::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ClickZone::Open() {
    if (!instance || instance->isOpened) return;
    instance->GetGameObject().SetActive(true);
    Notify(true);
    instance->isOpened = true;
}

void ClickZone::Close() {
    if (!instance || !instance->isOpened) return;
    instance->GetGameObject().SetActive(false);
    Notify(false);
    instance->isOpened = false;
}

void ClickZone::OnPointerClick(engine::PointerEventData&) { Close(); }

}  // namespace Velnora
