// The map window: the board of twelve squares as a picture. Any key but Esc and the modifier
// keys, or a click on the picture, plays the cursor square; Esc goes back to the briefing. A key
// with Alt or a Windows key held does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "formkit/formkit.h"
#include "game/board.h"
#include "screens/map/map_layout.h"

class TFormMap : public formkit::Form, private BoardWindows {
 public:
  TFormMap();

  formkit::Image imgMap{*this};

  void FormCreate();
  void FormShow();
  void FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState Shift);
  void imgMapClick();

  void DrawMap();
  void DrawSquare(std::int32_t c, std::int32_t r, SquareState state) override;
  void DrawFragment(std::int32_t c, std::int32_t r, std::string_view text) override;

 private:
  friend class MapTesting;  // the tests read the board and where its squares are

  // The board and cursor, kept for the whole run.
  BoardModel board_;
  // MapMargin, MapAreaWidth/Height, ColWidth and RowHeight of the last full drawing.
  MapLayout layout_;

  void ConsumeResetRequest();
  // What the riddle that just closed did, in words, until the map has said it.
  std::string resultWords_;
  std::string LabelCaption(HiddenLabel label) const override;
  void SetLabelCaption(HiddenLabel label, std::string_view caption) override;
  void HideMap() override;
  void ShowPuzzleModal() override;
  void ShowMap() override;
  void LetTheResultBeTold() override;
};

extern TFormMap* FormMap;

// How each square state is painted.
formkit::ColorRef SquareFill(SquareState state);
