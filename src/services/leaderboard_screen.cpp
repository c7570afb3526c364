/*
 * Builds the screen's tree of panel parts once and afterwards changes only its texts and which of
 * two parts is active. Create lays out the board's name, the column captions, the player's row
 * and, in the row's place, the note for a board without a score, and keeps pointers to the four
 * parts that change. Open fills those parts and then shows the screen. The pointers are null until
 * Create has set them, so a screen has to come from Create before Open is called on it.
 */
#include "services/leaderboard_screen.h"

#include <utility>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Image;
using engine::RectTransform;
using engine::Text;

// One row fits with room around it: the panel is a card in the middle of the screen.
constexpr float PANEL_HEIGHT = 700;
constexpr float CAPTIONS_TOP = 318;  // from the panel's top edge
// The captions, 44 high, end at 318 + 44 = 362, which leaves 10 above the row. The row ends at 372
// + 150 = 522, clear of the "All time" line, which starts 700 - 56 - 50 = 594 below the panel's
// top.
constexpr float ROW_TOP = 372;
constexpr float ROW_HEIGHT = 150;
constexpr float SIDE = 44;         // the captions' and the row's distance from the panel's sides
constexpr float NAME_LEFT = 190;   // where the player's name starts in the row
constexpr float BADGE_SIZE = 104;  // the rank's disc

constexpr engine::Color ROW_COLOR{0.98f, 0.76f, 0.18f, 0.2f};
constexpr engine::Color BADGE_COLOR{0.96f, 0.68f, 0.1f, 1};

}  // namespace

LeaderboardScreen* LeaderboardScreen::Create() {
    auto* screen = Build<LeaderboardScreen>(NAME, "LEADERBOARD", PANEL_HEIGHT);
    engine::Transform& panel = screen->Panel();

    engine::RectTransform* board =
        RectTransform::Create("Board", &panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -BELOW_HEADER}, {560, 80});
    Image::AddPicture(board, "ui/pill", engine::Color::White(), true);
    Image::AddPicture(
        RectTransform::Create("Icon", &board->GetTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {68, 68}),
        "ui/leaderboard");
    // The left inset of 88 clears the icon, which ends at 10 + 68 = 78. The text stays empty until
    // Open sets it.
    screen->boardText_ = Text::AddLabel(
        RectTransform::CreateStretched("BoardText", &board->GetTransform(), {0, 0}, {1, 1}, {88, 0}, {24, 0}), "", 40,
        engine::Color::White(), engine::TextAnchor::MiddleCenter);

    engine::RectTransform* captions =
        RectTransform::Create("Captions", &panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -CAPTIONS_TOP}, {-2 * SIDE, 44});
    engine::Transform& captionsLine = captions->GetTransform();
    // Both anchors sit on the left edge, so the right inset of -144 makes a box 144 wide. Its
    // middle, 72, is also the middle of the disc below it (20 + 104 / 2), which centres the
    // caption over the rank.
    Text::AddLabel(RectTransform::CreateStretched("Rank", &captionsLine, {0, 0}, {0, 1}, {0, 0}, {-BADGE_SIZE - 40, 0}),
                   "RANK", 28, MUTED_INK, engine::TextAnchor::MiddleCenter);
    // The left inset is the same as PlayerText's, 166, so that the caption and the name line up;
    // SCORE and ScoreText share their right inset of 24 in the same way.
    Text::AddLabel(RectTransform::CreateStretched("Player", &captionsLine, {0, 0}, {1, 1}, {NAME_LEFT - 24, 0}, {0, 0}),
                   "PLAYER", 28, MUTED_INK, engine::TextAnchor::MiddleLeft);
    Text::AddLabel(RectTransform::CreateStretched("Score", &captionsLine, {0, 0}, {1, 1}, {0, 0}, {24, 0}), "SCORE", 28,
                   MUTED_INK, engine::TextAnchor::MiddleRight);

    engine::RectTransform* row =
        RectTransform::Create("Row", &panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -ROW_TOP}, {-2 * SIDE, ROW_HEIGHT});
    auto* background = row->GetGameObject().AddComponent<engine::Image>();
    background->SetColor(ROW_COLOR);
    background->SetRaycastTarget(false);
    engine::Transform& line = row->GetTransform();
    engine::RectTransform* badge =
        RectTransform::Create("RankBadge", &line, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {BADGE_SIZE, BADGE_SIZE});
    Image::AddPicture(badge, "ui/disc")->SetColor(BADGE_COLOR);
    Text::AddLabel(RectTransform::CreateStretched("RankText", &badge->GetTransform()),
                   "1", 52, engine::Color::White(), engine::TextAnchor::MiddleCenter);
    Text::AddLabel(RectTransform::CreateStretched("PlayerText", &line, {0, 0}, {1, 1}, {NAME_LEFT - 24, 0}, {0, 0}),
                   PLAYER_NAME, 48, INK, engine::TextAnchor::MiddleLeft);
    screen->scoreText_ =
        Text::AddLabel(RectTransform::CreateStretched("ScoreText", &line, {0, 0}, {1, 1}, {0, 0}, {24, 0}), "", 60, INK,
                       engine::TextAnchor::MiddleRight);
    // The whole row is kept, not just its label, because hiding it must take the background, the
    // badge and the texts along.
    screen->row_ = &row->GetGameObject();

    // What the board shows while the player has no score on it.
    screen->emptyNote_ =
        &Text::AddLabel(
             RectTransform::Create("EmptyNote", &panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -ROW_TOP}, {-2 * SIDE, 160}),
             "No score yet.\nWin a level to get on the board.", 40, MUTED_INK, engine::TextAnchor::MiddleCenter)
             ->GetGameObject();

    Text::AddLabel(RectTransform::Create("Span", &panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 56}, {-2 * SIDE, 50}),
                   "All time", 30, MUTED_INK, engine::TextAnchor::MiddleCenter);
    return screen;
}

void LeaderboardScreen::Open(std::string board, std::optional<std::int64_t> playerScore) {
    // The argument is moved from here, so the label below is set from the member.
    board_ = std::move(board);
    playerScore_ = playerScore;
    boardText_->SetText(board_);
    // Without a score the label keeps its old number, which is not seen because the row is hidden.
    if (playerScore_) scoreText_->SetText(std::to_string(*playerScore_));
    // One of the row and the note is active, never both, as they share a place. A score of 0 is
    // still a score and shows the row.
    row_->SetActive(playerScore_.has_value());
    emptyNote_->SetActive(!playerScore_.has_value());
    Show();
}
