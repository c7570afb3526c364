/*
 * Passes the game's save and load requests on to PlayGamesController and keeps no values of its
 * own. The controller is looked up anew on each call, and a request made while there is none is
 * dropped without a message. Instance() is null until a component has woken and again once that
 * component is destroyed.
 */
#include "services/saved_game_manager.h"

#include "engine/base/statics.h"
#include "services/play_games_controller.h"

namespace {
SavedGameManager* instance = nullptr;
engine::StaticReset resetInstance([] { instance = nullptr; });
}  // namespace

SavedGameManager* SavedGameManager::Instance() { return instance; }

void SavedGameManager::Awake() {
    // The first component to wake keeps the slot; a later one does not replace it.
    if (!instance) instance = this;
}

void SavedGameManager::OnDestroy() {
    // Only the holder empties the slot, so destroying a second component leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

// Each save first takes the device value (the same step as at start-up), then hands it on.
void SavedGameManager::SaveCoins() {
    if (PlayGamesController* games = PlayGamesController::Instance()) {
        games->LoadLocalCoins();
        games->SaveCoins();
    }
}

void SavedGameManager::SaveSelectedCharacter() {
    if (PlayGamesController* games = PlayGamesController::Instance()) {
        games->LoadLocalSelectedCharacter();
        games->SaveSelectedCharacter();
    }
}

void SavedGameManager::SaveSelectedEnvironment() {
    if (PlayGamesController* games = PlayGamesController::Instance()) {
        games->LoadLocalSelectedEnvironment();
        games->SaveSelectedEnvironment();
    }
}

void SavedGameManager::SaveMusic() {
    if (PlayGamesController* games = PlayGamesController::Instance()) {
        games->LoadLocalMusic();
        games->SaveMusic();
    }
}

void SavedGameManager::Load() {
    if (PlayGamesController* games = PlayGamesController::Instance()) games->GetPlayerLevelFromLeaderboard();
}

void SavedGameManager::FetchSavedGameData() {
    PlayGamesController* games = PlayGamesController::Instance();
    if (!games) return;
    games->LoadUnlockedCharacters();
    games->LoadCoins();
    games->LoadSelectedCharacter();
    games->LoadSelectedEnvironment();
    games->LoadMusic();
}
