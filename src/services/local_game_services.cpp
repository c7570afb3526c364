/*
 * Answers the game's requests from small files in one account folder, as a server would, some
 * frames after they were made. A request wraps its arguments and its work in a closure; Queue
 * stamps it with a due frame, and the pump component calls DeliverDue each frame to run what is
 * due. Sign-in state, network, forced failures and files are therefore looked at when the answer
 * is delivered, not when the call is made. The two Show methods are the exception: they read the
 * files at once and open a screen. The closures hold a plain pointer to the services object, so
 * its destructor first cuts the pump loose.
 */
#include "services/local_game_services.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "services/achievements_screen.h"
#include "services/game_services.h"
#include "services/leaderboard_screen.h"
#include "services/play_games_controller.h"
#include "store/store_controller.h"

namespace fs = std::filesystem;

// Hands the account's answers to the game once per frame, like the platform's own main-thread
// dispatcher.
class LocalGameServicesPump : public engine::Component {
public:
    // Set by Queue and cleared by the destructor of the services, so an Update that still runs
    // after they are gone does nothing.
    LocalGameServices* services = nullptr;

protected:
    void Update() override {
        if (services) services->DeliverDue();
    }
};

namespace {

// These names are part of the layout on disk: with another name here, what existing accounts have
// stored would no longer be found.
constexpr std::string_view SAVED_GAMES_FOLDER = "saved_games";
constexpr std::string_view LEADERBOARDS_FOLDER = "leaderboards";
constexpr std::string_view ACHIEVEMENTS_FOLDER = "achievements";
constexpr std::int64_t COMPLETED_PERCENT = 100;

// Names the services accept for saved games, leaderboards and achievements; they are file names
// in the account folder, so nothing that could leave it.
bool IsValidName(const std::string& name) {
    // An empty name would make the path the folder itself.
    if (name.empty() || name.size() > 100) return false;
    // The ranges are spelled out so that the result depends on no locale, and bytes outside ASCII
    // fail. "level-1.a" passes and "a/b" fails on the slash; ".." has only accepted characters,
    // which is why it and "." are refused by name at the end.
    return std::all_of(name.begin(), name.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '-' || c == '_' || c == '.' || c == '~';
                       }) &&
           name != "." && name != "..";
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The achievements the game defines, as the game-services console lists them: one per entry of the
// store's achievement table, in its order, named after its product. None without a store.
std::vector<AchievementRow> DefinedAchievements() {
    std::vector<AchievementRow> rows;
    // The store may not be up yet when the screen is asked for; the list is then empty instead of
    // an error.
    if (!StoreController::IsInitialized()) return rows;
    const StoreDatabase& database = StoreController::Database();
    for (const auto& [productId, identifier] : database.Achievements().Entries()) {
        // The catalogue's loading makes sure every entry names one of its products.
        const auto& products = database.Products();
        // The id is copied into the lambda by an init capture, because capturing a structured
        // binding directly is not allowed before C++20.
        auto found = std::find_if(products.begin(), products.end(),
                                  [id = productId](const auto& product) { return product->ID() == id; });
        if (found == products.end()) continue;
        const StoreProduct& product = **found;
        const std::string& name = product.ProductName();
        // The description is filled in by the switch and the unlocked mark by ShowAchievements,
        // which knows the account. A character skin named "Red" gives the title "Red skin" and the
        // description "Unlock the Red car skin".
        AchievementRow row{identifier, name + " skin", "", product.UnlockedIcon(), product.LockedIcon(), false};
        switch (product.Type()) {
            case StoreProductType::CharacterSkin: row.description = "Unlock the " + name + " car skin"; break;
            case StoreProductType::EnvironmentSkin: row.description = "Unlock the " + name + " scenery"; break;
            case StoreProductType::CoinsTab: row.description = "Unlock " + name; break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The leaderboards the game defines, by the names the game-services console gives them; another
// board shows under its identifier.
std::string LeaderboardTitle(const std::string& leaderboardId) {
    return leaderboardId == PlayGamesController::LEADERBOARD_ID ? "Levels completed" : leaderboardId;
}

}  // namespace

// An empty folder means there is no account. It has to be skipped here, since joining a folder
// name to an empty path would give a path relative to the working directory.
LocalGameServices::LocalGameServices(fs::path accountFolder) : accountFolder_(std::move(accountFolder)) {
    // A game killed while it wrote to the account leaves a temporary file beside the record.
    if (!accountFolder_.empty())
        for (std::string_view folder : {SAVED_GAMES_FOLDER, LEADERBOARDS_FOLDER, ACHIEVEMENTS_FOLDER})
            engine::files::RemoveInterruptedWrites(accountFolder_ / folder);
}

// Requests still pending are dropped with the object: their callbacks never run.
LocalGameServices::~LocalGameServices() {
    if (LocalGameServicesPump* pump = pump_.Get()) {
        pump->services = nullptr;
        // The services can outlive the engine, and then there is nothing left to destroy the
        // objects in.
        if (engine::Engine::HasCurrent()) engine::Destroy(&pump->GetGameObject());
    }
    // The references give null for a screen that was never made or is already gone.
    for (GameServicesScreen* screen :
         std::initializer_list<GameServicesScreen*>{achievementsScreen_.Get(), leaderboardScreen_.Get()})
        if (screen) {
            screen->Close();
            if (engine::Engine::HasCurrent()) engine::Destroy(&screen->GetGameObject());
        }
}

void LocalGameServices::SetSignedIn(bool signedIn) {
    // Checked before anything changes, so a refused call leaves the state as it was. Signing out
    // needs no folder.
    if (signedIn && accountFolder_.empty())
        throw std::logic_error("LocalGameServices: signing in needs an account folder");
    signedIn_ = signedIn;
}

// The empty name is an entry of its own beside the named ones, and each is cleared only by a call
// with the same name. After failing all reads, clearing the failure for "a" alone still leaves
// reads of "a" failing.
void LocalGameServices::SetFailing(Request request, bool failing, const std::string& name) {
    if (failing) failing_.emplace(request, name);
    else failing_.erase({request, name});
}

// Zero and negative delays become 1, which keeps an answer from arriving in the frame of its
// request. Requests already queued keep the frame they were given.
void LocalGameServices::SetDelay(int frames) { delay_ = std::max(frames, 1); }

// With a general delay of 5 and 2 for Read, reads are answered after 2 frames and everything else
// after 5.
void LocalGameServices::SetDelay(Request request, int frames) { delays_[request] = std::max(frames, 1); }

// A request made in frame 100 with a delay of 3 is due in frame 103. Without an engine the frame
// counts as 0 and no pump is made; the request then waits until a later call finds an engine and
// makes one.
void LocalGameServices::Queue(Request request, std::function<void()> serve) {
    auto delay = delays_.find(request);
    std::int64_t now = engine::Engine::HasCurrent() ? engine::Time::FrameCount() : 0;
    pending_.push_back({now + (delay == delays_.end() ? delay_ : delay->second), std::move(serve)});
    if (!pump_ && engine::Engine::HasCurrent()) {
        engine::GameObject* object = engine::Engine::Current().CreateGameObject("LocalGameServicesPump");
        // A scene load would otherwise take the pump away, and the waiting requests would stand
        // still until the next call to Queue.
        engine::DontDestroyOnLoad(object);
        pump_ = object->AddComponent<LocalGameServicesPump>();
        pump_->services = this;
    }
}

void LocalGameServices::DeliverDue() {
    std::int64_t now = engine::Time::FrameCount();
    // Take the due ones out first: what they ask for in turn waits for a later frame.
    std::vector<Pending> due;
    // The partition is stable, so requests due together are served in the order they were made,
    // whatever their due frames. In frame 10, due frames 9, 12, 10 become 9, 10 | 12, and the
    // iterator points at the 12.
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [now](const Pending& pending) { return pending.dueFrame <= now; });
    std::move(pending_.begin(), notDue, std::back_inserter(due));
    pending_.erase(pending_.begin(), notDue);
    // By now the pending list is whole again and the loop runs over a separate vector, so a
    // callback may queue new requests, and make the list reallocate, without disturbing the loop.
    for (Pending& pending : due) pending.serve();
}

// The order of the tests decides which error is reported: a signed-out player asking with a bad
// name gets AuthenticationError. Success also means that the name has passed IsValidName.
SavedGameRequestStatus LocalGameServices::Check(Request request, const std::string& name) const {
    if (!signedIn_) return SavedGameRequestStatus::AuthenticationError;
    if (!GameServices::IsInternetReachable()) return SavedGameRequestStatus::TimeoutError;
    if (!IsValidName(name)) return SavedGameRequestStatus::BadInputError;
    // The entry with the empty name stands for every name of that kind of request.
    if (failing_.contains({request, std::string()}) || failing_.contains({request, name}))
        return SavedGameRequestStatus::InternalError;
    return SavedGameRequestStatus::Success;
}

fs::path LocalGameServices::FileOf(std::string_view folder, const std::string& name) const {
    return accountFolder_ / folder / name;
}

// A missing file is normal and passes without a word; a damaged one is logged. Both come back as
// nothing, so a damaged best score is replaced by the next score submitted.
std::optional<std::int64_t> LocalGameServices::ReadNumber(const fs::path& path) const {
    std::optional<std::string> text = engine::files::ReadAll(path);
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The number must fill the file from end to end: "42" is read, while "42x", "+42", a trailing
    // line break and a value too large for 64 bits are all refused.
    if (error != std::errc() || end != text->data() + text->size() || text->empty()) {
        engine::Log::Warning("[GameServices] Ignoring damaged account file " + path.string());
        return std::nullopt;
    }
    return value;
}

// Turns a failed write into false, so that the request can still answer its callback instead of
// throwing out of the main loop.
bool LocalGameServices::WriteFile(const fs::path& path, std::string_view bytes) const {
    try {
        // The subfolder is made on demand; a new account has none before its first write.
        engine::files::EnsurePrivateFolder(path.parent_path());
        engine::files::WriteAtomic(path, bytes);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[GameServices] Cannot write the account: ") + error.what());
        return false;
    }
}

// ---- sign-in ---------------------------------------------------------------------------------

void LocalGameServices::SignIn(SignInCallback callback) {
    Queue(Request::SignIn, [this, callback = std::move(callback)] {
        // The status is read at delivery, so one set after the call still counts. Without an
        // account folder it is overruled by Canceled.
        SignInStatus status = accountFolder_.empty() ? SignInStatus::Canceled : signInStatus_;
        // Set before the callback runs, so that the callback already finds the player signed in.
        // Any other status leaves the sign-in state as it was.
        if (status == SignInStatus::Success) signedIn_ = true;
        if (callback) callback(status);
    });
}

// There is no dialog to show here, so silent and interactive sign-in take the same path.
void LocalGameServices::SignInSilently(SignInCallback callback) { SignIn(std::move(callback)); }

void LocalGameServices::SignInInteractively(SignInCallback callback) { SignIn(std::move(callback)); }

// ---- leaderboard -----------------------------------------------------------------------------

void LocalGameServices::SubmitScore(std::int64_t score, const std::string& leaderboardId, ResultCallback callback) {
    // The id is copied into the closure, because the caller's string may be gone by the frame in
    // which this runs.
    Queue(Request::SubmitScore, [this, score, leaderboardId, callback = std::move(callback)] {
        bool success = Check(Request::SubmitScore, leaderboardId) == SavedGameRequestStatus::Success;
        if (success) {
            fs::path path = FileOf(LEADERBOARDS_FOLDER, leaderboardId);
            // With 12 stored, a 9 writes nothing and still counts as a success, while a 15
            // replaces the file's text with "15". Only a refused request or a failed write reports
            // false.
            std::optional<std::int64_t> best = ReadNumber(path);
            // The leaderboard keeps the player's best score.
            if (!best || score > *best) success = WriteFile(path, std::to_string(score));
        }
        if (callback) callback(success);
    });
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    // Counts what was asked for, including calls that open no screen.
    ++leaderboardShown_;
    if (!signedIn_ || !engine::Engine::HasCurrent()) {
        engine::Log::Info("[GameServices] The leaderboard screen needs a signed-in player");
        return;
    }
    // The board as the account keeps it now; a score still on its way is not on it yet.
    std::optional<std::int64_t> best;
    // A name the services would not accept is never turned into a path; its board shows the note
    // for no score.
    if (IsValidName(leaderboardId)) best = ReadNumber(FileOf(LEADERBOARDS_FOLDER, leaderboardId));
    // The screen is made on first use and reused afterwards; the reference turns empty when the
    // screen has been destroyed, and a new one is made.
    if (!leaderboardScreen_) leaderboardScreen_ = LeaderboardScreen::Create();
    leaderboardScreen_->Open(LeaderboardTitle(leaderboardId), best);
    engine::Log::Info("[GameServices] Leaderboard screen shown");
}

void LocalGameServices::LoadScores(const std::string& leaderboardId, LeaderboardStart /*start*/, int rowCount,
                                   LeaderboardCollection /*collection*/, LeaderboardTimeSpan /*timeSpan*/,
                                   ScoresCallback callback) {
    // The local account has one player, so every collection, span and start shows the same row.
    Queue(Request::LoadScores, [this, leaderboardId, rowCount, callback = std::move(callback)] {
        // Stays without a score when the request is refused, when no rows are asked for and when
        // the board has none; the callback cannot tell these apart.
        LeaderboardScoreData result;
        if (rowCount > 0 && Check(Request::LoadScores, leaderboardId) == SavedGameRequestStatus::Success)
            result.playerScore = ReadNumber(FileOf(LEADERBOARDS_FOLDER, leaderboardId));
        if (callback) callback(result);
    });
}

// ---- achievements ----------------------------------------------------------------------------

bool LocalGameServices::SetProgress(const std::string& achievementId, double percent) {
    // The fraction is cut off and the larger number is written: 33.9 over a stored 20 gives 33,
    // and 25 over a stored 40 leaves 40. Reporting 0 for an achievement without a file creates one
    // holding 0, which LoadAchievements then lists as not completed.
    fs::path path = FileOf(ACHIEVEMENTS_FOLDER, achievementId);
    std::int64_t stored = ReadNumber(path).value_or(0);
    // Progress never goes back; 100 percent is the most there is.
    auto progress = static_cast<std::int64_t>(std::clamp(percent, 0.0, 100.0));
    return WriteFile(path, std::to_string(std::max(progress, stored)));
}

void LocalGameServices::ReportAchievementProgress(const std::string& achievementId, double percent,
                                                  ResultCallback callback) {
    Queue(Request::ReportProgress, [this, achievementId, percent, callback = std::move(callback)] {
        bool success = Check(Request::ReportProgress, achievementId) == SavedGameRequestStatus::Success &&
                       SetProgress(achievementId, percent);
        if (callback) callback(success);
    });
}

void LocalGameServices::IncrementAchievement(const std::string& achievementId, int steps, ResultCallback callback) {
    Queue(Request::IncrementAchievement, [this, achievementId, steps, callback = std::move(callback)] {
        // Steps of zero or less are refused before the account is looked at.
        bool success =
            steps > 0 && Check(Request::IncrementAchievement, achievementId) == SavedGameRequestStatus::Success;
        if (success) {
            // Steps are added straight to the percentage and SetProgress caps the sum: 98 plus 5
            // steps is 103 and is stored as 100.
            double current = static_cast<double>(ReadNumber(FileOf(ACHIEVEMENTS_FOLDER, achievementId)).value_or(0));
            success = SetProgress(achievementId, current + steps);
        }
        if (callback) callback(success);
    });
}

void LocalGameServices::ShowAchievements() {
    ++achievementsShown_;
    if (!signedIn_ || !engine::Engine::HasCurrent()) {
        engine::Log::Info("[GameServices] The achievements screen needs a signed-in player");
        return;
    }
    // The screen shows the account as it stands now; progress still on its way is not in it yet.
    std::vector<AchievementRow> rows = DefinedAchievements();
    // An entry without a file, with a damaged one or with an unusable id counts as locked.
    for (AchievementRow& row : rows)
        row.unlocked =
            IsValidName(row.id) && ReadNumber(FileOf(ACHIEVEMENTS_FOLDER, row.id)).value_or(0) >= COMPLETED_PERCENT;
    if (!achievementsScreen_) achievementsScreen_ = AchievementsScreen::Create();
    achievementsScreen_->Open(std::move(rows));
    engine::Log::Info("[GameServices] Achievements screen shown");
}

void LocalGameServices::LoadAchievements(AchievementsCallback callback) {
    Queue(Request::LoadAchievements, [this, callback = std::move(callback)] {
        std::vector<AchievementState> achievements;
        // The list itself is asked for under a fixed name; any valid one does.
        if (Check(Request::LoadAchievements, "achievements") == SavedGameRequestStatus::Success) {
            std::error_code error;
            // With the error code given, a folder that does not exist yet yields an end iterator
            // instead of an exception, so a new account returns an empty list.
            for (const auto& entry : fs::directory_iterator(accountFolder_ / ACHIEVEMENTS_FOLDER, error)) {
                std::string id = entry.path().filename().string();
                if (IsValidName(id))
                    achievements.push_back({id, ReadNumber(entry.path()).value_or(0) >= COMPLETED_PERCENT});
            }
            // Directory iteration has no defined order; sorting makes the answer the same each
            // time.
            std::sort(achievements.begin(), achievements.end(),
                      [](const AchievementState& a, const AchievementState& b) { return a.id < b.id; });
        }
        if (callback) callback(achievements);
    });
}

// ---- saved games -----------------------------------------------------------------------------

void LocalGameServices::OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                                      SavedGameCallback callback) {
    // One copy per saved game lives here, so there is never a conflict to resolve; the strategy
    // and source are kept for whoever wants to check what was asked.
    opens_.push_back({name, source, strategy});
    Queue(Request::Open, [this, name, callback = std::move(callback)] {
        SavedGameRequestStatus status = Check(Request::Open, name);
        // This object lives only for the length of the callback, so a caller must copy what it
        // wants to keep. The file is not looked for: opening a name that was never committed
        // succeeds, and reading it gives no bytes.
        SavedGameMetadata metadata{name};
        if (callback) callback(status, status == SavedGameRequestStatus::Success ? &metadata : nullptr);
    });
}

void LocalGameServices::ReadSavedGameData(const SavedGameMetadata& metadata, DataCallback callback) {
    // Only the name is taken along, since the metadata belongs to the caller and may be gone when
    // the read is served.
    Queue(Request::Read, [this, name = metadata.fileName, callback = std::move(callback)] {
        SavedGameRequestStatus status = Check(Request::Read, name);
        std::vector<std::uint8_t> data;
        const fs::path path = FileOf(SAVED_GAMES_FOLDER, name);
        std::error_code error;
        // The error code keeps a missing file from throwing. It is not a failure either: the
        // status stays Success and the data stays empty.
        const std::uintmax_t size = fs::file_size(path, error);
        // Exactly 3 * 1024 * 1024 = 3145728 bytes are still read; one byte more turns the answer
        // into InternalError.
        if (status == SavedGameRequestStatus::Success && !error && size > MAX_SAVED_GAME_SIZE) {
            // The platform holds no saved game this large: the file is not one, and is not read.
            engine::Log::Warning("[GameServices] Ignoring damaged account file " + path.string() + " (" +
                                 std::to_string(size) + " bytes)");
            status = SavedGameRequestStatus::InternalError;
        }
        if (status == SavedGameRequestStatus::Success)
            if (std::optional<std::string> bytes = engine::files::ReadAll(path)) data = Bytes(*bytes);
        if (callback) callback(status, data);
    });
}

void LocalGameServices::CommitSavedGame(const SavedGameMetadata& metadata, const SavedGameMetadataUpdate& /*update*/,
                                        std::vector<std::uint8_t> data, SavedGameCallback callback) {
    // The local account keeps only the bytes: description, cover image and played time are not
    // stored.
    Queue(Request::Commit, [this, name = metadata.fileName, data = std::move(data), callback = std::move(callback)] {
        SavedGameRequestStatus status = Check(Request::Commit, name);
        // A view into the closure's own buffer, which lives until the closure has run, so the
        // bytes are not copied again for the write.
        std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
        // The status must already be Success before the write is tried; a write that fails is
        // reported like a failure of the service, with no metadata.
        if (status == SavedGameRequestStatus::Success && !WriteFile(FileOf(SAVED_GAMES_FOLDER, name), bytes))
            status = SavedGameRequestStatus::InternalError;
        SavedGameMetadata written{name};
        if (callback) callback(status, status == SavedGameRequestStatus::Success ? &written : nullptr);
    });
}
