// The board in words, as a screen reader reads the map: played through a fake puzzle side
// that answers each riddle rightly, the words follow every square solved.
#include <gtest/gtest.h>

#include <map>

#include "game/board_words.h"
#include "game/catalogue.h"
#include "game/decimal_text.h"

namespace {

// Answers every riddle with its own key; draws and shows nothing.
class SolvingWindows : public BoardWindows {
 public:
  // Starts empty, and at() throws for a missing label, so the board must write a caption before it
  // reads it.
  std::map<HiddenLabel, std::string> labels;
  std::string LabelCaption(HiddenLabel label) const override { return labels.at(label); }
  void SetLabelCaption(HiddenLabel label, std::string_view caption) override { labels[label] = caption; }
  void HideMap() override {}
  // Reports success without looking at the level or any key, which is enough here because only the
  // words are tested.
  void ShowPuzzleModal() override { labels[HiddenLabel::Success] = SuccessYes; }
  void ShowMap() override {}
  void LetTheResultBeTold() override {}
  void DrawSquare(std::int32_t, std::int32_t, SquareState) override {}
  void DrawFragment(std::int32_t, std::int32_t, std::string_view) override {}
};

// Plays one OpenSquare per square wanted. RequestOpen would not do: its eleventh call goes on to
// the twelfth square, so a count of eleven could not be reached. The windows end with this
// function, and the returned board is only read afterwards.
BoardModel AfterSolving(int squares) {
  BoardModel board;
  SolvingWindows windows;
  for (int k = 0; k < squares; ++k) board.OpenSquare(windows);
  return board;
}

}  // namespace

TEST(BoardWords, SquaresAreNamedInReadingOrderWithTheirRowAndColumn) {
  // The index counts along the rows from 0, while the words count from 1. Index 6 is 6 / 4 = 1 and
  // 6 % 4 = 2, hence square 7, row 2, column 3.
  EXPECT_EQ(SquareName(0), "square 1, row 1, column 1");
  EXPECT_EQ(SquareName(6), "square 7, row 2, column 3");
  EXPECT_EQ(SquareName(11), "square 12, row 3, column 4");
}

TEST(BoardWords, DescriptionFollowsTheBoardSquareBySquare) {
  // The counts are chosen for their wording: nothing solved (no code yet), one solved, half the
  // board, and everything solved ("none remain", then the finale). After six, squares 7 to 10 are
  // open: 7 and 8 lie below the solved 3 and 4, 9 and 10 below 5 and 6. Only the square under the
  // cursor is called "next". Square 5 is blank and supplies the space in "Power i".
  const struct {
    int solved;
    const char* text;
  } rows[] = {
      {0,
       "0 of 12 squares solved, 12 remain. Next: square 1, row 1, column 1.\n"
       "Row 1: square 1 open, next; square 2 locked; square 3 locked; square 4 locked.\n"
       "Row 2: square 5 locked; square 6 locked; square 7 locked; square 8 locked.\n"
       "Row 3: square 9 locked; square 10 locked; square 11 locked; square 12 locked."},
      {1,
       "1 of 12 squares solved, 11 remain. The code reads: Po. Next: square 2, row 1, column 2.\n"
       "Row 1: square 1 solved, \"Po\"; square 2 open, next; square 3 locked; square 4 locked.\n"
       "Row 2: square 5 open; square 6 locked; square 7 locked; square 8 locked.\n"
       "Row 3: square 9 locked; square 10 locked; square 11 locked; square 12 locked."},
      {6,
       "6 of 12 squares solved, 6 remain. The code reads: Power i. Next: square 7, row 2, column 3.\n"
       "Row 1: square 1 solved, \"Po\"; square 2 solved, \"w\"; square 3 solved, \"e\"; square 4 solved, \"r\".\n"
       "Row 2: square 5 solved, blank; square 6 solved, \"i\"; square 7 open, next; square 8 open.\n"
       "Row 3: square 9 open; square 10 open; square 11 locked; square 12 locked."},
      {12,
       "12 of 12 squares solved, none remain. The code reads: Power is restored. Next: the finale.\n"
       "Row 1: square 1 solved, \"Po\"; square 2 solved, \"w\"; square 3 solved, \"e\"; square 4 solved, \"r\".\n"
       "Row 2: square 5 solved, blank; square 6 solved, \"i\"; square 7 solved, \"s\"; square 8 solved, blank.\n"
       "Row 3: square 9 solved, \"re\"; square 10 solved, \"st\"; square 11 solved, \"or\"; square 12 solved, \"ed\"."},
  };
  for (const auto& row : rows) {
    // Adds the number of solved squares to any failure message, since all four boards go through
    // the same lines.
    SCOPED_TRACE(row.solved);
    const BoardModel board = AfterSolving(row.solved);
    // Stops before the words are compared if the board itself is inconsistent, as the text would
    // then say little about the wording.
    ASSERT_TRUE(board.HoldsInvariant());
    EXPECT_EQ(DescribeBoard(board), row.text);
    // The summary is the description's first line.
    const std::string text = row.text;
    // Takes the text before the first newline, without the newline itself.
    EXPECT_EQ(BoardSummary(board), text.substr(0, text.find('\n')));
  }
}

TEST(BoardWords, ResultSaysWhatTheSquareShowsOrThatItStaysOpen) {
  EXPECT_EQ(ResultSentence(0, true), "Square 1 solved: \"Po\".");
  // Index 4 is square 5. Its fragment is empty, so the sentence says "blank" instead of showing
  // empty quotes.
  EXPECT_EQ(ResultSentence(4, true), "Square 5 solved: blank.");
  EXPECT_EQ(ResultSentence(9, false), "Square 10 not solved; it stays open.");
}
