#include "level/level.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/content.h"
#include "level/level_content.h"
#include "level/level_database.h"
#include "level/placement.h"

namespace Velnora {
namespace {

// Which element of the file stands on each cell, so a second one on the same cell can be named.
class Occupancy {
public:
    explicit Occupancy(glm::ivec2 size) : size_(size), owners_(static_cast<std::size_t>(size.x) * size.y) {}

    // Claims the element's cells for the element at `entry`; `entry` fails on the first bad cell.
    // The anchor is one of them: once it is on the lot, the footprint's cells are small numbers.
    void Claim(const engine::ContentNode& entry, glm::ivec2 position, int angle, glm::ivec2 footprint) {
        if (!IsOnLot(position, size_)) FailOutsideLot(entry, position, size_);
        for (glm::ivec2 cell : FootprintCells(position, angle, footprint)) {
            if (!IsOnLot(cell, size_)) FailOutsideLot(entry, cell, size_);
            std::string& owner = owners_[static_cast<std::size_t>(cell.y) * size_.x + cell.x];
            if (!owner.empty()) entry.Fail("position", "puts cell " + CellText(cell) + " on " + owner);
            owner = entry.Path();
        }
    }

private:
    glm::ivec2 size_;
    std::vector<std::string> owners_;
};

// Reads one element record of a level, its kind looked up by name with `find` (an obstacle or a car kind).
template <class Record, class Kind>
Record ReadElement(const engine::ContentNode& entry, Occupancy& occupancy, const LevelDatabase& catalogue,
                   const Kind* (LevelDatabase::*find)(std::string_view) const, const char* family) {
    Record record;
    std::string name = entry.Get<std::string>("element");
    record.element = (catalogue.*find)(name);
    if (!record.element)
        entry.Fail("element", std::string("no ") + family + " kind is called \"" + name + "\" in the catalogue");
    record.position = ReadGridPair(entry, "position");
    record.angle = entry.Get<int>("angle");
    if (std::find(std::begin(Level::ALLOWED_ANGLES), std::end(Level::ALLOWED_ANGLES), record.angle) ==
        std::end(Level::ALLOWED_ANGLES))
        entry.Fail("angle", "must be one of -270, -180, -90, 0, 90, 180, 270");
    occupancy.Claim(entry, record.position, record.angle, record.element->Size());
    return record;
}

}  // namespace

const ObstacleData& Level::GetObstacle(int index) const {
    if (index < 0 || index >= ObstaclesCount()) throw std::out_of_range("Level::GetObstacle: index out of range");
    return obstacles[static_cast<std::size_t>(index)];
}

std::unique_ptr<Level> Level::FromContent(const engine::ContentNode& content, const LevelDatabase& catalogue) {
    if (content.Get<std::string>("kind") != "Level") content.Fail("kind", "must be \"Level\"");
    auto level = std::make_unique<Level>();
    level->size = ReadGridSize(content, "size");

    Occupancy occupancy(level->size);
    for (const auto& entry : content.Items("obstacles"))
        level->obstacles.push_back(
            ReadElement<ObstacleData>(entry, occupancy, catalogue, &LevelDatabase::FindObstacle, "obstacle"));
    auto cars = content.Items("movableObjects");
    // The level is won when the last car has left, so a level needs one.
    if (cars.empty()) content.Fail("movableObjects", "must hold at least one car");
    for (const auto& entry : cars)
        level->movableObjects.push_back(
            ReadElement<MovableObjectData>(entry, occupancy, catalogue, &LevelDatabase::FindMovableObject, "car"));
    return level;
}

}  // namespace Velnora
