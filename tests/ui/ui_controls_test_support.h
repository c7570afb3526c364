#pragma once
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_support.h"
#include "test_support.h"

// A 1000 x 1000 screen with an overlay canvas at scale 1 (canvas units are pixels), the tween host
// running, and a finger to press things with.
class UiControlsTest : public ::testing::Test {
protected:
    UiControlsTest() {
        engine::Log::Clear();
        engine::Screen::SetSize(1000, 1000);
        engine::GameObject::Create("Tweens")->AddComponent<Velnora::Tween>()->Init(300, 30, 0, false);
        canvas = AddOverlayCanvas("Canvas");
    }

    void Press(glm::vec2 point) { PressFrame(engine, point); }
    void Release(glm::vec2 point) { ReleaseFrame(engine, point); }
    void Tap(glm::vec2 point) {
        Press(point);
        Release(point);
    }
    static glm::vec2 CentreOf(const engine::Component& element) {
        return element.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }

    engine::Engine engine{TestConfig()};
    engine::Canvas* canvas = nullptr;
};
