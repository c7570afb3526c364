#pragma once
#include "core/content_library.h"

// Teaches the content library every kind of asset, module and template the game's subsystems
// define, so that any content file can be loaded afterwards, and draws the game's pictures.
void RegisterGameContent(Velnora::ContentLibrary& library);

// Only the kinds, without the pictures: enough to load any content file on its own.
void RegisterGameKinds(Velnora::ContentLibrary& library);
