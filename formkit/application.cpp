// The application object: owns the forms, runs the main loop and ends the program.
#include "formkit/application.h"

#include <QApplication>
#include <QTimer>
#include <QtGlobal>

#include "formkit/key_queue.h"
#include "formkit/qt_bridge.h"
#include "formkit/shared_window.h"
#include "formkit/window_strategy.h"

namespace formkit {

bool RequireDerivedFormResource = false;

Desktop CurrentDesktop() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) return Desktop::X11;
  if (platform.startsWith(QLatin1String("wayland"))) return Desktop::Wayland;
  return Desktop::Other;
}

Application& Application::Instance() {
  static Application application;
  // The forms' widgets must go while Qt is still there, not with this static at exit.
  static const bool cleanupRegistered = [] {
    qAddPostRoutine([] {
      Application& app = Instance();
      app.mainForm_ = nullptr;
      app.forms_.clear();
      SharedWindow::DeleteInstance();
    });
    return true;
  }();
  (void)cleanupRegistered;
  return application;
}

void Application::SetTitle(const std::string& title) {
  title_ = title;
  // The name only: a display name would be appended to every window caption.
  QCoreApplication::setApplicationName(ToQString(title));
}

void Application::Initialize() {
  // Windows come and go (a screen hides itself before the next one shows); only
  // Terminate ends the program.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  KeyQueue::Instance().TellRepeatsApart();
}

void Application::Adopt(std::unique_ptr<Form> form, bool derived) {
  Form* created = form.get();
  forms_.push_back(std::move(form));  // kept even when refused: the caller holds a pointer
  if (RequireDerivedFormResource && !derived) {
    // A bare Form has no controls of its own to build. It is refused quietly rather than
    // with an abort: it is neither set up nor made the main form.
    qWarning("formkit: a plain Form was created while derived forms are required; "
             "it is not set up");
    return;
  }
  if (!mainForm_) mainForm_ = created;
  // As the form is loaded, before its creation handler lays it out.
  if (scaled_) created->ScaleToDensity();
  if (auto handler = created->OnCreate) handler();
}

int Application::Run() {
  if (terminated_) return 0;
  if (mainForm_) mainForm_->Show();
  // exec would clear a termination that happened in OnShow and then never return.
  if (!terminated_) QApplication::exec();
  return 0;
}

void Application::Terminate() {
  terminated_ = true;
  KeyQueue::Instance().Clear();
  // Qt marks every running event loop, the nested modal ones included, to exit; each ends
  // as control comes back to it, innermost first, and then the main loop.
  QCoreApplication::exit(0);
}

WindowMode Application::Windows() {
  if (!windowMode_) windowMode_ = ModeFor(CurrentDesktop());
  return *windowMode_;
}

}  // namespace formkit
