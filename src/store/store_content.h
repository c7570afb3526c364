#pragma once
#include <memory>

namespace engine {
class ContentNode;
}
namespace Velnora {
class ContentLibrary;
}
class StoreDatabase;

// Teaches the content library the store's asset kinds ("StoreDatabase", "StoreAnimationConfig").
void RegisterStoreContent(Velnora::ContentLibrary& library);

// The catalogue of a content file:
//   {"kind": "StoreDatabase", "characterSkinPrice": 500, "environmentSkinPrice": 500,
//    "coinsForAdsAmount": 100,
//    "achievements": [{"productId": 2, "identifier": "..."}, ...],
//    "products": [{"class": "CarSkinProduct", "id": 1, "productName": "...", "page": "Page1",
//                  "isDefault": true, "movableTemplates": ["CarSkin1/Car", ...]}, ...]}
// A product's class is CarSkinProduct (movableTemplates), EnvironmentSkinProduct (skinTemplate,
// obstacleTemplates), CoinsTabProduct or CommingSoonProduct ("type": its category). Common,
// optional fields: unlockedIcon, lockedIcon, previewSprite, storeBackgroundColor ("#RRGGBB[AA]"),
// page, isDefault, specialFields ([{"name", "value"}]). Template names are looked up in `library`
// when the game asks for them. Throws engine::ContentError naming the file and the field.
std::shared_ptr<StoreDatabase> StoreDatabaseFromContent(const engine::ContentNode& content,
                                                        const Velnora::ContentLibrary& library);
