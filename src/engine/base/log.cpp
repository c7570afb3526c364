/*
 * Formats log lines for stderr and keeps the newest ones in memory for reading back. Info, Warning
 * and Error all go through Write, which echoes the line, stores it, hands it to the observer and
 * then trims the sink. One shared state holds everything and its mutex guards each access, so code
 * that already holds the lock must not call a method that takes it.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <deque>
#include <unistd.h>

namespace engine {
namespace {

// A long session must not grow the sink without bound.
constexpr std::size_t MAX_KEPT_LINES = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;  // the newest MAX_KEPT_LINES lines
    bool echo = true;
    std::function<void(const LogLine&)> observer;
};

// Built on first use, so static initialisers in other files can log before main.
LogState& State() {
    static LogState state;
    return state;
}

// "#RRGGBB" to an ANSI true-colour escape; empty when the text is not a colour.
std::string AnsiColor(const std::string& hex) {
    // "#FF8000" gives 255, 128, 0; a wrong length or a missing '#' gives no escape.
    if (hex.size() != 7 || hex[0] != '#') return {};
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\x1b[38;2;%u;%u;%um", r, g, b);
    return buffer;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

#ifdef __EMSCRIPTEN__
constexpr bool IS_BROWSER = true;
#else
constexpr bool IS_BROWSER = false;
#endif

void Log::Write(LogLevel level, std::string_view text, LogStyle style) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo) {
        std::string prefix;
        std::string suffix;
        // Colours for a terminal (a browser's console shows the escapes as they are).
        if (!IS_BROWSER && isatty(STDERR_FILENO)) {
            if (style.bold) prefix += "\x1b[1m";
            prefix += AnsiColor(style.color);
            // Added after the style's colour, so the level's colour wins on a terminal.
            if (level == LogLevel::Warning) prefix += "\x1b[33m";
            if (level == LogLevel::Error) prefix += "\x1b[31m";
            if (!prefix.empty()) suffix = "\x1b[0m";
        }
        const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        // A string_view need not end in a null, so its length is passed as the precision.
        std::fprintf(stderr, "%s%s%.*s%s\n", prefix.c_str(), tag, static_cast<int>(text.size()), text.data(),
                     suffix.c_str());
    }
    state.lines.push_back(LogLine{level, std::string(text), std::move(style)});
    // Runs before the trim and still under the mutex, which is not recursive, so the observer must
    // not call Log.
    if (state.observer) state.observer(state.lines.back());
    if (state.lines.size() > MAX_KEPT_LINES) state.lines.pop_front();
}

void Log::Info(std::string_view text, LogStyle style) { Write(LogLevel::Info, text, std::move(style)); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::Lines() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // A copy, so callers can read it after the lock is released.
    return {state.lines.begin(), state.lines.end()};
}

void Log::Clear() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
}

int Log::Count(std::string_view fragment) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int count = 0;
    // Counts matching lines, not occurrences; an empty fragment matches every kept line.
    for (const LogLine& line : state.lines)
        if (line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

void Log::SetObserver(std::function<void(const LogLine&)> observer) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.observer = std::move(observer);
}

void Log::SetEchoToStderr(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

bool Log::EchoToStderr() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.echo;
}

}  // namespace engine
