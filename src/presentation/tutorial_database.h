#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data_asset.h"

namespace engine {
class ContentNode;
}
namespace Velnora {
class ContentLibrary;
class Level;
class LevelDatabase;
}  // namespace Velnora

// The scripted tutorial of one level: which car to swipe in which direction, step by step.
class TutorialInfo {
public:
    enum class SwipeDirection : std::int32_t {
        Left = 0,
        Top = 1,  // the finger moves up the screen
        Right = 2,
        Down = 3,
    };

    class TutorialStep {
    public:
        std::int32_t carId = 0;  // index in the spawner's list of the level's cars
        SwipeDirection direction = SwipeDirection::Left;

        std::int32_t CarId() const { return carId; }
        SwipeDirection Direction() const { return direction; }
    };

    const Velnora::Level* level = nullptr;
    std::vector<TutorialStep> steps;

    const Velnora::Level* Level() const { return level; }
    int StepsCount() const { return static_cast<int>(steps.size()); }
    // Throws std::out_of_range for an index outside 0 .. StepsCount() - 1.
    const TutorialStep& GetStep(int index) const;
};

// Which levels carry a tutorial, and their steps.
class TutorialDatabase : public Velnora::DataAsset {
public:
    std::vector<TutorialInfo> tutorials;
    // The database whose levels the tutorials point at; kept so those pointers stay valid.
    std::shared_ptr<const Velnora::LevelDatabase> levelDatabase;

    // The first tutorial of that level object, or nullptr.
    const TutorialInfo* GetTutorial(const Velnora::Level* level) const;

    // Reads
    //   {"kind": "TutorialDatabase", "levelDatabase": "level_database.json",
    //    "tutorials": [{"level": "level_001", "steps": [{"carId": 0, "direction": "Top"}, ...]}]}
    // where "level" names a level of that database by its file name and "direction" is Left, Top,
    // Right or Down. Throws engine::ContentError naming the file and the field for an unknown level
    // or direction or a negative car index.
    static std::shared_ptr<TutorialDatabase> FromContent(const engine::ContentNode& content,
                                                         Velnora::ContentLibrary& library);
};

// Teaches the content library the tutorial asset kind ("TutorialDatabase").
void RegisterTutorialContent(Velnora::ContentLibrary& library);
