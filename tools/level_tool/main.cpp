// lotbreak_level_tool: checks, solves and generates the game's levels.
//
//   validate FILE...   level files or the level database, read as the game reads them
//   solve FILE         the swipes that clear a level
//   generate ...       one random level of a given size, cars and difficulty
//   batch PLAN         every generated level of the shipped list, again, from its plan
//   curve PLAN         the difficulty over the plan's levels: a table and a picture
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/content.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level/swipe_solver.h"
#include "level_difficulty.h"
#include "level_generator.h"
#include "level_validation.h"

namespace fs = std::filesystem;

namespace {

// Writes a grid pair as "[x, y]", the form Describe uses for the positions of cars and barriers.
std::string Pair(glm::ivec2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

// Turns one swipe of a solution into a readable line. swipe.car indexes the level's movable
// objects, so the level must be the one the solution was found for. No swipe is played here: the
// position printed is the one the level holds, even for a car that an earlier swipe of the list
// has already slid.
std::string Describe(const Velnora::Level& level, const Swipe& swipe) {
    const auto& car = level.MovableObjects()[static_cast<std::size_t>(swipe.car)];
    std::ostringstream out;
    out << "car " << swipe.car << " (" << car.element->Name() << " at " << Pair(car.position) << ", angle " << car.angle
        << ") " << (swipe.forwards ? "forwards" : "backwards");
    // A negative barrier index means that the swipe does not wait on a barrier; from 0 up it
    // indexes the level's obstacles.
    if (swipe.barrier >= 0)
        out << ", once barrier " << swipe.barrier << " at "
            << Pair(level.obstacles[static_cast<std::size_t>(swipe.barrier)].position) << " is "
            << (swipe.barrierOpen ? "open" : "shut");
    // The cell count is printed only for a car that stays on the lot: "slides 1 cell", "slides 3
    // cells", but just "leaves" for one that goes.
    out << ": "
        << (swipe.leaves ? "leaves"
                         : "slides " + std::to_string(swipe.cells) + (swipe.cells == 1 ? " cell" : " cells"));
    return out.str();
}

// Loads the catalogue first, because the level is built against it, then searches and prints the
// swipes numbered from 1. Returns 0 when the level is solved, and 1 when it is not or when its
// content cannot be read.
int Solve(const std::string& file, const fs::path& content, long long maxStates, bool any) {
    try {
        auto catalogue = LoadCatalogue(content);
        auto node = engine::ContentNode::LoadFile(file, file);
        auto level = Velnora::Level::FromContent(node, *catalogue);
        SwipeSolverOptions options;
        options.maxStates = maxStates;
        // With --any the search may settle for a solution that is not the shortest.
        options.shortest = !any;
        SwipeSolution solution = SolveSwipes(*level, options);
        if (!solution.solved) {
            // The two messages differ in strength: the first says that no solution exists, the
            // second only that the search ended without one, so a larger --max-states may still
            // find it.
            std::cout << file << ": "
                      << (solution.unsolvable ? "no sequence of swipes clears the lot"
                                              : "no way to clear the lot found within the search")
                      << " (" << solution.statesSearched << " states searched)\n";
            return 1;
        }
        for (std::size_t k = 0; k < solution.swipes.size(); ++k)
            std::cout << "  " << (k + 1) << ". " << Describe(*level, solution.swipes[k]) << "\n";
        std::cout << file << ": " << Counts(*level, solution) << ", " << solution.statesSearched
                  << " states searched\n";
        return 0;
    } catch (const engine::ContentError& error) {
        std::cout << error.what() << "\n";
        return 1;
    }
}

// Splits at the first lower-case 'x', so "7x9" gives {7, 9} while "7X9" is refused. `size` is
// assigned before its range is checked, so "0x9" returns false with `size` already changed; use it
// only after true.
bool ParseSize(const std::string& text, glm::ivec2& size) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        // std::stoi throws when there is no number ("x9" leaves an empty first half) or when it
        // does not fit an int; both exceptions derive from std::exception and end as false.
        size = {std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))};
    } catch (const std::exception&) {
        return false;
    }
    return size.x > 0 && size.y > 0;
}

// Replaces the whole file. Binary mode keeps each "\n" as one byte on every platform, which the
// exact text comparison of batch --check relies on. A missing folder is not created: the open
// fails and the result is false.
bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, not an error. Batch's check thus sees a
// missing level file as one that differs, and DatabaseText fails to parse a missing database.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts works on a Level, so the generated layout is built into one first; the attempts come from
// the generator's result.
std::string Summary(const GeneratedLevel& generated, const Velnora::LevelDatabase& catalogue) {
    auto level = generated.layout.ToLevel(catalogue);
    return Counts(*level, generated.solution) + ", " + std::to_string(generated.attempts) + " attempts";
}

// One entry of a plan file: a level kept as it is, or the target of a generated one, with the
// bounds its difficulty measure must stay within.
struct PlanEntry {
    // The level's file name without folder and ".json"; Batch and Curve build the path from it.
    std::string name;
    // Index into Plan::chapters.
    int chapter = 0;
    bool keep = false;
    // Filled from the plan only when `keep` is false; a kept entry gets nothing but the measure
    // bounds in it.
    LevelTarget target;
    double minMeasure = 0.0;
    // 1e9 stands for "no upper bound": BoundsText and CurveSvg test for it, so a change here must
    // be made there and in LevelRow too.
    double maxMeasure = 1e9;
};

struct PlanChapter {
    std::string name;
    // Shown only in the picture, in small type under the chapter's name.
    std::string idea;
};

struct Plan {
    std::vector<PlanChapter> chapters;
    std::vector<PlanEntry> entries;  // in play order
};

// Reads a two-number range whose ends may be equal. The indexing after the size check relies on
// Fail not returning.
std::pair<double, double> ReadBounds(const engine::ContentNode& item, const char* field) {
    auto bounds = item.Child(field).Items();
    if (bounds.size() != 2) item.Fail(field, "must be [lowest, highest]");
    const std::pair<double, double> read{bounds[0].As<double>(), bounds[1].As<double>()};
    if (read.first > read.second) item.Fail(field, "its lowest exceeds its highest");
    return read;
}

// Builds the generator's target from a plan item. Size, cars and seed have no fallback here, while
// the other object counts and minMoves default to 0. The measure bounds are not set yet: ReadPlan
// adds them once the chapter's band has been shared out.
LevelTarget ReadTarget(const engine::ContentNode& item) {
    LevelTarget target;
    auto size = item.Child("size").Items();
    if (size.size() != 2) item.Fail("size", "must be [width, height]");
    target.size = {size[0].As<int>(), size[1].As<int>()};
    target.cars = item.Get<int>("cars");
    target.vans = item.Get<int>("vans", 0);
    target.buses = item.Get<int>("buses", 0);
    target.cones = item.Get<int>("cones", 0);
    target.planters = item.Get<int>("planters", 0);
    target.barriers = item.Get<int>("barriers", 0);
    // Without "rounds" the limits stay at LevelTarget's own defaults.
    if (item.Has("rounds")) {
        auto rounds = item.Child("rounds").Items();
        if (rounds.size() != 2) item.Fail("rounds", "must be [fewest, most]");
        target.minRounds = rounds[0].As<int>();
        target.maxRounds = rounds[1].As<int>();
    }
    if (item.Has("slides")) {
        auto slides = item.Child("slides").Items();
        if (slides.size() != 2) item.Fail("slides", "must be [fewest, most]");
        target.minSlides = slides[0].As<int>();
        target.maxSlides = slides[1].As<int>();
    } else {
        // Unlike the rounds, missing "slides" does not mean the defaults: the level may then have
        // no slides at all.
        target.maxSlides = 0;
    }
    target.minMoves = item.Get<int>("minMoves", 0);
    target.proveShortest = true;  // a shipped level comes with its shortest clearing order
    // Read as a wider type so that seeds above the int range, up to 4294967295, arrive whole;
    // larger ones wrap, so 4294967296 becomes 0.
    target.seed = static_cast<std::uint32_t>(item.Get<long long>("seed"));
    // CheckTarget answers with an empty string when the target is acceptable, so a bad entry stops
    // the plan here, before anything is generated.
    if (std::string problem = CheckTarget(target); !problem.empty()) item.Fail(problem);
    return target;
}

// The plan's chapters in play order, each with its levels. A level's "measure" [lowest, highest]
// bounds its difficulty; a chapter's "measure" [from, to] is a rising band shared out in equal
// steps, in order, among its levels that have no bounds of their own.
Plan ReadPlan(const engine::ContentNode& node) {
    if (node.Get<std::string>("kind") != "LevelPlan") node.Fail("kind", "must be \"LevelPlan\"");
    Plan plan;
    for (const auto& chapter : node.Items("chapters")) {
        // Taken before the push, so it is the index that this chapter is about to get.
        const int index = static_cast<int>(plan.chapters.size());
        plan.chapters.push_back({chapter.Get<std::string>("name"), chapter.Get<std::string>("idea")});
        // Holds indices, not pointers or references, because plan.entries may reallocate while the
        // chapter's levels are still being added.
        std::vector<std::size_t> banded;
        for (const auto& item : chapter.Items("levels")) {
            PlanEntry entry;
            entry.name = item.Get<std::string>("name");
            entry.chapter = index;
            entry.keep = item.Get<bool>("keep", false);
            if (!entry.keep) entry.target = ReadTarget(item);
            // A level's own bounds win over the chapter's band. In the other branch the entry is
            // not yet pushed, so entries.size() is the index it will have. Kept levels take a
            // share of the band as well.
            if (item.Has("measure")) std::tie(entry.minMeasure, entry.maxMeasure) = ReadBounds(item, "measure");
            else if (chapter.Has("measure")) banded.push_back(plan.entries.size());
            plan.entries.push_back(std::move(entry));
        }
        // With no level to share it, the chapter's band is not read, so a malformed one goes
        // unreported when each level has its own bounds.
        if (banded.empty()) continue;
        const auto [from, to] = ReadBounds(chapter, "measure");
        // A band [10, 20] over three levels has a step of 3.33 and gives [10, 13.3], [13.3, 16.7]
        // and [16.7, 20]. One level's top and the next one's bottom come from the same expression,
        // so rounding cannot part them.
        const double step = (to - from) / static_cast<double>(banded.size());
        for (std::size_t k = 0; k < banded.size(); ++k) {
            // One decimal, as the measure is: the steps meet end to end.
            plan.entries[banded[k]].minMeasure = std::round((from + step * static_cast<double>(k)) * 10.0) / 10.0;
            plan.entries[banded[k]].maxMeasure = std::round((from + step * static_cast<double>(k + 1)) * 10.0) / 10.0;
        }
    }
    // Done last, when both kinds of bounds are settled: GenerateLevel sees only the target,
    // whereas the reports read the entry's own copy.
    for (PlanEntry& entry : plan.entries) {
        entry.target.minMeasure = entry.minMeasure;
        entry.target.maxMeasure = entry.maxMeasure;
    }
    return plan;
}

// What the tool reports of one level of the plan.
struct LevelRow {
    std::string name;
    // The chapter's name, not its index. CurveProblems and CurveSvg tell chapters apart by it, so
    // two neighbouring chapters of the same name would count as one.
    std::string chapter;
    glm::ivec2 size{0, 0};
    int cars = 0;
    Difficulty difficulty;
    bool shortest = false;
    double minMeasure = 0.0;
    // The same "no upper bound" value as in PlanEntry.
    double maxMeasure = 1e9;
};

// Fills LevelRow by position, so the order of these values must follow the order of its members.
LevelRow RowOf(const PlanEntry& entry, const Plan& plan, const Velnora::Level& level, const SwipeSolution& solution) {
    return {entry.name,
            plan.chapters[static_cast<std::size_t>(entry.chapter)].name,
            level.Size(),
            static_cast<int>(level.MovableObjects().size()),
            MeasureDifficulty(level, solution),
            solution.shortest,
            entry.minMeasure,
            entry.maxMeasure};
}

// The level file as shipped, solved for its shortest clearing order; nothing (and a line on `out`)
// when it cannot be read or cleared.
std::optional<LevelRow> MeasureFile(const PlanEntry& entry, const Plan& plan, const fs::path& file,
                                    const Velnora::LevelDatabase& catalogue, long long maxStates, std::ostream& out) {
    // Checked up front so that a missing file is reported under the level's name.
    if (!fs::exists(file)) {
        out << entry.name << ": " << file.string() << " does not exist\n";
        return std::nullopt;
    }
    try {
        auto node = engine::ContentNode::LoadFile(file.string(), file.string());
        auto level = Velnora::Level::FromContent(node, catalogue);
        // Only the state limit is set; the other options keep their defaults. If the result is not
        // proven shortest, the row still comes back and CurveProblems reports it.
        SwipeSolverOptions options;
        options.maxStates = maxStates;
        const SwipeSolution solution = SolveSwipes(*level, options);
        if (!solution.solved) {
            out << entry.name << ": no way to clear the lot found\n";
            return std::nullopt;
        }
        return RowOf(entry, plan, *level, solution);
    } catch (const engine::ContentError& error) {
        // Content errors cost only this one level. Other exceptions pass on to Batch or Curve,
        // whose handlers end the whole run.
        out << error.what() << "\n";
        return std::nullopt;
    }
}

// Both ends belong to the range. CurveProblems and the dot colours in the picture share this test,
// so they agree on what is off its bounds.
bool WithinBounds(const LevelRow& row) {
    return row.difficulty.measure >= row.minMeasure && row.difficulty.measure <= row.maxMeasure;
}

// An open upper end is written as "-" instead of the 1e9 that stands for it.
std::string BoundsText(const LevelRow& row) {
    return "[" + MeasureText(row.minMeasure) + ", " + (row.maxMeasure >= 1e9 ? "-" : MeasureText(row.maxMeasure)) + "]";
}

// Problems with the levels' difficulty: one outside its bounds, one not proven shortest, or one
// easier than the level before it in its chapter's body (past the chapter's first level, the
// breather). Each is named on `out`; their number.
int CurveProblems(const std::vector<LevelRow>& rows, std::ostream& out) {
    // Counts findings, not levels: one row can add up to three.
    int problems = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& row = rows[i];
        if (!WithinBounds(row)) {
            out << row.name << ": measure " << MeasureText(row.difficulty.measure) << " is outside its plan's bounds "
                << BoundsText(row) << "\n";
            ++problems;
        }
        if (!row.shortest) {
            out << row.name << ": its shortest clearing order is not proven\n";
            ++problems;
        }
        // For the first three rows of a chapter, the second may be easier than the first, but the
        // third may not be easier than the second. Testing i >= 2 first keeps both look-backs in
        // range. The neighbours are the rows that were measured, so a level that failed earlier is
        // passed over.
        const bool body = i >= 2 && rows[i - 1].chapter == row.chapter && rows[i - 2].chapter == row.chapter;
        // An equal measure is allowed; only a drop counts.
        if (body && row.difficulty.measure < rows[i - 1].difficulty.measure) {
            out << row.name << ": measure " << MeasureText(row.difficulty.measure) << " falls below "
                << rows[i - 1].name << "'s " << MeasureText(rows[i - 1].difficulty.measure) << " in chapter "
                << row.chapter << "\n";
            ++problems;
        }
    }
    return problems;
}

// The table of the levels' counts, in markdown.
void PrintTable(const std::vector<LevelRow>& rows, std::ostream& out) {
    // The header, the divider and the rows below must keep the same twelve columns in the same
    // order.
    out << "| level | chapter | size | cars | swipes | slides | rounds | blocked | waits | branching | measure | "
           "bounds |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRow& row : rows) {
        const Difficulty& d = row.difficulty;
        char branching[32];
        // Formatted apart from the stream to get two decimals without changing the settings of
        // `out`, which belongs to the caller.
        std::snprintf(branching, sizeof branching, "%.2f", d.branching);
        out << "| " << row.name << " | " << row.chapter << " | " << row.size.x << "x" << row.size.y << " | " << row.cars
            << " | " << d.swipes << " | " << d.slides << " | " << d.rounds << " | " << d.blocked << " | " << d.waits
            << " | " << branching << " | " << MeasureText(d.measure) << " | " << BoundsText(row) << " |\n";
    }
}

// The level database file with its list of levels replaced, its other members as they were.
std::string DatabaseText(const fs::path& file, const std::vector<std::string>& levels) {
    // ordered_json keeps the members in the file's order, where plain json would sort them by key.
    // Text that is not JSON, including the empty text of a missing file, throws and ends the
    // batch.
    auto json = nlohmann::ordered_json::parse(ReadFile(file));
    std::ostringstream out;
    out << "{\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        // The comma goes before each member but the first, so none trails after the last. Dumping
        // the key as JSON gives it quotes and escapes.
        out << (first ? "" : ",\n") << "  " << nlohmann::json(it.key()).dump() << ": ";
        first = false;
        // Other members are dumped compactly, each on one line. The check compares whole texts, so
        // a database laid out differently by hand counts as different even with the same values.
        // The list is written where "levels" already stands; it is not added to a file that lacks
        // it.
        if (it.key() != "levels") {
            out << it.value().dump();
            continue;
        }
        out << "[\n";
        // Writes one path to a line, with a comma after each but the last, as JSON demands.
        for (std::size_t i = 0; i < levels.size(); ++i)
            out << "    " << nlohmann::json(levels[i]).dump() << (i + 1 < levels.size() ? ",\n" : "\n");
        out << "  ]";
    }
    out << "\n}\n";
    return out.str();
}

// Generates the levels that are not kept, then goes through the plan in order to write or compare
// them, and last handles the database. With `check` it does the same generating but writes
// nothing. maxStates limits only the solving of files on disk; generation follows the limit in
// each target. Returns 0 only when no problem was counted.
int Batch(const std::string& planFile, const fs::path& content, bool check, int jobs, long long maxStates) {
    try {
        auto catalogue = LoadCatalogue(content);
        auto node = engine::ContentNode::LoadFile(planFile, planFile);
        const Plan plan = ReadPlan(node);
        const std::vector<PlanEntry>& entries = plan.entries;
        const fs::path databaseFile = content / node.Get<std::string>("database", "level_database.json");
        const std::string folder = node.Get<std::string>("folder", "levels");

        // One slot for each entry, under the same index. Kept entries leave theirs empty, which is
        // why the loop below handles `keep` before it looks for a failed generation.
        std::vector<std::optional<GeneratedLevel>> generated(entries.size());
        std::vector<std::size_t> pending;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].keep) pending.push_back(i);
        // Levels are independent of each other: several at a time.
        for (std::size_t start = 0; start < pending.size(); start += static_cast<std::size_t>(jobs)) {
            std::vector<std::future<std::optional<GeneratedLevel>>> running;
            for (std::size_t k = start; k < std::min(pending.size(), start + static_cast<std::size_t>(jobs)); ++k)
                running.push_back(std::async(std::launch::async, [&, index = pending[k]] {
                    return GenerateLevel(entries[index].target, *catalogue);
                }));
            // get() waits for the level and rethrows what its task threw, which then reaches the
            // handler at the end.
            for (std::size_t k = 0; k < running.size(); ++k) generated[pending[start + k]] = running[k].get();
        }

        int problems = 0;
        std::vector<std::string> listed;
        std::vector<LevelRow> rows;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string relative = folder + "/" + entries[i].name + ".json";
            // Listed before anything can fail, so the database text covers the whole plan in play
            // order.
            listed.push_back(relative);
            if (entries[i].keep) {
                auto row = MeasureFile(entries[i], plan, content / relative, *catalogue, maxStates, std::cout);
                if (!row) {
                    ++problems;
                    continue;
                }
                std::cout << entries[i].name << ": kept as it is\n";
                rows.push_back(std::move(*row));
                continue;
            }
            // There is nothing to compare or write, so the level gets no row, not even under
            // `check` when its file exists.
            if (!generated[i]) {
                std::cout << entries[i].name << ": no level meets the plan within " << entries[i].target.attempts
                          << " attempts\n";
                ++problems;
                continue;
            }
            const std::string text = generated[i]->layout.ToJson();
            if (check) {
                // Compares the exact text, so a change of layout alone counts. A missing file is
                // counted here and again by MeasureFile below.
                if (ReadFile(content / relative) != text) {
                    std::cout << entries[i].name << ": " << relative << " differs from what the plan generates\n";
                    ++problems;
                }
                // The bounds hold for the level as shipped.
                auto row = MeasureFile(entries[i], plan, content / relative, *catalogue, maxStates, std::cout);
                if (row) rows.push_back(std::move(*row));
                else ++problems;
            } else if (!WriteFile(content / relative, text)) {
                std::cout << entries[i].name << ": cannot write " << (content / relative).string() << "\n";
                ++problems;
                continue;
            } else {
                // The generator's own solution is measured, which spares a second search of the
                // level just written.
                auto level = generated[i]->layout.ToLevel(*catalogue);
                rows.push_back(RowOf(entries[i], plan, *level, generated[i]->solution));
            }
            std::cout << entries[i].name << ": " << Summary(*generated[i], *catalogue) << "\n";
        }
        problems += CurveProblems(rows, std::cout);
        PrintTable(rows, std::cout);
        // Built in both modes, so a database that cannot be parsed also fails a check.
        const std::string database = DatabaseText(databaseFile, listed);
        // The database is replaced only after a run without problems, including those of the
        // difficulty curve. Level files written earlier in such a run stay, so after a failure
        // they can be newer than the list.
        if (check) {
            if (ReadFile(databaseFile) != database) {
                std::cout << databaseFile.filename().string() << ": its list of levels differs from the plan\n";
                ++problems;
            }
        } else if (problems == 0 && !WriteFile(databaseFile, database)) {
            std::cout << "cannot write " << databaseFile.string() << "\n";
            ++problems;
        }
        if (problems > 0) std::cout << problems << (problems == 1 ? " problem\n" : " problems\n");
        return problems == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cout << error.what() << "\n";
        return 1;
    }
}

// Makes text fit for SVG content and double-quoted attributes. Each character is looked at once,
// so the "&" of an inserted entity is not escaped again: "A<B" becomes "A&lt;B".
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The measure over the plan's levels as a picture: each level's bounds shaded, its measure a dot on
// the line, the chapters marked with their names and ideas.
std::string CurveSvg(const Plan& plan, const std::vector<LevelRow>& rows) {
    // In the picture's own units: margins around a plot 420 high, with a column 9 wide for each
    // level.
    constexpr double LEFT = 60, TOP = 70, STEP = 9, HEIGHT = 420, BOTTOM = 70;
    // The scale reaches at least 10, so y() never divides by zero, even without rows.
    double top = 10;
    for (const LevelRow& row : rows)
        top = std::max({top, row.difficulty.measure, row.maxMeasure < 1e9 ? row.maxMeasure : 0.0});
    // Rounded up to a multiple of ten so that the last grid line is the plot's upper edge: 41.5
    // gives 50.
    top = std::ceil(top / 10.0) * 10.0;
    const double width = LEFT + STEP * static_cast<double>(rows.size()) + 40;
    // The centre of the level's column: 64.5 for the first, 73.5 for the second.
    const auto x = [&](std::size_t i) { return LEFT + STEP * (static_cast<double>(i) + 0.5); };
    // SVG's y grows downwards, so the scale is turned over: measure 0 lies at 490 and `top` at 70.
    const auto y = [&](double m) { return TOP + HEIGHT * (1.0 - m / top); };
    std::ostringstream svg;
    // Fixed notation with one decimal applies to all numbers that follow, the axis labels
    // included, and keeps exponents out of the coordinates.
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << TOP + HEIGHT + BOTTOM
        << "\" font-family=\"sans-serif\" font-size=\"10\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << LEFT << "\" y=\"20\" font-size=\"14\">Difficulty measure over the levels</text>\n";
    for (double m = 0; m <= top; m += 10)
        svg << "<line x1=\"" << LEFT << "\" x2=\"" << width - 40 << "\" y1=\"" << y(m) << "\" y2=\"" << y(m)
            << "\" stroke=\"#ddd\"/><text x=\"" << LEFT - 6 << "\" y=\"" << y(m) + 3 << "\" text-anchor=\"end\">" << m
            << "</text>\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& row = rows[i];
        // Open bounds get no shading. Otherwise the rectangle starts at the upper bound, the
        // smaller y: with a top of 50, [20, 30] starts at 238 and is 84 high.
        if (row.maxMeasure < 1e9)
            svg << "<rect x=\"" << x(i) - STEP / 2 << "\" width=\"" << STEP << "\" y=\"" << y(row.maxMeasure)
                << "\" height=\"" << y(row.minMeasure) - y(row.maxMeasure) << "\" fill=\"#9cc3e6\" opacity=\"0.6\"/>\n";
        // A chapter is marked at its first measured level, so one whose levels all failed does not
        // appear.
        if (i == 0 || rows[i - 1].chapter != row.chapter) {
            // The row carries only the chapter's name, so its idea is looked up in the plan.
            const auto chapter = std::find_if(plan.chapters.begin(), plan.chapters.end(),
                                              [&](const PlanChapter& c) { return c.name == row.chapter; });
            svg << "<line x1=\"" << x(i) - STEP / 2 << "\" x2=\"" << x(i) - STEP / 2 << "\" y1=\"" << TOP - 30
                << "\" y2=\"" << TOP + HEIGHT << "\" stroke=\"#888\"/><text x=\"" << x(i) - STEP / 2 + 3 << "\" y=\""
                << TOP - 20 << "\" font-weight=\"bold\">" << Escaped(row.chapter) << "</text><text x=\""
                << x(i) - STEP / 2 + 3 << "\" y=\"" << TOP - 8 << "\" font-size=\"8\">"
                << Escaped(chapter != plan.chapters.end() ? chapter->idea : "") << "</text>\n";
        }
        svg << "<text transform=\"translate(" << x(i) + 3 << " " << TOP + HEIGHT + 6
            << ") rotate(90)\" font-size=\"7\">" << Escaped(row.name) << "</text>\n";
    }
    // SVG paints in document order: the line comes after the shading, and the dots come last so
    // that they stay visible.
    svg << "<polyline fill=\"none\" stroke=\"#c0392b\" stroke-width=\"1.5\" points=\"";
    for (std::size_t i = 0; i < rows.size(); ++i) svg << x(i) << "," << y(rows[i].difficulty.measure) << " ";
    svg << "\"/>\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        svg << "<circle cx=\"" << x(i) << "\" cy=\"" << y(rows[i].difficulty.measure) << "\" r=\"2.5\" fill=\""
            << (WithinBounds(rows[i]) ? "#c0392b" : "black") << "\"><title>" << Escaped(rows[i].name) << ": "
            << MeasureText(rows[i].difficulty.measure) << "</title></circle>\n";
    svg << "</svg>\n";
    return svg.str();
}

// The shipped levels of the plan measured: the table and every level off its plan's bounds on
// standard output, the picture in `out`. Fails when a level is off its bounds.
int Curve(const std::string& planFile, const fs::path& content, const std::string& out, long long maxStates) {
    try {
        auto catalogue = LoadCatalogue(content);
        auto node = engine::ContentNode::LoadFile(planFile, planFile);
        const Plan plan = ReadPlan(node);
        const std::string folder = node.Get<std::string>("folder", "levels");
        // Holds only the levels that could be measured. A failed one leaves no gap in the picture:
        // those after it move one column to the left.
        std::vector<LevelRow> rows;
        int problems = 0;
        for (const PlanEntry& entry : plan.entries) {
            auto row =
                MeasureFile(entry, plan, content / folder / (entry.name + ".json"), *catalogue, maxStates, std::cout);
            if (row) rows.push_back(std::move(*row));
            else ++problems;
        }
        problems += CurveProblems(rows, std::cout);
        PrintTable(rows, std::cout);
        // Written before the problems decide the result, so the picture is there to look at even
        // when levels are off their bounds.
        if (!WriteFile(out, CurveSvg(plan, rows))) {
            std::cout << "cannot write " << out << "\n";
            return 1;
        }
        std::cout << "the curve of " << rows.size() << " levels is in " << out << "\n";
        return problems == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cout << error.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The options below are bound to local variables by reference and filled during parsing, so
    // these variables must outlive CLI11_PARSE. Their initial values are the defaults.
    CLI::App app{"Lotbreak level tool: checks, solves and generates levels"};
    // Exactly one subcommand must be given. --content and --max-states belong to the app itself,
    // so they go before its name.
    app.require_subcommand(1);
    std::string content = LOTBREAK_SOURCE_CONTENT_DIR;
    app.add_option("--content", content, "content folder with catalogue.json (level files are checked against it)")
        ->check(CLI::ExistingDirectory);
    long long maxStates = 200000;
    app.add_option("--max-states", maxStates, "states a search may keep before it settles")->check(CLI::PositiveNumber);

    std::vector<std::string> files;
    auto* validate = app.add_subcommand("validate", "check level files or the level database as the game loads them");
    validate->add_option("files", files, "level files or level_database.json")->required()->check(CLI::ExistingFile);

    std::string file;
    bool any = false;
    auto* solve = app.add_subcommand("solve", "print the swipes that clear a level");
    solve->add_option("file", file, "level file")->required()->check(CLI::ExistingFile);
    solve->add_flag("--any", any, "any solution, not the shortest");

    // Options that are not given keep LevelTarget's defaults. That differs from a plan, where
    // leaving out the slides forbids them.
    LevelTarget target;
    std::string size, out;
    auto* generate = app.add_subcommand("generate", "make a random level that meets a difficulty");
    generate->add_option("--size", size, "width x height, e.g. 7x9")->required();
    generate->add_option("--cars", target.cars, "cars in all, vans and buses included")->required();
    generate->add_option("--vans", target.vans, "vans among the cars");
    generate->add_option("--buses", target.buses, "buses among the cars");
    generate->add_option("--cones", target.cones, "cones");
    generate->add_option("--planters", target.planters, "planters");
    generate->add_option("--barriers", target.barriers, "moving barriers");
    generate->add_option("--seed", target.seed, "seed; the same seed gives the same level");
    generate->add_option("--min-moves", target.minMoves, "fewest swipes the shortest solution may have");
    generate->add_option("--min-rounds", target.minRounds, "fewest rounds (cars waiting on cars in a chain)");
    generate->add_option("--max-rounds", target.maxRounds, "most rounds");
    generate->add_option("--min-slides", target.minSlides, "fewest swipes that only slide a car partway");
    generate->add_option("--max-slides", target.maxSlides, "most such swipes");
    generate->add_option("--attempts", target.attempts, "random lots to try");
    generate->add_option("--out", out, "level file to write (else printed)");

    // Shared by batch and curve, which cannot both be chosen in one run.
    std::string planFile;
    bool check = false;
    int jobs = 4;
    auto* batch =
        app.add_subcommand("batch", "generate the shipped levels again from a plan and list them in the database");
    batch->add_option("plan", planFile, "plan file, e.g. tools/level_tool/level_plan.json")
        ->required()
        ->check(CLI::ExistingFile);
    batch->add_flag("--check", check, "write nothing; report the files that differ from what the plan generates");
    // The check matters to Batch: jobs is the step of its loop, and with 0 the loop would not
    // advance.
    batch->add_option("--jobs", jobs, "levels generated at a time")->check(CLI::PositiveNumber);

    std::string curveOut = "level_curve.svg";
    auto* curve = app.add_subcommand("curve", "print the difficulty of the plan's levels and draw it as a picture");
    curve->add_option("plan", planFile, "plan file, e.g. tools/level_tool/level_plan.json")
        ->required()
        ->check(CLI::ExistingFile);
    curve->add_option("--out", curveOut, "the picture to write (SVG)");

    // On a parse error, and also for --help, this macro returns from main with CLI11's exit code,
    // so the code below runs only with valid arguments.
    CLI11_PARSE(app, argc, argv);

    // A subcommand converts to true when it was the one parsed.
    if (*validate) return Validate(files, content, maxStates, std::cout);
    if (*solve) return Solve(file, content, maxStates, any);
    if (*batch) return Batch(planFile, content, check, jobs, maxStates);
    if (*curve) return Curve(planFile, content, curveOut, maxStates);
    if (*generate) {
        // The size is bound as text, so its form is checked here. Bad arguments found by this
        // command return 2; a search or a write that fails returns 1.
        if (!ParseSize(size, target.size)) {
            std::cerr << "--size must be WIDTHxHEIGHT, e.g. 7x9\n";
            return 2;
        }
        if (std::string problem = CheckTarget(target); !problem.empty()) {
            std::cerr << problem << "\n";
            return 2;
        }
        // --max-states can only lower the target's own limit, so a value above that changes
        // nothing. Its default of 200000 takes part too.
        target.maxStates = std::min(target.maxStates, maxStates);
        try {
            auto catalogue = LoadCatalogue(content);
            auto generated = GenerateLevel(target, *catalogue);
            if (!generated) {
                std::cerr << "no level meets that within " << target.attempts << " attempts\n";
                return 1;
            }
            // Goes to the error stream so that standard output holds nothing but the level's JSON
            // and can be redirected to a file.
            std::cerr << Summary(*generated, *catalogue) << "\n";
            if (out.empty()) {
                std::cout << generated->layout.ToJson();
            } else if (!WriteFile(out, generated->layout.ToJson())) {
                std::cerr << "cannot write " << out << "\n";
                return 1;
            }
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}
