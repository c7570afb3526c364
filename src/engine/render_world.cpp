/*
 * Defines a RenderWorld whose UpdateVisibility does nothing when it is called.
 */
#include "engine/render_world.h"

namespace engine {

RenderWorld::RenderWorld() = default;
RenderWorld::~RenderWorld() = default;
void RenderWorld::UpdateVisibility() {}

}  // namespace engine
