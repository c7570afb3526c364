// A play script (`lotbreak --script FILE`). The input is the script's text: it is parsed as the
// game parses it, and a script that parses is played on a fresh game for a few seconds of game
// time, each command as the headless driver carries it out. A bad line or a command the game
// cannot carry out ends the run with a ScriptError, as it does in the game; anything else that
// escapes, or a crash, is a fault. A dump is written to the scratch folder whatever file it names.
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/platform/files.h"
#include "fuzz_harness.h"

namespace fs = std::filesystem;

namespace fuzz {

void WriteSeeds(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(fs::path(LOTBREAK_FUZZ_TESTS_DIR) / "app" / "scripts"))
        WriteSeed(folder, entry.path().filename().string(), engine::files::ReadAll(entry.path()).value_or(""));
    WriteSeed(folder, "every_command",
              "# every command once\nframes 3\nwait 0.5\ntap 540 960\ndrag 100 200 300 400 0.25\n"
              "tap-object TouchSurface\nswipe-car 0 up\nswipe-car 1 left\ndump state.json\nshot start.png\nquit\n");
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::InputScope scope;
    const std::string name = "fuzz.play";
    std::vector<ScriptCommand> commands;
    try {
        commands = ParseScript(fuzz::Text(bytes, size), name);
    } catch (const ScriptError&) {
        return 0;
    }
    if (commands.empty()) return 0;
    const fs::path data = fuzz::FreshFolder("data");
    for (ScriptCommand& command : commands)
        if (command.kind == ScriptCommand::Kind::Dump) command.text = (data / "dump.json").string();
    fuzz::PlayGame(fuzz::HeadlessOptions(data), 300, [&](HeadlessDriver& driver) {
        try {
            for (const ScriptCommand& command : commands)
                if (!driver.Run(command, name)) break;
        } catch (const ScriptError&) {
            // The run stops with the line's number, as `lotbreak --script` does.
        }
    });
    return 0;
}
