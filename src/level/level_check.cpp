/*
 * Gathers the problems of a level file by running each read in its own Try, so that one failure
 * does not hide the next. Run checks the file's kind and the lot size, then the obstacles, then
 * the cars. Element reads the kind, position and angle of one entry separately and, when all are
 * known, compares its cells with the lot and with the cells claimed so far. The size must be read
 * before the elements, and obstacles and cars share one map of claimed cells, so a car on an
 * obstacle is found too.
 */
#include "level/level_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "level/level.h"
#include "level/level_content.h"
#include "level/level_database.h"
#include "level/placement.h"

namespace Velnora {
namespace {

class Checker {
public:
    Checker(const engine::ContentNode& content, const LevelDatabase& catalogue)
        : content_(content), catalogue_(catalogue) {}

    std::vector<engine::ContentError> Run() {
        Try([&] {
            if (content_.Get<std::string>("kind") != "Level") content_.Fail("kind", "must be \"Level\"");
        });
        Try([&] { size_ = ReadGridSize(content_, "size"); });
        Elements("obstacles", false);
        Elements("movableObjects", true);
        // The loader runs only on a file with no problem so far, otherwise it would report one of
        // them a second time. The level it returns is dropped; only an error it throws matters
        // here.
        if (problems_.empty()) Try([&] { Level::FromContent(content_, catalogue_); });
        // A member is not moved out by a plain return, hence the std::move; it gives the list
        // away, so Run is meant for one call per checker.
        return std::move(problems_);
    }

private:
    // Only ContentError is caught; other exceptions pass through to the caller. A throw skips the
    // rest of `read`, so a value it was about to set stays empty.
    template <class F>
    void Try(F&& read) {
        try {
            read();
        } catch (const engine::ContentError& error) {
            problems_.push_back(error);
        }
    }

    void Elements(const char* key, bool cars) {
        std::vector<engine::ContentNode> entries;
        Try([&] { entries = content_.Items(key); });
        // A missing key is not reported here as a lot without cars, and an empty obstacle list is
        // allowed.
        if (cars && entries.empty() && content_.Has(key))
            Try([&] { content_.Fail(key, "must hold at least one car"); });
        for (const auto& entry : entries) Element(entry, cars);
    }

    void Element(const engine::ContentNode& entry, bool car) {
        std::optional<glm::ivec2> footprint, position;
        std::optional<int> angle;
        Try([&] {
            const std::string name = entry.Get<std::string>("element");
            // The two lookups return unrelated pointer types, so both are cast to their common
            // base to fit one conditional expression.
            const ElementKind* kind = car ? static_cast<const ElementKind*>(catalogue_.FindMovableObject(name))
                                          : static_cast<const ElementKind*>(catalogue_.FindObstacle(name));
            if (kind) {
                footprint = kind->Size();
                return;
            }
            // Looking in the other list tells a misplaced kind from an unknown one: a car kind
            // "Car" under "obstacles" is reported as "a car kind, not an obstacle kind".
            const bool otherFamily =
                car ? catalogue_.FindObstacle(name) != nullptr : catalogue_.FindMovableObject(name) != nullptr;
            entry.Fail("element",
                       otherFamily ? "\"" + name + "\" is " +
                                         (car ? "an obstacle kind, not a car kind" : "a car kind, not an obstacle kind")
                                   : std::string("no ") + (car ? "car" : "obstacle") + " kind is called \"" + name +
                                         "\" in the catalogue");
        });
        Try([&] { position = ReadGridPair(entry, "position"); });
        Try([&] {
            const int value = entry.Get<int>("angle");
            if (std::find(std::begin(Level::ALLOWED_ANGLES), std::end(Level::ALLOWED_ANGLES), value) ==
                std::end(Level::ALLOWED_ANGLES))
                entry.Fail("angle", "must be one of -270, -180, -90, 0, 90, 180, 270");
            angle = value;
        });
        // The cells cannot be worked out without all four values, and each missing one has already
        // left its own problem in the list.
        if (!footprint || !position || !angle || !size_) return;
        // The anchor is one of the element's cells: once it is on the lot, the others are small numbers.
        if (!IsOnLot(*position, *size_)) return Try([&] { FailOutsideLot(entry, *position, *size_); });
        Try([&] {
            bool outside = false;
            std::string overlap;
            for (glm::ivec2 cell : FootprintCells(*position, *angle, *footprint)) {
                if (!IsOnLot(cell, *size_)) {
                    // The inner Try records the problem and lets the loop go on, so the element's
                    // remaining cells are still claimed. The two flags limit an element to one
                    // "outside" and one overlap problem.
                    if (!outside) Try([&] { FailOutsideLot(entry, cell, *size_); });
                    outside = true;
                    continue;
                }
                // emplace keeps the owner already there, so the cell stays with the element listed
                // first. If an obstacle holds (2, 4), a 1 x 2 car at (2, 3) with angle 0 covers
                // (2, 3) and (2, 4) and is reported on that obstacle's path.
                auto [owner, fresh] = owners_.emplace(std::make_pair(cell.x, cell.y), entry.Path());
                if (!fresh && overlap.empty()) {
                    overlap = owner->second;
                    Try([&] { entry.Fail("position", "puts cell " + CellText(cell) + " on " + overlap); });
                }
            }
        });
    }

    // Held by reference: the content and the catalogue must outlive the checker.
    const engine::ContentNode& content_;
    const LevelDatabase& catalogue_;
    // Stays empty when the size could not be read; the elements' own fields are then still
    // checked, but not their cells.
    std::optional<glm::ivec2> size_;
    std::map<std::pair<int, int>, std::string> owners_;
    std::vector<engine::ContentError> problems_;
};

}  // namespace

std::vector<engine::ContentError> CheckLevelContent(const engine::ContentNode& content,
                                                    const LevelDatabase& catalogue) {
    return Checker(content, catalogue).Run();
}

}  // namespace Velnora
