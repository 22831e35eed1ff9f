// The running game as its windows see it: the platform, the forms' pages in the order they came
// on top, the keys on their way, the main form, the modal loops running, and whether the program
// is ending. The application owns it; it lives as long as the application.
#pragma once

#include <vector>

#include "formkit/input/click.h"
#include "formkit/input/key_queue.h"
#include "formkit/platform/platform.h"

namespace formkit {

class Form;

class Session {
 public:
  explicit Session(Platform& platform);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The session of the running application.
  static Session& Current();
  static bool Exists();

  Platform& GetPlatform() { return platform_; }
  KeyQueue& Keys() { return keys_; }
  PressMemory& Presses() { return presses_; }

  // The first form made; closing it ends the program.
  Form* MainForm() const { return mainForm_; }
  void SetMainForm(Form* form) { mainForm_ = form; }

  // Pages: a form's page joins when the form is made and leaves when it goes; the one shown
  // last that is still shown is on top.
  void AddPage(Form* form);
  void RemovePage(Form* form);
  void PageShown(Form* form);
  Form* PageOnTop() const;
  const std::vector<Form*>& Pages() const { return pages_; }

  // A new number for a form's showing.
  unsigned NextShowing() { return ++showings_; }

  // How many modal loops are running right now.
  int ModalDepth() const { return modalDepth_; }
  void ModalLoopStarted() { ++modalDepth_; }
  void ModalLoopEnded() { --modalDepth_; }

  // Ends every running modal loop, innermost first, and then the main loop.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The density layouts are made at, where a test asks for one; 0: the display's.
  int PixelsPerInchOverride() const { return ppiOverride_; }
  void SetPixelsPerInchOverride(int ppi) { ppiOverride_ = ppi; }

 private:
  Platform& platform_;
  KeyQueue keys_;
  PressMemory presses_;
  std::vector<Form*> pages_;  // in the order they last came on top, the latest last
  Form* mainForm_ = nullptr;
  unsigned showings_ = 0;
  int modalDepth_ = 0;
  bool terminated_ = false;
  int ppiOverride_ = 0;
};

}  // namespace formkit
