#include "level/swipe_solver.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <queue>
#include <string>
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

// The swipe that drives `car` out of the lot, forwards tried first; false when it cannot leave.
// `scratch` only keeps its storage between calls.
bool LeaveOf(const Lot& lot, const Grid& grid, const Lot::State& state, int car, std::vector<Swipe>& scratch,
             Swipe& leave) {
    for (bool forwards : {true, false}) {
        scratch.clear();
        lot.SwipesOf(grid, state, car, forwards, scratch);
        // A swipe that leaves is the last one offered in its direction.
        if (!scratch.empty() && scratch.back().leaves) {
            leave = scratch.back();
            return true;
        }
    }
    return false;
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
    std::vector<Swipe> scratch, leaving;
    for (;;) {
        leaving.clear();
        Swipe leave;
        for (int car = 0; car < lot.CarsCount(); ++car)
            if (clearing.end[static_cast<std::size_t>(car)] != Lot::GONE &&
                LeaveOf(lot, grid, clearing.end, car, scratch, leave))
                leaving.push_back(leave);
        if (leaving.empty()) break;
        for (const Swipe& swipe : leaving) {
            lot.Lift(grid, swipe.car, clearing.end[static_cast<std::size_t>(swipe.car)]);
            lot.Apply(clearing.end, swipe);
            clearing.swipes.push_back(swipe);
        }
        ++clearing.waves;
    }
    clearing.cleared = Lot::CarsLeft(clearing.end) == 0;
    return clearing;
}

// Drives out every car that can go, in place, in any order: since leaving only frees cells, the
// cars that stay at the end are the same whatever the order. True when none stays.
bool ClearInPlace(const Lot& lot, Grid& grid, Lot::State& state, std::vector<Swipe>& scratch) {
    Swipe leave;
    for (bool changed = true; changed;) {
        changed = false;
        for (int car = 0; car < lot.CarsCount(); ++car) {
            const int shift = state[static_cast<std::size_t>(car)];
            if (shift == Lot::GONE || !LeaveOf(lot, grid, state, car, scratch, leave)) continue;
            lot.Lift(grid, car, shift);
            state[static_cast<std::size_t>(car)] = Lot::GONE;
            changed = true;
        }
    }
    return Lot::CarsLeft(state) == 0;
}

int BlockedCars(const Lot& lot, const Lot::State& state) {
    const Grid grid = lot.Occupancy(state);
    std::vector<Swipe> scratch;
    Swipe leave;
    int blocked = 0;
    for (int car = 0; car < lot.CarsCount(); ++car)
        blocked += state[static_cast<std::size_t>(car)] != Lot::GONE && !LeaveOf(lot, grid, state, car, scratch, leave);
    return blocked;
}

// The shifts a car can stand at while it is in the lot: from where it stands now, a slide keeps it
// on cells of the lot (it stops on the last free cell it reaches), so a car wholly inside stays so.
struct ShiftRange {
    int low = 0, high = 0;
};

ShiftRange ShiftsOf(const Lot& lot, int car, int now) {
    const glm::ivec2 size = lot.Size();
    const auto inside = [&](int shift, bool all) {
        bool any = false, every = true;
        for (glm::ivec2 cell : lot.GetCar(car).cells) {
            const glm::ivec2 at = cell + lot.GetCar(car).step * shift;
            const bool in = at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
            any = any || in;
            every = every && in;
        }
        return all ? every : any;
    };
    const bool whole = inside(now, true);  // otherwise (never in a level) any shift that keeps a cell inside
    ShiftRange range{now, now};
    while (range.low - 1 > INT8_MIN && inside(range.low - 1, whole)) --range.low;
    while (range.high + 1 <= INT8_MAX && inside(range.high + 1, whole)) ++range.high;
    return range;
}

// A state packed into a few 64-bit words: per car its shift above the lowest it can have, plus
// one (0: gone), in as few bits as that takes.
class Packing {
public:
    Packing(const Lot& lot, const Lot::State& from) {
        int bit = 0;
        for (int car = 0; car < lot.CarsCount(); ++car) {
            const int now = from[static_cast<std::size_t>(car)];
            const ShiftRange range = now == Lot::GONE ? ShiftRange{} : ShiftsOf(lot, car, now);
            const int bits = std::bit_width(static_cast<unsigned>(range.high - range.low + 1));
            if (bit % 64 + bits > 64) bit += 64 - bit % 64;  // a field never straddles two words
            fields_.push_back({range.low, bit, bits});
            bit += bits;
        }
        words_ = std::max(1, (bit + 63) / 64);
    }

    int Words() const { return words_; }

    void Pack(const Lot::State& state, std::uint64_t* key) const {
        std::fill(key, key + words_, 0);
        for (std::size_t car = 0; car < fields_.size(); ++car) {
            const Field& f = fields_[car];
            const std::uint64_t value =
                state[car] == Lot::GONE ? 0 : static_cast<std::uint64_t>(state[car] - f.low + 1);
            key[f.bit / 64] |= value << (f.bit % 64);
        }
    }

    void Unpack(const std::uint64_t* key, Lot::State& state) const {
        state.resize(fields_.size());
        for (std::size_t car = 0; car < fields_.size(); ++car) {
            const Field& f = fields_[car];
            const auto value = static_cast<int>((key[f.bit / 64] >> (f.bit % 64)) & ((1ULL << f.bits) - 1));
            state[car] = value == 0 ? Lot::GONE : static_cast<std::int8_t>(value - 1 + f.low);
        }
    }

private:
    struct Field {
        int low, bit, bits;
    };
    std::vector<Field> fields_;
    int words_ = 1;
};

// Packed states, each given the next number the first time it is added: the keys lie one after
// the other, and an open-addressing table of numbers finds them.
class StateTable {
public:
    explicit StateTable(int words) : words_(static_cast<std::size_t>(words)), slots_(1024, EMPTY_SLOT) {}

    int Size() const { return count_; }
    const std::uint64_t* Key(int id) const { return &keys_[static_cast<std::size_t>(id) * words_]; }

    // The number of `key`, or -1.
    int Find(const std::uint64_t* key) const {
        for (std::size_t slot = Hash(key) & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
            const int id = slots_[slot];
            if (id == EMPTY_SLOT || std::equal(key, key + words_, Key(id))) return id;
        }
    }

    // The number of `key`, and whether it was added now.
    std::pair<int, bool> Insert(const std::uint64_t* key) {
        if (2 * (static_cast<std::size_t>(count_) + 1) > slots_.size()) Grow();
        std::size_t slot = Hash(key) & (slots_.size() - 1);
        for (; slots_[slot] != EMPTY_SLOT; slot = (slot + 1) & (slots_.size() - 1))
            if (std::equal(key, key + words_, Key(slots_[slot]))) return {slots_[slot], false};
        keys_.insert(keys_.end(), key, key + words_);
        slots_[slot] = count_;
        return {count_++, true};
    }

private:
    static constexpr int EMPTY_SLOT = -1;

    std::size_t Hash(const std::uint64_t* key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (std::size_t w = 0; w < words_; ++w) {
            h = (h ^ key[w]) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 33;
        }
        h *= 0xC4CEB9FE1A85EC53ULL;
        return static_cast<std::size_t>(h ^ (h >> 33));
    }

    void Grow() {
        std::vector<int> slots(slots_.size() * 2, EMPTY_SLOT);
        for (int id = 0; id < count_; ++id) {
            std::size_t slot = Hash(Key(id)) & (slots.size() - 1);
            while (slots[slot] != EMPTY_SLOT) slot = (slot + 1) & (slots.size() - 1);
            slots[slot] = id;
        }
        slots_ = std::move(slots);
    }

    std::size_t words_;
    std::vector<std::uint64_t> keys_;
    std::vector<int> slots_;
    int count_ = 0;
};

// For each car and each shift it can stand at: the other cars whose axis runs over one of its
// cells there, the only cars it can ever stop or hold up.
class Watchers {
public:
    Watchers(const Lot& lot, const Lot::State& from) : lists_(static_cast<std::size_t>(lot.CarsCount())) {
        const glm::ivec2 size = lot.Size();
        const auto inside = [&](glm::ivec2 at) { return at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y; };
        std::vector<std::vector<int>> lanes(static_cast<std::size_t>(size.x) * size.y);  // per cell: cars over it
        for (int car = 0; car < lot.CarsCount(); ++car) {
            const Lot::Car& c = lot.GetCar(car);
            for (glm::ivec2 cell : c.cells)
                for (int sign : {1, -1})
                    for (glm::ivec2 at = cell; inside(at); at += c.step * sign) {
                        auto& lane = lanes[static_cast<std::size_t>(at.y * size.x + at.x)];
                        if (lane.empty() || lane.back() != car) lane.push_back(car);
                    }
        }
        for (int car = 0; car < lot.CarsCount(); ++car) {
            const int now = from[static_cast<std::size_t>(car)];
            if (now == Lot::GONE) continue;
            const ShiftRange range = ShiftsOf(lot, car, now);
            auto& list = lists_[static_cast<std::size_t>(car)];
            list.low = range.low;
            for (int shift = range.low; shift <= range.high; ++shift) {
                std::vector<int>& others = list.byShift.emplace_back();
                for (glm::ivec2 cell : lot.CellsAt(car, shift)) {
                    if (!inside(cell)) continue;
                    for (int other : lanes[static_cast<std::size_t>(cell.y * size.x + cell.x)])
                        if (other != car && std::find(others.begin(), others.end(), other) == others.end())
                            others.push_back(other);
                }
            }
        }
    }

    // Whether no other car still in the lot runs over the cells of `car` where it stands.
    bool Alone(const Lot::State& state, int car) const {
        const auto& list = lists_[static_cast<std::size_t>(car)];
        for (int other : list.byShift[static_cast<std::size_t>(state[static_cast<std::size_t>(car)] - list.low)])
            if (state[static_cast<std::size_t>(other)] != Lot::GONE) return false;
        return true;
    }

private:
    struct List {
        int low = 0;
        std::vector<std::vector<int>> byShift;
    };
    std::vector<List> lists_;
};

// Cars that can drive out and stand on no other car's axis: they matter to nobody, so driving
// them out at once is as good as any later time. Applied to `state` and `grid`; each swipe is
// passed to `taken`.
template <class Taken>
void LeaveFreeCars(const Lot& lot, const Watchers& watchers, Lot::State& state, Grid& grid, std::vector<Swipe>& scratch,
                   Taken&& taken) {
    Swipe leave;
    for (bool changed = true; changed;) {
        changed = false;
        for (int car = 0; car < lot.CarsCount(); ++car) {
            const int shift = state[static_cast<std::size_t>(car)];
            if (shift == Lot::GONE || !watchers.Alone(state, car) || !LeaveOf(lot, grid, state, car, scratch, leave))
                continue;
            lot.Lift(grid, car, shift);
            lot.Apply(state, leave);
            taken(leave);
            changed = true;
        }
    }
}

// A lower bound on the slides still needed, from a relaxed game: cars that can drive out do so at
// once, and a car still in the lot may slide to ANY cell along its free way (over free barrier
// arms too). Every real plan maps onto a relaxed one with no more slides: the relaxed lot holds
// no car the real one lacks, each where the real one has it, so each real slide is a relaxed one
// (or needless, its car being gone already) and each real leave is taken at once. The bound is the
// fewest relaxed slides that empty the lot, looked for breadth first up to `most`; more than
// `most` when none does, and NO_PLAN when not even the relaxed game can empty it (then no swipes
// can).
class RelaxedSlides {
public:
    static constexpr int NO_PLAN = -1;

    RelaxedSlides(const Lot& lot, const Packing& packing) : lot_(lot), packing_(packing), seen_(packing.Words()) {}

    int Bound(const Lot::State& from, int most, int maxStates) {
        seen_ = StateTable(packing_.Words());
        Lot::State state = from;
        lot_.Occupy(state, grid_);
        if (ClearInPlace(lot_, grid_, state, scratch_)) return 0;
        if (most == 1) return Expand(state, false) ? 1 : 2;
        key_.resize(static_cast<std::size_t>(packing_.Words()));
        packing_.Pack(state, key_.data());
        seen_.Insert(key_.data());
        int levelBegin = 0;
        for (int depth = 1; depth <= most; ++depth) {
            const int levelEnd = seen_.Size();
            for (int id = levelBegin; id < levelEnd; ++id) {
                packing_.Unpack(seen_.Key(id), state);
                if (Expand(state, seen_.Size() < maxStates)) return depth;
            }
            if (seen_.Size() == levelEnd) return NO_PLAN;  // every relaxed state seen, none empty
            if (seen_.Size() >= maxStates) return depth + 1;
            levelBegin = levelEnd;
        }
        return most + 1;
    }

private:
    // Tries every relaxed slide from the emptied-out `state`; true when one empties the lot. The
    // states reached are kept for the next round when `keep`.
    bool Expand(const Lot::State& state, bool keep) {
        lot_.Occupy(state, base_);
        const glm::ivec2 size = lot_.Size();
        for (int car = 0; car < lot_.CarsCount(); ++car) {
            const int shift = state[static_cast<std::size_t>(car)];
            if (shift == Lot::GONE) continue;
            const Lot::Car& c = lot_.GetCar(car);
            for (int sign : {1, -1}) {
                for (int k = 1;; ++k) {
                    bool free = true;
                    for (glm::ivec2 cell : c.cells) {
                        const glm::ivec2 at = cell + c.step * (shift + sign * k);
                        if (at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y) {
                            free = false;
                            break;
                        }
                        const int value = base_[static_cast<std::size_t>(at.y * size.x + at.x)];
                        if (value != car && value != Lot::EMPTY && value > Lot::ARM) {
                            free = false;
                            break;
                        }
                    }
                    if (!free) break;
                    Lot::State next = state;
                    next[static_cast<std::size_t>(car)] = static_cast<std::int8_t>(shift + sign * k);
                    grid_ = base_;
                    lot_.Lift(grid_, car, shift);
                    lot_.Put(grid_, car, shift + sign * k);
                    if (ClearInPlace(lot_, grid_, next, scratch_)) return true;
                    if (!keep) continue;
                    packing_.Pack(next, key_.data());
                    seen_.Insert(key_.data());
                }
            }
        }
        return false;
    }

    const Lot& lot_;
    const Packing& packing_;
    StateTable seen_;
    Grid base_, grid_;
    std::vector<Swipe> scratch_;
    std::vector<std::uint64_t> key_;
};

// A searched state and how it was reached (for the quick search): the swipe that led here and
// the cars driven out right after it.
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

enum class Outcome { Solved, Unsolvable, GaveUp };

// A* over the states of the lot, each packed into a few words. Every car still in the lot needs
// one swipe to leave, so a state's estimate is its cars plus a bound on the slides still needed:
//   - in the first order, one when the cars cannot all simply drive out from here (the order the
//     shipped levels were generated with: the generator keeps a level by the rounds of the
//     solution found, and so of which of several shortest ones comes first);
//   - guided, one or two: two when no single slide of the relaxed game empties the lot (kept per
//     emptied-out lot, which every state that differs only in cars that drove out shares).
// A swipe takes away one car at most and lowers the slide bound by at most one, so the first
// solution reached is a shortest one. Among equal estimates the deepest state goes first.
//
// A bound for the whole search comes first, from the relaxed game searched deeper: no state is
// checked for a clearing shorter than it, and once a solution that long is found nothing can
// beat it, so the search ends there, with the solution it would have kept had it gone on.
class ShortestSearch {
public:
    ShortestSearch(const Lot& lot, const Lot::State& from, bool guided)
        : lot_(lot),
          from_(from),
          guided_(guided),
          packing_(lot, from),
          watchers_(lot, from),
          relaxed_(lot, packing_),
          states_(packing_.Words()),
          closures_(packing_.Words()),
          key_(static_cast<std::size_t>(packing_.Words())) {}

    // The length of the best solution found, INT32_MAX for none.
    int BestCost() const { return bestCost_; }
    long long States() const { return static_cast<long long>(nodes_.size()); }

    Outcome Run(long long maxStates, std::vector<Swipe>& result, long long& searched) {
        Lot::State state = from_;
        lot_.Occupy(state, grid_);
        int g = 0;
        LeaveFreeCars(lot_, watchers_, state, grid_, scratch_, [&](const Swipe&) { ++g; });
        Lot::State closure = state;
        work_ = grid_;
        if (ClearInPlace(lot_, work_, closure, scratch_)) {
            result = Path(-1, std::nullopt);
            bestCost_ = static_cast<int>(result.size());
            return Outcome::Solved;
        }
        // Breadth first to a few slides: the relaxed lot is small beside the real one.
        const int slides = relaxed_.Bound(state, START_DEPTH, START_STATES);
        if (slides == RelaxedSlides::NO_PLAN) return Outcome::Unsolvable;
        bound_ = g + Lot::CarsLeft(state) + slides;
        packing_.Pack(state, key_.data());
        states_.Insert(key_.data());
        const int startSlides = guided_ ? Slides(closure) : 1;
        nodes_.push_back({-1, g, static_cast<std::int8_t>(startSlides), {}});
        open_.push({Estimate(g, Lot::CarsLeft(state), startSlides), g, 0});

        std::vector<Swipe> swipes;
        Lot::State next;
        while (!open_.empty() && bestCost_ > bound_) {
            const Queued top = open_.top();
            open_.pop();
            if (top.f >= bestCost_) break;  // nothing left can beat the best solution found
            const Node node = nodes_[static_cast<std::size_t>(top.node)];
            if (top.g > node.g) continue;  // reached more cheaply since
            if (States() >= maxStates) {
                if (bestCost_ != INT32_MAX) result = Path(bestParent_, bestSwipe_);
                return Outcome::GaveUp;
            }
            ++searched;
            packing_.Unpack(states_.Key(top.node), state);
            lot_.Occupy(state, grid_);
            swipes.clear();
            for (int car = 0; car < lot_.CarsCount(); ++car)
                for (bool forwards : {true, false}) lot_.SwipesOf(grid_, state, car, forwards, swipes);
            for (const Swipe& swipe : swipes) {
                next = state;
                work_ = grid_;
                lot_.Lift(work_, swipe.car, state[static_cast<std::size_t>(swipe.car)]);
                lot_.Apply(next, swipe);
                if (!swipe.leaves) lot_.Put(work_, swipe.car, next[static_cast<std::size_t>(swipe.car)]);
                int cost = top.g + 1;
                LeaveFreeCars(lot_, watchers_, next, work_, scratch_, [&](const Swipe&) { ++cost; });
                if (cost >= bestCost_) continue;
                const int left = Lot::CarsLeft(next);
                // Cars that drive out leave the rest to clear just as before, which could not (and
                // keep the slide bound); a clearing shorter than the bound does not exist.
                int childSlides = node.slides;
                if (!swipe.leaves && (guided_ || cost + left >= bound_)) {
                    closure = next;
                    if (ClearInPlace(lot_, work_, closure, scratch_)) {
                        if (cost + left < bestCost_) {
                            bestCost_ = cost + left;
                            bestParent_ = top.node;
                            bestSwipe_ = swipe;
                        }
                        continue;
                    }
                    if (guided_) childSlides = Slides(closure);
                }
                packing_.Pack(next, key_.data());
                const auto [id, added] = states_.Insert(key_.data());
                const Node child{top.node, cost, static_cast<std::int8_t>(childSlides), swipe};
                if (added) {
                    nodes_.push_back(child);
                } else {
                    Node& seen = nodes_[static_cast<std::size_t>(id)];
                    if (seen.g <= cost) continue;
                    seen = child;
                }
                open_.push({Estimate(cost, left, childSlides), cost, id});
            }
        }
        if (bestCost_ == INT32_MAX) return Outcome::Unsolvable;
        result = Path(bestParent_, bestSwipe_);
        return Outcome::Solved;
    }

private:
    static constexpr int START_DEPTH = 4;
    static constexpr int START_STATES = 5000;

    struct Node {
        int parent = -1;
        int g = 0;               // swipes from the start
        std::int8_t slides = 1;  // bound on the slides still needed
        Swipe swipe;             // the swipe that led here (the free cars driven out after it follow)
    };
    struct Queued {
        int f, g, node;
        // The lowest estimate first; among equals the deepest, which is closest to a full solution.
        bool operator<(const Queued& other) const { return f != other.f ? f > other.f : g < other.g; }
    };

    int Estimate(int g, int left, int slides) const {
        return guided_ ? std::max(bound_, g + left + slides) : g + left + slides;
    }

    // One or two: whether some relaxed slide empties the emptied-out lot `closure`.
    int Slides(const Lot::State& closure) {
        packing_.Pack(closure, key_.data());
        const auto [id, added] = closures_.Insert(key_.data());
        if (added) closureSlides_.push_back(static_cast<std::int8_t>(relaxed_.Bound(closure, 1, 1)));
        return closureSlides_[static_cast<std::size_t>(id)];
    }

    // The swipes from the start to `node`, then `last` and the cars it lets drive out.
    std::vector<Swipe> Path(int node, std::optional<Swipe> last) {
        std::vector<const Swipe*> chain;
        for (int at = node; at > 0; at = nodes_[static_cast<std::size_t>(at)].parent)
            chain.push_back(&nodes_[static_cast<std::size_t>(at)].swipe);
        std::reverse(chain.begin(), chain.end());
        if (last) chain.push_back(&*last);
        std::vector<Swipe> path;
        Lot::State state = from_;
        lot_.Occupy(state, grid_);
        const auto take = [&](const Swipe& s) { path.push_back(s); };
        LeaveFreeCars(lot_, watchers_, state, grid_, scratch_, take);
        for (const Swipe* swipe : chain) {
            lot_.Lift(grid_, swipe->car, state[static_cast<std::size_t>(swipe->car)]);
            lot_.Apply(state, *swipe);
            if (!swipe->leaves) lot_.Put(grid_, swipe->car, state[static_cast<std::size_t>(swipe->car)]);
            path.push_back(*swipe);
            LeaveFreeCars(lot_, watchers_, state, grid_, scratch_, take);
        }
        const Clearing rest = Clear(lot_, state);
        path.insert(path.end(), rest.swipes.begin(), rest.swipes.end());
        return path;
    }

    const Lot& lot_;
    const Lot::State from_;
    const bool guided_;
    Packing packing_;
    Watchers watchers_;
    RelaxedSlides relaxed_;
    StateTable states_, closures_;
    std::vector<std::int8_t> closureSlides_;
    std::vector<Node> nodes_;
    std::priority_queue<Queued> open_;
    int bound_ = 0;
    int bestCost_ = INT32_MAX;
    int bestParent_ = -1;
    Swipe bestSwipe_;
    Grid grid_, work_;
    std::vector<Swipe> scratch_;
    std::vector<std::uint64_t> key_;
};

// The shipped levels were generated with searches of up to this many states in the first order;
// within it the solution found stays the one they were chosen by.
constexpr long long FIRST_ORDER_STATES = 60000;

// First the first order, as far as it goes within FIRST_ORDER_STATES; past that the guided search
// proves the shortest length. The first order's solution is kept when it is that short (it would
// have kept it to the end), otherwise the guided one is taken.
Outcome SearchShortest(const Lot& lot, const Lot::State& from, long long maxStates, std::vector<Swipe>& result,
                       long long& searched) {
    ShortestSearch first(lot, from, false);
    std::vector<Swipe> firstResult;
    const Outcome outcome = first.Run(std::min(maxStates, FIRST_ORDER_STATES), firstResult, searched);
    if (outcome != Outcome::GaveUp || maxStates <= FIRST_ORDER_STATES) {
        result = std::move(firstResult);
        return outcome;
    }
    ShortestSearch guided(lot, from, true);
    const Outcome proof = guided.Run(maxStates - first.States(), result, searched);
    if (first.BestCost() <= guided.BestCost()) result = std::move(firstResult);
    return proof;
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
    for (const Car& car : cars_) {
        auto& fronts = fronts_.emplace_back();
        for (int d = 0; d < 2; ++d) {
            const glm::ivec2 step = d == 0 ? car.step : -car.step;
            for (glm::ivec2 cell : car.cells)
                if (!Contains(car.cells, cell + step)) fronts[static_cast<std::size_t>(d)].push_back(cell);
        }
    }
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
    Grid grid;
    Occupy(state, grid);
    return grid;
}

void Lot::Occupy(const State& state, Grid& grid) const {
    grid.assign(fixed_.begin(), fixed_.end());
    for (int car = 0; car < CarsCount(); ++car)
        if (state[static_cast<std::size_t>(car)] != GONE) Put(grid, car, state[static_cast<std::size_t>(car)]);
}

void Lot::Lift(Grid& grid, int car, int shift) const {
    const Car& c = GetCar(car);
    for (glm::ivec2 cell : c.cells)
        if (const glm::ivec2 at = cell + c.step * shift; Inside(at)) grid[Index(at)] = fixed_[Index(at)];
}

void Lot::Put(Grid& grid, int car, int shift) const {
    const Car& c = GetCar(car);
    for (glm::ivec2 cell : c.cells)
        if (const glm::ivec2 at = cell + c.step * shift; Inside(at)) grid[Index(at)] = static_cast<std::int16_t>(car);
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
    const glm::ivec2 offset = GetCar(car).step * shift;
    const auto& front = fronts_[static_cast<std::size_t>(car)][forwards ? 0 : 1];
    const auto stop = [&](int driven, int barrier, bool open) {
        if (driven > 0) out.push_back({car, forwards, driven, false, barrier, open});
    };
    int passed = -1;  // the barrier whose open arm the car drives through
    for (int k = 1;; ++k) {
        bool outside = false;
        int arm = -1;
        for (glm::ivec2 cell : front) {
            const glm::ivec2 next = cell + offset + step * k;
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
