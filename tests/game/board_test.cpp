// The board played through a fake puzzle side that sees only the hidden labels, as the
// puzzle window does: no window anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/catalogue.h"
#include "game/decimal_text.h"

namespace {

// Records what the board asks of the windows; its puzzle reads the level label and answers
// with the key the test's player chooses, writing "yes" only for the right key.
class FakeWindows : public BoardWindows {
 public:
  // With no key for the level, as on the finale, the player presses 27. IsAnswerKey refuses that
  // level's keys whatever the code, so the fallback cannot solve anything.
  std::function<std::uint16_t(std::int32_t level)> player = [](std::int32_t level) {
    return AnswerKey(level).value_or(27);
  };
  // Overrides the puzzle entirely (to write unusual results).
  std::function<void(FakeWindows&)> puzzle;

  // LabelCaption reads with at(), which throws for a label that is not in the map, so all four
  // need a starting caption. The first three start as text that names no square, so the board has
  // to write them before the puzzle opens.
  std::map<HiddenLabel, std::string> labels = {{HiddenLabel::Level, "77"},
                                               {HiddenLabel::Row, "lblRow"},
                                               {HiddenLabel::Col, "lblCol"},
                                               {HiddenLabel::Success, "no"}};
  // One line per call, in call order. Column and row are single digits written together, so
  // "square 21 1" is column 2, row 1, now in state 1. Tests cut these lines at fixed offsets, so
  // changing the format means changing them too.
  std::vector<std::string> trace;
  std::vector<std::int32_t> levelsShown;
  // Checks the order of calls: the map must be visible when it is hidden and when a result is
  // told, and hidden while a puzzle opens.
  bool mapVisible = true;

  std::string LabelCaption(HiddenLabel label) const override { return labels.at(label); }
  void SetLabelCaption(HiddenLabel label, std::string_view caption) override {
    labels[label] = caption;
    trace.push_back("label " + std::to_string(static_cast<int>(label)) + " " + std::string(caption));
  }
  void HideMap() override {
    EXPECT_TRUE(mapVisible);
    mapVisible = false;
    trace.push_back("hide map");
  }
  void ShowPuzzleModal() override {
    EXPECT_FALSE(mapVisible) << "the puzzle opens over a hidden map";
    trace.push_back("puzzle");
    // The level comes from the label text alone, as it would for a separate window. Text that is
    // not a number becomes -1, a level no key solves.
    const std::int32_t level = StrToInt(labels.at(HiddenLabel::Level)).value_or(-1);
    levelsShown.push_back(level);
    // The override replaces only the answer. The trace entry and the shown level are already
    // recorded, so tests can still count puzzles.
    if (puzzle) return puzzle(*this);
    // Written straight into the map and not through SetLabelCaption, so the trace holds only the
    // captions the board wrote. A wrong key leaves whatever the board put there before opening the
    // puzzle.
    if (IsAnswerKey(level, player(level))) labels[HiddenLabel::Success] = "yes";
  }
  void ShowMap() override {
    mapVisible = true;
    trace.push_back("show map");
  }
  void LetTheResultBeTold() override {
    EXPECT_TRUE(mapVisible) << "the result is told on the map";
    trace.push_back("result told");
  }
  void DrawSquare(std::int32_t column, std::int32_t row, SquareState state) override {
    trace.push_back("square " + std::to_string(column) + std::to_string(row) + " " +
                    std::to_string(state));
  }
  void DrawFragment(std::int32_t column, std::int32_t row, std::string_view text) override {
    trace.push_back("fragment " + std::to_string(column) + std::to_string(row) + " " +
                    std::string(text));
  }
};

// Twelve digits in storage order (0 solved, 1 open, 2 locked), then the cursor as column,row. One
// string comparison thus covers the whole state of the board.
std::string Snapshot(const BoardModel& board) {
  std::string text;
  for (SquareState state : board.Board()) text += static_cast<char>('0' + state);
  return text + " " + std::to_string(board.CursorCol()) + "," + std::to_string(board.CursorRow());
}

}  // namespace

TEST(Board, ResetOpensTheTopLeftSquareOnly) {
  BoardModel board;
  FakeWindows windows;
  // One square is solved first, so that the reset has both squares and a cursor to put back.
  board.RequestOpen(windows);
  ASSERT_EQ(board.CursorLevel(), 1);
  board.ResetBoard();
  EXPECT_EQ(Snapshot(board), "122222222222 0,0");
  EXPECT_TRUE(board.HoldsInvariant());
}

TEST(Board, IsStoredColumnByColumn) {
  BoardModel board;
  FakeWindows windows;
  board.RequestOpen(windows);  // clears (0,0), opens (1,0) and (0,1)
  // Index column * 3 + row: (0,0)=0, (0,1)=1, (1,0)=3.
  EXPECT_EQ(Snapshot(board), "012122222222 1,0");
}

TEST(Board, SolvingASquareTalksToTheWindowsInOrder) {
  BoardModel board;
  FakeWindows windows;
  board.RequestOpen(windows);
  const std::vector<std::string> expected = {
      "label 0 0", "label 1 0", "label 2 0", "label 3 no", "hide map", "puzzle",
      "square 00 0", "fragment 00 Po", "square 10 1", "square 01 1", "show map",
  };
  // Comparing the whole trace fixes the order and also rules out extra calls. Success goes back to
  // "no" before the puzzle opens, so an old "yes" cannot count again, and the squares are redrawn
  // while the map is still hidden.
  EXPECT_EQ(windows.trace, expected);
}

TEST(Board, AWholeGameKeepsTheInvariantAndEndsAtTheFinale) {
  BoardModel board;
  FakeWindows windows;
  std::vector<std::vector<std::int32_t>> levelsPerRequest;
  // Eleven requests are enough for twelve squares, because the last one plays two puzzles.
  for (int request = 0; request < 11; ++request) {
    windows.levelsShown.clear();
    board.RequestOpen(windows);
    levelsPerRequest.push_back(windows.levelsShown);
    ASSERT_TRUE(board.HoldsInvariant()) << "after request " << request << ": " << Snapshot(board);
    ASSERT_TRUE(windows.mapVisible);
  }
  // One puzzle a request, except that solving level 10 opens level 11 at once.
  const std::vector<std::vector<std::int32_t>> expected = {
      {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10, 11}};
  EXPECT_EQ(levelsPerRequest, expected);
  EXPECT_TRUE(board.AtFinale());
  EXPECT_EQ(board.CursorLevel(), FinaleLevel);
  // At the finale the cursor stands on row 3, below the three rows of squares. Counted as row * 4
  // + column, that is 3 * 4 + 1 = 13.
  EXPECT_EQ(Snapshot(board), "000000000000 1,3");

  // Every later request opens the finale, whose result never moves anything.
  for (int request = 0; request < 3; ++request) {
    windows.levelsShown.clear();
    windows.trace.clear();
    board.RequestOpen(windows);
    EXPECT_EQ(windows.levelsShown, std::vector<std::int32_t>{FinaleLevel});
    EXPECT_EQ(Snapshot(board), "000000000000 1,3");
    EXPECT_EQ(windows.trace.back(), "show map");
  }
}

TEST(Board, FragmentsSpellTheSentenceAndNeighboursOpenOnlyWhenLocked) {
  BoardModel board;
  FakeWindows windows;
  std::string sentence;
  std::vector<std::string> squaresPainted;
  while (!board.AtFinale()) {
    windows.trace.clear();
    board.RequestOpen(windows);
    for (const std::string& step : windows.trace) {
      // "fragment " takes 9 characters, the two coordinates 2 and the space 1, so the text starts
      // at 12. The bar after each piece keeps empty fragments visible: squares 5 and 8 show up as
      // "||".
      if (step.rfind("fragment ", 0) == 0) sentence += step.substr(12) + "|";
      if (step.rfind("square ", 0) == 0) squaresPainted.push_back(step.substr(7));
    }
  }
  EXPECT_EQ(sentence, "Po|w|e|r||i|s||re|st|or|ed|");
  // (2,1) is opened by solving (2,0) and not painted again when (1,1) is solved.
  EXPECT_EQ(std::count(squaresPainted.begin(), squaresPainted.end(), "21 1"), 1);
  // Twelve clearings and eleven openings, (0,0) having been opened by the reset.
  EXPECT_EQ(squaresPainted.size(), 12u + 11u);
}

TEST(Board, AFailedPuzzleChangesNothing) {
  BoardModel board;
  FakeWindows windows;
  board.RequestOpen(windows);
  board.RequestOpen(windows);
  const std::string before = Snapshot(board);
  // Two squares are solved, so the cursor is on level 2 and the key pressed is 'H' instead of 'G'.
  // Dereferencing the answer relies on the cursor being on a level that has a key.
  windows.player = [](std::int32_t level) { return static_cast<std::uint16_t>(*AnswerKey(level) + 1); };
  windows.trace.clear();
  board.RequestOpen(windows);
  EXPECT_EQ(Snapshot(board), before);
  EXPECT_EQ(windows.trace.back(), "show map");
  // rfind with position 0 matches only at the start of the string, so this counts the painted
  // squares and expects none.
  EXPECT_EQ(std::count_if(windows.trace.begin(), windows.trace.end(),
                          [](const std::string& s) { return s.rfind("square", 0) == 0; }),
            0);
  EXPECT_EQ(windows.labels[HiddenLabel::Success], "no");
}

TEST(Board, OnlyTheExactLowercaseYesCounts) {
  for (const char* result : {"Yes", "YES", "yes ", " yes", "ye", "", "no", "yes\n"}) {
    BoardModel board;
    FakeWindows windows;
    // Writes the result directly, with no key involved, so only the board's reading of the caption
    // is tested. Each text gets a fresh board, and one wrongly accepted cannot affect the next.
    windows.puzzle = [result](FakeWindows& w) { w.labels[HiddenLabel::Success] = result; };
    board.RequestOpen(windows);
    EXPECT_EQ(Snapshot(board), "122222222222 0,0") << '"' << result << '"';
  }
}

TEST(Board, FailingTheSquareBeforeTheLastDoesNotOpenTheLast) {
  BoardModel board;
  FakeWindows windows;
  // Ten requests solve levels 0 to 9 and leave the cursor on level 10, the square whose solution
  // leads straight into the last one.
  for (int request = 0; request < 10; ++request) board.RequestOpen(windows);
  ASSERT_EQ(board.CursorLevel(), 10);
  // No sign begins with B, so this key fails at every level.
  windows.player = [](std::int32_t) { return std::uint16_t{'B'}; };
  windows.levelsShown.clear();
  board.RequestOpen(windows);
  EXPECT_EQ(windows.levelsShown, std::vector<std::int32_t>{10});
  // Solving 10 opens 11 within the same request; failing 11 leaves the cursor on it, and
  // from there a request opens it once.
  windows.player = [](std::int32_t level) { return level == 10 ? *AnswerKey(level) : 'B'; };
  windows.levelsShown.clear();
  windows.trace.clear();
  board.RequestOpen(windows);
  EXPECT_EQ(windows.levelsShown, (std::vector<std::int32_t>{10, 11}));
  ASSERT_EQ(board.CursorLevel(), 11);
  // Between the two, on the map showing the eleventh square solved, its result is told.
  const auto told = std::find(windows.trace.begin(), windows.trace.end(), "result told");
  // Has to stop the test here: the next lines look at the entries on either side of this one,
  // which needs a valid position.
  ASSERT_NE(told, windows.trace.end()) << "the result before the last square was not told";
  EXPECT_EQ(*std::prev(told), "show map");
  EXPECT_EQ(*std::next(told), "label 0 11") << "told just before the last square opens";
  EXPECT_EQ(std::count(windows.trace.begin(), windows.trace.end(), "result told"), 1);
  windows.levelsShown.clear();
  windows.trace.clear();
  board.RequestOpen(windows);
  EXPECT_EQ(windows.levelsShown, std::vector<std::int32_t>{11});
  EXPECT_EQ(std::count(windows.trace.begin(), windows.trace.end(), "result told"), 0)
      << "the last square opened by a request of its own waits for nothing";
  EXPECT_TRUE(board.HoldsInvariant());
}

TEST(Board, AResetInMidGameStartsAfresh) {
  BoardModel board;
  FakeWindows windows;
  // Six solved squares put the cursor on level 6, in the middle row, so the reset has to restore
  // both its column and its row.
  for (int request = 0; request < 6; ++request) board.RequestOpen(windows);
  ASSERT_EQ(board.CursorLevel(), 6);
  board.ResetBoard();
  EXPECT_EQ(Snapshot(board), "122222222222 0,0");
  windows.levelsShown.clear();
  board.RequestOpen(windows);
  EXPECT_EQ(windows.levelsShown, std::vector<std::int32_t>{0});
}

TEST(Board, ASuccessReportedForNoSquareOfTheBoardChangesNothing) {
  // The finale never reports success, and labels that do not name a square are not obeyed;
  // either would otherwise reach past the board.
  BoardModel board;
  FakeWindows windows;
  while (!board.AtFinale()) board.RequestOpen(windows);
  // Claims success at the finale, where the cursor is at 1,3. By column * 3 + row that is index 6,
  // which is inside the board but belongs to square (2,0), so a check on the index alone would not
  // notice.
  windows.puzzle = [](FakeWindows& w) { w.labels[HiddenLabel::Success] = "yes"; };
  board.RequestOpen(windows);
  EXPECT_EQ(Snapshot(board), "000000000000 1,3");

  // The first two pairs do not parse as numbers. The others are off the board: 4,0 gives index 12,
  // one past the last, and -1,0 gives -3, while 0,3 gives 3, the valid index of square (1,0).
  // Column and row therefore each need their own range check.
  for (const auto& [column, row] : std::vector<std::pair<std::string, std::string>>{
           {"x", "0"}, {"0", ""}, {"4", "0"}, {"0", "3"}, {"-1", "0"}}) {
    BoardModel fresh;
    FakeWindows tampered;
    // Runs after the board has written its own captions. That nothing is solved shows that the
    // board reads the column and row back from the labels instead of relying on its cursor.
    tampered.puzzle = [&](FakeWindows& w) {
      w.labels[HiddenLabel::Col] = column;
      w.labels[HiddenLabel::Row] = row;
      w.labels[HiddenLabel::Success] = "yes";
    };
    fresh.RequestOpen(tampered);
    EXPECT_EQ(Snapshot(fresh), "122222222222 0,0") << column << "," << row;
  }
}
