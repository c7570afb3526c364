#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/box_collider.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {
class Level;
}

// The win screen drawn on the lot: headline, coin icon with the running count, the bonus button.
class EnvironmentWinPanel : public engine::Component {
public:
    engine::Canvas* winCanvas = nullptr;
    engine::CanvasGroup* winCanvasGroup = nullptr;
    engine::RectTransform* winCanvasRect = nullptr;
    engine::Text* perfectText = nullptr;
    engine::Image* coinImage = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Button* getX3Button = nullptr;
    engine::Text* getX3ButtonText = nullptr;
    engine::Image* videoImage = nullptr;
    engine::Text* noThanksText = nullptr;
    engine::BoxCollider* buttonCollider = nullptr;
    bool isBouncingCoin = false;

    void Show(const Velnora::Level& level);
    // World position of the coin icon, where the coins fly.
    glm::vec3 CoinGatherPoint() const;
    void SetCoinsAmount(int amount);
    void BounceCoin();
    void ShowButtons();
    void HideWinCanvas();
    void Init(const EnvironmentWinPanel& refference);
};
