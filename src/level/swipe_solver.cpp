#include "level/swipe_solver.h"

#include <algorithm>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "level/level.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level/placement.h"

namespace {

using Grid = std::vector<std::int16_t>;

std::string Key(const Lot::State& state) { return std::string(state.begin(), state.end()); }

bool Contains(const std::vector<glm::ivec2>& cells, glm::ivec2 cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Every car that can drive out, round by round. Taking all of them is never wrong: a car that
// leaves only frees cells, so a car that could leave still can.
struct Clearing {
    Lot::State end;
    std::vector<Swipe> swipes;
    int waves = 0;
    bool cleared = false;
};

Clearing Clear(const Lot& lot, const Lot::State& from) {
    Clearing clearing{from, {}, 0, false};
    Grid grid = lot.Occupancy(from);
    std::vector<Swipe> swipes;
    for (;;) {
        std::vector<Swipe> leaving;
        for (int car = 0; car < lot.CarsCount(); ++car) {
            if (clearing.end[static_cast<std::size_t>(car)] == Lot::GONE) continue;
            for (bool forwards : {true, false}) {
                swipes.clear();
                lot.SwipesOf(grid, clearing.end, car, forwards, swipes);
                auto out = std::find_if(swipes.begin(), swipes.end(), [](const Swipe& s) { return s.leaves; });
                if (out != swipes.end()) {
                    leaving.push_back(*out);
                    break;
                }
            }
        }
        if (leaving.empty()) break;
        for (const Swipe& swipe : leaving) {
            lot.Apply(clearing.end, swipe);
            clearing.swipes.push_back(swipe);
        }
        grid = lot.Occupancy(clearing.end);
        ++clearing.waves;
    }
    clearing.cleared = Lot::CarsLeft(clearing.end) == 0;
    return clearing;
}

// For each cell, the cars whose axis runs over it: the only cars a car standing there can ever
// stop or hold up.
std::vector<std::vector<int>> LaneCars(const Lot& lot) {
    const glm::ivec2 size = lot.Size();
    std::vector<std::vector<int>> lanes(static_cast<std::size_t>(size.x) * size.y);
    for (int car = 0; car < lot.CarsCount(); ++car) {
        std::unordered_set<int> cells;
        const Lot::Car& c = lot.GetCar(car);
        for (glm::ivec2 cell : c.cells)
            for (int sign : {1, -1})
                for (glm::ivec2 at = cell; at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
                     at += c.step * sign)
                    cells.insert(at.y * size.x + at.x);
        for (int cell : cells) lanes[static_cast<std::size_t>(cell)].push_back(car);
    }
    return lanes;
}

// Cars that can drive out and stand on no other car's axis: they matter to nobody, so driving
// them out at once is as good as any later time. Applied to `state`; the swipes are appended.
void LeaveFreeCars(const Lot& lot, const std::vector<std::vector<int>>& lanes, Lot::State& state,
                   std::vector<Swipe>& swipes) {
    const int width = lot.Size().x;
    std::vector<Swipe> options;
    bool changed = true;
    while (changed) {
        changed = false;
        Grid grid = lot.Occupancy(state);
        for (int car = 0; car < lot.CarsCount(); ++car) {
            const int shift = state[static_cast<std::size_t>(car)];
            if (shift == Lot::GONE) continue;
            bool alone = true;
            for (glm::ivec2 cell : lot.CellsAt(car, shift)) {
                for (int other : lanes[static_cast<std::size_t>(cell.y * width + cell.x)])
                    if (other != car && state[static_cast<std::size_t>(other)] != Lot::GONE) alone = false;
                if (!alone) break;
            }
            if (!alone) continue;
            for (bool forwards : {true, false}) {
                options.clear();
                lot.SwipesOf(grid, state, car, forwards, options);
                auto out = std::find_if(options.begin(), options.end(), [](const Swipe& s) { return s.leaves; });
                if (out == options.end()) continue;
                lot.Apply(state, *out);
                swipes.push_back(*out);
                grid = lot.Occupancy(state);
                changed = true;
                break;
            }
        }
    }
}

int BlockedCars(const Lot& lot, const Lot::State& state) {
    Grid grid = lot.Occupancy(state);
    std::vector<Swipe> swipes;
    int blocked = 0;
    for (int car = 0; car < lot.CarsCount(); ++car) {
        if (state[static_cast<std::size_t>(car)] == Lot::GONE) continue;
        swipes.clear();
        lot.SwipesOf(grid, state, car, true, swipes);
        lot.SwipesOf(grid, state, car, false, swipes);
        blocked += std::none_of(swipes.begin(), swipes.end(), [](const Swipe& s) { return s.leaves; });
    }
    return blocked;
}

// A searched state and how it was reached: the swipe that led here and the free cars driven out
// right after it.
struct Node {
    Lot::State state;
    int parent = -1;
    int g = 0;  // swipes from the start
    std::vector<Swipe> moves;
};

std::vector<Swipe> PathTo(const std::vector<Node>& nodes, int node) {
    std::vector<const std::vector<Swipe>*> steps;
    for (int at = node; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
        steps.push_back(&nodes[static_cast<std::size_t>(at)].moves);
    std::vector<Swipe> path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path.insert(path.end(), (*it)->begin(), (*it)->end());
    return path;
}

struct Queued {
    int f, g, node;
    // The lowest estimate first; among equals the deepest, which is closest to a full solution.
    bool operator<(const Queued& other) const { return f != other.f ? f > other.f : g < other.g; }
};

enum class Outcome { Solved, Unsolvable, GaveUp };

// A* over the states of the lot. The estimate is the cars still in the lot, plus one when they
// cannot all simply drive out from here (then at least one swipe more is needed). Each swipe can
// take away one car at most and frees the lot of its blockade at most once, so the estimate never
// drops by more than the swipe costs and the first solution reached is a shortest one.
Outcome SearchShortest(const Lot& lot, const Lot::State& from, long long maxStates, std::vector<Swipe>& result,
                       long long& searched) {
    const auto lanes = LaneCars(lot);
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> known;
    std::priority_queue<Queued> open;

    Node start{from, -1, 0, {}};
    LeaveFreeCars(lot, lanes, start.state, start.moves);
    start.g = static_cast<int>(start.moves.size());
    int bestCost = INT32_MAX;
    std::vector<Swipe> best;
    const auto consider = [&](const std::vector<Node>& all, int parent, const std::vector<Swipe>& moves,
                              const Lot::State& state, int g) -> bool {
        // True when the state is not worth queueing: it is solved outright.
        if (Lot::CarsLeft(state) == 0) {
            if (g < bestCost) {
                bestCost = g;
                best = parent >= 0 ? PathTo(all, parent) : std::vector<Swipe>{};
                best.insert(best.end(), moves.begin(), moves.end());
            }
            return true;
        }
        Clearing clearing = Clear(lot, state);
        if (clearing.cleared) {
            const int cost = g + static_cast<int>(clearing.swipes.size());
            if (cost < bestCost) {
                bestCost = cost;
                best = parent >= 0 ? PathTo(all, parent) : std::vector<Swipe>{};
                best.insert(best.end(), moves.begin(), moves.end());
                best.insert(best.end(), clearing.swipes.begin(), clearing.swipes.end());
            }
            return true;
        }
        return false;
    };
    if (consider(nodes, -1, start.moves, start.state, start.g)) {
        result = best;
        return Outcome::Solved;
    }
    known.emplace(Key(start.state), 0);
    open.push({start.g + Lot::CarsLeft(start.state) + 1, start.g, 0});
    nodes.push_back(std::move(start));

    std::vector<Swipe> swipes;
    while (!open.empty()) {
        const Queued top = open.top();
        open.pop();
        if (top.f >= bestCost) break;  // nothing left can beat the best solution found
        if (top.g > nodes[static_cast<std::size_t>(top.node)].g) continue;  // reached more cheaply since
        if (static_cast<long long>(nodes.size()) >= maxStates) {
            if (bestCost != INT32_MAX) result = best;
            return Outcome::GaveUp;
        }
        ++searched;
        const Lot::State state = nodes[static_cast<std::size_t>(top.node)].state;
        swipes = lot.Swipes(state);
        for (const Swipe& swipe : swipes) {
            Lot::State next = state;
            lot.Apply(next, swipe);
            std::vector<Swipe> moves{swipe};
            LeaveFreeCars(lot, lanes, next, moves);
            const int g = top.g + static_cast<int>(moves.size());
            if (g >= bestCost) continue;
            if (consider(nodes, top.node, moves, next, g)) continue;
            std::string key = Key(next);
            auto found = known.find(key);
            if (found != known.end()) {
                Node& seen = nodes[static_cast<std::size_t>(found->second)];
                if (seen.g <= g) continue;
                seen.g = g;
                seen.parent = top.node;
                seen.moves = std::move(moves);
                open.push({g + Lot::CarsLeft(next) + 1, g, found->second});
                continue;
            }
            const int index = static_cast<int>(nodes.size());
            known.emplace(std::move(key), index);
            open.push({g + Lot::CarsLeft(next) + 1, g, index});
            nodes.push_back({std::move(next), top.node, g, std::move(moves)});
        }
    }
    if (bestCost == INT32_MAX) return Outcome::Unsolvable;
    result = best;
    return Outcome::Solved;
}

// Any solution, soon: drive out every car that can go, then try the slides that let the most cars
// out next, best first.
bool SearchAny(const Lot& lot, const Lot::State& from, long long maxStates, std::vector<Swipe>& result,
               long long& searched) {
    struct Entry {
        int left, g, node;
        bool operator<(const Entry& other) const { return left != other.left ? left > other.left : g > other.g; }
    };
    std::vector<Node> nodes;
    std::unordered_set<std::string> seen;
    std::priority_queue<Entry> open;
    Clearing first = Clear(lot, from);
    if (first.cleared) {
        result = first.swipes;
        return true;
    }
    seen.insert(Key(first.end));
    open.push({Lot::CarsLeft(first.end), static_cast<int>(first.swipes.size()), 0});
    nodes.push_back({first.end, -1, static_cast<int>(first.swipes.size()), std::move(first.swipes)});
    while (!open.empty() && static_cast<long long>(nodes.size()) < maxStates) {
        const Entry top = open.top();
        open.pop();
        ++searched;
        const Lot::State state = nodes[static_cast<std::size_t>(top.node)].state;
        for (const Swipe& swipe : lot.Swipes(state)) {
            Lot::State next = state;
            lot.Apply(next, swipe);
            Clearing clearing = Clear(lot, next);
            std::vector<Swipe> moves{swipe};
            moves.insert(moves.end(), clearing.swipes.begin(), clearing.swipes.end());
            if (clearing.cleared) {
                result = PathTo(nodes, top.node);
                result.insert(result.end(), moves.begin(), moves.end());
                return true;
            }
            if (!seen.insert(Key(clearing.end)).second) continue;
            const int g = top.g + static_cast<int>(moves.size());
            open.push({Lot::CarsLeft(clearing.end), g, static_cast<int>(nodes.size())});
            nodes.push_back({std::move(clearing.end), top.node, g, std::move(moves)});
        }
    }
    return false;
}

}  // namespace

Lot::Lot(const Velnora::Level& level) : size_(level.Size()) {
    std::vector<std::vector<glm::ivec2>> blocking, barriers;  // barriers indexed like the level's obstacles
    for (const auto& obstacle : level.obstacles) {
        std::vector<glm::ivec2> cells = FootprintCells(obstacle.position, obstacle.angle, obstacle.element->Size());
        if (obstacle.element->Name() == BARRIER_KIND) {
            std::erase(cells, obstacle.position);
            blocking.push_back({obstacle.position});  // the post
            barriers.push_back(std::move(cells));     // the arm
        } else {
            blocking.push_back(std::move(cells));
            barriers.emplace_back();
        }
    }
    for (const auto& car : level.MovableObjects())
        cars_.push_back({FootprintCells(car.position, car.angle, car.element->Size()), HeadingStep(car.angle)});
    Build(blocking, barriers);
}

Lot::Lot(glm::ivec2 size, std::vector<Car> cars, const std::vector<std::vector<glm::ivec2>>& blocking,
         const std::vector<std::vector<glm::ivec2>>& barriers)
    : size_(size), cars_(std::move(cars)) {
    Build(blocking, barriers);
}

void Lot::Build(const std::vector<std::vector<glm::ivec2>>& blocking,
                const std::vector<std::vector<glm::ivec2>>& barriers) {
    fixed_.assign(static_cast<std::size_t>(size_.x) * size_.y, EMPTY);
    for (const auto& cells : blocking)
        for (glm::ivec2 cell : cells)
            if (Inside(cell)) fixed_[Index(cell)] = WALL;
    for (std::size_t barrier = 0; barrier < barriers.size(); ++barrier)
        for (glm::ivec2 cell : barriers[barrier])
            if (Inside(cell) && fixed_[Index(cell)] == EMPTY)
                fixed_[Index(cell)] = static_cast<std::int16_t>(ARM - static_cast<int>(barrier));
}

int Lot::ArmAt(glm::ivec2 cell) const {
    if (!Inside(cell)) return -1;
    const int value = fixed_[Index(cell)];
    return value <= ARM ? ARM - value : -1;
}

int Lot::CarsLeft(const State& state) {
    return static_cast<int>(std::count_if(state.begin(), state.end(), [](std::int8_t s) { return s != GONE; }));
}

std::vector<glm::ivec2> Lot::CellsAt(int car, int shift) const {
    const Car& c = GetCar(car);
    std::vector<glm::ivec2> cells = c.cells;
    for (glm::ivec2& cell : cells) cell += c.step * shift;
    return cells;
}

std::vector<std::int16_t> Lot::Occupancy(const State& state) const {
    Grid grid = fixed_;
    for (int car = 0; car < CarsCount(); ++car) {
        const int shift = state[static_cast<std::size_t>(car)];
        if (shift == GONE) continue;
        for (glm::ivec2 cell : CellsAt(car, shift))
            if (Inside(cell)) grid[Index(cell)] = static_cast<std::int16_t>(car);
    }
    return grid;
}

std::vector<Swipe> Lot::Swipes(const State& state) const {
    const Grid grid = Occupancy(state);
    std::vector<Swipe> swipes;
    for (int car = 0; car < CarsCount(); ++car)
        for (bool forwards : {true, false}) SwipesOf(grid, state, car, forwards, swipes);
    return swipes;
}

void Lot::SwipesOf(const State& state, int car, bool forwards, std::vector<Swipe>& out) const {
    SwipesOf(Occupancy(state), state, car, forwards, out);
}

void Lot::SwipesOf(const Grid& grid, const State& state, int car, bool forwards, std::vector<Swipe>& out) const {
    const int shift = state[static_cast<std::size_t>(car)];
    if (shift == GONE) return;
    const glm::ivec2 step = forwards ? GetCar(car).step : -GetCar(car).step;
    const std::vector<glm::ivec2> cells = CellsAt(car, shift);
    std::vector<glm::ivec2> front;  // the car's cells with no cell of its own ahead
    for (glm::ivec2 cell : cells)
        if (!Contains(cells, cell + step)) front.push_back(cell);
    const auto stop = [&](int driven, int barrier, bool open) {
        if (driven > 0) out.push_back({car, forwards, driven, false, barrier, open});
    };
    int passed = -1;  // the barrier whose open arm the car drives through
    for (int k = 1;; ++k) {
        bool outside = false;
        int arm = -1;
        for (glm::ivec2 cell : front) {
            const glm::ivec2 next = cell + step * k;
            if (!Inside(next)) {
                outside = true;
                continue;
            }
            const int value = grid[Index(next)];
            if (value == EMPTY || value == car) continue;
            if (value >= 0 || value == WALL) return stop(k - 1, passed, passed >= 0);
            arm = ARM - value;
        }
        if (arm >= 0 && arm != passed) {
            if (passed >= 0) return;  // a second barrier on the way: not something to plan on
            stop(k - 1, arm, false);  // waiting for the arm to be shut stops the car in front of it
            passed = arm;
        }
        if (outside) {
            out.push_back({car, forwards, 0, true, passed, passed >= 0});
            return;
        }
    }
}

void Lot::Apply(State& state, const Swipe& swipe) const {
    std::int8_t& shift = state[static_cast<std::size_t>(swipe.car)];
    shift = swipe.leaves ? GONE : static_cast<std::int8_t>(shift + (swipe.forwards ? swipe.cells : -swipe.cells));
}

std::vector<glm::ivec2> Lot::SwipeCells(const State& before, const Swipe& swipe) const {
    const int shift = before[static_cast<std::size_t>(swipe.car)];
    std::vector<glm::ivec2> cells = CellsAt(swipe.car, shift);
    const glm::ivec2 step = swipe.forwards ? GetCar(swipe.car).step : -GetCar(swipe.car).step;
    const std::vector<glm::ivec2> start = cells;
    // One step further than it drives: the cell that stops it, or (leaving) off the lot.
    const int last = swipe.leaves ? size_.x + size_.y : swipe.cells + 1;
    for (int k = 1; k <= last; ++k)
        for (glm::ivec2 cell : start) {
            const glm::ivec2 at = cell + step * k;
            if (Inside(at) && !Contains(cells, at)) cells.push_back(at);
        }
    return cells;
}

int SwipeRounds(const Lot& lot, const Lot::State& from, const std::vector<Swipe>& swipes) {
    const glm::ivec2 size = lot.Size();
    std::vector<int> changedIn(static_cast<std::size_t>(size.x) * size.y, 0);  // per cell: latest round that changed it
    const auto index = [&](glm::ivec2 cell) { return static_cast<std::size_t>(cell.y) * size.x + cell.x; };
    const auto inside = [&](glm::ivec2 cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y;
    };
    Lot::State state = from;
    int rounds = 0;
    for (const Swipe& swipe : swipes) {
        int round = 1;
        for (glm::ivec2 cell : lot.SwipeCells(state, swipe)) round = std::max(round, changedIn[index(cell)] + 1);
        std::vector<glm::ivec2> changed = lot.CellsAt(swipe.car, state[static_cast<std::size_t>(swipe.car)]);
        lot.Apply(state, swipe);
        if (!swipe.leaves) {
            auto after = lot.CellsAt(swipe.car, state[static_cast<std::size_t>(swipe.car)]);
            changed.insert(changed.end(), after.begin(), after.end());
        }
        for (glm::ivec2 cell : changed)
            if (inside(cell)) changedIn[index(cell)] = std::max(changedIn[index(cell)], round);
        rounds = std::max(rounds, round);
    }
    return rounds;
}

SwipeSolution SolveSwipes(const Lot& lot, const Lot::State& from, const SwipeSolverOptions& options) {
    SwipeSolution solution;
    solution.blockedAtStart = BlockedCars(lot, from);
    Clearing clearing = Clear(lot, from);
    if (clearing.cleared) {
        // Every car drives out once, in rounds: nothing can take fewer swipes.
        solution.solved = solution.shortest = true;
        solution.swipes = std::move(clearing.swipes);
    } else {
        Outcome outcome = Outcome::GaveUp;
        if (options.shortest) {
            outcome = SearchShortest(lot, from, options.maxStates, solution.swipes, solution.statesSearched);
            solution.solved = outcome == Outcome::Solved || !solution.swipes.empty();
            solution.shortest = outcome == Outcome::Solved;
            solution.unsolvable = outcome == Outcome::Unsolvable;
        }
        if (outcome == Outcome::GaveUp) {
            std::vector<Swipe> any;
            if (SearchAny(lot, from, options.maxStates, any, solution.statesSearched) &&
                (!solution.solved || any.size() < solution.swipes.size())) {
                solution.swipes = std::move(any);
                solution.solved = true;
            }
        }
    }
    solution.slides = static_cast<int>(
        std::count_if(solution.swipes.begin(), solution.swipes.end(), [](const Swipe& s) { return !s.leaves; }));
    solution.rounds = SwipeRounds(lot, from, solution.swipes);
    return solution;
}

SwipeSolution SolveSwipes(const Velnora::Level& level, const SwipeSolverOptions& options) {
    Lot lot(level);
    return SolveSwipes(lot, lot.Start(), options);
}
