// The game-services account's saved games: the bytes an account folder holds for each cloud
// record (coins, selected car skin, selected environment, volume), and the level and achievements
// the account reports. The input is text, a file a line:
//   saved_games/NAME=BYTES   leaderboards/NAME=BYTES   achievements/NAME=BYTES
// where NAME is letters, digits, '_' and '-', and BYTES may hold \n, \\ and \xHH. A fresh install
// signed in to that account starts (the store with the shipped catalogue, the game flow with as
// many levels as the game has, and the game services, as in the game scene), reads every record
// and applies what it takes through the game's own link; then the values the game keeps must be
// sound: coins not below zero, the selected skins owned skins of their kind, the volume a share of
// full loudness.
#include <cctype>
#include <sstream>
#include <string>

#include "app/bot.h"
#include "core/prefs_settings.h"
#include "engine/platform/files.h"
#include "fuzz_harness.h"
#include "gameplay/game_controller.h"
#include "services/game_services.h"
#include "services/gpgs_ui_controller.h"
#include "services/local_game_services.h"
#include "services/play_games_controller.h"
#include "services/saved_game_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* FOLDERS[] = {"saved_games", "leaderboards", "achievements"};

std::string Unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
        } else if (text[i + 1] == 'n') {
            bytes += '\n';
            ++i;
        } else if (text[i + 1] == 'x' && i + 3 < text.size() + 0 &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i + 1];
            ++i;
        }
    }
    return bytes;
}

std::string Escape(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') text += "\\n";
        else if (c == '\\') text += "\\\\";
        else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else text += c;
    }
    return text;
}

bool IsName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Lines that name no file of the account are passed over.
void WriteAccount(const fs::path& account, std::string_view text) {
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const auto slash = line.find('/'), equals = line.find('=');
        if (slash == std::string::npos || equals == std::string::npos || equals < slash) continue;
        const std::string folder = line.substr(0, slash), name = line.substr(slash + 1, equals - slash - 1);
        if (std::find(std::begin(FOLDERS), std::end(FOLDERS), folder) == std::end(FOLDERS) || !IsName(name)) continue;
        fs::create_directories(account / folder);
        engine::files::WriteAtomic(account / folder / name, Unescape(std::string_view(line).substr(equals + 1)));
    }
}

void CheckSound() {
    fuzz::Check(GameController::CoinsCount() >= 0, "the coins are " + std::to_string(GameController::CoinsCount()));
    const float volume = Velnora::PrefsSettings::GetFloat(Velnora::Key::Volume);
    fuzz::Check(volume >= 0.0f && volume <= 1.0f, "the volume is " + std::to_string(volume));
    if (!StoreController::IsInitialized()) return;
    for (auto [type, id] : {std::pair{StoreProductType::CharacterSkin, StoreController::SelectedCharacterSkinId()},
                            std::pair{StoreProductType::EnvironmentSkin, StoreController::SelectedEnvironmentSkinId()}})
        fuzz::Check(StoreController::IsProductUnlocked(id),
                    "the store selects " + std::to_string(id) + ", which is not owned");
}

}  // namespace

namespace fuzz {

void WriteSeeds(const fs::path& folder) {
    // What the game itself commits to an account: a bot's run signed in, read back from the folder.
    const fs::path account = FreshFolder("seed-account");
    GameSession::Options options = HeadlessOptions(FreshFolder("seed-data"));
    options.account = account;
    PlayGame(options, 3000, [](HeadlessDriver& driver) { Bot(driver).Play(); });
    std::string text;
    for (const char* sub : FOLDERS)
        if (fs::is_directory(account / sub))
            for (const auto& entry : fs::directory_iterator(account / sub))
                text += std::string(sub) + "/" + entry.path().filename().string() + "=" +
                        Escape(engine::files::ReadAll(entry.path()).value_or("")) + "\n";
    WriteSeed(folder, "bot_run", text);
    // An account another install has played further: a reinstall restores it.
    WriteSeed(folder, "reinstall",
              std::string("saved_games/settings_CoinsCountID=250\nsaved_games/settings_CarSkinID=2\n"
                          "saved_games/settings_EnvironmentSkinID=11\nsaved_games/settings_Volume=0.5\n"
                          "leaderboards/") +
                  PlayGamesController::LEADERBOARD_ID + "=4\n");
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::InputScope scope;
    const fs::path account = fuzz::FreshFolder("account");
    WriteAccount(account, fuzz::Text(bytes, size));
    fuzz::StoreRun run(fuzz::FreshFolder("data"));
    run.CreateStore();
    run.CreateGame(fuzz::EmptyLevels());
    LocalGameServices& services = GameServices::UseAccount(account);
    engine::GameObject* cloud = engine::GameObject::Create("GameServices");
    cloud->AddComponent<PlayGamesController>();
    cloud->AddComponent<SavedGameManager>();
    cloud->AddComponent<GPGSUIController>();
    run.Engine().RunFrame();
    for (int i = 0; i < 30 && services.PendingCount() > 0; ++i) run.Engine().RunFrame();
    CheckSound();
    return 0;
}
