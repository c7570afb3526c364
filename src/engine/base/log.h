#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// How a line should stand out on a console that can show it (bold, colour "#RRGGBB").
struct LogStyle {
    bool bold = false;
    std::string color;
};

struct LogLine {
    LogLevel level;
    std::string text;
    LogStyle style;
};

// The engine's log: information, warning and error lines. Every line goes to stderr (unless
// echoing is switched off) and to an in-memory sink that tests and tools read back.
// Safe to call from any thread; game code only logs from the main thread.
class Log {
public:
    static void Info(std::string_view text, LogStyle style = {});
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text, LogStyle style = {});

    // The in-memory sink.
    static std::vector<LogLine> Lines();
    static void Clear();
    static bool Contains(std::string_view fragment);
    static int Count(std::string_view fragment);

    // Sees every line as it is written, whatever Clear() does to the sink later (the test
    // runner checks that no case ends with an error it did not expect). Called under the log's
    // lock, from the writing thread: keep it short. An empty function removes it.
    static void SetObserver(std::function<void(const LogLine&)> observer);

    static void SetEchoToStderr(bool echo);
    static bool EchoToStderr();
};

const char* ToString(LogLevel level);

}  // namespace engine
