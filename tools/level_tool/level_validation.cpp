/*
 * Checks level files and level databases, solves each level whose content is sound, and prints
 * either its problems or a line of counts. Validate sorts the files by their "kind", points the
 * application's content path at the right folder and adds up the problems into an exit status.
 * That content path is shared state: it has to be set before a catalogue or a level is loaded by
 * name. A ContentError counts as one problem and ends only the step it came from, so the remaining
 * files are still checked.
 */
#include "level_validation.h"

#include <algorithm>
#include <sstream>

#include "core/content_library.h"
#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "level/level.h"
#include "level/level_check.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level_difficulty.h"
#include "scenes/car_templates.h"
#include "scenes/game_scene.h"
#include "scenes/skin_styles.h"
#include "store/store_content.h"
#include "store/store_database.h"

namespace fs = std::filesystem;

namespace {

// The catalogue of element kinds in `file` of the content folder, checked as the game checks it at
// start-up: every car kind has a model in every car skin of the store beside it.
std::unique_ptr<Velnora::LevelDatabase> ReadCatalogue(const std::string& file) {
    auto catalogue = std::make_unique<Velnora::LevelDatabase>();
    catalogue->ReadCatalogue(engine::ContentNode::Load(file));
    // The order matters: the car templates are registered from the catalogue's kinds, the store is
    // then built against the filled library, and only then can the models be checked.
    Velnora::ContentLibrary library;
    for (const CarSkinStyle& style : SkinStyles::Load().cars) CarTemplates::Register(library, style, *catalogue);
    const auto store = StoreDatabaseFromContent(engine::ContentNode::Load(GameScene::STORE_DATABASE_FILE), library);
    CarTemplates::CheckModels(*catalogue, *store, GameScene::STORE_DATABASE_FILE);
    return catalogue;
}

// Checks one level file and solves it; prints what it finds. The number of problems.
int ValidateLevel(const engine::ContentNode& content, const Velnora::LevelDatabase& catalogue, long long maxStates,
                  std::ostream& out) {
    const auto problems = Velnora::CheckLevelContent(content, catalogue);
    for (const auto& problem : problems) out << problem.what() << "\n";
    // Solving needs a level that can be built, so content problems end the check here and the
    // solver's verdict is not added to them.
    if (!problems.empty()) return static_cast<int>(problems.size());
    auto level = Velnora::Level::FromContent(content, catalogue);
    SwipeSolverOptions options;
    // Any clearing order proves the level can be won, so the search need not look for the shortest
    // one.
    options.shortest = false;
    options.maxStates = maxStates;
    SwipeSolution solution = SolveSwipes(*level, options);
    if (!solution.solved) {
        // `unsolvable` separates a lot shown to have no clearing order from a search that ended
        // without an answer, for which a larger maxStates may help. Both count as one problem.
        out << engine::ContentError(content.File(), "movableObjects",
                                    solution.unsolvable ? "no sequence of swipes clears the lot"
                                                        : "the solver found no way to clear the lot")
                   .what()
            << "\n";
        return 1;
    }
    out << content.File() << ": ok, " << Counts(*level, solution) << "\n";
    return 0;
}

}  // namespace

// Changes the content path for the whole application, and it stays changed after the return.
std::unique_ptr<Velnora::LevelDatabase> LoadCatalogue(const fs::path& content) {
    engine::Application::SetContentPath(content);
    return ReadCatalogue("catalogue.json");
}

// The figures describe the solution passed in, so another clearing order of the same level may
// give other ones.
std::string Counts(const Velnora::Level& level, const SwipeSolution& solution) {
    std::ostringstream out;
    out << level.Size().x << "x" << level.Size().y << ", " << level.MovableObjects().size() << " cars, "
        << level.ObstaclesCount() << " obstacles, " << solution.swipes.size() << " swipes (" << solution.slides
        << " slides), " << solution.rounds << " rounds, " << solution.blockedAtStart << " blocked at the start";
    const Difficulty difficulty = MeasureDifficulty(level, solution);
    out << ", " << difficulty.waits << " barrier waits, measure " << MeasureText(difficulty.measure);
    if (!solution.shortest) out << ", not proven shortest";
    return out.str();
}

int Validate(const std::vector<std::string>& files, const fs::path& content, long long maxStates, std::ostream& out) {
    int problems = 0;
    for (const std::string& file : files) {
        try {
            auto node = engine::ContentNode::LoadFile(file, file);
            // A file without a "kind" reads as "" here and is checked as a single level. The
            // catalogue is loaded anew for each such file because a database earlier in the list
            // may have moved the content path to its own folder.
            if (node.Get<std::string>("kind", "") != "LevelDatabase") {
                problems += ValidateLevel(node, *LoadCatalogue(content), maxStates, out);
                continue;
            }
            // The database: first as the game loads it at start-up, then each level on its own
            // so that every problem is reported, not just the first.
            const fs::path folder = fs::path(file).parent_path();
            // A bare file name such as "levels.json" has an empty parent path, which stands for
            // the current folder.
            engine::Application::SetContentPath(folder.empty() ? fs::path(".") : folder);
            try {
                auto database = Velnora::LevelDatabase::FromContent(node);
                out << file << ": " << database->LevelsCount() << " levels load\n";
            } catch (const engine::ContentError& error) {
                // Caught here so that a database that fails to load as a whole still has its
                // levels checked one by one below.
                out << error.what() << "\n";
                ++problems;
            }
            const auto catalogue = ReadCatalogue(node.Get<std::string>("catalogue"));
            std::vector<std::string> seen;
            for (const auto& entry : node.Items("levels")) {
                const std::string path = entry.As<std::string>();
                // A repeated path is reported but still validated again, so a path listed three
                // times adds two problems here, plus whatever its level has on each pass.
                if (std::find(seen.begin(), seen.end(), path) != seen.end()) {
                    out << engine::ContentError(node.File(), entry.Path(), "lists " + path + " twice").what() << "\n";
                    ++problems;
                }
                seen.push_back(path);
                try {
                    problems += ValidateLevel(engine::ContentNode::Load(path), *catalogue, maxStates, out);
                } catch (const engine::ContentError& error) {
                    out << error.what() << "\n";
                    ++problems;
                }
            }
        } catch (const engine::ContentError& error) {
            out << error.what() << "\n";
            ++problems;
        }
    }
    if (problems > 0) out << problems << (problems == 1 ? " problem\n" : " problems\n");
    // The result is a status, not a count: 1 however many problems there were.
    return problems == 0 ? 0 : 1;
}
