// The running game as its windows see it: the main form, how many modal loops are running,
// and whether the program is ending.
#pragma once

namespace formkit {

class Form;

class Session {
 public:
  static Session& Instance();

  // The first form made; closing it ends the program.
  Form* MainForm() const { return mainForm_; }
  void SetMainForm(Form* form) { mainForm_ = form; }

  // How many modal loops are running right now: the shared window waits for the last to end
  // before it goes.
  int ModalDepth() const { return modalDepth_; }
  void ModalLoopStarted() { ++modalDepth_; }
  void ModalLoopEnded() { --modalDepth_; }

  // Ends every running modal loop, innermost first, and then the main loop.
  void Terminate();
  bool Terminated() const { return terminated_; }

 private:
  friend class KitTesting;  // a fresh session between tests
  Session() = default;

  Form* mainForm_ = nullptr;
  int modalDepth_ = 0;
  bool terminated_ = false;
};

}  // namespace formkit
