#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/engine.h"

// Everything a tester or a tool can observe of a running game, as JSON: frame and time, the game
// flow's values, the level on the field, camera, environment, HUD and panels, tutorial, the store
// record, the settings column and the last log lines.
nlohmann::json CaptureState(engine::Engine& engine);
// The same as text, as the dump file holds it (the browser page hands it to its scripts).
std::string StateDumpText(engine::Engine& engine);
void WriteStateDump(const std::filesystem::path& file, engine::Engine& engine);
