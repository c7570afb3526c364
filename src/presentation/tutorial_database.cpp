/*
 * Builds the tutorial asset from a content node and looks tutorials up by level. FromContent loads
 * the level database first, because each tutorial's level name is turned into a pointer into it
 * and car ids are checked against that level. Bad content ends the loading with an exception, so a
 * finished database holds no unknown level, direction or car.
 */
#include "presentation/tutorial_database.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/content_library.h"
#include "engine/platform/content.h"
#include "level/level.h"
#include "level/level_database.h"

namespace {

// A name's position is its SwipeDirection value, so the order must match the enum: "Right" is
// found at index 2 and becomes Right = 2.
constexpr std::array<std::string_view, 4> DIRECTION_NAMES = {"Left", "Top", "Right", "Down"};

TutorialInfo::SwipeDirection ReadDirection(const engine::ContentNode& step) {
    const std::string name = step.Get<std::string>("direction");
    for (std::size_t i = 0; i < DIRECTION_NAMES.size(); ++i)
        if (DIRECTION_NAMES[i] == name) return static_cast<TutorialInfo::SwipeDirection>(i);
    // Reached when no name matched exactly, letter case included: "left" fails like an unknown
    // word.
    step.Fail("direction", "must be one of Left, Top, Right, Down");
}

const Velnora::Level* FindLevel(const Velnora::LevelDatabase& database, const engine::ContentNode& tutorial) {
    const std::string name = tutorial.Get<std::string>("level");
    for (const auto& level : database.levels)
        if (level->Name() == name) return level.get();
    tutorial.Fail("level", "names no level of the level database");
}

}  // namespace

const TutorialInfo::TutorialStep& TutorialInfo::GetStep(int index) const {
    if (index < 0 || index >= StepsCount()) throw std::out_of_range("TutorialInfo: no step of that index");
    return steps[static_cast<std::size_t>(index)];
}

const TutorialInfo* TutorialDatabase::GetTutorial(const Velnora::Level* level) const {
    // Compares addresses, not names, so a second object loaded for the same level isn't found.
    for (const TutorialInfo& tutorial : tutorials)
        if (tutorial.level == level) return &tutorial;
    return nullptr;
}

std::shared_ptr<TutorialDatabase> TutorialDatabase::FromContent(const engine::ContentNode& content,
                                                                Velnora::ContentLibrary& library) {
    auto database = std::make_shared<TutorialDatabase>();
    const std::string levelDatabasePath = content.Get<std::string>("levelDatabase");
    database->levelDatabase = library.LoadAsset<Velnora::LevelDatabase>(levelDatabasePath);
    for (const auto& node : content.Items("tutorials")) {
        TutorialInfo tutorial;
        tutorial.level = FindLevel(*database->levelDatabase, node);
        for (const auto& stepNode : node.Items("steps")) {
            TutorialInfo::TutorialStep step;
            step.carId = stepNode.Get<int>("carId");
            // A level with 3 movable objects accepts ids 0 to 2. This checks the level's data; the
            // controller checks again against the cars on the field.
            if (step.carId < 0 || step.carId >= static_cast<int>(tutorial.level->movableObjects.size()))
                stepNode.Fail("carId", "names no car of the level");
            step.direction = ReadDirection(stepNode);
            tutorial.steps.push_back(step);
        }
        database->tutorials.push_back(std::move(tutorial));
    }
    return database;
}

void RegisterTutorialContent(Velnora::ContentLibrary& library) {
    library.RegisterAssetKind("TutorialDatabase", [](const engine::ContentNode& content, Velnora::ContentLibrary& lib) {
        return TutorialDatabase::FromContent(content, lib);
    });
}
