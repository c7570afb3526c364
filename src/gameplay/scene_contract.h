#pragma once

// What the scene templates and the code that plays in the scene agree on: the physics layers the
// screen rays and the cars' contacts look for, and the tags that mark special colliders. The
// templates put their objects on these layers and tags; gameplay and presentation test for them.
namespace SceneContract {

// Physics layers.
inline constexpr int CARS_LAYER = 8;                  // car colliders, found by the swipe ray
inline constexpr int OBSTACLES_LAYER = 9;             // obstacle colliders, which a car bumps against
inline constexpr int WORLD_SPACE_BUTTONS_LAYER = 10;  // buttons standing in the 3D scene
inline constexpr int PROPS_LAYER = 13;                // scenery that reacts to a tap

inline constexpr int CARS_LAYER_MASK = 1 << CARS_LAYER;                                // 256
inline constexpr int WORLD_SPACE_BUTTONS_LAYER_MASK = 1 << WORLD_SPACE_BUTTONS_LAYER;  // 1024
inline constexpr int PROPS_LAYER_MASK = 1 << PROPS_LAYER;                              // 8192

// Tags.
inline constexpr const char* WORLD_SPACE_BUTTON_TAG = "WorldSpaceButton";  // never taken for a car
inline constexpr const char* FLOOR_TAG = "Floor";                          // the ground coins land on
inline constexpr const char* COINS_GATHER_POINT_TAG = "CoinsGatherPoint";  // the trigger coins fly into

}  // namespace SceneContract
