/*
 * Puts the four shared cloud-save values back to zero when the statics are reset.
 */
#include "services/cloud_variables.h"

#include "engine/base/statics.h"

namespace {
engine::StaticReset resetCloudVariables([] {
    CloudVariables::coins = 0;
    CloudVariables::selectedCarId = 0;
    CloudVariables::selectedSkinId = 0;
    CloudVariables::music = 0.0f;
});
}  // namespace
