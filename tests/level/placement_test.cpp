/*
 * Checks how a grid anchor, angle and footprint turn into a world position, a list of covered
 * cells and a heading step. A table gives the expected numbers for quarter turns, and the same
 * placements are then cross-checked against each other: the centre of the cells must equal the
 * world position. Rows count downwards while world z grows upwards, so the conversions go through
 * the lot's height.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/transform.h"
#include "level/placement.h"
#include "level_test_support.h"

namespace {

constexpr int HEIGHT = 8;  // a 6 x 8 lot
constexpr glm::ivec2 ANCHOR{2, 3};

// One expected placement of the shared anchor. The offset is the vector from the anchor's turning
// corner to the element's centre, already turned by the angle.
struct PlacementCase {
    glm::ivec2 footprint;
    int angle;
    glm::vec3 position;
    glm::vec3 offset;
    glm::ivec2 firstCell, lastCell;  // inclusive (column, row) corners of the footprint
};

// Anchor (2, 3) has its lower-left corner at x = 2, z = 8 - 3 = 5. At angle 0 the 1 x 2 footprint
// adds (0.5, -1), giving (2.5, 4). At 90 the turned offset (-1, -0.5) would give (1, 4.5), so the
// expected x of 2 includes one more cell that keeps the anchor cell covered.
const PlacementCase CASES[] = {
    {{1, 2}, 0, {2.5f, 0, 4.0f}, {0.5f, 0, -1.0f}, {2, 3}, {2, 4}},
    {{1, 2}, 90, {2.0f, 0, 4.5f}, {-1.0f, 0, -0.5f}, {1, 3}, {2, 3}},
    {{1, 2}, 180, {2.5f, 0, 5.0f}, {-0.5f, 0, 1.0f}, {2, 2}, {2, 3}},
    {{1, 2}, 270, {3.0f, 0, 4.5f}, {1.0f, 0, 0.5f}, {2, 3}, {3, 3}},
    {{2, 3}, 0, {3.0f, 0, 3.5f}, {1.0f, 0, -1.5f}, {2, 3}, {3, 5}},
    {{2, 3}, 90, {1.5f, 0, 4.0f}, {-1.5f, 0, -1.0f}, {0, 3}, {2, 4}},
    {{2, 3}, 180, {2.0f, 0, 5.5f}, {-1.0f, 0, 1.5f}, {1, 1}, {2, 3}},
    {{2, 3}, 270, {3.5f, 0, 5.0f}, {1.5f, 0, 1.0f}, {2, 2}, {4, 3}},
};

// Lists cells row by row, left to right. The vectors are compared element by element, so
// FootprintCells has to return this same order.
std::vector<glm::ivec2> Rectangle(glm::ivec2 first, glm::ivec2 last) {
    std::vector<glm::ivec2> cells;
    for (int row = first.y; row <= last.y; ++row)
        for (int column = first.x; column <= last.x; ++column) cells.push_back({column, row});
    return cells;
}

// The centre of the cells' world squares: cell (c, r) covers x in [c, c+1], z in [H-r-1, H-r].
glm::vec3 WorldCentre(const std::vector<glm::ivec2>& cells) {
    glm::vec3 sum{0.0f};
    for (glm::ivec2 cell : cells) sum += glm::vec3(cell.x + 0.5f, 0, HEIGHT - cell.y - 0.5f);
    return sum / static_cast<float>(cells.size());
}

TEST(LevelPlacement, BothFootprintsAtEveryAngle) {
    for (const auto& c : CASES) {
        SCOPED_TRACE("footprint " + glm::to_string(c.footprint) + ", angle " + std::to_string(c.angle));
        Placement placement = PlaceOnGrid(ANCHOR, c.angle, c.footprint, HEIGHT);
        // Exact comparison works because the expected values are multiples of one half; sine or
        // cosine residue in the offset would fail here.
        EXPECT_EQ(placement.position, c.position);
        EXPECT_EQ(placement.offset, c.offset);
        EXPECT_EQ(placement.euler, glm::vec3(0, c.angle, 0));

        auto cells = FootprintCells(ANCHOR, c.angle, c.footprint);
        EXPECT_EQ(cells, Rectangle(c.firstCell, c.lastCell));
        // The world position is the centre of the cells the element covers.
        EXPECT_EQ(WorldCentre(cells), placement.position);
        // The heading's grid step points the way the turned element faces (row numbers grow towards -z).
        glm::vec3 forward = engine::QuatFromEuler(placement.euler) * glm::vec3(0, 0, 1);
        glm::ivec2 step = HeadingStep(c.angle);
        EXPECT_NEAR(forward.x, static_cast<float>(step.x), 1e-6f);
        EXPECT_NEAR(forward.z, static_cast<float>(-step.y), 1e-6f);
    }
}

// Each pair differs by a full turn, so position, cells and heading must match. The euler angle
// alone keeps its sign, as it is passed through without normalising.
TEST(LevelPlacement, NegativeAnglesPlaceLikeTheirPositiveTwins) {
    for (glm::ivec2 footprint : {glm::ivec2{1, 2}, glm::ivec2{2, 3}}) {
        for (auto [negative, positive] : {std::pair{-90, 270}, std::pair{-180, 180}, std::pair{-270, 90}}) {
            SCOPED_TRACE("footprint " + glm::to_string(footprint) + ", angle " + std::to_string(negative));
            Placement a = PlaceOnGrid(ANCHOR, negative, footprint, HEIGHT);
            Placement b = PlaceOnGrid(ANCHOR, positive, footprint, HEIGHT);
            EXPECT_EQ(a.position, b.position);
            EXPECT_EQ(a.offset, b.offset);
            EXPECT_EQ(a.euler, glm::vec3(0, negative, 0));
            EXPECT_EQ(FootprintCells(ANCHOR, negative, footprint), FootprintCells(ANCHOR, positive, footprint));
            EXPECT_EQ(HeadingStep(negative), HeadingStep(positive));
        }
    }
}

TEST(LevelPlacement, SingleCellAtTheOriginIsTheTopLeftCell) {
    Placement placement = PlaceOnGrid({0, 0}, 0, {1, 1}, HEIGHT);
    EXPECT_EQ(placement.position, glm::vec3(0.5f, 0, HEIGHT - 0.5f));
    EXPECT_EQ(FootprintCells({0, 0}, 0, {1, 1}), (std::vector<glm::ivec2>{{0, 0}}));
}

TEST(LevelPlacement, OffGridAnglesTurnWithoutAnchorCorrection) {
    Placement placement = PlaceOnGrid(ANCHOR, 45, {1, 2}, HEIGHT);
    // The expected position is just the anchor's corner (2, 0, 5) plus the turned offset; the
    // extra cell used at quarter turns is absent.
    EXPECT_EQ(placement.position, placement.offset + glm::vec3(ANCHOR.x, 0, HEIGHT - ANCHOR.y));
    EXPECT_NEAR(glm::length(placement.offset), glm::length(glm::vec3(0.5f, 0, -1.0f)), 1e-6f);
    // A footprint at 45 degrees doesn't line up with whole cells, so the cell and heading queries
    // throw although PlaceOnGrid still gives a result.
    EXPECT_THROW(FootprintCells(ANCHOR, 45, {1, 2}), std::invalid_argument);
    EXPECT_THROW(HeadingStep(45), std::invalid_argument);
}

}  // namespace
