// The application object: made by the program on a platform, it owns the forms and the
// session they run in, runs the main loop and ends the program.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "formkit/platform/platform.h"
#include "formkit/windows/form.h"
#include "formkit/windows/session.h"

namespace formkit {

class Application {
 public:
  // One at a time, for as long as it lives; the platform outlives it.
  explicit Application(Platform& platform);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application.
  static Application& Instance();

  // The name the desktop gives the running program; window captions are left untouched.
  void SetTitle(const std::string& title);
  // Scale windows designed at 96 pixels per inch to the display's density, as each is
  // created: at 96 nothing changes; a display below 96 leaves them at their design size.
  void SetScaled(bool scaled) { scaled_ = scaled; }
  // Kept for the order of start-up the game's design has; the platform is ready already.
  void Initialize() {}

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
  const std::vector<std::unique_ptr<Form>>& Forms() const { return forms_; }
  Session& GetSession() { return session_; }

 private:
  void Adopt(std::unique_ptr<Form> form);

  Platform& platform_;
  Session session_;
  bool scaled_ = false;
  std::vector<std::unique_ptr<Form>> forms_;
};

}  // namespace formkit
