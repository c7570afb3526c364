#include "scenes/startup_scene.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/content.h"
#include "engine/scene/engine.h"
#include "scenes/game_content.h"
#include "test_support.h"

namespace {

// The game reads its settings from its first frame on (the game flow, the sounds): a module list
// that never loads them stops start-up with a content error instead of failing later.
TEST(StartupScene, AModuleListWithoutTheSettingsIsAContentError) {
    for (const char* modules : {"", R"({"type": "TweenInitModule"}, {"type": "FirebaseInitModule"})"}) {
        TempFolder content;
        std::ofstream(content.Path() / StartupScene::INIT_SETTINGS_FILE)
            << R"({"kind": "ProjectInitSettings", "initModules": [)" << modules << "]}";
        engine::EngineConfig config = TestConfig();
        config.contentFolder = content.Path();
        engine::Engine engine(config);
        Velnora::ContentLibrary library;
        RegisterGameKinds(library);
        try {
            StartupScene::Create(library);
            ADD_FAILURE() << "accepted: " << modules;
        } catch (const engine::ContentError& error) {
            EXPECT_STREQ(error.what(),
                         "content error in init_settings.json, field \"initModules\": has no PrefsInitModule, but the "
                         "game reads its settings from the first frame on");
        }
    }
}

}  // namespace
