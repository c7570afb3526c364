/*
 * Plays the fall animation on the first tap and ignores later ones until Awake clears the flag
 * again.
 */
#include "presentation/building_sign.h"

BuildingSign::BuildingSign() : hasFallenTriggerId(engine::Animator::StringToHash("Has Fallen Trigger")) {}

void BuildingSign::Awake() {
    animator = GetComponent<engine::Animator>();
    hasFallen = false;
}

void BuildingSign::Tap() {
    if (hasFallen) return;
    hasFallen = true;
    if (animator) animator->SetTrigger(hasFallenTriggerId);
}
