#pragma once
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A play script (headless or in the window): one command a line, `#` starts a comment.
//   wait SECONDS                 whole frames of 1/60 s until at least that much time passed
//                                (SECONDS, here and in drag, is at most 1e15: a longer one is a bad line)
//   frames N                     N frames
//   tap X Y                      press and release at a screen point (pixels, origin bottom-left)
//   drag X1 Y1 X2 Y2 SECONDS     press, move a little every frame, release
//   swipe-car INDEX up|down|left|right   a 150-pixel drag over 0.1 s from car INDEX's screen point
//   tap-object NAME              tap the screen point of a named scene object or UI element
//   hint                         press the hint button and watch its video to the reward
//   dump FILE                    write the observable state as JSON
//   shot FILE                    in the window: draw the game as it stands and save it as a PNG
//                                (a relative FILE lands in the --shots folder); headless: nothing
//   quit                         end the run
// The longest wait or drag a script may ask for, in seconds (some 30 million years of frames).
inline constexpr double MAX_SCRIPT_SECONDS = 1e15;

struct ScriptCommand {
    enum class Kind { Wait, Frames, Tap, Drag, SwipeCar, TapObject, Hint, Dump, Shot, Quit };
    Kind kind = Kind::Frames;
    int line = 0;
    double seconds = 0.0;
    long long frames = 0;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    int index = 0;
    glm::vec2 direction{0.0f};  // swipe-car: unit screen direction
    std::string text;           // tap-object NAME, dump FILE, shot FILE
};

// A line that is not a command. The message names the script, the line and what is wrong.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& script, int line, const std::string& problem);
    int Line() const { return line_; }

private:
    int line_;
};

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& scriptName);
