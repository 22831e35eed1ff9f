// The briefing screen: its state, its layout, its drawing (intro and tips), its commands.
#include "screens/briefing/form_mess.h"

#include <string>
#include <string_view>
#include <vector>

#include "screens/briefing/briefing_layout.h"
#include "screens/briefing/tip_table.h"
#include "screens/map/form_map.h"
#include "screens/shared/menu_panel.h"
#include "screens/shared/palette.h"
#include "screens/shared/shared_state.h"
#include "screens/shared/units.h"
#include "screens/shared/window_text.h"

// DrawIntro sets it to 0 and ShowNextTip moves it on. A visit to the map touches neither, so
// afterwards the tips go on from the one last shown.
std::int32_t TipNumber = 0;
// DrawIntro and OpenMap reach the window through this pointer rather than through this, so it must
// be set before FormCreate runs.
TFormMess* FormMess = nullptr;

namespace {
// Kept from DrawIntro so that ShowNextTip starts its text at the same height as the intro did.
std::int32_t MessMargin = 0;
std::int32_t MessAreaHeight = 0;
std::int32_t MessAreaWidth = 0;

constexpr formkit::ColorRef DesignCream = 0xF0FBFF;

// For screen readers.
constexpr const char* BriefingDescription =
    "Briefing. 2CPU, the station's emergency robot, speaks in the picture. Enter or Continue "
    "opens the map of the code. T or Tell me more shows the robot's next tip. Escape or Close "
    "goes back to the welcome screen.";

// What the picture shows: the lines that draw something, one after the other.
std::string PictureText(const TipLines& lines) {
  // Empty lines are dropped so that a screen reader does not stop at them: tip 2, whose fourth
  // line is empty, gives three lines.
  std::vector<std::string_view> drawn;
  for (std::string_view line : lines)
    if (!line.empty()) drawn.push_back(line);
  return formkit::Image::JoinLines(drawn);
}
}  // namespace

TFormMess::TFormMess() {
  SetBorderStyle(formkit::BorderStyle::Single);
  // This colour and the caption below hold only until FormCreate runs, which replaces both.
  SetColor(DesignCream);
  SetCaption("FormMess");

  OnCreate = [this] { FormCreate(); };
  OnKeyDown = [this](formkit::VirtualKey& key, formkit::ShiftState shift) { FormKeyDown(key, shift); };
  BindMenuPanel(pan01, this, &TFormMess::pan01Click, &TFormMess::pan01MouseEnter, &TFormMess::pan01MouseLeave);
  BindMenuPanel(pan02, this, &TFormMess::pan02Click, &TFormMess::pan02MouseEnter, &TFormMess::pan02MouseLeave);
  BindMenuPanel(pan03, this, &TFormMess::pan03Click, &TFormMess::pan03MouseEnter, &TFormMess::pan03MouseLeave);
}

void TFormMess::FormCreate() {
  Font().SetSize(MenuFontPoints);
  DrawIntro();
  SetCaption(GameCaption);
  SetAccessibleDescription(BriefingDescription);
}

void TFormMess::DrawIntro() {
  TipNumber = 0;
  SetColor(Palette::ScreenBackground);
  Font().SetName(MenuFont);

  // The layout follows the window's size at this moment. With a window 480 high and a margin of
  // 10, the text area is 240 high and each panel (240 - 5 * 10) / 3 = 63; the panels' tops are
  // then 260, 333 and 406.
  const BriefingLayout layout = BriefingLayoutFor(ScaleUnit, FormMess->Width(), FormMess->Height());
  MessMargin = layout.MessMargin;
  MessAreaHeight = layout.MessAreaHeight;
  MessAreaWidth = layout.MessAreaWidth;
  imgMess.SetHeight(layout.imgMess.Height);
  imgMess.SetWidth(layout.imgMess.Width);

  formkit::DrawingCanvas& canvas = imgMess.Canvas();
  canvas.Brush().SetColor(Palette::White);
  canvas.Rectangle(0, 0, imgMess.Width(), imgMess.Height());

  for (formkit::Panel* panel : {&pan01, &pan02, &pan03}) {
    panel->SetHeight(layout.P);
    panel->SetWidth(layout.PanelWidth);
  }
  for (formkit::Control* control : std::initializer_list<formkit::Control*>{&imgMess, &pan01, &pan02, &pan03})
    control->SetLeft(MessMargin);
  for (formkit::Panel* panel : {&pan01, &pan02, &pan03}) PrepareMenuPanel(*panel);
  imgMess.SetTop(layout.imgMess.Top);
  pan01.SetTop(layout.pan01.Top);
  pan02.SetTop(layout.pan02.Top);
  pan03.SetTop(layout.pan03.Top);

  canvas.Font().SetName(DrawingFont);
  canvas.Font().SetSize(DrawingFontPoints);
  // A clear brush lets the text stand on the white area without a filled box behind each line. It
  // must come after the rectangle, which needs the solid brush.
  canvas.Brush().SetStyle(formkit::BrushStyle::Clear);
  // The intro measures its line height once, on its second line.
  const int h = canvas.TextHeight(std::string(IntroLines[1]));
  // The text starts two margins down and each line lies h below the one before: with a margin of
  // 10 and h of 30, at 20, 50, 80 and 110.
  for (int k = 0; k < LinesPerTip; ++k) {
    const std::string line(IntroLines[k]);
    canvas.TextOut(CentredOffset(imgMess.Width(), canvas.TextWidth(line)), 2 * MessMargin + k * h, line);
  }
  imgMess.SetAccessibleName("Robot's message");
  // The picture holds only drawn text, so its words are handed to screen readers separately, here
  // and again with each tip.
  imgMess.SetAccessibleText(PictureText(IntroLines));
}

void TFormMess::ShowNextTip() {
  TipNumber = NextTipNumber(TipNumber);
  formkit::DrawingCanvas& canvas = imgMess.Canvas();
  // The last drawing left the brush clear. Setting its colour makes it solid again, so the
  // rectangle wipes the old text; otherwise the new tip would be drawn over it.
  canvas.Brush().SetColor(Palette::White);
  canvas.Rectangle(0, 0, imgMess.Width(), imgMess.Height());
  // NextTipNumber has just given a number from 1 to 11, so the index is in range and the empty
  // entry 0 is not shown.
  const TipLines& lines = TipTable[static_cast<std::size_t>(TipNumber)];
  canvas.Font().SetName(DrawingFont);
  canvas.Font().SetSize(DrawingFontPoints);
  canvas.Font().SetColor(Palette::Black);
  canvas.Brush().SetStyle(formkit::BrushStyle::Clear);
  for (int k = 0; k < LinesPerTip; ++k) {
    const std::string line(lines[k]);
    // Each line below the first measures its own height just before it is drawn.
    const int h = k == 0 ? 0 : canvas.TextHeight(line);
    canvas.TextOut(CentredOffset(imgMess.Width(), canvas.TextWidth(line)), 2 * MessMargin + k * h, line);
  }
  const std::string said = PictureText(lines);
  imgMess.SetAccessibleText(said);
  // The picture's text keeps its line breaks, while the announcement is a copy run into one
  // sentence: "Tip 2 of 11: The correct key is the first letter on the top row."
  std::string spoken = said;
  for (char& c : spoken)
    if (c == '\n') c = ' ';
  Announce("Tip " + std::to_string(TipNumber) + " of " + std::to_string(TipCount) + ": " + spoken);
}

void TFormMess::OpenMap() {
  // ShowModal returns only when the map closes, so the briefing stays hidden for the whole visit
  // and then comes back with its picture not redrawn. FormMap must be set by then.
  FormMess->Hide();
  FormMap->ShowModal();
  FormMess->Show();
}

// The three keys do the same as the three panels; any other key is ignored here.
void TFormMess::FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState) {
  if (Key == KeyEnter) OpenMap();
  else if (Key == KeyEscape) Close();
  else if (Key == KeyT) ShowNextTip();
}

// Clicks call the same methods as the keys, so a change to a command belongs in OpenMap or
// ShowNextTip, not here.
void TFormMess::pan01Click() { OpenMap(); }
void TFormMess::pan02Click() { ShowNextTip(); }
void TFormMess::pan03Click() { Close(); }
void TFormMess::pan01MouseEnter() { MenuPanelEnter(pan01); }
void TFormMess::pan02MouseEnter() { MenuPanelEnter(pan02); }
void TFormMess::pan03MouseEnter() { MenuPanelEnter(pan03); }
void TFormMess::pan01MouseLeave() { MenuPanelLeave(pan01); }
void TFormMess::pan02MouseLeave() { MenuPanelLeave(pan02); }
void TFormMess::pan03MouseLeave() { MenuPanelLeave(pan03); }
