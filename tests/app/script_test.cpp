/*
 * Checks the script parser from both sides: a text using each kind of line must become the right
 * list of commands, and a malformed text must throw a ScriptError with an exact message. The
 * parser takes the script's name as its second argument and puts it in front of the line number in
 * errors.
 */
#include "app/script.h"

#include <gtest/gtest.h>

namespace {

TEST(Script, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    auto commands = ParseScript(R"(# the first level
wait 1.5
frames 3   # settle
tap 540 960
drag 100 200 300 400 0.25

swipe-car 2 left
tap-object ReplayButton
dump out/state.json
shot store/open.png
quit
)",
                                "play.txt");
    using Kind = ScriptCommand::Kind;
    // Eleven lines of text give nine commands, as the comment line and the blank line yield none.
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].frames, 3);
    EXPECT_EQ(commands[2].from, glm::vec2(540, 960));
    EXPECT_EQ(commands[3].to, glm::vec2(300, 400));
    EXPECT_DOUBLE_EQ(commands[3].seconds, 0.25);
    EXPECT_EQ(commands[4].index, 2);
    // A direction word becomes a unit step, left being minus one in x.
    EXPECT_EQ(commands[4].direction, glm::vec2(-1, 0));
    EXPECT_EQ(commands[4].line, 7);
    EXPECT_EQ(commands[5].text, "ReplayButton");
    EXPECT_EQ(commands[6].text, "out/state.json");
    EXPECT_EQ(commands[7].kind, Kind::Shot);
    EXPECT_EQ(commands[7].text, "store/open.png");
    EXPECT_EQ(commands[7].line, 10);
    EXPECT_EQ(commands[8].kind, Kind::Quit);
}

TEST(Script, ABadLineNamesItsNumberAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{"wait 1\njump 3", "play.txt:2: unknown command \"jump\""},
             Case{"wait soon", "play.txt:1: SECONDS must be a number, not \"soon\""},
             Case{"wait -1", "play.txt:1: SECONDS cannot be negative"},
             Case{"frames 2.5", "play.txt:1: N must be a whole number of 0 or more, not \"2.5\""},
             Case{"tap 10", "play.txt:1: expected: tap X Y"},
             Case{"\n\nswipe-car 0 sideways",
                  "play.txt:3: direction must be up, down, left or right, not \"sideways\""},
             Case{"swipe-car -1 up", "play.txt:1: INDEX must be a whole number of 0 or more, not \"-1\""},
             Case{"quit now", "play.txt:1: expected: quit"},
             Case{"drag 1 2 3 4", "play.txt:1: expected: drag X1 Y1 X2 Y2 SECONDS"},
             Case{"wait 1\nshot", "play.txt:2: expected: shot FILE"},
             Case{"shot start.png now", "play.txt:1: expected: shot FILE"},
             // Too long to count in frames: a bad line, not a wait that wraps round to none.
             Case{"wait 2e17", "play.txt:1: SECONDS cannot be more than 1e15"},
             Case{"drag 1 2 3 4 1e300", "play.txt:1: SECONDS cannot be more than 1e15"},
         }) {
        try {
            ParseScript(c.text, "play.txt");
            // A non-fatal failure, so the remaining cases still run when one bad line is accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& error) {
            // The whole message is compared, so any rewording in the parser has to be repeated in
            // the table above.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
