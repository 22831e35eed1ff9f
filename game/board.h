// The board of twelve squares, its cursor, and the rules for resetting it, opening the cursor
// square and applying a puzzle's result. It draws and shows windows only through BoardWindows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/hidden_labels.h"

inline constexpr std::int32_t BoardColumns = 4;
inline constexpr std::int32_t BoardRows = 3;
inline constexpr std::int32_t SquareCount = BoardColumns * BoardRows;
inline constexpr std::int32_t LastColumn = BoardColumns - 1;
inline constexpr std::int32_t LastRow = BoardRows - 1;
// After the last square the cursor leaves the board here: level 3 * 4 + 1 = 13, the finale.
inline constexpr std::int32_t FinaleColumn = 1;
inline constexpr std::int32_t FinaleRow = 3;

enum SquareState : std::int32_t { Cleared = 0, Open = 1, Locked = 2 };

// The text each solved square reveals, by level: read in order, "Power is restored".
extern const std::array<std::string_view, SquareCount> FragmentTable;

// The position of a square in reading order, which is also the puzzle level it plays.
constexpr std::int32_t LevelOf(std::int32_t column, std::int32_t row) {
  return row * BoardColumns + column;
}

// What the board needs of the windows. The map screen implements it; tests pass a fake.
class BoardWindows {
 public:
  virtual ~BoardWindows() = default;
  virtual std::string LabelCaption(HiddenLabel label) const = 0;
  virtual void SetLabelCaption(HiddenLabel label, std::string_view caption) = 0;
  virtual void HideMap() = 0;
  // Shows the puzzle window modally and returns once it has closed.
  virtual void ShowPuzzleModal() = 0;
  virtual void ShowMap() = 0;
  // The next square opens by itself (the last, straight after the one before it): the map,
  // shown with the result, may let the player take the result in first.
  virtual void LetTheResultBeTold() = 0;
  virtual void DrawSquare(std::int32_t column, std::int32_t row, SquareState state) = 0;
  virtual void DrawFragment(std::int32_t column, std::int32_t row, std::string_view text) = 0;
};

class BoardModel {
 public:
  BoardModel();

  SquareState Square(std::int32_t column, std::int32_t row) const;
  // Stored column by column: square (column, row) sits at column * 3 + row.
  const std::array<SquareState, SquareCount>& Board() const { return board_; }
  std::int32_t CursorCol() const { return cursorCol_; }
  std::int32_t CursorRow() const { return cursorRow_; }
  std::int32_t CursorLevel() const { return LevelOf(cursorCol_, cursorRow_); }
  bool AtFinale() const { return cursorCol_ == FinaleColumn && cursorRow_ == FinaleRow; }

  // A new game: every square locked but the top-left one, which is open; cursor home.
  void ResetBoard();
  // The last step of a reset on its own; the map's full drawing repeats it.
  void ReturnCursorHome();

  // Plays the cursor square: labels out, puzzle shown modally, result applied, map back.
  void OpenSquare(BoardWindows& windows);
  // Reads the closed puzzle's result from the labels and clears, paints, unlocks, advances.
  void ApplyResult(BoardWindows& windows);
  // A player's request: opens the cursor square; arriving on the last square opens it too.
  void RequestOpen(BoardWindows& windows);

  // Squares before the cursor cleared, the cursor square open, later squares open exactly
  // when a left or upper neighbour is cleared; at the finale position every square cleared.
  bool HoldsInvariant() const;

 private:
  SquareState& At(std::int32_t column, std::int32_t row);

  std::array<SquareState, SquareCount> board_{};
  std::int32_t cursorCol_ = 0;
  std::int32_t cursorRow_ = 0;
};
