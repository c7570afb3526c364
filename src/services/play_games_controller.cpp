/*
 * Keeps four values of the player, the coins, two selected skins and the volume, in step between
 * the device's preferences and one saved game each, and passes on sign-in, leaderboard and
 * achievement calls. A CloudRecord describes each value, and the same templates serve them all.
 * Load and Save both begin with Open; OnOpened then reads or commits, depending on the record's
 * saving field, and a read ends in Reconcile, which picks the account's or the device's value and
 * may start a save. CloudVariables holds the current values throughout. The first-time flags
 * decide who wins, and a record goes to the cloud only once its loaded field is set.
 */
#include "services/play_games_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/base/statics.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/scene/time.h"
#include "services/cloud_game_link.h"
#include "services/cloud_variables.h"
#include "services/game_services.h"
#include "services/saved_game_manager.h"

namespace {

PlayGamesController* instance = nullptr;
engine::StaticReset resetInstance([] { instance = nullptr; });

// How fast the loading indicator fills while a restore runs, per second.
constexpr float BLINK_FILL_SPEED = 0.2f;

// A flag of 1 means that the account's value is still to be taken on this install, 0 that this has
// been done. Awake creates missing flags, and GetPlayerLevelFromLeaderboard sets them all back to
// 1 for a restore.
constexpr const char* FIRST_TIME_FLAGS[] = {
    PlayGamesController::FIRST_TIME_COINS,
    PlayGamesController::FIRST_TIME_SELECTED_CHARACTER,
    PlayGamesController::FIRST_TIME_SELECTED_ENVIRONMENT,
    PlayGamesController::FIRST_TIME_MUSIC,
    PlayGamesController::FIRST_TIME_UNLOCKED_CHARACTERS,
};

GameServicesSdk& Sdk() { return GameServices::Sdk(); }

// The device values: integer entries, and the volume as a float entry.
std::int32_t ReadLocal(const char* key, std::int32_t fallback) { return engine::Prefs::GetInt(key, fallback); }
float ReadLocal(const char* key, float fallback) { return engine::Prefs::GetFloat(key, fallback); }
// The overload follows the record's type, so an integer record always writes an integer entry.
// StoredDeviceValue relies on this, as it accepts an entry only of exactly that type.
void WriteLocal(const char* key, std::int32_t value) { engine::Prefs::SetInt(key, value); }
void WriteLocal(const char* key, float value) { engine::Prefs::SetFloat(key, value); }

// A record's text: plain decimal digits, a minus sign when negative.
std::string ToText(std::int32_t value) { return std::to_string(value); }
std::string ToText(float value) { return engine::NumberToText(value); }

// A record's text as a number; nothing when it is not one from end to end.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    auto [end, error] = engine::TextToNumber(text.data(), text.data() + text.size(), value);
    // The end is compared as well, so "12x" is not taken for 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::uint8_t> AsciiBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// The name serves both as the preferences key and as the saved game's name, so changing it would
// lose sight of both copies. The number 0 is used when the device has no entry, the text "0" when
// the saved game is empty. The two limits apply to what comes from the cloud.
const PlayGamesController::CloudRecord<std::int32_t> PlayGamesController::COINS{
    "settings_CoinsCountID",
    0,
    "0",
    FIRST_TIME_COINS,
    ConflictResolutionStrategy::UseOriginal,
    &PlayGamesController::isCoinsLoaded,
    &PlayGamesController::isSavingCoins,
    &CloudVariables::coins,
    0,  // a balance the account holds is never below zero
    std::numeric_limits<std::int32_t>::max(),
    [](std::int32_t value) { CloudGameLink::Current().SetCoinsFromCloud(value); },
    false,
};

// The limits span the whole integer range, so only text that is no number is refused here; whether
// the id makes sense is left to the call that applies it.
const PlayGamesController::CloudRecord<std::int32_t> PlayGamesController::SELECTED_CHARACTER{
    "settings_CarSkinID",
    1,
    "1",
    FIRST_TIME_SELECTED_CHARACTER,
    ConflictResolutionStrategy::UseUnmerged,
    &PlayGamesController::isSelectedCharacterLoaded,
    &PlayGamesController::isSavingSelectedCharacter,
    &CloudVariables::selectedCarId,
    std::numeric_limits<std::int32_t>::min(),  // the store checks the id is an owned car skin
    std::numeric_limits<std::int32_t>::max(),
    [](std::int32_t value) {
        CloudGameLink::Current().SetSelectedProductSkinIDFromCloud(StoreProductType::CharacterSkin, value);
    },
    false,
};

// The closing true marks the record that ends the loading indicator: Reconcile fills the bar for
// it, and its loaded field is what Update waits for.
const PlayGamesController::CloudRecord<std::int32_t> PlayGamesController::SELECTED_ENVIRONMENT{
    "settings_EnvironmentSkinID",
    10,
    "10",
    FIRST_TIME_SELECTED_ENVIRONMENT,
    ConflictResolutionStrategy::UseUnmerged,
    &PlayGamesController::isSelectedEnvironmentLoaded,
    &PlayGamesController::isSavingSelectedEnvironment,
    &CloudVariables::selectedSkinId,
    std::numeric_limits<std::int32_t>::min(),  // the store checks the id is an owned environment skin
    std::numeric_limits<std::int32_t>::max(),
    [](std::int32_t value) {
        CloudGameLink::Current().SetSelectedProductSkinIDFromCloud(StoreProductType::EnvironmentSkin, value);
    },
    true,
};

// For this record the limits hold for the device's own value too, because DeviceValue checks float
// records against them.
const PlayGamesController::CloudRecord<float> PlayGamesController::MUSIC{
    "settings_Volume",
    1.0f,
    "1",
    FIRST_TIME_MUSIC,
    ConflictResolutionStrategy::UseOriginal,
    &PlayGamesController::isMusicLoaded,
    &PlayGamesController::isSavingMusic,
    &CloudVariables::music,
    0.0f,  // the volume is a share of full loudness
    1.0f,
    [](float value) { CloudGameLink::Current().SetVolume(value); },
    false,
};

PlayGamesController* PlayGamesController::Instance() { return instance; }

// ---- lifecycle -------------------------------------------------------------------------------

void PlayGamesController::Awake() {
    // The first controller to wake stays the registered one; a second does not replace it.
    if (!instance) instance = this;
    // Only missing flags are created. Setting them unconditionally would undo a consumed flag at
    // every start and let the account win again.
    for (const char* flag : FIRST_TIME_FLAGS)
        if (!engine::Prefs::HasKey(flag)) engine::Prefs::SetInt(flag, 1);
}

void PlayGamesController::Start() {
    // The device's values come first, so that the game has something to work with while the
    // sign-in is under way, and keeps it when the sign-in fails.
    LoadLocalCoins();
    LoadLocalSelectedCharacter();
    LoadLocalSelectedEnvironment();
    LoadLocalMusic();
    // The answer comes in a later frame, when this controller may be destroyed; the reference then
    // gives null and the answer is dropped.
    engine::Ref<PlayGamesController> self(this);
    Sdk().SignInSilently([self](SignInStatus status) {
        if (PlayGamesController* controller = self.Get()) controller->ProcessAuthentication(status);
    });
}

void PlayGamesController::Update() {
    if (isLoadingData) {
        if (isSelectedEnvironmentLoaded) {
            isLoadingData = false;
        } else if (engine::Image* blink = BlinkIMG.Get()) {
            // At 0.2 per second the bar fills in 5 seconds, then starts again from 0 until the
            // restore is over.
            float fill = blink->FillAmount() + BLINK_FILL_SPEED * engine::Time::DeltaTime();
            blink->SetFillAmount(fill >= 1.0f ? 0.0f : fill);
        }
    }
    if (engine::Application::BackKeyPressed()) engine::Application::Quit();
}

void PlayGamesController::OnDestroy() {
    // A controller that was never registered must not clear the pointer of the one that is.
    if (instance == this) instance = nullptr;
}

// ---- sign-in, leaderboard, achievements ------------------------------------------------------

void PlayGamesController::SignInUser() {
    engine::Ref<PlayGamesController> self(this);
    Sdk().SignInInteractively([self](SignInStatus status) {
        if (PlayGamesController* controller = self.Get()) controller->ProcessAuthentication(status);
    });
}

void PlayGamesController::ProcessAuthentication(SignInStatus status) {
    // Nothing to undo on failure: Start has already loaded the device's values.
    if (status != SignInStatus::Success) return;
    // Without a network the restore waits for the next run.
    if (GameServices::IsInternetReachable())
        if (SavedGameManager* manager = SavedGameManager::Instance()) manager->Load();
    engine::Log::Info(ToString(status));
}

void PlayGamesController::GetPlayerLevelFromLeaderboard() {
    // Compares how far this install has come with the account's score. With levels 7 and 6 in the
    // game and 8 posted earlier, the install counts as being at 8: a score of 8 or less is
    // answered by posting 8 again, while a score of 12 starts a restore to level 12.
    CloudGameLink& game = CloudGameLink::Current();
    // A level this install has posted itself is no sign of another install, even when the game
    // was killed on the win screen before its own counter moved on.
    std::int32_t level =
        std::max({game.ActualLevelId(), game.CurrentLevelId(), engine::Prefs::GetInt(POSTED_LEVEL, 0)});
    if (Sdk().IsSignedIn()) {
        engine::Ref<PlayGamesController> self(this);
        Sdk().LoadScores(LEADERBOARD_ID, LeaderboardStart::PlayerCentered, 1, LeaderboardCollection::Public,
                         LeaderboardTimeSpan::AllTime, [self, level](const LeaderboardScoreData& scores) {
                             PlayGamesController* controller = self.Get();
                             // Without a score there is nothing to compare, so nothing is posted
                             // and no restore begins.
                             if (!controller || !scores.playerScore) return;
                             std::int64_t score = *scores.playerScore;
                             if (score <= level) {
                                 PostToLeaderboard(level);
                                 return;
                             }
                             // The account has been further than this install: a reinstall or a
                             // second phone. The reads still to come restore the account's values;
                             // the flags go first, so that a kill before the level is taken leaves
                             // the next start to restore again rather than to push this install's
                             // values over the account's.
                             for (const char* flag : FIRST_TIME_FLAGS) engine::Prefs::SetInt(flag, 1);
                             // Update animates the indicator from here on, until the environment
                             // record has been loaded.
                             controller->isLoadingData = true;
                             // The score has 64 bits and the level 32, so it is capped before the
                             // cast; a larger number would otherwise wrap.
                             CloudGameLink::Current().SetLevelFromCloud(static_cast<std::int32_t>(
                                 std::min<std::int64_t>(score, std::numeric_limits<std::int32_t>::max())));
                         });
    }
    // Called without waiting for the score, and also when nobody is signed in. It comes after
    // LoadScores so that the score is asked for first.
    if (SavedGameManager* manager = SavedGameManager::Instance()) manager->FetchSavedGameData();
}

void PlayGamesController::LoadUnlockedCharacters() {
    if (engine::Prefs::GetInt(FIRST_TIME_UNLOCKED_CHARACTERS, 1) != 1) return;
    if (!Sdk().IsSignedIn()) {
        // Without an account there is nothing to restore, so the flag is consumed; a later call
        // asks again only if the flag has been set back to 1.
        engine::Prefs::SetInt(FIRST_TIME_UNLOCKED_CHARACTERS, 0);
        return;
    }
    // The flag is consumed once the answer is in the store: a game killed before then asks again.
    Sdk().LoadAchievements([](const std::vector<AchievementState>& achievements) {
        if (achievements.empty()) {
            engine::Log::Info("No achievements returned");
        } else {
            CloudGameLink& game = CloudGameLink::Current();
            // Achievements that are not completed, or that belong to no product, are passed over.
            for (const AchievementState& achievement : achievements)
                if (achievement.completed)
                    if (std::optional<std::int32_t> product = game.ProductOfAchievement(achievement.id))
                        game.UnlockProductFromCloud(*product);
        }
        // The flag goes last and the preferences are saved at once, so that it is not stored as
        // consumed ahead of the unlocks.
        engine::Prefs::SetInt(FIRST_TIME_UNLOCKED_CHARACTERS, 0);
        engine::Prefs::Save();
    });
}

void PlayGamesController::PostToLeaderboard(std::int64_t newScore) {
    // A score that is not sent must not be noted as posted either, so this comes before the entry
    // is written.
    if (newScore > MAX_LEADERBOARD_SCORE || !Sdk().IsSignedIn()) return;
    // Kept before the score leaves, so that this install knows its own score on the leaderboard.
    if (newScore > engine::Prefs::GetInt(POSTED_LEVEL, 0))
        engine::Prefs::SetInt(POSTED_LEVEL, static_cast<int>(newScore));
    // A failure is only logged, and the noted level stays. GetPlayerLevelFromLeaderboard includes
    // that level in its comparison and posts again when the account's score is not above it.
    Sdk().SubmitScore(newScore, LEADERBOARD_ID, [](bool success) {
        if (success) engine::Log::Info("Posted new score to leaderboard");
        else engine::Log::Error("Unable to post new score to leaderboard");
    });
}

void PlayGamesController::ShowLeaderboardUI() {
    if (Sdk().IsSignedIn()) Sdk().ShowLeaderboard(LEADERBOARD_ID);
}

void PlayGamesController::UnlockAchievement(const std::string& id) {
    if (!Sdk().IsSignedIn()) {
        engine::Log::Info("Achievement Not Authenticated EDITOR " + id);
        return;
    }
    // 100 percent completes the achievement. No callback is given, so nothing here learns of a
    // failure.
    Sdk().ReportAchievementProgress(id, 100.0, nullptr);
}

void PlayGamesController::RevealAchievement(const std::string& id) {
    // A progress of 0 makes a hidden achievement visible without completing it.
    Sdk().ReportAchievementProgress(id, 0.0, nullptr);
}

void PlayGamesController::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    Sdk().IncrementAchievement(id, stepsToIncrement, nullptr);
}

void PlayGamesController::ShowAchievementsUI() { Sdk().ShowAchievements(); }

// Runs after failed commits too, with null metadata, and does no more than log. No retry is needed
// for the device's sake, because CommitOpened writes the preferences before it sends the commit.
void PlayGamesController::OnSavedGameDataWritten(SavedGameRequestStatus status, const SavedGameMetadata* metadata) {
    engine::Log::Warning(std::string(ToString(status)) + " ...  " + (metadata ? metadata->fileName : std::string()) +
                         "\n" + std::to_string(CloudVariables::coins) + "\n" +
                         std::to_string(CloudVariables::selectedCarId) + "\n" +
                         std::to_string(CloudVariables::selectedSkinId));
}

// ---- one cloud record ------------------------------------------------------------------------

template <class T>
std::string PlayGamesController::GameData(const CloudRecord<T>& record) const {
    return ToText(*record.cloudValue);
}

// For the coins "250" passes and "-5" gives nothing; for the volume "1.5" gives nothing. The
// comparison is written as a negated "in range" because NaN fails both halves and is refused that
// way.
template <class T>
std::optional<T> PlayGamesController::Usable(const CloudRecord<T>& record, const std::string& text) {
    std::optional<T> value = ParseNumber<T>(text);
    if (value && !(*value >= record.minimum && *value <= record.maximum)) return std::nullopt;  // NaN too
    return value;
}

template <class T>
std::optional<T> PlayGamesController::DeviceValue(const CloudRecord<T>& record, const std::string& text) {
    // The device's own values are taken as they are (a balance may go below zero), but for the
    // volume, the only float record, which the sound can use in its range only.
    if constexpr (std::is_same_v<T, float>) return Usable(record, text);
    else return ParseNumber<T>(text);
}

// Text that gives no usable value leaves the current one alone. Flags and preferences are not
// touched.
template <class T>
void PlayGamesController::TakeLocal(const CloudRecord<T>& record, const std::string& localData) {
    if (std::optional<T> value = DeviceValue(record, localData)) *record.cloudValue = *value;
}

// The value takes the way through text so that it passes the same checks as any other, which for
// the volume includes the range. A missing entry counts as the record's default.
template <class T>
void PlayGamesController::LoadLocal(const CloudRecord<T>& record) {
    TakeLocal(record, ToText(ReadLocal(record.name, record.localDefault)));
}

// Unlike LoadLocal this reports a missing entry as nothing instead of the default, since Reconcile
// must know whether the device really has a value. An entry of another type counts as missing too.
template <class T>
std::optional<T> PlayGamesController::StoredDeviceValue(const CloudRecord<T>& record) {
    std::optional<engine::PrefsStore::Value> entry = engine::Prefs::GetEntry(record.name);
    const T* value = entry ? std::get_if<T>(&*entry) : nullptr;
    return value ? DeviceValue(record, ToText(*value)) : std::nullopt;
}

template <class T>
std::optional<T> PlayGamesController::CloudValue(const CloudRecord<T>& record, const std::string& cloudData) {
    std::optional<T> value = Usable(record, cloudData);
    if (!value) {
        // The second parse only picks the message: "-5" for the coins is quoted as out of range,
        // while text that is no number is not copied into the log.
        const bool number = ParseNumber<T>(cloudData).has_value();
        engine::Log::Warning(std::string("[PlayGamesController]: The saved game ") + record.name + " holds " +
                             (number ? cloudData + ", which is out of range" : "no decimal number") +
                             "; keeping the device value");
    }
    return value;
}

// Say the account has 500 coins and the device 200. With the flag at 1 the 500 is applied, the
// flag drops to 0 and nothing is saved. With the flag at 0 the 200 stays and is sent to the
// account, but if the device's entry is missing the 500 is taken after all. With neither value
// usable the record's default is used and saved, and the flag stays as it is.
template <class T>
void PlayGamesController::Reconcile(const CloudRecord<T>& record, std::optional<T> cloudValue,
                                    std::optional<T> localValue) {
    if (record.endsLoading)
        if (engine::Image* blink = BlinkIMG.Get()) blink->SetFillAmount(1.0f);
    // A device without a value of its own (its entry gone or damaged) has nothing to win with.
    if (cloudValue && (engine::Prefs::GetInt(record.firstTimeFlag, 1) == 1 || !localValue)) {
        // The cloud wins; nothing goes back. The value is on the device before the flag is
        // consumed: a kill in between leaves the next start to take it again.
        *record.cloudValue = *cloudValue;
        record.applyFromCloud(*cloudValue);
        engine::Prefs::SetInt(record.firstTimeFlag, 0);
        this->*record.loaded = true;
        return;
    }
    // The device wins and its value goes to the cloud.
    *record.cloudValue = localValue.value_or(record.localDefault);
    // Must be set before the call below: Save writes only to the device while the record counts as
    // not loaded.
    this->*record.loaded = true;
    Save(record);
}

template <class T>
void PlayGamesController::Load(const CloudRecord<T>& record) {
    // The loaded field is left alone here, so a record never read from the account is not sent to
    // it later either.
    if (!Sdk().IsSignedIn()) {
        LoadLocal(record);
        return;
    }
    // OnOpened looks at this field when the answer arrives, so it has to be cleared before the
    // open is asked for.
    this->*record.saving = false;
    Open(record, record.readStrategy);
}

template <class T>
void PlayGamesController::Save(const CloudRecord<T>& record) {
    // Nothing goes to the cloud before the record has been read from it once in this run.
    if (this->*record.loaded && Sdk().IsSignedIn()) {
        this->*record.saving = true;
        // The device's copy is not written here but when the open is answered: by CommitOpened if
        // it succeeded, by SaveLocal if not.
        Open(record, ConflictResolutionStrategy::UseUnmerged);
    } else {
        SaveLocal(record);
    }
}

template <class T>
void PlayGamesController::SaveLocal(const CloudRecord<T>& record) {
    WriteLocal(record.name, *record.cloudValue);
}

template <class T>
void PlayGamesController::Open(const CloudRecord<T>& record, ConflictResolutionStrategy strategy) {
    engine::Ref<PlayGamesController> self(this);
    // The record is captured by reference, which holds because the records are static objects and
    // outlive any request.
    Sdk().OpenSavedGame(record.name, DataSource::ReadNetworkOnly, strategy,
                        [self, &record](SavedGameRequestStatus status, const SavedGameMetadata* metadata) {
                            if (PlayGamesController* controller = self.Get())
                                controller->OnOpened(record, status, metadata);
                        });
}

template <class T>
void PlayGamesController::OnOpened(const CloudRecord<T>& record, SavedGameRequestStatus status,
                                   const SavedGameMetadata* metadata) {
    // One saving field per record: whichever request came last decides what the open is for.
    bool opened = status == SavedGameRequestStatus::Success && metadata;
    // A failed open falls back to the device on either side: a save is kept in the preferences,
    // and a load takes the value found there without marking the record as loaded.
    if (this->*record.saving) {
        if (opened) CommitOpened(record, *metadata);
        else SaveLocal(record);
    } else {
        if (opened) ReadOpened(record, *metadata);
        else LoadLocal(record);
    }
}

template <class T>
void PlayGamesController::ReadOpened(const CloudRecord<T>& record, const SavedGameMetadata& metadata) {
    engine::Ref<PlayGamesController> self(this);
    Sdk().ReadSavedGameData(metadata,
                            [self, &record](SavedGameRequestStatus status, const std::vector<std::uint8_t>& data) {
                                if (PlayGamesController* controller = self.Get())
                                    controller->OnDataRead(record, status, data);
                            });
}

template <class T>
void PlayGamesController::CommitOpened(const CloudRecord<T>& record, const SavedGameMetadata& metadata) {
    // The value is taken now, not when Save was called, so a change made while the open was under
    // way goes along.
    std::string text = GameData(record);
    // The device gets the value before the cloud is asked, so a failed commit or a killed game
    // still leaves it stored here.
    WriteLocal(record.name, *record.cloudValue);
    engine::Ref<PlayGamesController> self(this);
    Sdk().CommitSavedGame(metadata, SavedGameMetadataUpdate{}, AsciiBytes(text),
                          [self](SavedGameRequestStatus status, const SavedGameMetadata* written) {
                              if (PlayGamesController* controller = self.Get())
                                  controller->OnSavedGameDataWritten(status, written);
                          });
}

template <class T>
void PlayGamesController::OnDataRead(const CloudRecord<T>& record, SavedGameRequestStatus status,
                                     const std::vector<std::uint8_t>& data) {
    // A failed read leaves the record unloaded.
    if (status != SavedGameRequestStatus::Success) return;
    // Checked before the bytes are made into text. Such a record counts as having no cloud value,
    // so the device's value, or the default, is used and saved in its place.
    if (data.size() > MAX_RECORD_SIZE) {
        engine::Log::Warning(std::string("[PlayGamesController]: The saved game ") + record.name + " is " +
                             std::to_string(data.size()) + " bytes long, more than a record ever holds" +
                             "; keeping the device value");
        Reconcile(record, std::optional<T>(), StoredDeviceValue(record));
        return;
    }
    // An empty saved game is not an error: it stands for the record's empty text, "0" for the
    // coins, and is then weighed like any other value.
    std::string cloudData = data.empty() ? std::string(record.emptyText) : std::string(data.begin(), data.end());
    Reconcile(record, CloudValue(record, cloudData), StoredDeviceValue(record));
}

// ---- the operations of each record -----------------------------------------------------------

std::string PlayGamesController::GameDataCoins() const { return GameData(COINS); }
// Here the device's side comes from the caller's text instead of the preferences. Text that is no
// number counts as the device having no value, and a usable cloud value then wins whatever the
// flag says.
void PlayGamesController::StringToCoins(const std::string& cloudData, const std::string& localData) {
    Reconcile(COINS, CloudValue(COINS, cloudData), DeviceValue(COINS, localData));
}
// The form with one text has nothing to weigh: it sets the current value and starts no save.
void PlayGamesController::StringToCoins(const std::string& localData) { TakeLocal(COINS, localData); }
// Without an argument this starts the whole load, beginning with the open; the form taking
// metadata further down enters after the open and only reads. SaveCoins comes in the same two
// forms, and so do the other records' operations.
void PlayGamesController::LoadCoins() { Load(COINS); }
void PlayGamesController::LoadLocalCoins() { LoadLocal(COINS); }
void PlayGamesController::SaveCoins() { Save(COINS); }
void PlayGamesController::SaveLocalCoins() { SaveLocal(COINS); }
// Whether this reads or commits depends on isSavingCoins at the moment the answer arrives.
void PlayGamesController::OnCoinsOpened(SavedGameRequestStatus status, const SavedGameMetadata* coins) {
    OnOpened(COINS, status, coins);
}
void PlayGamesController::LoadCoins(const SavedGameMetadata& coins) { ReadOpened(COINS, coins); }
void PlayGamesController::SaveCoins(const SavedGameMetadata& coins) { CommitOpened(COINS, coins); }
void PlayGamesController::OnCoinsDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& coinsData) {
    OnDataRead(COINS, status, coinsData);
}

std::string PlayGamesController::GameDataSelectedCharacter() const { return GameData(SELECTED_CHARACTER); }
void PlayGamesController::StringToSelectedCharacter(const std::string& cloudData, const std::string& localData) {
    Reconcile(SELECTED_CHARACTER, CloudValue(SELECTED_CHARACTER, cloudData),
              DeviceValue(SELECTED_CHARACTER, localData));
}
void PlayGamesController::StringToSelectedCharacter(const std::string& localData) {
    TakeLocal(SELECTED_CHARACTER, localData);
}
void PlayGamesController::LoadSelectedCharacter() { Load(SELECTED_CHARACTER); }
// With no entry on the device the current id becomes 1, the record's default.
void PlayGamesController::LoadLocalSelectedCharacter() { LoadLocal(SELECTED_CHARACTER); }
void PlayGamesController::SaveSelectedCharacter() { Save(SELECTED_CHARACTER); }
// Writes the device's copy only, whether or not the player is signed in.
void PlayGamesController::SaveLocalSelectedCharacter() { SaveLocal(SELECTED_CHARACTER); }
void PlayGamesController::OnSelectedCharacterOpened(SavedGameRequestStatus status,
                                                    const SavedGameMetadata* selectedChar) {
    OnOpened(SELECTED_CHARACTER, status, selectedChar);
}
void PlayGamesController::LoadSelectedCharacter(const SavedGameMetadata& selectedChar) {
    ReadOpened(SELECTED_CHARACTER, selectedChar);
}
void PlayGamesController::SaveSelectedCharacter(const SavedGameMetadata& selectedChar) {
    CommitOpened(SELECTED_CHARACTER, selectedChar);
}
void PlayGamesController::OnSelectedCharacterDataRead(SavedGameRequestStatus status,
                                                      const std::vector<std::uint8_t>& selectedCharData) {
    OnDataRead(SELECTED_CHARACTER, status, selectedCharData);
}

std::string PlayGamesController::GameDataSelectedEnvironment() const { return GameData(SELECTED_ENVIRONMENT); }
void PlayGamesController::StringToSelectedEnvironment(const std::string& cloudData, const std::string& localData) {
    Reconcile(SELECTED_ENVIRONMENT, CloudValue(SELECTED_ENVIRONMENT, cloudData),
              DeviceValue(SELECTED_ENVIRONMENT, localData));
}
void PlayGamesController::StringToSelectedEnvironment(const std::string& localData) {
    TakeLocal(SELECTED_ENVIRONMENT, localData);
}
void PlayGamesController::LoadSelectedEnvironment() { Load(SELECTED_ENVIRONMENT); }
// With no entry on the device the current id becomes 10.
void PlayGamesController::LoadLocalSelectedEnvironment() { LoadLocal(SELECTED_ENVIRONMENT); }
void PlayGamesController::SaveSelectedEnvironment() { Save(SELECTED_ENVIRONMENT); }
void PlayGamesController::SaveLocalSelectedEnvironment() { SaveLocal(SELECTED_ENVIRONMENT); }
void PlayGamesController::OnSelectedEnvironmentOpened(SavedGameRequestStatus status,
                                                      const SavedGameMetadata* selectedSkin) {
    OnOpened(SELECTED_ENVIRONMENT, status, selectedSkin);
}
void PlayGamesController::LoadSelectedEnvironment(const SavedGameMetadata& selectedSkin) {
    ReadOpened(SELECTED_ENVIRONMENT, selectedSkin);
}
void PlayGamesController::SaveSelectedEnvironment(const SavedGameMetadata& selectedSkin) {
    CommitOpened(SELECTED_ENVIRONMENT, selectedSkin);
}
// After a successful read the record counts as loaded, which lets Update end the loading. A failed
// read does not, so the indicator keeps running.
void PlayGamesController::OnSelectedEnvironmentDataRead(SavedGameRequestStatus status,
                                                        const std::vector<std::uint8_t>& selectedSkinData) {
    OnDataRead(SELECTED_ENVIRONMENT, status, selectedSkinData);
}

std::string PlayGamesController::GameDataMusic() const { return GameData(MUSIC); }
// Both texts are held to the range from 0 to 1. A device text of "1.5" therefore counts as
// missing, and a usable cloud volume is taken even when the flag is already consumed.
void PlayGamesController::StringToMusic(const std::string& cloudData, const std::string& localData) {
    Reconcile(MUSIC, CloudValue(MUSIC, cloudData), DeviceValue(MUSIC, localData));
}
// A text such as "1.5" leaves the current volume as it is; it is not cut down to 1.
void PlayGamesController::StringToMusic(const std::string& localData) { TakeLocal(MUSIC, localData); }
void PlayGamesController::LoadMusic() { Load(MUSIC); }
void PlayGamesController::LoadLocalMusic() { LoadLocal(MUSIC); }
void PlayGamesController::SaveMusic() { Save(MUSIC); }
void PlayGamesController::SaveLocalMusic() { SaveLocal(MUSIC); }
void PlayGamesController::OnMusicOpened(SavedGameRequestStatus status, const SavedGameMetadata* music) {
    OnOpened(MUSIC, status, music);
}
void PlayGamesController::LoadMusic(const SavedGameMetadata& music) { ReadOpened(MUSIC, music); }
void PlayGamesController::SaveMusic(const SavedGameMetadata& music) { CommitOpened(MUSIC, music); }
void PlayGamesController::OnMusicDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& musicData) {
    OnDataRead(MUSIC, status, musicData);
}
