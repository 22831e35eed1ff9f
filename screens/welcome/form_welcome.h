// The welcome window: the game's title, the maker's badge and the Continue, Clear and Exit
// menu. It is the main window, and its creation sets the layout unit for every screen.
#pragma once

#include <cstdint>

#include "formkit/formkit.h"

// The display density as the welcome window saw it; only the badge reads it.
extern std::int32_t ScreenPpi;

class TformWelcome : public formkit::Form {
 public:
  TformWelcome();

  // Created in this order: a later image lies over an earlier one where they overlap.
  formkit::Image imgBadge{*this};
  formkit::Panel pan01{*this, "Continue (Enter)"};
  formkit::Panel pan02{*this, "Clear (C)"};
  formkit::Panel pan03{*this, "Exit (Esc)"};
  formkit::Image imgMess{*this};

  void FormCreate();
  void FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState Shift);
  void pan01Click();
  void pan02Click();
  void pan03Click();
  void pan01MouseEnter();
  void pan02MouseEnter();
  void pan03MouseEnter();
  void pan01MouseLeave();
  void pan02MouseLeave();
  void pan03MouseLeave();

  void DoContinue();
  void DoClear();
  void DrawBadge();

 private:
  void DrawTitle();
};

extern TformWelcome* formWelcome;
