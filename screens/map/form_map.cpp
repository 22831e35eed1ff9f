// The map screen: its state, its drawing, its input, and its part in opening a square.
#include "screens/map/form_map.h"

#include <utility>

#include "game/board_words.h"
#include "game/catalogue.h"
#include "game/decimal_text.h"
#include "screens/puzzle/form_main.h"
#include "screens/shared/palette.h"
#include "screens/shared/shared_state.h"
#include "screens/shared/units.h"
#include "screens/shared/window_text.h"

TFormMap* FormMap = nullptr;

namespace {
constexpr int FragmentFontPoints = 60;
// How long a screen reader's player has the result of the square before the last, spoken and
// on the Braille display, before the last square opens by itself.
constexpr int ResultToldMilliseconds = 2500;

// For screen readers.
constexpr const char* MapDescription =
    "Map. The code is a board of twelve squares, four columns by three rows, solved one at a "
    "time in reading order; the board picture tells which are solved and what they show. Any "
    "key but Escape or a modifier, or a click on the board, opens the next square's riddle. "
    "Escape goes back to the briefing.";
// Back from a riddle the player knows the map: the result and the next square are the news,
// and the window needs only a reminder of what it is.
constexpr const char* MapReminder =
    "Map. Any key but Escape or a modifier opens the next square's riddle; Escape goes back to "
    "the briefing.";

formkit::Label& ChannelLabel(HiddenLabel label) {
  switch (label) {
    case HiddenLabel::Level: return formMain->lblLevel;
    case HiddenLabel::Row: return formMain->lblRow;
    case HiddenLabel::Col: return formMain->lblCol;
    case HiddenLabel::Success: break;
  }
  return formMain->lblSuccess;
}
}  // namespace

formkit::ColorRef SquareFill(SquareState state) {
  switch (state) {
    case Cleared: return Palette::White;
    case Open: return Palette::Pink;
    case Locked: break;
  }
  return Palette::Black;
}

TFormMap::TFormMap() {
  SetCaption("FormMap");
  SetBorderStyle(formkit::BorderStyle::Single);
  imgMap.SetCursor(formkit::Cursor::HandPoint);

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnKeyDown = [this](formkit::VirtualKey& key, formkit::ShiftState shift) { FormKeyDown(key, shift); };
  imgMap.OnClick = [this] { imgMapClick(); };
}

void TFormMap::FormCreate() {
  ConsumeResetRequest();
  SetAccessibleDescription(resultWords_.empty() ? MapDescription : MapReminder);
  imgMap.SetAccessibleName("Board");
}

void TFormMap::FormShow() {
  ConsumeResetRequest();
  SetAccessibleDescription(resultWords_.empty() ? MapDescription : MapReminder);
  Announce(std::exchange(resultWords_, {}) + BoardSummary(board_));
  // The next square's picture is drawn while the player reads the board, so it shows at once.
  formMain->DrawAhead(board_.CursorLevel());
}

void TFormMap::ConsumeResetRequest() {
  if (!BoardResetPending) return;
  board_.ResetBoard();
  DrawMap();
  BoardResetPending = false;
}

void TFormMap::DrawMap() {
  SetColor(Palette::ScreenBackground);
  SetCaption(GameCaption);
  layout_ = MapLayoutFor(ScaleUnit, Width(), Height());
  // The full drawing also brings the cursor home, as the last step of a reset.
  board_.ReturnCursorHome();
  imgMap.SetHeight(layout_.imgMap.Height);
  imgMap.SetWidth(layout_.imgMap.Width);
  imgMap.SetTop(layout_.MapMargin);
  imgMap.SetLeft(layout_.MapMargin);

  formkit::DrawingCanvas& canvas = imgMap.Canvas();
  canvas.Brush().SetColor(Palette::White);
  canvas.Rectangle(0, 0, imgMap.Width(), imgMap.Height());
  for (std::int32_t c = 0; c < BoardColumns; ++c)
    for (std::int32_t r = 0; r < BoardRows; ++r) DrawSquare(c, r, board_.Square(c, r));
  for (std::int32_t j = 1; j < BoardColumns; ++j)
    canvas.Line(j * layout_.ColWidth, 0, j * layout_.ColWidth, imgMap.Height());
  for (std::int32_t k = 1; k < BoardRows; ++k)
    canvas.Line(0, k * layout_.RowHeight, imgMap.Width(), k * layout_.RowHeight);
  imgMap.SetAccessibleText(DescribeBoard(board_));
}

void TFormMap::DrawSquare(std::int32_t c, std::int32_t r, SquareState state) {
  formkit::DrawingCanvas& canvas = imgMap.Canvas();
  // Setting the colour also makes the brush solid again after a fragment left it clear.
  canvas.Brush().SetColor(SquareFill(state));
  const SquareRect square = SquareRectOf(layout_, c, r);
  canvas.Rectangle(square.x1, square.y1, square.x2, square.y2);
}

void TFormMap::DrawFragment(std::int32_t c, std::int32_t r, std::string_view text) {
  formkit::DrawingCanvas& canvas = imgMap.Canvas();
  canvas.Font().SetName(DrawingFont);
  canvas.Font().SetColor(Palette::Black);
  canvas.Font().SetSize(FragmentFontPoints);
  canvas.Brush().SetStyle(formkit::BrushStyle::Clear);
  const std::string fragment(text);
  const int x = c * layout_.ColWidth + CentredOffset(layout_.ColWidth, canvas.TextWidth(fragment));
  const int y = r * layout_.RowHeight + CentredOffset(layout_.RowHeight, canvas.TextHeight(fragment));
  canvas.TextOut(x, y, fragment);
}

void TFormMap::FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState Shift) {
  // Shift, Ctrl, Alt, Caps Lock and the like come as keys of their own before the key they
  // change, and Alt or a Windows key held makes the key the desktop's: the Alt of Alt+F4 must
  // not open a riddle for the close request to shut, nor Alt+Tab leave one open behind.
  if (formkit::IsModifierKey(Key) || formkit::HeldForTheDesktop(Shift)) return;
  if (Key == KeyEscape) {
    Close();
    return;
  }
  board_.RequestOpen(*this);
}

void TFormMap::imgMapClick() { board_.RequestOpen(*this); }

std::string TFormMap::LabelCaption(HiddenLabel label) const { return ChannelLabel(label).Caption(); }

void TFormMap::SetLabelCaption(HiddenLabel label, std::string_view caption) {
  ChannelLabel(label).SetCaption(std::string(caption));
}

void TFormMap::HideMap() { FormMap->Hide(); }
void TFormMap::LetTheResultBeTold() { LetAnnouncementBeTold(ResultToldMilliseconds); }
void TFormMap::ShowPuzzleModal() { formMain->ShowModal(); }
void TFormMap::ShowMap() {
  // The result has been applied: the board's words follow it, and the map says what changed.
  const std::int32_t level = StrToInt(LabelCaption(HiddenLabel::Level)).value_or(-1);
  resultWords_.clear();
  if (level >= 0 && level < RiddleCount)
    resultWords_ = ResultSentence(level, LabelCaption(HiddenLabel::Success) == SuccessYes) + " ";
  imgMap.SetAccessibleText(DescribeBoard(board_));
  FormMap->Show();
}
