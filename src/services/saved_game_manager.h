#pragma once
#include "engine/scene/component.h"

// What the rest of the game calls to keep its values in the cloud: each save first takes the
// device's current value, then hands it to the cloud protocol of PlayGamesController.
class SavedGameManager : public engine::Component {
public:
    static SavedGameManager* Instance();

    void SaveCoins();
    void SaveSelectedCharacter();
    void SaveSelectedEnvironment();
    void SaveMusic();
    // Restores the level reached from the leaderboard, then reads every record.
    void Load();
    void FetchSavedGameData();

protected:
    void Awake() override;
    void OnDestroy() override;
};
