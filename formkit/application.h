// The application object: creates and owns the forms, runs the main loop, ends the program.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "formkit/windows/form.h"

namespace formkit {

// The desktop the program runs on, as Qt's platform plugin tells it. The one place that asks.
enum class Desktop { X11, Wayland, Other };
Desktop CurrentDesktop();

class Application {
 public:
  static Application& Instance();

  // The name the desktop gives the running program; window captions are left untouched.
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
    Adopt(std::move(form));
  }

  // Shows the main form and runs the event loop until termination. Returns the exit status.
  int Run();
  // Ends every running modal loop, innermost first, and then the main loop.
  void Terminate();
  bool Terminated() const;

  Form* MainForm() const;

 private:
  friend class KitTesting;  // forgets the forms between tests
  Application() = default;
  void Adopt(std::unique_ptr<Form> form);

  bool scaled_ = false;
  std::vector<std::unique_ptr<Form>> forms_;
};

}  // namespace formkit
