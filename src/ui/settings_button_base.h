#pragma once
#include <cstdint>

#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace Velnora {

class SettingsPanel;

// One round option of the settings column. The panel hands each button its place in the list;
// the screen template binds the button's click to OnClick.
class SettingsButtonBase : public engine::Component {
public:
    std::int32_t index = 0;
    engine::Ref<SettingsPanel> settingsPanel;
    engine::Ref<engine::RectTransform> buttonRect;

    engine::RectTransform* ButtonRect() const { return buttonRect.Get(); }

    // Called by the panel for every button it holds; finds the button's own rectangle.
    void Init(std::int32_t buttonIndex, SettingsPanel* panel);

    // Whether the option applies here and takes a place in the column.
    virtual bool IsActive() const = 0;
    virtual void OnClick() = 0;

    // The button sound of the audio settings, at full volume and pitch.
    static void PlayButtonSound();
};

}  // namespace Velnora
