/*
 * Turns the text of a play script into a list of commands without running any of them. ParseScript
 * cuts the text into lines and words, and ParseLine picks a branch by the first word, checks the
 * word count and converts the arguments. A LineReader carries the script name and line number
 * through every check, so the first bad line ends the whole parse with a ScriptError that says
 * where it is. Object names, file names and car indexes are taken as written and not looked up.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/base/number_text.h"

ScriptError::ScriptError(const std::string& script, int line, const std::string& problem)
    : std::runtime_error(script + ":" + std::to_string(line) + ": " + problem), line_(line) {}

namespace {

// One line split into words. words[0] is the command, so argument n is words[n]. The script name
// is held by reference and must outlive the reader.
struct LineReader {
    const std::string& script;
    int line;
    std::vector<std::string> words;

    [[noreturn]] void Fail(const std::string& problem) const { throw ScriptError(script, line, problem); }

    // The extra one is the command word. Call this before the converters below, which index words
    // without checking the size.
    void Expect(std::size_t count, const char* usage) const {
        if (words.size() != count + 1) Fail("expected: " + std::string(usage));
    }
    // The conversion has to use up the whole word, so trailing characters are refused, as are
    // infinities and NaN.
    double Number(std::size_t at, const char* what) const {
        const std::string& word = words[at];
        double value = 0.0;
        auto [end, error] = engine::TextToNumber(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            Fail(std::string(what) + " must be a number, not \"" + word + "\"");
        return value;
    }
    // A duration: the frames it takes must be countable, so an absurd one is a bad line, not a wait
    // that wraps round to nothing.
    double Seconds(std::size_t at, const char* what) const {
        double value = Number(at, what);
        if (value < 0.0) Fail(std::string(what) + " cannot be negative");
        // At 60 frames a second the limit is 6e16 frames, far below the 9.2e18 a long long can
        // hold.
        if (value > MAX_SCRIPT_SECONDS) Fail(std::string(what) + " cannot be more than 1e15");
        return value;
    }
    // from_chars accepts a minus sign, so "-1" is refused by the value check. "+5", "3.0" and a
    // value too big for long long fail the other two.
    long long Count(std::size_t at, const char* what) const {
        const std::string& word = words[at];
        long long value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < 0)
            Fail(std::string(what) + " must be a whole number of 0 or more, not \"" + word + "\"");
        return value;
    }
    glm::vec2 Point(std::size_t at) const {
        return {static_cast<float>(Number(at, "x")), static_cast<float>(Number(at + 1, "y"))};
    }
};

glm::vec2 SwipeDirection(const LineReader& reader, const std::string& word) {
    if (word == "up") return {0.0f, 1.0f};
    if (word == "down") return {0.0f, -1.0f};
    if (word == "left") return {-1.0f, 0.0f};
    if (word == "right") return {1.0f, 0.0f};
    reader.Fail("direction must be up, down, left or right, not \"" + word + "\"");
}

ScriptCommand ParseLine(const LineReader& reader) {
    const std::string& verb = reader.words[0];
    ScriptCommand command;
    command.line = reader.line;
    using Kind = ScriptCommand::Kind;
    if (verb == "wait") {
        reader.Expect(1, "wait SECONDS");
        command.kind = Kind::Wait;
        command.seconds = reader.Seconds(1, "SECONDS");
    } else if (verb == "frames") {
        reader.Expect(1, "frames N");
        command.kind = Kind::Frames;
        command.frames = reader.Count(1, "N");
    } else if (verb == "tap") {
        reader.Expect(2, "tap X Y");
        command.kind = Kind::Tap;
        command.from = command.to = reader.Point(1);
    } else if (verb == "drag") {
        reader.Expect(5, "drag X1 Y1 X2 Y2 SECONDS");
        command.kind = Kind::Drag;
        command.from = reader.Point(1);
        command.to = reader.Point(3);
        command.seconds = reader.Seconds(5, "SECONDS");
    } else if (verb == "swipe-car") {
        reader.Expect(2, "swipe-car INDEX up|down|left|right");
        command.kind = Kind::SwipeCar;
        long long index = reader.Count(1, "INDEX");
        // Checked before the cast: 2147483648 fits a long long but not an int.
        if (index > std::numeric_limits<int>::max()) reader.Fail("INDEX is too large");
        command.index = static_cast<int>(index);
        command.direction = SwipeDirection(reader, reader.words[2]);
    } else if (verb == "tap-object") {
        reader.Expect(1, "tap-object NAME");
        command.kind = Kind::TapObject;
        // Words are split at spaces, so a name containing one fails the count above.
        command.text = reader.words[1];
    } else if (verb == "hint") {
        reader.Expect(0, "hint");
        command.kind = Kind::Hint;
    } else if (verb == "dump") {
        reader.Expect(1, "dump FILE");
        command.kind = Kind::Dump;
        command.text = reader.words[1];
    } else if (verb == "shot") {
        reader.Expect(1, "shot FILE");
        command.kind = Kind::Shot;
        command.text = reader.words[1];
    } else if (verb == "quit") {
        reader.Expect(0, "quit");
        command.kind = Kind::Quit;
    } else {
        reader.Fail("unknown command \"" + verb + "\"");
    }
    return command;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& scriptName) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the number matches the line in the script.
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut is made even inside a word: "dump a#1.json" becomes "dump a".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        LineReader reader{scriptName, number, {}};
        std::istringstream words(line);
        for (std::string word; words >> word;) reader.words.push_back(word);
        // ParseLine reads words[0], so it must not get a line without words.
        if (reader.words.empty()) continue;
        commands.push_back(ParseLine(reader));
    }
    return commands;
}
