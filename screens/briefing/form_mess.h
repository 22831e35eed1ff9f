// The briefing window: the robot's intro and tips in a text area, and the Continue,
// Tell me more and Close menu. It stands between the welcome screen and the map.
#pragma once

#include <cstdint>

#include "formkit/formkit.h"

// 0 while the intro shows, then the tip on show (1 to 11); kept for the whole run.
extern std::int32_t TipNumber;

class TFormMess : public formkit::Form {
 public:
  TFormMess();

  formkit::Image imgMess{*this};
  formkit::Panel pan01{*this, "Continue (Enter)"};
  formkit::Panel pan02{*this, "Tell me more (T)"};
  formkit::Panel pan03{*this, "Close (Esc)"};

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

  void DrawIntro();
  void OpenMap();
  void ShowNextTip();
};

extern TFormMess* FormMess;
