#include "level_generator.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "level/level.h"
#include "level/level_content.h"
#include "level/level_database.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level/placement.h"
#include "level_difficulty.h"

namespace {

// A small generator of our own, so a seed gives the same levels with any standard library.
class Rng {
public:
    explicit Rng(std::uint32_t seed)
        : state_(0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ull)) {}
    std::uint32_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(double p) { return (Next() >> 8) < p * static_cast<double>(1u << 24); }

private:
    std::uint64_t state_;
};

constexpr int EMPTY = -1;
constexpr int WALL = -2;
constexpr int ARM = -3;  // ARM - barrier

constexpr std::array<int, 4> ANGLES{0, 90, 180, 270};

// The lot while it is being filled.
class Board {
public:
    explicit Board(glm::ivec2 size) : size_(size), cells_(static_cast<std::size_t>(size.x) * size.y, EMPTY) {}

    bool Inside(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < size_.x && c.y < size_.y; }
    int At(glm::ivec2 c) const { return cells_[Index(c)]; }
    bool Free(const std::vector<glm::ivec2>& cells) const {
        return std::all_of(cells.begin(), cells.end(), [&](glm::ivec2 c) { return Inside(c) && At(c) == EMPTY; });
    }
    void Put(const std::vector<glm::ivec2>& cells, int value) {
        for (glm::ivec2 c : cells) cells_[Index(c)] = value;
    }

    // Whether the piece at `cells` can drive out along `step` as the board stands: arms count as
    // open, one barrier per way at most (the solver's rule).
    bool WayOut(const std::vector<glm::ivec2>& cells, glm::ivec2 step, int self) const {
        int barrier = -1;
        for (glm::ivec2 c : cells) {
            if (std::find(cells.begin(), cells.end(), c + step) != cells.end()) continue;
            for (glm::ivec2 at = c + step; Inside(at); at += step) {
                const int value = At(at);
                if (value == EMPTY || value == self) continue;
                if (value >= 0 || value == WALL) return false;
                const int arm = ARM - value;
                if (barrier >= 0 && barrier != arm) return false;
                barrier = arm;
            }
        }
        return true;
    }

private:
    std::size_t Index(glm::ivec2 c) const { return static_cast<std::size_t>(c.y) * size_.x + c.x; }
    glm::ivec2 size_;
    std::vector<int> cells_;
};

struct PlacedCar {
    std::vector<glm::ivec2> cells;
    glm::ivec2 step;
    bool column;  // drives up and down the screen
};

// The rounds in which the cars on the board drive out, all that can go at once each round.
int Waves(Board board, const std::vector<PlacedCar>& placed) {
    std::vector<bool> gone(placed.size(), false);
    int waves = 0;
    for (;;) {
        std::vector<std::size_t> leaving;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (gone[i]) continue;
            const int id = static_cast<int>(i);
            if (board.WayOut(placed[i].cells, placed[i].step, id) || board.WayOut(placed[i].cells, -placed[i].step, id))
                leaving.push_back(i);
        }
        if (leaving.empty()) return waves;
        for (std::size_t i : leaving) {
            gone[i] = true;
            board.Put(placed[i].cells, EMPTY);
        }
        ++waves;
    }
}

// Puts an obstacle of that footprint somewhere free; false when no place is found.
bool PlaceObstacle(Rng& rng, Board& board, glm::ivec2 size, const std::string& kind, glm::ivec2 footprint,
                   LevelLayout& layout) {
    for (int attempt = 0; attempt < 60; ++attempt) {
        const glm::ivec2 at{rng.Below(size.x), rng.Below(size.y)};
        std::vector<glm::ivec2> cells = FootprintCells(at, 0, footprint);
        if (!board.Free(cells)) continue;
        board.Put(cells, WALL);
        layout.obstacles.push_back({kind, at, 0});
        return true;
    }
    return false;
}

// A lock that only a slide opens, drawn in its own frame (column, row; rows grow down the screen):
//
//        V cone
//        V          row -2..-1: car V stands on column 1, a cone above it
//        V U U cone  row -1: car U, a cone at its right
//   cone X X Y       row 0: car X, a cone at its left, car Y at its right
//              Y     rows 0..1: car Y, one free cell under it, then a cone
//              .
//              cone
//
// X waits for Y, Y for U, U for V and V for X. Y can slide one cell down, though: then X drives
// out to the right, V down through X's place, U to the left and Y up.
struct Lock {
    std::vector<glm::ivec2> cones{{0, 0}, {1, -3}, {4, -1}, {3, 3}};
    std::vector<std::vector<glm::ivec2>> cars{
        {{1, 0}, {2, 0}}, {{3, 0}, {3, 1}}, {{2, -1}, {3, -1}}, {{1, -2}, {1, -1}}};
    std::vector<glm::ivec2> free{{3, 2}};
    // Where each car drives out: from this cell on in this direction, no obstacle may stand.
    std::vector<std::pair<glm::ivec2, glm::ivec2>> ways{
        {{3, 0}, {1, 0}}, {{1, 1}, {0, 1}}, {{1, -1}, {-1, 0}}, {{3, -2}, {0, -1}}};
};

// The anchor cell that gives an element of that footprint and angle exactly these cells.
std::optional<glm::ivec2> AnchorOf(const std::vector<glm::ivec2>& cells, int angle, glm::ivec2 footprint) {
    for (glm::ivec2 at : cells) {
        auto placed = FootprintCells(at, angle, footprint);
        if (placed.size() == cells.size() && std::is_permutation(placed.begin(), placed.end(), cells.begin()))
            return at;
    }
    return std::nullopt;
}

// Puts a lock, turned and mirrored at random, somewhere it fits with its ways out clear of
// obstacles. Its cars go into `placed` first of all, so they are the last to leave.
bool PlaceLock(Rng& rng, Board& board, glm::ivec2 size, LevelLayout& layout, std::vector<PlacedCar>& placed,
               glm::ivec2 carFootprint) {
    const Lock lock;
    for (int attempt = 0; attempt < 80; ++attempt) {
        const int turn = rng.Below(4);
        const bool mirror = rng.Chance(0.5);
        const auto map = [&](glm::ivec2 v) {
            if (mirror) v.x = -v.x;
            for (int i = 0; i < turn; ++i) v = {-v.y, v.x};
            return v;
        };
        const glm::ivec2 origin{rng.Below(size.x), rng.Below(size.y)};
        const auto at = [&](glm::ivec2 v) { return origin + map(v); };
        std::vector<glm::ivec2> taken;
        for (glm::ivec2 c : lock.cones) taken.push_back(at(c));
        for (const auto& car : lock.cars)
            for (glm::ivec2 c : car) taken.push_back(at(c));
        for (glm::ivec2 c : lock.free) taken.push_back(at(c));
        bool fits = board.Free(taken);
        for (std::size_t i = 0; fits && i < lock.ways.size(); ++i) {
            const glm::ivec2 step = map(lock.ways[i].second);
            for (glm::ivec2 c = at(lock.ways[i].first); fits && board.Inside(c); c += step)
                fits = board.At(c) == EMPTY || board.At(c) >= 0;
        }
        if (!fits) continue;
        for (glm::ivec2 c : lock.cones) {
            board.Put({at(c)}, WALL);
            layout.obstacles.push_back({"Cone", at(c), 0});
        }
        for (const auto& car : lock.cars) {
            std::vector<glm::ivec2> cells;
            for (glm::ivec2 c : car) cells.push_back(at(c));
            const bool column = cells[0].x == cells[1].x;
            const int angle = column ? (rng.Chance(0.5) ? 0 : 180) : (rng.Chance(0.5) ? 90 : 270);
            const auto anchor = AnchorOf(cells, angle, carFootprint);
            if (!anchor) return false;
            board.Put(cells, static_cast<int>(placed.size()));
            placed.push_back({cells, HeadingStep(angle), column});
            layout.cars.push_back({"Car", *anchor, angle});
        }
        return true;
    }
    return false;
}

struct Attempt {
    LevelLayout layout;
    bool placed = false;
};

glm::ivec2 FootprintOf(const Velnora::LevelDatabase& catalogue, const char* kind, bool car) {
    return car ? catalogue.FindMovableObject(kind)->Size() : catalogue.FindObstacle(kind)->Size();
}

// The planters, the cones and the locks the slides need, before any free car; false when one
// finds no place.
bool PlaceFixtures(Rng& rng, const LevelTarget& target, const Velnora::LevelDatabase& catalogue, Board& board,
                   LevelLayout& layout, std::vector<PlacedCar>& placed) {
    for (int i = 0; i < target.planters; ++i)
        if (!PlaceObstacle(rng, board, target.size, "Planter", FootprintOf(catalogue, "Planter", false), layout))
            return false;
    for (int i = 0; i < target.cones; ++i)
        if (!PlaceObstacle(rng, board, target.size, "Cone", FootprintOf(catalogue, "Cone", false), layout))
            return false;
    for (int i = 0; i < target.minSlides; ++i)
        if (!PlaceLock(rng, board, target.size, layout, placed, FootprintOf(catalogue, "Car", true))) return false;
    return true;
}

// The kinds of the cars still to place, `locked` cars being on the board already.
std::vector<const char*> FreeCarKinds(Rng& rng, const LevelTarget& target, std::size_t locked) {
    std::vector<const char*> kinds;
    for (int i = 0; i < target.buses; ++i) kinds.push_back("Bus");
    for (int i = 0; i < target.vans; ++i) kinds.push_back("Van");
    while (static_cast<int>(kinds.size() + locked) < target.cars) kinds.push_back("Car");
    // Longer cars first while there is room for them; then a shuffle among neighbours.
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i)
        if (rng.Chance(0.35)) std::swap(kinds[i], kinds[i + 1]);
    return kinds;
}

// Cells on the only way out of a car that could leave now: a car put there makes it wait.
std::vector<glm::ivec2> OnlyWaysOut(const Board& board, const std::vector<PlacedCar>& placed) {
    std::vector<glm::ivec2> ways;
    for (std::size_t j = 0; j < placed.size(); ++j) {
        const int id = static_cast<int>(j);
        const bool ahead = board.WayOut(placed[j].cells, placed[j].step, id);
        const bool behind = board.WayOut(placed[j].cells, -placed[j].step, id);
        if (ahead == behind) continue;
        const glm::ivec2 step = ahead ? placed[j].step : -placed[j].step;
        for (glm::ivec2 c : placed[j].cells)
            for (glm::ivec2 at = c + step; board.Inside(at); at += step)
                if (board.At(at) == EMPTY) ways.push_back(at);
    }
    return ways;
}

struct Candidate {
    glm::ivec2 at;
    int angle;
    PlacedCar car;
};

// Free places for a car of that footprint from which it can drive out as the board stands; every
// other try lays it over a cell of `ways`. Vertical cars come a little more often on a tall lot.
std::vector<Candidate> Candidates(Rng& rng, const Board& board, glm::ivec2 size, glm::ivec2 footprint,
                                  const std::vector<glm::ivec2>& ways) {
    const double columnChance = static_cast<double>(size.y) / (size.x + size.y);
    std::vector<Candidate> candidates;
    for (int tries = 0; tries < 240 && candidates.size() < 48; ++tries) {
        const bool column = rng.Chance(columnChance);
        const int angle = column ? (rng.Chance(0.5) ? 0 : 180) : (rng.Chance(0.5) ? 90 : 270);
        glm::ivec2 at{rng.Below(size.x), rng.Below(size.y)};
        if (tries % 2 == 1 && !ways.empty()) {
            // Over a cell of someone's way, that cell anywhere in the footprint.
            const glm::ivec2 cell = ways[static_cast<std::size_t>(rng.Below(static_cast<int>(ways.size())))];
            const auto shape = FootprintCells({0, 0}, angle, footprint);
            at = cell - shape[static_cast<std::size_t>(rng.Below(static_cast<int>(shape.size())))];
        }
        std::vector<glm::ivec2> cells = FootprintCells(at, angle, footprint);
        if (!board.Free(cells)) continue;
        const glm::ivec2 step = HeadingStep(angle);
        if (!board.WayOut(cells, step, EMPTY) && !board.WayOut(cells, -step, EMPTY)) continue;
        candidates.push_back({at, angle, {cells, step, column}});
    }
    return candidates;
}

// The place that makes the longest chain of cars waiting on each other, up to the most rounds
// wanted; then the fewest free ways left: a car held up on one side now is half way to being
// held up on both. The first of equals.
std::size_t MostTangled(const Board& board, const std::vector<PlacedCar>& placed,
                        const std::vector<Candidate>& candidates, int maxRounds) {
    std::size_t chosen = 0;
    int best = INT32_MIN;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        Board trial = board;
        std::vector<PlacedCar> cars = placed;
        trial.Put(candidates[c].car.cells, static_cast<int>(cars.size()));
        cars.push_back(candidates[c].car);
        const int waves = Waves(trial, cars);
        int freeWays = 0;
        for (std::size_t j = 0; j < cars.size(); ++j) {
            const int id = static_cast<int>(j);
            freeWays += trial.WayOut(cars[j].cells, cars[j].step, id) + trial.WayOut(cars[j].cells, -cars[j].step, id);
        }
        const int score = (waves <= maxRounds ? waves : -waves) * 1000 - freeWays;
        if (score > best) best = score, chosen = c;
    }
    return chosen;
}

// One random lot for the target: the fixtures, then the free cars one by one, each where it can
// still drive out; with chance `tangle` a car takes the most tangled of its places.
Attempt Fill(Rng& rng, const LevelTarget& target, const Velnora::LevelDatabase& catalogue, double tangle) {
    Attempt attempt;
    LevelLayout& layout = attempt.layout;
    layout.size = target.size;
    Board board(target.size);
    std::vector<PlacedCar> placed;
    if (!PlaceFixtures(rng, target, catalogue, board, layout, placed)) return attempt;

    for (const char* kind : FreeCarKinds(rng, target, placed.size())) {
        const std::vector<Candidate> candidates =
            Candidates(rng, board, target.size, FootprintOf(catalogue, kind, true), OnlyWaysOut(board, placed));
        if (candidates.empty()) return attempt;
        std::size_t chosen = static_cast<std::size_t>(rng.Below(static_cast<int>(candidates.size())));
        if (rng.Chance(tangle)) chosen = MostTangled(board, placed, candidates, target.maxRounds);
        const Candidate& pick = candidates[chosen];
        board.Put(pick.car.cells, static_cast<int>(placed.size()));
        placed.push_back(pick.car);
        layout.cars.push_back({kind, pick.at, pick.angle});
    }
    // Tidy files: top to bottom, left to right.
    std::sort(layout.cars.begin(), layout.cars.end(), [](const auto& a, const auto& b) {
        return a.position.y != b.position.y ? a.position.y < b.position.y : a.position.x < b.position.x;
    });
    attempt.placed = true;
    return attempt;
}

// Puts a barrier where its arm lies across the way out of a car that has no other way at the
// time it leaves, and its post on no car's way. True when one was placed.
bool AddBarrier(Rng& rng, LevelLayout& layout, const Velnora::LevelDatabase& catalogue) {
    auto level = layout.ToLevel(catalogue);
    const Lot lot(*level);
    SwipeSolution solution = SolveSwipes(lot, lot.Start(), {false, 3000});
    if (!solution.solved) return false;
    const glm::ivec2 size = layout.size;
    const auto inside = [&](glm::ivec2 c) { return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y; };
    const auto index = [&](glm::ivec2 c) { return static_cast<std::size_t>(c.y) * size.x + c.x; };
    const std::vector<std::int16_t> start = lot.Occupancy(lot.Start());
    std::vector<bool> used(start.size(), false);  // on some swipe's way
    std::vector<glm::ivec2> arms;                 // cells on the only way out of a leaving car
    Lot::State state = lot.Start();
    for (const Swipe& swipe : solution.swipes) {
        const auto cells = lot.SwipeCells(state, swipe);
        for (glm::ivec2 c : cells) used[index(c)] = true;
        if (swipe.leaves) {
            std::vector<Swipe> other;
            lot.SwipesOf(state, swipe.car, !swipe.forwards, other);
            const bool onlyWay = std::none_of(other.begin(), other.end(), [](const Swipe& s) { return s.leaves; });
            const auto own = lot.CellsAt(swipe.car, state[static_cast<std::size_t>(swipe.car)]);
            if (onlyWay)
                for (glm::ivec2 c : cells)
                    if (std::find(own.begin(), own.end(), c) == own.end() && start[index(c)] == Lot::EMPTY &&
                        lot.ArmAt(c) < 0)
                        arms.push_back(c);
        }
        lot.Apply(state, swipe);
    }
    // The arm one cell to the right of the post, as seen from the barrier's heading.
    static constexpr std::array<glm::ivec2, 4> ARM_SIDE{glm::ivec2{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int tries = 0; tries < 40 && !arms.empty(); ++tries) {
        const glm::ivec2 arm = arms[static_cast<std::size_t>(rng.Below(static_cast<int>(arms.size())))];
        const int turn = rng.Below(4);
        const glm::ivec2 post = arm - ARM_SIDE[static_cast<std::size_t>(turn)];
        if (!inside(post) || start[index(post)] != Lot::EMPTY || used[index(post)]) continue;
        layout.obstacles.push_back({"Barrier", post, ANGLES[static_cast<std::size_t>(turn)]});
        return true;
    }
    return false;
}

}  // namespace

std::string CheckTarget(const LevelTarget& target) {
    if (target.size.x < 1 || target.size.y < 1 || target.size.x > Velnora::MAX_LOT_SIDE ||
        target.size.y > Velnora::MAX_LOT_SIDE)
        return "the size must be from 1 to " + std::to_string(Velnora::MAX_LOT_SIDE) + " in both directions";
    if (target.cars <= 0) return "a level needs at least one car";
    if (target.vans < 0 || target.buses < 0 || static_cast<long long>(target.vans) + target.buses > target.cars)
        return "vans and buses are among the cars: they cannot outnumber them";
    if (target.cones < 0 || target.planters < 0 || target.barriers < 0) return "obstacle counts cannot be negative";
    const long long cells = target.size.x * target.size.y;
    const long long taken = 2LL * (target.cars - target.vans - target.buses) + 3LL * target.vans + 4LL * target.buses +
                            target.cones + 4LL * target.planters + 2LL * target.barriers;
    if (taken > cells * 3 / 4) return "the lot is too small for that many cars and obstacles";
    if (target.minRounds > target.maxRounds) return "the fewest rounds wanted exceed the most";
    if (target.minSlides > target.maxSlides) return "the fewest slides wanted exceed the most";
    if (target.minMeasure > target.maxMeasure) return "the lowest measure wanted exceeds the highest";
    return {};
}

std::optional<GeneratedLevel> GenerateLevel(const LevelTarget& target, const Velnora::LevelDatabase& catalogue) {
    for (const char* kind : {"Car", "Van", "Bus"})
        if (!catalogue.FindMovableObject(kind))
            throw std::invalid_argument(std::string("the catalogue has no car kind \"") + kind + "\"");
    for (const char* kind : {"Cone", "Planter", "Barrier"})
        if (!catalogue.FindObstacle(kind))
            throw std::invalid_argument(std::string("the catalogue has no obstacle kind \"") + kind + "\"");
    Rng rng(target.seed);
    double tangle = 0.5;
    SwipeSolverOptions options;
    options.maxStates = target.maxStates;
    for (int attempt = 1; attempt <= target.attempts; ++attempt) {
        Attempt filled = Fill(rng, target, catalogue, tangle);
        if (!filled.placed) continue;
        bool barriers = true;
        for (int i = 0; i < target.barriers && barriers; ++i) barriers = AddBarrier(rng, filled.layout, catalogue);
        if (!barriers) continue;
        auto level = filled.layout.ToLevel(catalogue);
        SwipeSolution solution = SolveSwipes(*level, options);
        if (!solution.solved) continue;
        const double measure = MeasureDifficulty(*level, solution).measure;
        if (solution.rounds < target.minRounds || measure < target.minMeasure) tangle = std::min(1.0, tangle + 0.03);
        if (solution.rounds > target.maxRounds || measure > target.maxMeasure) tangle = std::max(0.0, tangle - 0.03);
        // A solution that slides a car was only looked for once the cars could not simply drive
        // out in some order, so at least one slide is needed; its length is only known when the
        // search proved it shortest.
        if ((target.minMoves > target.cars || target.proveShortest) && !solution.shortest) continue;
        if (solution.rounds < target.minRounds || solution.rounds > target.maxRounds) continue;
        if (solution.slides < target.minSlides || solution.slides > target.maxSlides) continue;
        if (static_cast<int>(solution.swipes.size()) < target.minMoves) continue;
        if (measure < target.minMeasure || measure > target.maxMeasure) continue;
        // Barriers are there to be waited for.
        if (target.barriers > 0 &&
            std::none_of(solution.swipes.begin(), solution.swipes.end(), [](const Swipe& s) { return s.barrier >= 0; }))
            continue;
        return GeneratedLevel{std::move(filled.layout), std::move(solution), attempt};
    }
    return std::nullopt;
}
