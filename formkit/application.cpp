// The application object: owns the forms, runs the main loop and ends the program.
#include "formkit/application.h"

#include <QApplication>
#include <QtGlobal>

#include "formkit/access/accessibility.h"
#include "formkit/base/qt_bridge.h"
#include "formkit/input/key_queue.h"
#include "formkit/input/key_repeat.h"
#include "formkit/windows/session.h"
#include "formkit/windows/shared_window.h"

namespace formkit {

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
      Session::Instance().SetMainForm(nullptr);
      Instance().forms_.clear();
      SharedWindow::DeleteInstance();
    });
    return true;
  }();
  (void)cleanupRegistered;
  return application;
}

void Application::SetTitle(const std::string& title) {
  // The name only: a display name would be appended to every window caption.
  QCoreApplication::setApplicationName(ToQString(title));
}

void Application::Initialize() {
  // Windows come and go (a screen hides itself before the next one shows); only
  // Terminate ends the program.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibility();
  TellRepeatsApart(KeyQueue::Instance());
}

void Application::Adopt(std::unique_ptr<Form> form) {
  Form* created = form.get();
  forms_.push_back(std::move(form));
  Session& session = Session::Instance();
  if (!session.MainForm()) session.SetMainForm(created);
  // As the form is loaded, before its creation handler lays it out.
  if (scaled_) created->ScaleToDensity();
  if (auto handler = created->OnCreate) handler();
}

int Application::Run() {
  if (Terminated()) return 0;
  if (Form* main = MainForm()) main->Show();
  // exec would clear a termination that happened in OnShow and then never return.
  if (!Terminated()) QApplication::exec();
  return 0;
}

void Application::Terminate() { Session::Instance().Terminate(); }

bool Application::Terminated() const { return Session::Instance().Terminated(); }

Form* Application::MainForm() const { return Session::Instance().MainForm(); }

}  // namespace formkit
