#pragma once
#include "engine/render/animator.h"
#include "presentation/environment_prop.h"

// A road sign whose arrows light up: the top arrows one by one on taps, the lower ones now and then.
class ArrowSign : public EnvironmentProp {
public:
    int bottomArrowTriggerId;
    int middleArrowTriggerId;
    int topArrowFirstTriggerId;
    int topArrowSecondTriggerId;
    int topArrowThirdTriggerId;
    int topArrowFourthTriggerId;
    int arrowState = 0;
    engine::Animator* animator = nullptr;
    float lastTime = 0.0f;
    float lastTimeBottomArrows = 0.0f;

    ArrowSign();
    void Tap() override;

protected:
    void Awake() override;
    void Update() override;
};
