// The puzzle screen: its state, its layout, its drawing of a level, its judging of a key.
#include "screens/puzzle/form_main.h"

#include <limits>
#include <utility>
#include <string>

#include "game/catalogue.h"
#include "game/decimal_text.h"
#include "game/hidden_labels.h"
#include "screens/puzzle/puzzle_layout.h"
#include "screens/shared/palette.h"
#include "screens/shared/shared_state.h"
#include "screens/shared/window_text.h"

std::int32_t PuzzleLevel = 0;
TformMain* formMain = nullptr;

namespace {
std::int32_t PuzzleMargin = 0;

constexpr formkit::ColorRef DesignPink = 0xFF8FFF;
// A level label that holds no decimal number names no level: the fallback lines show and
// no key solves it.
constexpr std::int32_t UnreadableLevel = std::numeric_limits<std::int32_t>::min();

void Terminate() { formkit::Application::Instance().Terminate(); }

// For screen readers. A riddle's rules go with its picture, read after its name ("Riddle")
// and top line. The same for every riddle but the first: riddle 12 opens on riddle 11's
// window, which a screen reader still has in hand, and a description changed under it would
// be spoken as news.
constexpr const char* RiddleDescription =
    "Seven lines in the picture, most of them in Braille. The top line names a sign of the "
    "zodiac: press the key of its first letter. Any other key, or Escape, goes back to the map "
    "with the square unsolved.";
// From the second riddle on, the player has heard the rules once.
constexpr const char* RiddleReminder = "The top line names a sign of the zodiac; press the key of its first letter.";
constexpr const char* FinaleDescription =
    "Finale: the code is cracked and the power is back. Any key but a modifier, or a click, "
    "ends the game.";
constexpr const char* EmptyDescription = "Nothing to solve here. Any key goes back to the map.";
}  // namespace

TformMain::TformMain() {
  SetCaption("formMain");
  SetColor(DesignPink);
  SetBorderStyle(formkit::BorderStyle::Single);

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnKeyDown = [this](formkit::VirtualKey& key, formkit::ShiftState shift) { FormKeyDown(key, shift); };
  OnClick = [this] { FormClick(); };
  imgMain.OnClick = [this] { imgMainClick(); };
  // The riddle and the map each stay in memory under the other, so that either key between
  // them finds its picture ready; the riddle, drawn whole and mostly while the map is on
  // view, is held at three bytes a pixel, which keeps the pair a quarter smaller at the
  // peak where it costs least.
  imgMain.SetPixelStorage(formkit::PixelStorage::ThreeBytes);
}

void TformMain::FormCreate() {
  SetColor(Palette::PuzzleBackground);
  SetBorderStyle(formkit::BorderStyle::Single);
  SetCaption(GameCaption);
  const PuzzleLayout layout = PuzzleLayoutFor(ScaleUnit, formMain->Width(), formMain->Height());
  PuzzleMargin = layout.PuzzleMargin;
  imgMain.SetHeight(layout.imgMain.Height);
  imgMain.SetWidth(layout.imgMain.Width);
  imgMain.SetTop(PuzzleMargin);
  imgMain.SetLeft(PuzzleMargin);
  formkit::DrawingCanvas& canvas = imgMain.Canvas();
  canvas.Brush().SetColor(Palette::White);
  canvas.Rectangle(0, 0, imgMain.Width(), imgMain.Height());
}

void TformMain::FormShow() {
  PuzzleLevel = StrToInt(lblLevel.Caption()).value_or(UnreadableLevel);
  SayWhatIsShown();
  if (PuzzleLevel == FinaleLevel) {
    formMain->SetCursor(formkit::Cursor::HandPoint);
    imgMain.SetCursor(formkit::Cursor::HandPoint);
  }
  DrawLevel(PuzzleLevel);
}

void TformMain::DrawAhead(std::int32_t level) {
  DrawLevel(level);
  imgMain.Canvas().DrawAhead();
}

void TformMain::DrawLevel(std::int32_t level) {
  formkit::DrawingCanvas& canvas = imgMain.Canvas();
  // The whole picture is covered first, so nothing of the previous showing remains.
  canvas.Brush().SetColor(level == FinaleLevel ? Palette::White : Palette::Black);
  canvas.Rectangle(0, 0, imgMain.Width(), imgMain.Height());
  canvas.Font().SetName(DrawingFont);
  canvas.Font().SetSize(DrawingFontPoints);
  canvas.Brush().SetStyle(formkit::BrushStyle::Clear);
  canvas.Font().SetColor(Palette::White);
  const PuzzleText& lines = PuzzleLines(level);
  const int x = PuzzleLineLeft(PuzzleMargin);

  if (level == FinaleLevel) {
    // One height, that of the top line, spaces all seven.
    const int h = canvas.TextHeight(lines[0]);
    for (int n = 1; n <= LinesPerLevel; ++n) {
      canvas.Font().SetColor(Palette::Ink(FinaleLineColours[n - 1]));
      canvas.TextOut(x, PuzzleLineTop(PuzzleMargin, n, h), lines[n - 1]);
    }
    return;
  }
  if (level < RiddleCount) {
    const int h = canvas.TextHeight(lines[0]);
    canvas.Font().SetColor(Palette::White);
    for (int n = 1; n <= LinesPerLevel; ++n) canvas.TextOut(x, PuzzleLineTop(PuzzleMargin, n, h), lines[n - 1]);
  }
}

void TformMain::SayWhatIsShown() {
  const PuzzleText& lines = PuzzleLines(PuzzleLevel);
  const bool drawn = PuzzleLevel == FinaleLevel || PuzzleLevel < RiddleCount;
  const bool riddle = PuzzleLevel >= 0 && PuzzleLevel < RiddleCount;
  imgMain.SetHoldsReading(riddle);
  if (PuzzleLevel == FinaleLevel) {
    imgMain.SetAccessibleName("Finale");
    imgMain.SetAccessibleDescription("");
    SetAccessibleDescription(FinaleDescription);
    std::string all;
    for (const std::string& line : lines) all += (all.empty() || all.ends_with(' ') ? "" : " ") + line;
    Announce(all);
  } else if (riddle) {
    // The screen reader is put on the picture's top line, which it speaks and which a Braille
    // display holds until the answer, so no announcement says it again; and the rules go with
    // the picture, not the window, which the screen reader may pass over on its way there.
    // The rules in full on the first riddle of the game, a reminder after that.
    imgMain.SetAccessibleName("Riddle");
    imgMain.SetAccessibleDescription(std::exchange(rulesHeard_, true) ? RiddleReminder : RiddleDescription);
    SetAccessibleDescription("");
  } else {
    imgMain.SetAccessibleName("Riddle");
    imgMain.SetAccessibleDescription("");
    SetAccessibleDescription(EmptyDescription);
    Announce(EmptyDescription);
  }
  // The words after the name: a screen reader that follows the picture as its text changes
  // must not meet a new name there (Qt's name-change event carries no name, and Orca stumbles).
  imgMain.SetAccessibleText(drawn ? formkit::Image::JoinLines(lines) : std::string());
}

void TformMain::FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState Shift) {
  // Shift, Caps Lock and the like arrive as keys of their own before the letter they change:
  // judging them would fail every capital letter, and the finale waits for a key of its own.
  if (formkit::IsModifierKey(Key)) return;
  if (PuzzleLevel == FinaleLevel) {
    // With Alt or a Windows key held the key is the desktop's: Alt+F4 or Alt+Tab must not end
    // the game on the way (Alt+F4's close request goes back to the map).
    if (formkit::HeldForTheDesktop(Shift)) return;
    Terminate();
  }
  if (Key == KeyEscape) {
    Close();
    return;
  }
  if (IsAnswerKey(PuzzleLevel, Key)) {
    lblSuccess.SetCaption(std::string(SuccessYes));
    Close();
  }
  if (PuzzleLevel == FinaleLevel) Terminate();
  Close();
}

void TformMain::FormClick() {
  if (PuzzleLevel == FinaleLevel) Terminate();
}

void TformMain::imgMainClick() {
  if (PuzzleLevel == FinaleLevel) Terminate();
}
