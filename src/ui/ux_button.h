#pragma once
#include "engine/base/event.h"
#include "ui/base_button.h"

namespace Velnora {

// The everyday button: its handlers run once the release animation has played.
class UXButton : public BaseButton {
public:
    engine::Event<> onClick;

    void OnClick(std::function<void()> callback) override;
};

}  // namespace Velnora
