/*
 * Hands the component's per-frame update to the static AdsManager, holding no state.
 */
#include "ads/ad_event_executor.h"

#include "ads/ads_manager.h"

void AdEventExecutor::Update() { AdsManager::Update(); }
