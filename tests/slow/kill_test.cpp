// Phones kill games at any moment. The bot plays on one install signed in to one account and is
// killed with SIGKILL at random moments; after every kill the next start must still have every coin,
// level and skin that was on disk before the kill.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/serializer.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/sqlite/sqlite_prefs_store.h"
#include "store/store_save_data.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 100;
// The bot is killed this long after its start: from the middle of start-up to a level or two of play.
constexpr int EARLIEST_KILL_MS = 100;
constexpr int LATEST_KILL_MS = 2800;
// The bot's account answers like a slow network, so that kills land while requests are on their way.
constexpr int BOT_ACCOUNT_LATENCY = 30;  // frames
// The start after a kill runs this many frames: enough for the account's answers to be reconciled.
constexpr int CHECK_FRAMES = 60;

// Skins bought before the test starts, besides the defaults: two cars and an environment.
const std::vector<std::int32_t> BOUGHT = {3, 5, 12};
constexpr std::int32_t SELECTED_CAR = 5;
constexpr std::int32_t SELECTED_ENVIRONMENT = 12;

// What the player has on the install, as the files on disk hold it.
struct Progress {
    std::int32_t coins = 0;
    std::int32_t level = 0;
    std::set<std::int32_t> owned;
    std::int32_t car = 0;
    std::int32_t environment = 0;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    out << "coins " << p.coins << ", level " << p.level << ", car " << p.car << ", environment " << p.environment
        << ", owned {";
    for (std::int32_t id : p.owned) out << " " << id;
    return out << " }";
}

// The preferences are read from a copy (with its journal, which rolls back a write cut short), so
// the install's own file stays exactly as the kill left it.
Progress ReadProgress(const fs::path& data, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-journal"})
        if (fs::exists(data / name)) fs::copy_file(data / name, scratch / name);
    Progress progress;
    {
        engine::SqlitePrefsStore prefs(scratch / "prefs.sqlite");
        progress.coins = prefs.GetInt("settings_CoinsCountID", 0);
        progress.level = prefs.GetInt("settings_CurrentLevelID", 0);
    }
    StoreSaveData store =
        Velnora::Serializer::BinaryDeserializeFromPath<StoreSaveData>((data / "StoreData.dat").string(), false);
    progress.owned = {store.unlockedProductsIds.begin(), store.unlockedProductsIds.end()};
    progress.car = store.selectedCharacterSkinId;
    progress.environment = store.selectedEnvironmentSkinId;
    return progress;
}

// Starts the game with these arguments, its output going to `log`.
pid_t Launch(const std::vector<std::string>& arguments, const fs::path& log) {
    std::vector<char*> argv;
    std::string program = LOTBREAK_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

std::string Tail(const fs::path& log) {
    std::string text = engine::files::ReadAll(log).value_or("");
    return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

// Lines the game logged as errors.
std::vector<std::string> ErrorLines(const fs::path& log) {
    std::vector<std::string> errors;
    std::istringstream lines(engine::files::ReadAll(log).value_or(""));
    for (std::string line; std::getline(lines, line);)
        if (line.find("error: ") != std::string::npos || line.find("ERROR") != std::string::npos)
            errors.push_back(line);
    return errors;
}

// One run of the game to its end; the state it dumped when it quit.
nlohmann::json RunToEnd(const std::vector<std::string>& arguments, const fs::path& dump, const fs::path& log) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--dump", dump.string()});
    pid_t pid = Launch(all, log);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed:\n" << Tail(log);
    std::ifstream in(dump);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// What the game shows after its start, from its dump.
Progress Shown(const nlohmann::json& dump) {
    Progress progress;
    if (!dump.is_object()) return progress;
    progress.coins = dump["game"]["CoinsCount"];
    progress.level = dump["game"]["CurrentLevelId"];
    for (std::int32_t id : dump["store"]["unlockedProductsIds"]) progress.owned.insert(id);
    progress.car = dump["store"]["selectedCharacterSkinId"];
    progress.environment = dump["store"]["selectedEnvironmentSkinId"];
    return progress;
}

// Nothing of `before` is missing from `after`: the bot only ever earns coins, wins levels and
// keeps its skins.
void ExpectNothingLost(const Progress& before, const Progress& after, const std::string& when) {
    EXPECT_GE(after.coins, before.coins) << when << ": coins lost\n  before: " << before << "\n  after:  " << after;
    EXPECT_GE(after.level, before.level) << when << ": levels lost\n  before: " << before << "\n  after:  " << after;
    EXPECT_TRUE(std::includes(after.owned.begin(), after.owned.end(), before.owned.begin(), before.owned.end()))
        << when << ": skins lost\n  before: " << before << "\n  after:  " << after;
    EXPECT_EQ(after.car, before.car) << when << ": car skin changed\n  before: " << before << "\n  after:  " << after;
    EXPECT_EQ(after.environment, before.environment)
        << when << ": environment skin changed\n  before: " << before << "\n  after:  " << after;
}

TEST(KillAtRandomMoments, TheNextStartHasEverythingSavedBeforeTheKill) {
    engine::Log::SetEchoToStderr(false);
    TempFolder work;
    const fs::path data = work.Path() / "data";
    const fs::path account = work.Path() / "account";
    const fs::path scratch = work.Path() / "scratch";
    fs::create_directories(account);
    // The game's content with an interstitial at every level change (the shipped one waits 30 s
    // between them, longer than a run here): the win screen then stays up while the ad shows.
    const fs::path content = work.Path() / "content";
    fs::copy(LOTBREAK_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        nlohmann::json ads = nlohmann::json::parse(*engine::files::ReadAll(content / "ads_settings.json"));
        ads["interstitialShowingDelay"] = 0;
        engine::files::WriteAtomic(content / "ads_settings.json", ads.dump(2));
    }
    const std::vector<std::string> install = {"--headless",  "--content", content.string(), "--data-dir",
                                              data.string(), "--account", account.string()};
    auto with = [&install](std::vector<std::string> more) {
        more.insert(more.begin(), install.begin(), install.end());
        return more;
    };

    // A first start signs in and takes the (empty) account; then the player has bought skins.
    RunToEnd(with({"--frames", std::to_string(CHECK_FRAMES)}), work.Path() / "first.json", work.Path() / "first.log");
    StoreSaveData store =
        Velnora::Serializer::BinaryDeserializeFromPath<StoreSaveData>((data / "StoreData.dat").string(), false);
    for (std::int32_t id : BOUGHT) store.UnlockProductFromCloud(id);
    store.selectedCharacterSkinId = SELECTED_CAR;
    store.selectedEnvironmentSkinId = SELECTED_ENVIRONMENT;
    Velnora::Serializer::BinarySerializeToPath(store, (data / "StoreData.dat").string());
    {
        engine::SqlitePrefsStore prefs(data / "prefs.sqlite");
        prefs.SetInt("settings_CarSkinID", SELECTED_CAR);
        prefs.SetInt("settings_EnvironmentSkinID", SELECTED_ENVIRONMENT);
    }

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfter(EARLIEST_KILL_MS, LATEST_KILL_MS);
    SCOPED_TRACE("seed " + std::to_string(seed));

    Progress saved = ReadProgress(data, scratch);
    for (int kill = 1; kill <= KILLS && !HasFailure(); ++kill) {
        const std::string when = "kill " + std::to_string(kill);
        const fs::path botLog = work.Path() / "bot.log";
        const int delay = killAfter(random);
        pid_t bot = Launch(with({"--bot", "--seed", std::to_string(random() % 100000), "--account-latency",
                                 std::to_string(BOT_ACCOUNT_LATENCY)}),
                           botLog);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        int status = 0;
        ASSERT_EQ(::waitpid(bot, &status, WNOHANG), 0) << when << ": the bot stopped by itself:\n" << Tail(botLog);
        ::kill(bot, SIGKILL);
        ::waitpid(bot, &status, 0);

        const Progress beforeKill = saved;
        saved = ReadProgress(data, scratch);
        ExpectNothingLost(beforeKill, saved, when + " after " + std::to_string(delay) + " ms, on disk");

        const fs::path checkLog = work.Path() / "check.log";
        Progress shown =
            Shown(RunToEnd(with({"--frames", std::to_string(CHECK_FRAMES)}), work.Path() / "check.json", checkLog));
        ExpectNothingLost(saved, shown, when + " after " + std::to_string(delay) + " ms, the next start");
        EXPECT_EQ(ErrorLines(checkLog), std::vector<std::string>{}) << when;
        saved = ReadProgress(data, scratch);
    }
    std::cout << "progress after the kills: " << saved << "\n";
}

}  // namespace
