#pragma once
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Velnora {
class Level;
}

// Solving a level with the player's own moves. A swipe drives one car forwards or backwards along
// its axis. The car goes on until the next cell is taken by a car or an obstacle, and then stands
// snapped on the last free cell it reached; when nothing stands between it and the edge of the
// lot it drives out and is gone. A swipe that would not move the car at all is no move.
//
// Moving barriers (obstacle kind BARRIER_KIND, two cells across its heading). Its post stands on
// the anchor cell and always blocks. Its arm lies over the other cell: it stays shut for a while,
// opens, stays open as long again and then shuts, but only once no car stands under it. The
// solver plans with that as follows:
//   - an arm cell with a car on it is just that car's cell (the arm cannot shut on it);
//   - a swipe whose way reaches a free arm cell can be made two ways: the player waits until the
//     arm has just shut, and the car stops in front of it; or waits until it has just opened, and
//     the car drives on through (the arm then stays open for seconds, far longer than a car takes
//     to cross any lot, and it never shuts while the car is under it);
//   - one swipe waits for one barrier at most: a way that, past one open arm, reaches the free arm
//     of another barrier is never planned, since the two arms need not open and shut together.
// So every swipe the solver plans plays out in the game exactly as planned, whatever state the
// barriers are in when the player starts to wait.
constexpr std::string_view BARRIER_KIND = "Barrier";

// One swipe of a solution.
struct Swipe {
    int car = 0;               // index into the level's MovableObjects()
    bool forwards = true;      // along the car's heading, else backwards
    int cells = 0;             // cells driven when the car stays in the lot
    bool leaves = false;       // the car drives out of the lot
    int barrier = -1;          // index into the level's obstacles of the barrier to wait for; -1: none
    bool barrierOpen = false;  // wait for that barrier's arm open (drive through) or shut (stop at it)

    bool operator==(const Swipe&) const = default;
};

// A level as the swipes see it: the cells that always block, the barrier arms and each car's
// footprint and axis. A car only ever moves along its axis, so a state of the lot is one number per
// car: how many cells it stands forwards of its place in the level (negative: backwards), or GONE.
class Lot {
public:
    using State = std::vector<std::int8_t>;
    static constexpr std::int8_t GONE = INT8_MIN;

    struct Car {
        std::vector<glm::ivec2> cells;  // at the car's place in the level
        glm::ivec2 step{0, -1};         // one cell forwards (column, row)
    };

    // Elements outside the lot are ignored; an overlap is the loader's business.
    explicit Lot(const Velnora::Level& level);
    Lot(glm::ivec2 size, std::vector<Car> cars, const std::vector<std::vector<glm::ivec2>>& blocking,
        const std::vector<std::vector<glm::ivec2>>& barriers);

    glm::ivec2 Size() const { return size_; }
    int CarsCount() const { return static_cast<int>(cars_.size()); }
    const Car& GetCar(int car) const { return cars_[static_cast<std::size_t>(car)]; }
    // The barrier whose arm covers `cell`, or -1 (index as in the constructor's list, which for a
    // level is the index of the obstacle).
    int ArmAt(glm::ivec2 cell) const;

    State Start() const { return State(cars_.size(), 0); }
    static int CarsLeft(const State& state);
    // The cells of a car standing `shift` cells forwards of its place.
    std::vector<glm::ivec2> CellsAt(int car, int shift) const;

    // Every swipe that moves a car, in car order, forwards first.
    std::vector<Swipe> Swipes(const State& state) const;
    // The swipes of one car in one direction: none, one, or two when a barrier arm can be shut or open.
    void SwipesOf(const State& state, int car, bool forwards, std::vector<Swipe>& out) const;
    void Apply(State& state, const Swipe& swipe) const;

    // The cells a swipe reads or changes: where the car stood, every cell it drives over (up to the
    // edge when it leaves) and the cell that stopped it.
    std::vector<glm::ivec2> SwipeCells(const State& before, const Swipe& swipe) const;

    // Per cell: the car on it, or EMPTY, WALL, or ARM - barrier for a free arm cell.
    static constexpr std::int16_t EMPTY = -1;
    static constexpr std::int16_t WALL = -2;
    static constexpr std::int16_t ARM = -3;
    std::vector<std::int16_t> Occupancy(const State& state) const;
    // The same, written into `grid` (which keeps its storage).
    void Occupy(const State& state, std::vector<std::int16_t>& grid) const;
    // Takes a car standing `shift` cells forwards of its place off `grid`, or puts it there.
    void Lift(std::vector<std::int16_t>& grid, int car, int shift) const;
    void Put(std::vector<std::int16_t>& grid, int car, int shift) const;
    void SwipesOf(const std::vector<std::int16_t>& grid, const State& state, int car, bool forwards,
                  std::vector<Swipe>& out) const;

private:
    bool Inside(glm::ivec2 cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < size_.x && cell.y < size_.y; }
    std::size_t Index(glm::ivec2 cell) const { return static_cast<std::size_t>(cell.y) * size_.x + cell.x; }
    void Build(const std::vector<std::vector<glm::ivec2>>& blocking,
               const std::vector<std::vector<glm::ivec2>>& barriers);

    glm::ivec2 size_;
    std::vector<Car> cars_;
    std::vector<std::int16_t> fixed_;  // per cell: EMPTY, WALL or an arm
    // Per car, forwards and backwards: its cells with no cell of its own ahead, at its place.
    std::vector<std::array<std::vector<glm::ivec2>, 2>> fronts_;
};

struct SwipeSolverOptions {
    // Look for the fewest swipes; otherwise any sequence will do (found much sooner).
    bool shortest = true;
    // States a search may keep; past that the shortest search settles for a good sequence, and
    // the quick one gives up.
    long long maxStates = 200000;
};

struct SwipeSolution {
    bool solved = false;
    bool shortest = false;    // no sequence of fewer swipes clears the lot
    bool unsolvable = false;  // proven: no sequence clears the lot
    std::vector<Swipe> swipes;
    int slides = 0;          // swipes after which the car is still in the lot
    int rounds = 0;          // longest chain of swipes in which each needs the one before it
    int blockedAtStart = 0;  // cars that cannot drive out at the start
    long long statesSearched = 0;
};

// Finds a sequence of swipes that clears the lot: first whether every car can simply drive out in
// some order (then that order is the shortest), otherwise a search over the states of the lot.
SwipeSolution SolveSwipes(const Velnora::Level& level, const SwipeSolverOptions& options = {});
SwipeSolution SolveSwipes(const Lot& lot, const Lot::State& from, const SwipeSolverOptions& options = {});

// The longest chain of swipes of `swipes` (played from `from`) in which each swipe reads a cell
// that the one before it changed: the number of turns in which the lot can be cleared at best.
int SwipeRounds(const Lot& lot, const Lot::State& from, const std::vector<Swipe>& swipes);
