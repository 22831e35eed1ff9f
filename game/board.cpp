// The board's rules, step by step in the order the map relies on.
#include "game/board.h"

#include <cassert>

#include "game/decimal_text.h"

const std::array<std::string_view, SquareCount> FragmentTable = {
    "Po", "w", "e", "r",  //
    "",   "i", "s", "",   //
    "re", "st", "or", "ed",
};

namespace {
bool OnBoard(std::int32_t column, std::int32_t row) {
  return column >= 0 && column < BoardColumns && row >= 0 && row < BoardRows;
}

std::size_t StorageIndex(std::int32_t column, std::int32_t row) {
  assert(OnBoard(column, row) && "only a square of the board is read or written");
  return static_cast<std::size_t>(column * BoardRows + row);
}
}  // namespace

BoardModel::BoardModel() { ResetBoard(); }

SquareState BoardModel::Square(std::int32_t column, std::int32_t row) const {
  return board_[StorageIndex(column, row)];
}

SquareState& BoardModel::At(std::int32_t column, std::int32_t row) {
  return board_[StorageIndex(column, row)];
}

void BoardModel::ResetBoard() {
  for (std::int32_t column = 0; column < BoardColumns; ++column)
    for (std::int32_t row = 0; row < BoardRows; ++row) At(column, row) = Locked;
  At(0, 0) = Open;
  ReturnCursorHome();
  assert(HoldsInvariant());
}

void BoardModel::ReturnCursorHome() {
  cursorCol_ = 0;
  cursorRow_ = 0;
}

void BoardModel::OpenSquare(BoardWindows& windows) {
  const std::int32_t level = CursorLevel();
  windows.SetLabelCaption(HiddenLabel::Level, IntToStr(level));
  windows.SetLabelCaption(HiddenLabel::Row, IntToStr(cursorRow_));
  windows.SetLabelCaption(HiddenLabel::Col, IntToStr(cursorCol_));
  windows.SetLabelCaption(HiddenLabel::Success, SuccessNo);
  windows.HideMap();
  windows.ShowPuzzleModal();
  ApplyResult(windows);
  windows.ShowMap();
}

void BoardModel::ApplyResult(BoardWindows& windows) {
  if (windows.LabelCaption(HiddenLabel::Success) != SuccessYes) return;
  const auto readColumn = StrToInt(windows.LabelCaption(HiddenLabel::Col));
  const auto readRow = StrToInt(windows.LabelCaption(HiddenLabel::Row));
  // Only a square of the board can be solved; a "yes" for anything else (the finale
  // position, unreadable labels) would index past the board, so it changes nothing.
  if (!readColumn || !readRow || !OnBoard(*readColumn, *readRow) || !OnBoard(cursorCol_, cursorRow_))
    return;
  std::int32_t c = *readColumn;
  std::int32_t r = *readRow;

  At(cursorCol_, cursorRow_) = Cleared;
  windows.DrawSquare(c, r, Cleared);
  windows.DrawFragment(c, r, FragmentTable[static_cast<std::size_t>(LevelOf(c, r))]);
  if (c < LastColumn && Square(c + 1, r) == Locked) {
    At(c + 1, r) = Open;
    windows.DrawSquare(c + 1, r, Open);
  }
  if (r < LastRow && Square(c, r + 1) == Locked) {
    At(c, r + 1) = Open;
    windows.DrawSquare(c, r + 1, Open);
  }

  if (c == LastColumn && r == LastRow) {
    cursorRow_ = FinaleRow;
    cursorCol_ = FinaleColumn;
  } else {
    c += 1;
    if (c == BoardColumns) {
      c = 0;
      r += 1;
    }
    cursorCol_ = c;
    cursorRow_ = r;
  }
  // The labels carried the cursor square out and back, so the board is whole again.
  assert(HoldsInvariant());
}

void BoardModel::RequestOpen(BoardWindows& windows) {
  const auto onLastSquare = [this] { return cursorCol_ == LastColumn && cursorRow_ == LastRow; };
  const bool opened = !onLastSquare();
  if (opened) OpenSquare(windows);
  // Tested again where the first opening left the cursor: solving the square before the
  // last one goes straight on to the last.
  if (!onLastSquare()) return;
  if (opened) windows.LetTheResultBeTold();
  OpenSquare(windows);
}

bool BoardModel::HoldsInvariant() const {
  if (AtFinale()) {
    for (SquareState state : board_)
      if (state != Cleared) return false;
    return true;
  }
  if (!OnBoard(cursorCol_, cursorRow_)) return false;
  const std::int32_t cursor = CursorLevel();
  for (std::int32_t row = 0; row < BoardRows; ++row) {
    for (std::int32_t column = 0; column < BoardColumns; ++column) {
      const std::int32_t level = LevelOf(column, row);
      SquareState expected;
      if (level < cursor) {
        expected = Cleared;
      } else if (level == cursor) {
        expected = Open;
      } else {
        const bool leftCleared = column > 0 && Square(column - 1, row) == Cleared;
        const bool upperCleared = row > 0 && Square(column, row - 1) == Cleared;
        expected = leftCleared || upperCleared ? Open : Locked;
      }
      if (Square(column, row) != expected) return false;
    }
  }
  return true;
}
