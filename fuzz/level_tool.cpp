// The level tool's input: `lotbreak_level_tool validate FILE`, where FILE is a level file or a
// level database. The input is the file, put in a copy of the content folder (a database names its
// catalogue and levels relative to its own folder); validate reads it as the game reads it, checks
// every problem and solves each level that loads (with a bounded search here). Every problem must
// be reported with its file and field; an exception that escapes, or a crash, is a fault.
#include <sstream>

#include "engine/platform/files.h"
#include "fuzz_harness.h"
#include "level_validation.h"

namespace fs = std::filesystem;

namespace fuzz {

void WriteSeeds(const fs::path& folder) {
    WriteSeed(folder, "level_database.json",
              engine::files::ReadAll(ShippedContent() / "level_database.json").value_or(""));
    for (const fs::path& source : {ShippedContent() / "levels", fs::path(LOTBREAK_FUZZ_TESTS_DIR) / "tools",
                                   fs::path(LOTBREAK_FUZZ_TESTS_DIR) / "tools" / "edges"})
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().extension() == ".json")
                WriteSeed(folder, source.filename().string() + "_" + entry.path().filename().string(),
                          engine::files::ReadAll(entry.path()).value_or(""));
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::InputScope scope;
    const std::string file = "tool_input.json";
    fuzz::ReplaceContentFile(file, fuzz::Text(bytes, size));
    std::ostringstream report;
    Validate({(fuzz::ContentMirror() / file).string()}, fuzz::ContentMirror(), 20000, report);
    return 0;
}
