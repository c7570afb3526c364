// lotbreak_level_tool: checks, solves and generates the game's levels.
//
//   validate FILE...   level files or the level database, read as the game reads them
//   solve FILE         the swipes that clear a level
//   generate ...       one random level of a given size, cars and difficulty
//   batch PLAN         every generated level of the shipped list, again, from its plan
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/content.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level/swipe_solver.h"
#include "level_generator.h"
#include "level_validation.h"

namespace fs = std::filesystem;

namespace {

std::string Pair(glm::ivec2 v) { return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]"; }

std::string Describe(const Velnora::Level& level, const Swipe& swipe) {
    const auto& car = level.MovableObjects()[static_cast<std::size_t>(swipe.car)];
    std::ostringstream out;
    out << "car " << swipe.car << " (" << car.element->Name() << " at " << Pair(car.position) << ", angle " << car.angle
        << ") " << (swipe.forwards ? "forwards" : "backwards");
    if (swipe.barrier >= 0)
        out << ", once barrier " << swipe.barrier << " at "
            << Pair(level.obstacles[static_cast<std::size_t>(swipe.barrier)].position) << " is "
            << (swipe.barrierOpen ? "open" : "shut");
    out << ": "
        << (swipe.leaves ? "leaves"
                         : "slides " + std::to_string(swipe.cells) + (swipe.cells == 1 ? " cell" : " cells"));
    return out.str();
}

int Solve(const std::string& file, const fs::path& content, long long maxStates, bool any) {
    try {
        auto catalogue = LoadCatalogue(content);
        auto node = engine::ContentNode::LoadFile(file, file);
        auto level = Velnora::Level::FromContent(node, *catalogue);
        SwipeSolverOptions options;
        options.maxStates = maxStates;
        options.shortest = !any;
        SwipeSolution solution = SolveSwipes(*level, options);
        if (!solution.solved) {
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

bool ParseSize(const std::string& text, glm::ivec2& size) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size = {std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))};
    } catch (const std::exception&) {
        return false;
    }
    return size.x > 0 && size.y > 0;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Summary(const GeneratedLevel& generated, const Velnora::LevelDatabase& catalogue) {
    auto level = generated.layout.ToLevel(catalogue);
    return Counts(*level, generated.solution) + ", " + std::to_string(generated.attempts) + " attempts";
}

// One entry of a plan file: a level kept as it is, or the target of a generated one.
struct PlanEntry {
    std::string name;
    bool keep = false;
    LevelTarget target;
};

std::vector<PlanEntry> ReadPlan(const engine::ContentNode& plan) {
    if (plan.Get<std::string>("kind") != "LevelPlan") plan.Fail("kind", "must be \"LevelPlan\"");
    std::vector<PlanEntry> entries;
    for (const auto& item : plan.Items("levels")) {
        PlanEntry entry;
        entry.name = item.Get<std::string>("name");
        entry.keep = item.Get<bool>("keep", false);
        if (!entry.keep) {
            LevelTarget& target = entry.target;
            auto size = item.Child("size").Items();
            if (size.size() != 2) item.Fail("size", "must be [width, height]");
            target.size = {size[0].As<int>(), size[1].As<int>()};
            target.cars = item.Get<int>("cars");
            target.vans = item.Get<int>("vans", 0);
            target.buses = item.Get<int>("buses", 0);
            target.cones = item.Get<int>("cones", 0);
            target.planters = item.Get<int>("planters", 0);
            target.barriers = item.Get<int>("barriers", 0);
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
                target.maxSlides = 0;
            }
            target.minMoves = item.Get<int>("minMoves", 0);
            target.seed = static_cast<std::uint32_t>(item.Get<long long>("seed"));
            if (std::string problem = CheckTarget(target); !problem.empty()) item.Fail(problem);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The level database file with its list of levels replaced, its other members as they were.
std::string DatabaseText(const fs::path& file, const std::vector<std::string>& levels) {
    auto json = nlohmann::ordered_json::parse(ReadFile(file));
    std::ostringstream out;
    out << "{\n";
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        out << (first ? "" : ",\n") << "  " << nlohmann::json(it.key()).dump() << ": ";
        first = false;
        if (it.key() != "levels") {
            out << it.value().dump();
            continue;
        }
        out << "[\n";
        for (std::size_t i = 0; i < levels.size(); ++i)
            out << "    " << nlohmann::json(levels[i]).dump() << (i + 1 < levels.size() ? ",\n" : "\n");
        out << "  ]";
    }
    out << "\n}\n";
    return out.str();
}

int Batch(const std::string& planFile, const fs::path& content, bool check, int jobs) {
    try {
        auto catalogue = LoadCatalogue(content);
        auto plan = engine::ContentNode::LoadFile(planFile, planFile);
        const std::vector<PlanEntry> entries = ReadPlan(plan);
        const fs::path databaseFile = content / plan.Get<std::string>("database", "level_database.json");
        const std::string folder = plan.Get<std::string>("folder", "levels");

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
            for (std::size_t k = 0; k < running.size(); ++k) generated[pending[start + k]] = running[k].get();
        }

        int problems = 0;
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string relative = folder + "/" + entries[i].name + ".json";
            listed.push_back(relative);
            if (entries[i].keep) {
                if (!fs::exists(content / relative)) {
                    std::cout << entries[i].name << ": kept, but " << relative << " does not exist\n";
                    ++problems;
                } else {
                    std::cout << entries[i].name << ": kept as it is\n";
                }
                continue;
            }
            if (!generated[i]) {
                std::cout << entries[i].name << ": no level meets the plan within " << entries[i].target.attempts
                          << " attempts\n";
                ++problems;
                continue;
            }
            const std::string text = generated[i]->layout.ToJson();
            if (check) {
                if (ReadFile(content / relative) != text) {
                    std::cout << entries[i].name << ": " << relative << " differs from what the plan generates\n";
                    ++problems;
                }
            } else if (!WriteFile(content / relative, text)) {
                std::cout << entries[i].name << ": cannot write " << (content / relative).string() << "\n";
                ++problems;
                continue;
            }
            std::cout << entries[i].name << ": " << Summary(*generated[i], *catalogue) << "\n";
        }
        const std::string database = DatabaseText(databaseFile, listed);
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lotbreak level tool: checks, solves and generates levels"};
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

    std::string planFile;
    bool check = false;
    int jobs = 4;
    auto* batch =
        app.add_subcommand("batch", "generate the shipped levels again from a plan and list them in the database");
    batch->add_option("plan", planFile, "plan file, e.g. tools/level_tool/level_plan.json")
        ->required()
        ->check(CLI::ExistingFile);
    batch->add_flag("--check", check, "write nothing; report the files that differ from what the plan generates");
    batch->add_option("--jobs", jobs, "levels generated at a time")->check(CLI::PositiveNumber);

    CLI11_PARSE(app, argc, argv);

    if (*validate) return Validate(files, content, maxStates, std::cout);
    if (*solve) return Solve(file, content, maxStates, any);
    if (*batch) return Batch(planFile, content, check, jobs);
    if (*generate) {
        if (!ParseSize(size, target.size)) {
            std::cerr << "--size must be WIDTHxHEIGHT, e.g. 7x9\n";
            return 2;
        }
        if (std::string problem = CheckTarget(target); !problem.empty()) {
            std::cerr << problem << "\n";
            return 2;
        }
        target.maxStates = std::min(target.maxStates, maxStates);
        try {
            auto catalogue = LoadCatalogue(content);
            auto generated = GenerateLevel(target, *catalogue);
            if (!generated) {
                std::cerr << "no level meets that within " << target.attempts << " attempts\n";
                return 1;
            }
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
