/*
 * Hands the base button a callback that invokes onClick's handlers.
 */
#include "ui/ux_button.h"

namespace Velnora {

void UXButton::OnClick(std::function<void()>) {
    BaseButton::OnClick([this] { onClick.Invoke(); });
}

}  // namespace Velnora
