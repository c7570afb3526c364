#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "services/game_services_sdk.h"

// The player's game-services account: sign-in, the leaderboard of the level reached, the skins
// reported as achievements, and four cloud saves mirroring coins, selected car skin, selected
// environment skin and volume.
//
// Each cloud save is one saved game named like the device preference that holds the value, its
// bytes the value as decimal text. A record is read from the cloud once per run before any write
// goes there; the read is won by the cloud while the record's first-time flag is pending (a fresh
// install, or a leaderboard that shows a higher level than this device), else by the device, whose
// value is then pushed back.
class PlayGamesController : public engine::Component {
public:
    // The leaderboard of the level reached and the highest level the game ever posts to it.
    static constexpr const char* LEADERBOARD_ID = "CgkIl0tbr3akEAIQAA";
    static constexpr std::int64_t MAX_LEADERBOARD_SCORE = 50122;
    // A record is one number in decimal: anything longer is not ours, and is not read.
    static constexpr std::size_t MAX_RECORD_SIZE = 64;

    // First-time flags in the stored preferences: 1 pending, 0 consumed.
    static constexpr const char* FIRST_TIME_COINS = "IsFirstTimeC";
    static constexpr const char* FIRST_TIME_SELECTED_CHARACTER = "IsFirstTimeSelectedChar";
    static constexpr const char* FIRST_TIME_SELECTED_ENVIRONMENT = "IsFirstTimeSelectedEnv";
    static constexpr const char* FIRST_TIME_MUSIC = "IsFirstTimeMSC";
    static constexpr const char* FIRST_TIME_UNLOCKED_CHARACTERS = "IsFirstTimeUC";
    // The highest score this install has posted to the leaderboard, in the stored preferences.
    static constexpr const char* POSTED_LEVEL = "PostedLevel";

    bool isCoinsLoaded = false;
    bool isSavingCoins = false;
    bool isSelectedCharacterLoaded = false;
    bool isSavingSelectedCharacter = false;
    bool isSelectedEnvironmentLoaded = false;
    bool isSavingSelectedEnvironment = false;
    bool isMusicLoaded = false;
    bool isSavingMusic = false;
    bool isLoadingData = false;
    // The loading indicator shown while a restore runs; optional.
    engine::Ref<engine::Image> BlinkIMG;

    static PlayGamesController* Instance();

    static void PostToLeaderboard(std::int64_t newScore);
    static void ShowLeaderboardUI();
    static void UnlockAchievement(const std::string& id);
    static void RevealAchievement(const std::string& id);
    static void IncrementAchievement(const std::string& id, int stepsToIncrement);
    static void ShowAchievementsUI();

    // The sign-in button.
    void SignInUser();
    void ProcessAuthentication(SignInStatus status);
    void GetPlayerLevelFromLeaderboard();
    // Restores the owned skins from the completed achievements, once.
    void LoadUnlockedCharacters();
    void OnSavedGameDataWritten(SavedGameRequestStatus status, const SavedGameMetadata* metadata);

    std::string GameDataCoins() const;
    void StringToCoins(const std::string& cloudData, const std::string& localData);
    void StringToCoins(const std::string& localData);
    void LoadCoins();
    void LoadLocalCoins();
    void SaveCoins();
    void SaveLocalCoins();
    void OnCoinsOpened(SavedGameRequestStatus status, const SavedGameMetadata* coins);
    void LoadCoins(const SavedGameMetadata& coins);
    void SaveCoins(const SavedGameMetadata& coins);
    void OnCoinsDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& coinsData);

    std::string GameDataSelectedCharacter() const;
    void StringToSelectedCharacter(const std::string& cloudData, const std::string& localData);
    void StringToSelectedCharacter(const std::string& localData);
    void LoadSelectedCharacter();
    void LoadLocalSelectedCharacter();
    void SaveSelectedCharacter();
    void SaveLocalSelectedCharacter();
    void OnSelectedCharacterOpened(SavedGameRequestStatus status, const SavedGameMetadata* selectedChar);
    void LoadSelectedCharacter(const SavedGameMetadata& selectedChar);
    void SaveSelectedCharacter(const SavedGameMetadata& selectedChar);
    void OnSelectedCharacterDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& selectedCharData);

    std::string GameDataSelectedEnvironment() const;
    void StringToSelectedEnvironment(const std::string& cloudData, const std::string& localData);
    void StringToSelectedEnvironment(const std::string& localData);
    void LoadSelectedEnvironment();
    void LoadLocalSelectedEnvironment();
    void SaveSelectedEnvironment();
    void SaveLocalSelectedEnvironment();
    void OnSelectedEnvironmentOpened(SavedGameRequestStatus status, const SavedGameMetadata* selectedSkin);
    void LoadSelectedEnvironment(const SavedGameMetadata& selectedSkin);
    void SaveSelectedEnvironment(const SavedGameMetadata& selectedSkin);
    void OnSelectedEnvironmentDataRead(SavedGameRequestStatus status,
                                       const std::vector<std::uint8_t>& selectedSkinData);

    std::string GameDataMusic() const;
    void StringToMusic(const std::string& cloudData, const std::string& localData);
    void StringToMusic(const std::string& localData);
    void LoadMusic();
    void LoadLocalMusic();
    void SaveMusic();
    void SaveLocalMusic();
    void OnMusicOpened(SavedGameRequestStatus status, const SavedGameMetadata* music);
    void LoadMusic(const SavedGameMetadata& music);
    void SaveMusic(const SavedGameMetadata& music);
    void OnMusicDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& musicData);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One cloud record: everything the four records differ in. T is the type of the device value.
    template <class T>
    struct CloudRecord {
        const char* name;  // the saved game's name and the device preference's key
        T localDefault;
        const char* emptyText;  // what an empty saved game stands for
        const char* firstTimeFlag;
        ConflictResolutionStrategy readStrategy;
        bool PlayGamesController::*loaded;
        bool PlayGamesController::*saving;
        T* cloudValue;  // its CloudVariables value
        T minimum;      // the values the game takes from the cloud
        T maximum;
        void (*applyFromCloud)(T value);
        bool endsLoading;  // reconciling it completes the loading indicator
    };

    static const CloudRecord<std::int32_t> COINS;
    static const CloudRecord<std::int32_t> SELECTED_CHARACTER;
    static const CloudRecord<std::int32_t> SELECTED_ENVIRONMENT;
    static const CloudRecord<float> MUSIC;

    template <class T>
    std::string GameData(const CloudRecord<T>& record) const;
    // The record's text as a value the game can take; nothing when it is not a number in range.
    template <class T>
    static std::optional<T> Usable(const CloudRecord<T>& record, const std::string& text);
    // The device's text of the record as a value; nothing when it is not one.
    template <class T>
    static std::optional<T> DeviceValue(const CloudRecord<T>& record, const std::string& text);
    // The device's own value of the record as it is stored; nothing when its entry is gone or is
    // not of the record's kind.
    template <class T>
    static std::optional<T> StoredDeviceValue(const CloudRecord<T>& record);
    // The record's text from the cloud as a value; a text the game cannot take is logged.
    template <class T>
    static std::optional<T> CloudValue(const CloudRecord<T>& record, const std::string& cloudData);
    // The cloud wins with a value while the record's flag is pending or the device has none of its
    // own; otherwise the device wins and its value goes to the cloud.
    template <class T>
    void Reconcile(const CloudRecord<T>& record, std::optional<T> cloudValue, std::optional<T> localValue);
    template <class T>
    void TakeLocal(const CloudRecord<T>& record, const std::string& localData);
    template <class T>
    void Load(const CloudRecord<T>& record);
    template <class T>
    void LoadLocal(const CloudRecord<T>& record);
    template <class T>
    void Save(const CloudRecord<T>& record);
    template <class T>
    void SaveLocal(const CloudRecord<T>& record);
    template <class T>
    void Open(const CloudRecord<T>& record, ConflictResolutionStrategy strategy);
    template <class T>
    void OnOpened(const CloudRecord<T>& record, SavedGameRequestStatus status, const SavedGameMetadata* metadata);
    template <class T>
    void ReadOpened(const CloudRecord<T>& record, const SavedGameMetadata& metadata);
    template <class T>
    void CommitOpened(const CloudRecord<T>& record, const SavedGameMetadata& metadata);
    template <class T>
    void OnDataRead(const CloudRecord<T>& record, SavedGameRequestStatus status, const std::vector<std::uint8_t>& data);
};
