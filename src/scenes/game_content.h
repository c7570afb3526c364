#pragma once
#include "core/content_library.h"

// Teaches the content library every kind of asset, module and template the game's subsystems
// define, so that any content file can be loaded afterwards.
void RegisterGameContent(Velnora::ContentLibrary& library);
