/*
 * Exercises the local game services against a temporary account folder. Requests are queued and
 * answered through callbacks while the engine runs frames, so a test makes a request, runs frames
 * and then checks what the callback captured. Commit and Read chain an open with a write or a read
 * for the saved game tests. Several tests build further instances on the same folder, because what
 * must survive lives in the files and not in the instance.
 */
#include "services/local_game_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/scene/engine.h"
#include "services/game_services.h"
#include "test_support.h"

namespace fs = std::filesystem;
using Request = LocalGameServices::Request;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One engine and the local services on an account folder, signed in.
class GameServicesLocal : public ::testing::Test {
protected:
    // Signs in directly, without a sign-in request whose answer would first need a frame.
    GameServicesLocal() { services.SetSignedIn(true); }

    // Opens `name` and commits `text` to it, running frames until the commit is answered.
    SavedGameRequestStatus Commit(LocalGameServices& on, const std::string& name, std::string_view text) {
        std::optional<SavedGameRequestStatus> result;
        on.OpenSavedGame(name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseUnmerged,
                         [&](SavedGameRequestStatus status, const SavedGameMetadata* metadata) {
                             // Null metadata means the open failed: its status becomes the result
                             // and no commit is asked for.
                             if (!metadata) {
                                 result = status;
                                 return;
                             }
                             on.CommitSavedGame(*metadata, {}, Bytes(text),
                                                [&](SavedGameRequestStatus committed, const SavedGameMetadata*) {
                                                    result = committed;
                                                });
                         });
        // The commit is asked for inside the answer to the open, so the two are answered on
        // different frames and one frame is not enough. If no answer comes within five, value()
        // throws and the test fails rather than returning an invented status.
        for (int i = 0; i < 5 && !result; ++i) engine.RunFrame();
        return result.value();
    }

    // Opens and reads `name`: the status of the first failing step, and the bytes as text.
    std::pair<SavedGameRequestStatus, std::string> Read(LocalGameServices& on, const std::string& name) {
        std::optional<std::pair<SavedGameRequestStatus, std::string>> result;
        on.OpenSavedGame(name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseOriginal,
                         [&](SavedGameRequestStatus status, const SavedGameMetadata* metadata) {
                             // A failed open ends the chain here with empty text, so callers that
                             // check the text must check the status too if they need to tell a
                             // failure from an empty record.
                             if (!metadata) {
                                 result = {status, ""};
                                 return;
                             }
                             on.ReadSavedGameData(
                                 *metadata, [&](SavedGameRequestStatus read, const std::vector<std::uint8_t>& data) {
                                     result = {read, std::string(data.begin(), data.end())};
                                 });
                         });
        for (int i = 0; i < 5 && !result; ++i) engine.RunFrame();
        return result.value();
    }

    // The order of these fields matters: services is built from the path of account, and as the
    // last one declared it is destroyed first, before the engine and the folder.
    TempFolder account;
    engine::Engine engine{TestConfig()};
    LocalGameServices services{account.Path()};
};

TEST_F(GameServicesLocal, CallbacksArriveOnTheMainLoopOnTheFrameTheyAreDue) {
    std::vector<std::string> order;
    services.SubmitScore(3, "board", [&](bool) {
        order.push_back("score");
        // A request made from a callback is answered on a later frame, not in this one.
        services.LoadScores("board", LeaderboardStart::PlayerCentered, 1, LeaderboardCollection::Public,
                            LeaderboardTimeSpan::AllTime,
                            [&](const LeaderboardScoreData&) { order.push_back("scores"); });
    });
    EXPECT_TRUE(order.empty()) << "never inside the call";
    engine.RunFrame();
    EXPECT_EQ(order, std::vector<std::string>{"score"});
    engine.RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"score", "scores"}));

    // The delay for all requests is set first and then lowered for one kind. The report is due on
    // frame 3 and the load, though asked for later, on frame 1, so after two frames the load has
    // been answered and one request is still pending.
    services.SetDelay(3);
    services.SetDelay(Request::LoadAchievements, 1);
    services.ReportAchievementProgress("a", 100, [&](bool) { order.push_back("late"); });
    services.LoadAchievements([&](const std::vector<AchievementState>&) { order.push_back("early"); });
    engine.RunFrames(2);
    EXPECT_EQ(order.back(), "early");
    EXPECT_EQ(services.PendingCount(), 1u);
    engine.RunFrame();
    EXPECT_EQ(order.back(), "late");
}

TEST_F(GameServicesLocal, SavedGamesHoldExactlyTheCommittedBytesAcrossInstalls) {
    EXPECT_EQ(Read(services, "settings_CoinsCountID"), std::make_pair(SavedGameRequestStatus::Success, std::string()))
        << "a saved game never written reads empty";
    ASSERT_EQ(Commit(services, "settings_CoinsCountID", "-250"), SavedGameRequestStatus::Success);
    // The file is named after the saved game and holds the four characters of the text, with no
    // header or terminator.
    EXPECT_EQ(engine::files::ReadAll(account.Path() / "saved_games" / "settings_CoinsCountID"), "-250");

    // Another install on the same account sees the same saved game.
    LocalGameServices other(account.Path());
    // Being signed in belongs to the instance and not to the folder, so the second install has to
    // sign in for itself.
    other.SetSignedIn(true);
    EXPECT_EQ(Read(other, "settings_CoinsCountID").second, "-250");
    EXPECT_EQ(Read(other, "settings_Volume").second, "");
}

TEST_F(GameServicesLocal, RequestsFailWhenTheyCannotGetThrough) {
    struct Case {
        const char* what;
        std::function<void(LocalGameServices&)> setup;
        const char* name;
        // The status of an open alone, and of an open followed by a read. They differ only in the
        // last case, where the open gets through and the read fails.
        SavedGameRequestStatus open;
        SavedGameRequestStatus read;
    };
    using S = SavedGameRequestStatus;
    // The two cases with a record name show that a failure set for "coins" hits "coins", while one
    // set for "music" leaves it alone. The last case gives no name and so covers reads of any
    // record.
    const Case cases[] = {
        {"signed out", [](LocalGameServices& s) { s.SetSignedIn(false); }, "coins", S::AuthenticationError,
         S::AuthenticationError},
        {"no network", [](LocalGameServices&) { GameServices::SetInternetReachable(false); }, "coins", S::TimeoutError,
         S::TimeoutError},
        {"name leaving the account", [](LocalGameServices&) {}, "../coins", S::BadInputError, S::BadInputError},
        {"opens of that record fail", [](LocalGameServices& s) { s.SetFailing(Request::Open, true, "coins"); }, "coins",
         S::InternalError, S::InternalError},
        {"opens of another record fail", [](LocalGameServices& s) { s.SetFailing(Request::Open, true, "music"); },
         "coins", S::Success, S::Success},
        {"every read fails", [](LocalGameServices& s) { s.SetFailing(Request::Read, true); }, "coins", S::Success,
         S::InternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalGameServices local(account.Path());
        local.SetSignedIn(true);
        // Reachability is static and shared by all instances. Without this reset before each
        // setup, the "no network" case would make the cases after it time out as well.
        GameServices::SetInternetReachable(true);
        c.setup(local);
        std::optional<S> opened;
        local.OpenSavedGame(c.name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseOriginal,
                            [&](S status, const SavedGameMetadata* metadata) {
                                opened = status;
                                EXPECT_EQ(metadata != nullptr, status == S::Success);
                            });
        engine.RunFrame();
        EXPECT_EQ(opened, c.open);
        EXPECT_EQ(Read(local, c.name).first, c.read);
    }
}

TEST_F(GameServicesLocal, LeaderboardKeepsTheBestScoreAndAchievementsTheirProgress) {
    // Starts at -1, a value no answer gives here, so an empty score afterwards proves that the
    // callback ran and found nothing.
    std::optional<std::int64_t> score = -1;
    auto loadScore = [&] {
        services.LoadScores("level", LeaderboardStart::PlayerCentered, 1, LeaderboardCollection::Public,
                            LeaderboardTimeSpan::AllTime,
                            [&](const LeaderboardScoreData& data) { score = data.playerScore; });
        engine.RunFrame();
    };
    loadScore();
    EXPECT_EQ(score, std::nullopt) << "no score posted yet";
    services.SubmitScore(12, "level", nullptr);
    // The lower score is sent last, so a board that kept the latest score would answer 7 instead
    // of 12.
    services.SubmitScore(7, "level", nullptr);
    engine.RunFrame();
    loadScore();
    EXPECT_EQ(score, 12);

    services.ReportAchievementProgress("done", 100, nullptr);
    services.ReportAchievementProgress("revealed", 0, nullptr);
    // Two steps of 60 add up to 120, past the 100 that completes an achievement. The single 50 and
    // the reported 0 stay incomplete but are still listed.
    services.IncrementAchievement("stepped", 60, nullptr);
    services.IncrementAchievement("stepped", 60, nullptr);
    services.IncrementAchievement("half", 50, nullptr);
    engine.RunFrame();
    std::vector<AchievementState> achievements;
    services.LoadAchievements([&](const std::vector<AchievementState>& list) { achievements = list; });
    engine.RunFrame();
    std::vector<std::pair<std::string, bool>> got;
    for (const AchievementState& a : achievements) got.emplace_back(a.id, a.completed);
    // The list is ordered by id and not by time of reporting: "half" was reported after "revealed"
    // but comes before it.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{
                       {"done", true}, {"half", false}, {"revealed", false}, {"stepped", true}}));
}

TEST_F(GameServicesLocal, OpeningTheAccountRemovesTheLeftoversOfWritesCutShort) {
    ASSERT_EQ(Commit(services, "settings_CoinsCountID", "40"), SavedGameRequestStatus::Success);
    const fs::path leftover = account.Path() / "saved_games" / ".settings_CoinsCountID.tmp-Xy12Zw";
    engine::files::WriteAtomic(leftover, "4");
    // Dated back five minutes, so that the leftover does not look like a file written just now.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    // The constructor alone does the cleaning: the leftover is gone before sign-in and before any
    // frame runs. The finished record beside it must keep its "40".
    LocalGameServices reopened(account.Path());
    EXPECT_FALSE(fs::exists(leftover));
    reopened.SetSignedIn(true);
    EXPECT_EQ(Read(reopened, "settings_CoinsCountID").second, "40");
}

TEST_F(GameServicesLocal, SignInNeedsAnAccount) {
    std::vector<SignInStatus> answers;
    LocalGameServices noAccount;
    noAccount.SignInSilently([&](SignInStatus status) { answers.push_back(status); });
    LocalGameServices withAccount(account.Path());
    withAccount.SignInInteractively([&](SignInStatus status) { answers.push_back(status); });
    // Signing in takes effect with the answer, so right after the call the instance still counts
    // as signed out.
    EXPECT_FALSE(withAccount.IsSignedIn());
    engine.RunFrame();
    // Without an account folder the answer is Canceled. Both instances are answered in the same
    // frame, in the order they asked.
    EXPECT_EQ(answers, (std::vector<SignInStatus>{SignInStatus::Canceled, SignInStatus::Success}));
    EXPECT_FALSE(noAccount.IsSignedIn());
    EXPECT_TRUE(withAccount.IsSignedIn());
}

}  // namespace
