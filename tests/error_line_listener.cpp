#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "test_support.h"

// Fails every test that ends with an error line it did not expect. Routines that log an error and
// die midway otherwise leave a green test behind them; a test that means to provoke an error says
// which with ExpectErrorLines.
namespace {

struct ErrorLines {
    std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<std::string> expected;
};

ErrorLines& Errors() {
    static ErrorLines errors;
    return errors;
}

class ErrorLineListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::lock_guard lock(Errors().mutex);
        Errors().seen.clear();
        Errors().expected.clear();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<std::string> unexpected;
        {
            std::lock_guard lock(Errors().mutex);
            for (const std::string& line : Errors().seen) {
                bool known = false;
                for (const std::string& fragment : Errors().expected) known |= line.find(fragment) != std::string::npos;
                if (!known) unexpected.push_back(line);
            }
        }
        for (const std::string& line : unexpected) ADD_FAILURE() << "unexpected error line: " << line;
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorLineListener);
    engine::Log::SetObserver([](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Error) return;
        std::lock_guard lock(Errors().mutex);
        Errors().seen.push_back(line.text);
    });
    return true;
}();

}  // namespace

void ExpectErrorLines(std::string_view fragment) {
    std::lock_guard lock(Errors().mutex);
    Errors().expected.emplace_back(fragment);
}

// Run on its own by CTest (lotbreak_error_line_listener_fails_a_test), which expects this case to
// fail with the line named, and the expected line to pass unremarked.
TEST(ErrorLineListener, DISABLED_AnUnexpectedErrorLineFailsTheTest) {
    ExpectErrorLines("[Test]: expected");
    engine::Log::Error("[Test]: expected, and said so");
    engine::Log::Error("[Test]: nobody said this would happen");
}
