#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_support.h"
#include "test_support.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

void ExpectVec(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A child's rectangle in its parent's space.
Rect RectInParent(const RectTransform& child) {
    Rect own = child.Rect();
    glm::vec2 at(child.GetTransform().LocalPosition());
    return {own.x + at.x, own.y + at.y, own.width, own.height};
}

class UiLayout : public testing::Test {
protected:
    Engine engine{TestConfig()};
};

TEST_F(UiLayout, ElementsSitAtTheirAnchorsWithTheirPivots) {
    // A 400 x 200 parent centred on its origin: it spans (-200, -100) to (200, 100).
    RectTransform* parent = AddRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect inParent;
    };
    for (const Case& c : {
             Case{"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-40, -5, 100, 50}},
             Case{"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {-195, -95, 100, 50}},
             Case{"upper-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {90, 40, 100, 50}},
             Case{"upper-right corner, pivot centred",
                  {1, 1},
                  {1, 1},
                  {0.5f, 0.5f},
                  {0, 0},
                  {100, 50},
                  {150, 75, 100, 50}},
             Case{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
             Case{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
             Case{"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {-200, 50, 400, 50}},
             Case{"left half, pivot left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {-10, 0}, {-190, -100, 190, 200}},
         }) {
        SCOPED_TRACE(c.name);
        RectTransform* child =
            AddRect(c.name, &parent->GetTransform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(RectInParent(*child), c.inParent);
        ExpectVec(child->AnchoredPosition(), c.position);
        // The pivot is the local origin.
        Rect own = child->Rect();
        ExpectVec({own.x, own.y}, -c.pivot * own.Size());
    }
}

TEST_F(UiLayout, NestedElementsFollowTheirParentsSize) {
    RectTransform* root = AddRect("Root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    root->GetTransform().SetPosition({1000, 500, 0});
    // A panel with 10 px margins, a corner badge in it and a bar stretched across the panel's top.
    RectTransform* panel = AddRect("Panel", &root->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform* badge = AddRect("Badge", &panel->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30});
    RectTransform* bar = AddRect("Bar", &panel->GetTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});

    auto check = [&](float width, float height) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // World corners: lower-left, upper-left, upper-right, lower-right.
        auto badgeCorners = badge->GetWorldCorners();
        EXPECT_NEAR(badgeCorners[2].x, 1000 + width / 2 - 10 - 5, 1e-3f);
        EXPECT_NEAR(badgeCorners[2].y, 500 + height / 2 - 10 - 5, 1e-3f);
        EXPECT_NEAR(badgeCorners[0].x, 1000 + width / 2 - 15 - 30, 1e-3f);
        auto barCorners = bar->GetWorldCorners();
        EXPECT_NEAR(barCorners[0].x, 1000 - width / 2 + 10, 1e-3f);
        EXPECT_NEAR(barCorners[3].x, 1000 + width / 2 - 10, 1e-3f);
        EXPECT_NEAR(barCorners[1].y, 500 + height / 2 - 10, 1e-3f);
        EXPECT_NEAR(barCorners[0].y, 500 + height / 2 - 50, 1e-3f);
    };
    check(400, 200);
    root->SetSizeDelta({600, 300});  // children move at once
    check(600, 300);
    // Scaling the root scales everything about its pivot.
    root->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_NEAR(badge->GetWorldCorners()[2].x, 1000 + 2 * (300 - 15), 1e-3f);
}

TEST_F(UiLayout, OffsetsAreTheDistancesFromTheAnchors) {
    RectTransform* parent = AddRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* child = AddRect("Child", &parent->GetTransform(), {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    ExpectRect(RectInParent(*child), {-190, -80, 360, 140});
    ExpectVec(child->OffsetMin(), {10, 20});
    ExpectVec(child->OffsetMax(), {-30, -40});
    ExpectVec(child->SizeDelta(), {-40, -60});
}

// A stretched element spans its anchors, its insets measured inwards from them, whatever the
// parent's size becomes.
TEST_F(UiLayout, StretchedElementsKeepTheirInsetsInsideTheirAnchors) {
    RectTransform* parent = AddRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* whole = RectTransform::CreateStretched("Whole", &parent->GetTransform());
    RectTransform* lower =
        RectTransform::CreateStretched("Lower", &parent->GetTransform(), {0, 0}, {1, 0.5f}, {10, 20}, {30, 40});
    ExpectRect(RectInParent(*whole), {-200, -100, 400, 200});
    ExpectRect(RectInParent(*lower), {-190, -80, 360, 40});
    parent->SetSizeDelta({600, 400});
    ExpectRect(RectInParent(*whole), {-300, -200, 600, 400});
    ExpectRect(RectInParent(*lower), {-290, -180, 560, 140});
}

TEST_F(UiLayout, TransformMovesAndReparentingAreAdopted) {
    RectTransform* parent = AddRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    RectTransform* other = AddRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    other->GetTransform().SetPosition({1000, 0, 0});
    // Anchored at the parent's left edge; the game moves it by its local x (as pages are).
    RectTransform* page =
        AddRect("Page", &parent->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    page->GetTransform().SetLocalPosition({300, 0, 0});
    ExpectVec(page->AnchoredPosition(), {500, 0});
    // The anchored position holds when the parent grows: the page keeps its distance to the edge.
    parent->SetSizeDelta({600, 200});
    EXPECT_NEAR(page->GetTransform().LocalPosition().x, 200, 1e-3f);

    // Re-parenting with the world position kept, then a refresh, leaves it where it was.
    glm::vec3 world = page->GetTransform().Position();
    page->GetTransform().SetParent(&other->GetTransform(), true);
    page->ForceUpdateRectTransforms();
    EXPECT_NEAR(page->GetTransform().Position().x, world.x, 1e-3f);
    // Re-parenting with local values kept keeps the anchored position in the new parent.
    glm::vec2 anchored = page->AnchoredPosition();
    page->GetTransform().SetParent(&parent->GetTransform(), false);
    page->ForceUpdateRectTransforms();
    ExpectVec(page->AnchoredPosition(), anchored);
    EXPECT_NEAR(page->GetTransform().LocalPosition().x, -300 + anchored.x, 1e-3f);
}

TEST_F(UiLayout, CanvasScalerBlendsWidthAndHeightInLogSpace) {
    struct Case {
        int width, height;
        float match, factor;
    };
    CanvasScaler* scaler = nullptr;
    Canvas* canvas = AddOverlayCanvas("Canvas");
    scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    for (const Case& c : {Case{540, 960, 0, 0.5f}, Case{540, 960, 0.5f, 0.5f}, Case{540, 960, 1, 0.5f},
                          Case{1080, 1080, 0, 1}, Case{1080, 1080, 0.5f, 0.75f}, Case{1080, 1080, 1, 0.5625f},
                          Case{2160, 1920, 0, 2}, Case{2160, 1920, 0.5f, 1.4142136f}, Case{2160, 1920, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-5f);
        // The canvas spans the screen in canvas units, and canvas units map to pixels.
        Canvas::ForceUpdateCanvases();
        auto* rect = canvas->GetComponent<RectTransform>();
        ExpectVec(rect->Rect().Size(), glm::vec2(c.width, c.height) / c.factor);
        ExpectRect(rect->ScreenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
    // A 100-unit square in the upper-right corner of a 1080 x 1080 screen at match 1 (factor 0.5625).
    Screen::SetSize(1080, 1080);
    scaler->SetMatchWidthOrHeight(1);
    RectTransform* corner = AddRect("Corner", &canvas->GetTransform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    Canvas::ForceUpdateCanvases();
    ExpectRect(corner->ScreenRect(), {1080 - 56.25f, 1080 - 56.25f, 56.25f, 56.25f});
    scaler->SetMatchWidthOrHeight(7);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
}

// Top-left corners of children in their parent, measured right and down from its top-left.
glm::vec2 TopLeftInParent(const RectTransform& child) {
    Rect parent = child.ParentRectTransform()->Rect();
    Rect own = RectInParent(child);
    return {own.x - parent.x, (parent.y + parent.height) - (own.y + own.height)};
}

TEST_F(UiLayout, HorizontalLayoutLinesUpActiveChildrenInOrder) {
    Canvas* canvas = AddOverlayCanvas("Canvas");
    RectTransform* row =
        AddRect("Row", &canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto* layout = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({5, 0, 10, 0});
    layout->SetSpacing(10);
    RectTransform* a = AddRect("A", &row->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20});
    RectTransform* hidden =
        AddRect("Hidden", &row->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 20});
    RectTransform* b = AddRect("B", &row->GetTransform(), {0, 0}, {1, 1}, {0, 1}, {0, 0}, {100, 40});
    hidden->GetGameObject().SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    ExpectVec(TopLeftInParent(*a), {5, 10});
    ExpectVec(TopLeftInParent(*b), {65, 10});
    ExpectVec(b->Rect().Size(), {100, 40});  // pinned to the corner, it keeps its own size

    // Shown again, it takes its place in sibling order on the next frame.
    hidden->GetGameObject().SetActive(true);
    engine.RunFrame();
    ExpectVec(TopLeftInParent(*hidden), {65, 10});
    ExpectVec(TopLeftInParent(*b), {145, 10});

    // Centred: 50 + 70 + 100 + 2 * 10 = 240 wide in 400 less 5 of padding.
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    ExpectVec(TopLeftInParent(*a), {5 + (395 - 240) / 2.0f, 10 + (90 - 20) / 2.0f});
}

TEST_F(UiLayout, GridLayoutFillsRowsAndStopsWhenDisabled) {
    Canvas* canvas = AddOverlayCanvas("Canvas");
    RectTransform* page =
        AddRect("Page", &canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {330, 400});
    auto* grid = page->GetGameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 6; ++i)
        tiles.push_back(AddRect("Tile" + std::to_string(i), &page->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {0, 0}, {10, 10}));
    tiles[1]->GetGameObject().SetActive(false);

    // Three columns fit 330 units; the inactive tile is skipped and keeps its own size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*page);
    std::vector<glm::vec2> expected{{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}};
    std::vector<RectTransform*> shown{tiles[0], tiles[2], tiles[3], tiles[4], tiles[5]};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectVec(TopLeftInParent(*shown[i]), expected[i]);
        ExpectVec(shown[i]->Rect().Size(), {100, 50});
    }
    ExpectVec(tiles[1]->Rect().Size(), {10, 10});

    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*page);
    ExpectVec(TopLeftInParent(*tiles[2]), {110, 0});
    ExpectVec(TopLeftInParent(*tiles[3]), {0, 60});
    ExpectVec(TopLeftInParent(*tiles[5]), {0, 120});

    // A disabled grid leaves its tiles where it put them, even once one of them is shown again.
    grid->SetEnabled(false);
    tiles[1]->GetGameObject().SetActive(true);
    engine.RunFrame();
    ExpectVec(TopLeftInParent(*tiles[2]), {110, 0});
    ExpectVec(tiles[1]->Rect().Size(), {10, 10});
}

}  // namespace
