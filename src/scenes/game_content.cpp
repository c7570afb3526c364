#include "scenes/game_content.h"

#include "ads/ads_content.h"
#include "level/level_content.h"
#include "presentation/tutorial_database.h"
#include "store/store_content.h"
#include "ui/ui_content.h"

void RegisterGameContent(Velnora::ContentLibrary& library) {
    Velnora::RegisterUiContent(library);
    RegisterAdsContent(library);
    Velnora::RegisterLevelContent(library);
    RegisterStoreContent(library);
    RegisterTutorialContent(library);
}
