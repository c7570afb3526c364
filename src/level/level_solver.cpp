/*
 * Finds the rounds in which cars can drive straight out of a level. SolveLevel marks obstacles and
 * cars on a Grid, then repeats two steps: collect the waiting cars that LaneIsFree lets out, then
 * clear their cells. It ends when no car waits or none can leave.
 */
#include "level/level_solver.h"

#include <algorithm>

#include "level/level.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level/placement.h"

namespace {

// Both marks are negative so that they cannot equal a car index, which starts at 0.
constexpr int EMPTY = -1;
constexpr int OBSTACLE = -2;

// What stands on each cell of the lot: EMPTY, OBSTACLE or the index of a car.
class Grid {
public:
    explicit Grid(glm::ivec2 size) : size_(size), cells_(static_cast<std::size_t>(size.x) * size.y, EMPTY) {}

    bool Inside(glm::ivec2 cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < size_.x && cell.y < size_.y; }
    // Does no bounds check, unlike Fill, so callers must test Inside first.
    int At(glm::ivec2 cell) const { return cells_[Index(cell)]; }
    void Fill(const std::vector<glm::ivec2>& cells, int owner) {
        for (glm::ivec2 cell : cells)
            if (Inside(cell)) cells_[Index(cell)] = owner;
    }

private:
    // Cells lie row by row: on a lot 5 wide, (2, 3) is 3 * 5 + 2 = 17.
    std::size_t Index(glm::ivec2 cell) const { return static_cast<std::size_t>(cell.y) * size_.x + cell.x; }
    glm::ivec2 size_;
    std::vector<int> cells_;
};

// Whether every cell from the car to the edge of the lot, in `step` direction, is free of others.
bool LaneIsFree(const Grid& grid, const std::vector<glm::ivec2>& carCells, glm::ivec2 step, int car) {
    // Walks from every cell of the car, not just its front; its own cells on the way are passed
    // over by the comparison with `car`.
    for (glm::ivec2 cell : carCells)
        for (glm::ivec2 next = cell + step; grid.Inside(next); next += step)
            if (grid.At(next) != EMPTY && grid.At(next) != car) return false;
    return true;
}

}  // namespace

LevelSolution SolveLevel(const Velnora::Level& level) {
    Grid grid(level.Size());
    for (const auto& obstacle : level.obstacles)
        grid.Fill(FootprintCells(obstacle.position, obstacle.angle, obstacle.element->Size()), OBSTACLE);
    const auto& cars = level.MovableObjects();
    std::vector<std::vector<glm::ivec2>> carCells;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        carCells.push_back(FootprintCells(cars[i].position, cars[i].angle, cars[i].element->Size()));
        grid.Fill(carCells.back(), static_cast<int>(i));
    }

    LevelSolution solution;
    std::vector<int> waiting(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) waiting[i] = static_cast<int>(i);
    while (!waiting.empty()) {
        // Collected against an unchanged grid: a car freed by this round's leavers goes in the
        // next one. If B blocks A and nothing blocks B, B leaves in wave 1 and A in wave 2.
        std::vector<std::pair<int, bool>> leaving;  // car, forwards
        for (int car : waiting) {
            glm::ivec2 step = HeadingStep(cars[static_cast<std::size_t>(car)].angle);
            const auto& cells = carCells[static_cast<std::size_t>(car)];
            if (LaneIsFree(grid, cells, step, car)) leaving.emplace_back(car, true);
            else if (LaneIsFree(grid, cells, -step, car)) leaving.emplace_back(car, false);
        }
        // The cars left block each other or face obstacles; without this exit the loop would never
        // end.
        if (leaving.empty()) break;
        for (auto [car, forwards] : leaving) {
            grid.Fill(carCells[static_cast<std::size_t>(car)], EMPTY);
            std::erase(waiting, car);
            solution.order.push_back(car);
            solution.forwards.push_back(forwards);
        }
        ++solution.waves;
    }
    // Empty when the loop cleared the lot, which is what Solvable() tests.
    solution.stuck = std::move(waiting);
    return solution;
}
