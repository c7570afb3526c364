#pragma once
#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

// The frame of the platform's own screens (achievements, leaderboard) as the local game services
// draw them: a canvas of its own above every screen of the game, a dim backdrop that takes every
// touch, a white panel inside the safe area with a blue title strip, and a close button on the
// strip's right end, where a phone player looks for it. While a screen is up the back key closes
// it and never reaches the game, as with the platform's own screens.
class GameServicesScreen : public engine::Component {
public:
    // Above every screen of the game and the start-up canvas; the toasts stay on top.
    static constexpr int SORTING_ORDER = 1500;
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";

    void Close();
    bool IsOpen() const;
    engine::Button* CloseButton() const { return closeButton_; }

protected:
    // Laid out for a 1080 x 1920 portrait screen; the canvas scales with the screen.
    static constexpr float HEADER_HEIGHT = 150;
    static constexpr float BELOW_HEADER = 196;  // from the panel's top edge to just under the strip
    static constexpr engine::Color INK{0.14f, 0.17f, 0.28f, 1};
    static constexpr engine::Color MUTED_INK{0.45f, 0.48f, 0.56f, 1};

    // A new screen of kind `Screen` on a root object named `name`, titled `title`, closed; it stays
    // across scene loads. `panelHeight` 0 lets the panel fill the safe area; otherwise it is that
    // tall, in the middle of it.
    template <class Screen>
    static Screen* Build(const char* name, const char* title, float panelHeight) {
        // Open until the frame is built, so the safe area fits the panel when the screen first shows.
        engine::Engine::ConstructionScope construction(engine::Engine::Current());
        engine::GameObject* root = NewRoot(name);
        auto* screen = root->AddComponent<Screen>();
        screen->BuildFrame(title, panelHeight);
        return screen;
    }

    // Shows the screen (again, if it is up) and takes the back key.
    void Show();
    // Where a screen puts what it lists.
    engine::Transform& Panel() const { return *panel_; }

    void OnDestroy() override;

private:
    static engine::GameObject* NewRoot(const char* name);
    void BuildFrame(const char* title, float panelHeight);

    // Parts of the screen's own tree, gone only with it.
    engine::Transform* panel_ = nullptr;
    engine::Button* closeButton_ = nullptr;
};
