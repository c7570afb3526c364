/*
 * Checks atomic writing, cleanup and folder creation on disk, and the error texts of the JSON
 * content reader. The file tests each work in a TempFolder and inspect what is left there. The
 * content test runs a table of failing reads and compares the start of each message, so the
 * wording and the field path are both fixed by it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <sys/stat.h>

#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "test_support.h"

using namespace engine;

TEST(Files, AtomicWriteReplacesContentsAndLeavesNoTemporaryFiles) {
    TempFolder folder;
    auto path = folder.Path() / "record.dat";
    files::WriteAtomic(path, "first");
    // The explicit length keeps the zero byte and what follows it (6 + 1 + 6 = 13); built from the
    // bare literal, the string would end after "second".
    files::WriteAtomic(path, std::string("second\0binary", 13));
    EXPECT_EQ(files::ReadAll(path), std::string("second\0binary", 13));
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
    // The one entry is record.dat; a temporary file left by either write would raise the count.
    EXPECT_EQ(entries, 1);
}

TEST(Files, LeftoversOfInterruptedWritesAreRemovedOnceTheyAreOld) {
    namespace fs = std::filesystem;
    TempFolder folder;
    // The age is set after the write, which leaves the file with the current time.
    auto make = [&](const std::string& name, std::chrono::seconds age) {
        files::WriteAtomic(folder.Path() / name, "bytes");
        fs::last_write_time(folder.Path() / name, fs::file_time_type::clock::now() - age);
    };
    make(".coins.tmp-a1B2c3", std::chrono::hours(2));    // cut short long ago
    make(".coins.tmp-d4E5f6", std::chrono::seconds(5));  // maybe another game's write under way
    // These four are old enough to go but must stay, because their names do not fit: "coins" and
    // ".hidden" have no ".tmp-" part, "notes.tmp-a1B2c3" has no leading dot, and the last has
    // seven characters after the dash instead of six.
    make("coins", std::chrono::hours(2));
    make(".hidden", std::chrono::hours(2));
    make("notes.tmp-a1B2c3", std::chrono::hours(2));
    make(".coins.tmp-a1B2c3x", std::chrono::hours(2));
    files::RemoveInterruptedWrites(folder.Path(), std::chrono::seconds(60));
    // A folder that does not exist is accepted without an exception.
    files::RemoveInterruptedWrites(folder.Path() / "missing", std::chrono::seconds(60));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path())) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".coins.tmp-d4E5f6", "coins", ".hidden", "notes.tmp-a1B2c3",
                                           ".coins.tmp-a1B2c3x"}));
}

TEST(Files, FailedWriteKeepsTheOldFile) {
    TempFolder folder;
    // WriteAtomic does not create the parent folder, so this write has nowhere to go.
    auto path = folder.Path() / "missing-folder" / "record.dat";
    EXPECT_THROW(files::WriteAtomic(path, "data"), std::system_error);
    EXPECT_FALSE(files::ReadAll(path).has_value());
}

TEST(Files, DataFolderIsCreatedPrivate) {
    TempFolder folder;
    // Neither "deep" nor "lotbreak" exists yet, so the parent has to be created too; the mode is
    // checked on the last folder.
    auto data = folder.Path() / "deep" / "lotbreak";
    files::EnsurePrivateFolder(data);
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The mask drops the file type bits. 0700 leaves full access to the owner and none to group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Content, ErrorsNameTheFileAndTheField) {
    auto node = ContentNode::Parse(R"({"levels": [{"size": 5}, {"size": "six"}], "name": "x"})", "levels/list.json");
    EXPECT_EQ(node.Items("levels")[0].Get<int>("size"), 5);
    // With a fallback a missing field is no error; without one, as for "title" below, it throws.
    EXPECT_EQ(node.Get<int>("missing", 3), 3);
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // The path in a message grows with each step into the content: Items gives "levels[1]" and Get
    // adds ".size". 1e400 does not fit a double and fails while parsing, whereas 1e300 does fit
    // and fails only when read as an int. 18446744073709551615 is the largest unsigned 64-bit
    // number, above the signed limit of 9223372036854775807.
    std::vector<Case> cases = {
        {[&] { node.Items("levels")[1].Get<int>("size"); },
         "content error in levels/list.json, field \"levels[1].size\": must be a whole number"},
        {[&] { node.Get<std::string>("title"); }, "content error in levels/list.json, field \"title\": is missing"},
        {[&] { node.Items("name"); }, "content error in levels/list.json, field \"name\": must be an array"},
        {[&] { ContentNode::Parse("{oops", "bad.json"); }, "content error in bad.json: not valid JSON"},
        // Numbers at the edges: named by their field, in the game's words.
        {[&] { ContentNode::Parse(R"({"a": [{"b": 1}, {"c": [0, 1e400]}]})", "big.json"); },
         "content error in big.json, field \"a[1].c[1]\": is a number too large to read"},
        {[&] { ContentNode::Parse(R"([[1, 2], -1e999])", "big.json"); },
         "content error in big.json, field \"[1]\": is a number too large to read"},
        {[&] { ContentNode::Parse(R"({"n": 1e300})", "n.json").Get<int>("n"); },
         "content error in n.json, field \"n\": is out of the 32-bit range"},
        {[&] { ContentNode::Parse(R"({"n": 18446744073709551615})", "n.json").Get<long long>("n"); },
         "content error in n.json, field \"n\": is out of the 64-bit range"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only if the read returned normally; the failure is recorded and the
            // remaining cases still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const ContentError& error) {
            // Only the beginning is compared, so a message may carry more detail after the
            // expected text.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
}
