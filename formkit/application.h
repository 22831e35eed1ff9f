// The application object: creates and owns the forms, runs the main loop, ends the program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "formkit/form.h"

namespace formkit {

// When set, only classes derived from Form, which build their own controls, may be created.
extern bool RequireDerivedFormResource;

// The desktop the program runs on, as Qt's platform plugin tells it. The one place that asks.
enum class Desktop { X11, Wayland, Other };
Desktop CurrentDesktop();

enum class WindowMode;
class KitTesting;

class Application {
 public:
  static Application& Instance();

  // The name the desktop gives the running program; window captions are left untouched.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // Scale windows designed at 96 pixels per inch to the display's density, as each is
  // created: at 96 nothing changes; a display below 96 leaves them at their design size.
  void SetScaled(bool scaled) { scaled_ = scaled; }
  // Prepares the toolkit; a QApplication must already exist.
  void Initialize();

  // Creates one form: stores it in reference, then runs its OnCreate. The first is the main form.
  template <class F>
  void CreateForm(F*& reference) {
    static_assert(std::is_base_of_v<Form, F>);
    auto form = std::make_unique<F>();
    reference = form.get();
    Adopt(std::move(form), !std::is_same_v<F, Form>);
  }

  // Shows the main form and runs the event loop until termination. Returns the exit status.
  int Run();
  // Ends every running modal loop, innermost first, and then the main loop.
  void Terminate();
  bool Terminated() const { return terminated_; }

  Form* MainForm() const { return mainForm_; }
  // How many modal loops are running right now: the shared window waits for the last to end
  // before it goes.
  int ModalDepth() const { return modalDepth_; }
  // How the forms' windows reach the desktop, chosen by the desktop when the first form is made.
  WindowMode Windows();

 private:
  friend class Form;  // counts its modal loops
  friend class KitTesting;
  Application() = default;
  void Adopt(std::unique_ptr<Form> form, bool derived);

  std::string title_;
  bool scaled_ = false;
  bool terminated_ = false;
  Form* mainForm_ = nullptr;
  std::vector<std::unique_ptr<Form>> forms_;
  int modalDepth_ = 0;
  std::optional<WindowMode> windowMode_;
};

}  // namespace formkit
