#include "scenes/game_content.h"

#include "level/level_content.h"
#include "store/store_content.h"

void RegisterGameContent(Velnora::ContentLibrary& library) {
    Velnora::RegisterLevelContent(library);
    RegisterStoreContent(library);
}
