#pragma once

namespace engine {

// What the frame shows: after LateUpdate the engine asks it to work out which renderers the main
// camera sees (headless runs need that too) and to hand the frame to the renderer, if any.
class RenderWorld {
public:
    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    void UpdateVisibility();
};

}  // namespace engine
