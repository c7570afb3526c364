#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "core/tween_case.h"
#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {

// The toast: one short message at a time that pops up over everything, holds, fades away, and
// goes at once when tapped. Everything it does runs on unscaled time, so it also shows while the
// game is paused. Installed at start-up by FloatingMessageInitModule.
class FloatingMessage : public engine::Component {
public:
    engine::Ref<engine::RectTransform> windowRect;
    engine::Ref<engine::CanvasGroup> windowCanvasGroup;
    engine::Ref<engine::Text> floatingText;
    engine::Ref<engine::Image> panelImage;
    glm::vec2 panelPadding{30.0f, 25.0f};
    TweenHandle<> animationTweenCase;

    // The installed toast, or nullptr.
    static FloatingMessage* Instance();

    // Makes this the toast and lets a tap on the text dismiss it.
    void Init();
    // Shows `message`; timeMultiplier stretches every stage of the animation.
    static void ShowMessage(const std::string& message, float timeMultiplier);
    void OnPanelClick();

protected:
    void OnDestroy() override;

private:
    void Show(const std::string& message, float timeMultiplier);
    void FitPanel();
    void KillAnimation();
    // The stages of a message, each started by the end of the one before.
    void Pop(float timeMultiplier);
    void Settle(float timeMultiplier);
    void Hold(float timeMultiplier);
    void FadeOut(float duration);
    void SetWindowActive(bool active) { windowRect->GetGameObject().SetActive(active); }
};

}  // namespace Velnora
