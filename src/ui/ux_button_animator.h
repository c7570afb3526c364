#pragma once
#include "ui/ux_button.h"

namespace Velnora {

// The button placed on controls whose press feedback is drawn by an animator; it clicks exactly
// like UXButton.
class UXButtonAnimator : public UXButton {};

}  // namespace Velnora
