// The board in words: a summary line and one line per row.
#include "game/board_words.h"

namespace {

// An empty fragment becomes the bare word blank, without quotes, so a solved square that shows
// nothing still has something said after "solved, ".
std::string Quoted(std::string_view fragment) {
  if (fragment.empty()) return "blank";
  return "\"" + std::string(fragment) + "\"";
}

// The index is unchecked, so the level must be 0 to 11; the finale's 13 would read past the table.
std::string Fragment(std::int32_t level) { return Quoted(FragmentTable[static_cast<std::size_t>(level)]); }

// The solved squares' texts, row by row, each row's fragments run together: the code so far.
std::string CodeText(const BoardModel& board) {
  std::string code;
  for (std::int32_t row = 0; row < BoardRows; ++row) {
    std::string word;
    for (std::int32_t column = 0; column < BoardColumns; ++column)
      if (board.Square(column, row) == Cleared) word += FragmentTable[static_cast<std::size_t>(LevelOf(column, row))];
    // A row with no text yet is skipped whole, so the space goes only between two rows that both
    // have text and the code neither starts nor ends with one.
    if (word.empty()) continue;
    if (!code.empty()) code += ' ';
    code += word;
  }
  return code;
}

}  // namespace

// Level 6 gives square 7, row 6 / 4 + 1 = 2, column 6 % 4 + 1 = 3.
std::string SquareName(std::int32_t level) {
  return "square " + std::to_string(level + 1) + ", row " + std::to_string(level / BoardColumns + 1) +
         ", column " + std::to_string(level % BoardColumns + 1);
}

std::string BoardSummary(const BoardModel& board) {
  std::int32_t solved = 0;
  // The comparison counts as 0 or 1. The board is stored column by column, which does not matter
  // for a plain count.
  for (SquareState state : board.Board()) solved += state == Cleared;
  const std::int32_t remaining = SquareCount - solved;
  std::string summary = std::to_string(solved) + " of " + std::to_string(SquareCount) + " squares solved, ";
  summary += remaining == 0 ? "none remain." : std::to_string(remaining) + " remain.";
  if (solved > 0) summary += " The code reads: " + CodeText(board) + ".";
  // At the finale the cursor stands on level 13, off the board, and SquareName would tell of a
  // square 14 in row 4.
  if (board.AtFinale())
    summary += " Next: the finale.";
  else
    summary += " Next: " + SquareName(board.CursorLevel()) + ".";
  return summary;
}

std::string DescribeBoard(const BoardModel& board) {
  std::string text = BoardSummary(board);
  for (std::int32_t row = 0; row < BoardRows; ++row) {
    text += "\nRow " + std::to_string(row + 1) + ":";
    for (std::int32_t column = 0; column < BoardColumns; ++column) {
      const std::int32_t level = LevelOf(column, row);
      text += column == 0 ? " square " : "; square ";
      text += std::to_string(level + 1);
      switch (board.Square(column, row)) {
        case Cleared: text += " solved, " + Fragment(level); break;
        // Several squares can be open at once, but only the cursor square is next. With square 1
        // solved, square 2 is "open, next" and square 5, below square 1, is just "open".
        case Open: text += level == board.CursorLevel() && !board.AtFinale() ? " open, next" : " open"; break;
        case Locked: text += " locked"; break;
      }
    }
    text += ".";
  }
  return text;
}

std::string ResultSentence(std::int32_t level, bool solved) {
  const std::string square = "Square " + std::to_string(level + 1);
  // Only a solved square gives away its text; the other answer reads no table.
  if (solved) return square + " solved: " + Fragment(level) + ".";
  return square + " not solved; it stays open.";
}
