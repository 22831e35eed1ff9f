// The welcome screen: its state, its layout, its drawings (title and badge), its commands.
#include "screens/welcome/form_welcome.h"

#include <array>
#include <utility>

#include "game/decimal_text.h"
#include "screens/briefing/form_mess.h"
#include "screens/shared/menu_panel.h"
#include "screens/shared/palette.h"
#include "screens/shared/shared_state.h"
#include "screens/shared/units.h"
#include "screens/shared/window_text.h"
#include "screens/welcome/welcome_layout.h"

using formkit::Application;

// Runs the opening menu. The constructor sets provisional looks and connects the events;
// FormCreate then puts the real ones in place, derives the layout unit from the display density,
// places the controls and draws both pictures. Keys and panel clicks meet in DoContinue and
// DoClear, which share the enabled state of pan02 and, through BoardResetPending, tell the map
// when to start afresh.
std::int32_t ScreenPpi = 0;
TformWelcome* formWelcome = nullptr;

namespace {
constexpr formkit::ColorRef DesignAqua = 0xFFFF00;
constexpr const char* DesignFont = "Noto Sans Mono";
constexpr const char* BadgeMaker = "Kivro";
constexpr const char* BadgeYear = "2024";

// For screen readers.
constexpr const char* WelcomeDescription =
    "Welcome screen. The main power of the Ormel station is out: crack its code, twelve "
    "riddles in Braille, to bring it back. Enter or Continue goes into the game. C or Clear "
    "starts a fresh board; it is offered once you have been into the game. Escape or Exit "
    "ends the game. The window's title shows the code of the last key pressed.";
}  // namespace

// Caption, colour and font set here last only until FormCreate replaces them; the border settings
// and the disabled pan02 stay. The handlers capture this, so the window must outlive them.
TformWelcome::TformWelcome() {
  SetCaption("Skeleton");
  SetColor(DesignAqua);
  Font().SetName(DesignFont);
  Font().SetSize(MenuFontPoints);
  SetBorderStyle(formkit::BorderStyle::Single);
  SetBorderIcons(formkit::SystemMenu | formkit::Minimize);
  pan02.SetEnabled(false);

  OnCreate = [this] { FormCreate(); };
  OnKeyDown = [this](formkit::VirtualKey& key, formkit::ShiftState shift) { FormKeyDown(key, shift); };
  BindMenuPanel(pan01, this, &TformWelcome::pan01Click, &TformWelcome::pan01MouseEnter, &TformWelcome::pan01MouseLeave);
  BindMenuPanel(pan02, this, &TformWelcome::pan02Click, &TformWelcome::pan02MouseEnter, &TformWelcome::pan02MouseLeave);
  BindMenuPanel(pan03, this, &TformWelcome::pan03Click, &TformWelcome::pan03MouseEnter, &TformWelcome::pan03MouseLeave);
}

void TformWelcome::FormCreate() {
  BoardResetPending = true;
  SetColor(Palette::ScreenBackground);
  // The designed face is replaced; the second name is the one in effect.
  Font().SetName(DesignFont);
  Font().SetName(MenuFont);
  Font().SetColor(Palette::Black);
  Font().SetSize(MenuFontPoints);
  for (formkit::Panel* panel : {&pan01, &pan02, &pan03}) PrepareMenuPanel(*panel);
  ScreenPpi = formkit::Screen.PixelsPerInch();
  // Must come before the layout and the drawings, which multiply by it. At 96 pixels per inch it
  // is 96 / 24 = 4, making the margin 12.
  ScaleUnit = ScaleUnitFor(ScreenPpi);
  SetCaption(GameCaption);

  // Assigned grouped by property: heights, widths, lefts, tops.
  const WelcomeLayout layout = WelcomeLayoutFor(ScaleUnit, Width(), Height());
  // Pairs each panel with its bounds for the four loops below. A 640 by 480 area at unit 4 gives
  // rows of 105 and panel tops at 129, 246 and 363.
  const std::array<std::pair<formkit::Panel*, Bounds>, 3> panels = {
      {{&pan01, layout.pan01}, {&pan02, layout.pan02}, {&pan03, layout.pan03}}};
  imgMess.SetHeight(layout.imgMess.Height);
  imgBadge.SetHeight(layout.imgBadge.Height);
  for (const auto& [panel, at] : panels) panel->SetHeight(at.Height);
  imgBadge.SetWidth(layout.imgBadge.Width);
  imgMess.SetWidth(layout.imgMess.Width);
  for (const auto& [panel, at] : panels) panel->SetWidth(at.Width);
  imgBadge.SetLeft(layout.imgBadge.Left);
  imgMess.SetLeft(layout.imgMess.Left);
  for (const auto& [panel, at] : panels) panel->SetLeft(at.Left);
  imgBadge.SetTop(layout.imgBadge.Top);
  imgMess.SetTop(layout.imgMess.Top);
  for (const auto& [panel, at] : panels) panel->SetTop(at.Top);

  // The title shows key codes from the first key on; screen readers keep the game's name.
  SetAccessibleName(GameCaption);
  SetAccessibleDescription(WelcomeDescription);
  // Both drawings read the size of their image, so they follow the sizing above.
  DrawTitle();
  DrawBadge();
}

void TformWelcome::DrawTitle() {
  formkit::DrawingCanvas& canvas = imgMess.Canvas();
  canvas.Brush().SetColor(Palette::White);
  canvas.Rectangle(0, 0, imgMess.Width(), imgMess.Height());
  canvas.Font().SetName(DrawingFont);
  canvas.Font().SetColor(Palette::Black);
  canvas.Font().SetSize(DrawingFontPoints);
  canvas.Brush().SetStyle(formkit::BrushStyle::Clear);
  // The width is measured after the font is set, since it depends on face and size.
  const int x = CentredOffset(imgMess.Width(), canvas.TextWidth(GameCaption));
  canvas.TextOut(x, 2 * MarginOf(ScaleUnit), GameCaption);
  imgMess.SetAccessibleName("Title");
  imgMess.SetAccessibleText(GameCaption);
}

void TformWelcome::DrawBadge() {
  const BadgeGeometry badge = BadgeGeometryFor(imgBadge.Height(), ScreenPpi);
  // The names bind by position, so their order must match the fields of BadgeGeometry. For side
  // 105 at 96 pixels per inch: Y1 35, Y2 70, D 2, N 51, K1 35, K2 15, FH 31.
  const auto [S, Y1, Y2, D, N, K1, K2, FH] = badge;
  formkit::DrawingCanvas& canvas = imgBadge.Canvas();
  canvas.Brush().SetColor(Palette::White);
  canvas.FillRect(0, 0, S, S);
  canvas.Rectangle(0, 0, S, S);
  canvas.Line(0, Y1, S, Y1);
  canvas.Line(0, Y2, S, Y2);
  // With those numbers the left bars run from 2 to 70 and the right ones from 102 down to 74,
  // leaving a gap where 72 would be. With K1 and K2 at 0 neither loop draws.
  for (std::int32_t i = 1; i <= K1; ++i) canvas.Line(i * D, Y1, i * D, Y2);
  for (std::int32_t j = 1; j <= K2; ++j) {
    const std::int32_t x = S - 1 - j * D;
    canvas.Line(x, Y1, x, Y2);
  }
  // Height in pixels rather than points ties the words to the bands: 31 fits the 35 above Y1.
  canvas.Font().SetHeight(FH);
  canvas.Font().SetName(DrawingFont);
  canvas.Brush().SetStyle(formkit::BrushStyle::Clear);
  canvas.TextOut(CentredOffset(S, canvas.TextWidth(BadgeMaker)), 1, BadgeMaker);
  canvas.TextOut(CentredOffset(S, canvas.TextWidth(BadgeYear)), Y2 + 1, BadgeYear);
  imgBadge.SetAccessibleName("Maker's badge");
  imgBadge.SetAccessibleText(formkit::Image::JoinLines(std::array{BadgeMaker, BadgeYear}));
}

void TformWelcome::FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState) {
  // Done before the key is acted on, so Enter and Escape change the title too.
  SetCaption(IntToStr(Key));
  if (Key == KeyEnter) DoContinue();
  else if (Key == KeyEscape) Application::Instance().Terminate();
  else {
    // The new title told to a screen reader, while the window stays on screen.
    Announce("Key code " + IntToStr(Key));
    if (Key == KeyC) DoClear();
  }
}

// ShowModal returns once the briefing closes, so Clear becomes available on the way back, before
// the menu reappears. Both window pointers must be set by then; formWelcome starts out null.
void TformWelcome::DoContinue() {
  formWelcome->Hide();
  FormMess->ShowModal();
  pan02.SetEnabled(true);
  formWelcome->Show();
}

// Only leaves a request, so clearing twice is the same as once. The panel stays disabled until the
// next DoContinue.
void TformWelcome::DoClear() {
  BoardResetPending = true;
  pan02.SetEnabled(false);
}

void TformWelcome::pan01Click() { DoContinue(); }
void TformWelcome::pan02Click() { DoClear(); }
void TformWelcome::pan03Click() { Application::Instance().Terminate(); }
// The hover handlers set a fixed colour and keep no state, so the last event decides how a panel
// looks.
void TformWelcome::pan01MouseEnter() { MenuPanelEnter(pan01); }
void TformWelcome::pan02MouseEnter() { MenuPanelEnter(pan02); }
void TformWelcome::pan03MouseEnter() { MenuPanelEnter(pan03); }
void TformWelcome::pan01MouseLeave() { MenuPanelLeave(pan01); }
void TformWelcome::pan02MouseLeave() { MenuPanelLeave(pan02); }
void TformWelcome::pan03MouseLeave() { MenuPanelLeave(pan03); }
