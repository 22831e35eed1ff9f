// The application object: owns the forms, runs the main loop and ends the program.
#include "formkit/application.h"

#include <cassert>

namespace formkit {

namespace {
Application* running = nullptr;  // set for the application's lifetime
}  // namespace

Application::Application(Platform& platform) : platform_(platform), session_(platform) {
  assert(!running && "one application at a time");
  running = this;
  SetCurrentPlatform(&platform);
}

Application::~Application() {
  // The forms go first, newest first, while the session and the platform they stand on live.
  session_.SetMainForm(nullptr);
  while (!forms_.empty()) forms_.pop_back();
  SetCurrentPlatform(nullptr);
  running = nullptr;
}

Application& Application::Instance() {
  assert(running && "no application runs");
  return *running;
}

void Application::SetTitle(const std::string& title) { platform_.SetProgramName(title); }

void Application::Adopt(std::unique_ptr<Form> form) {
  Form* created = form.get();
  forms_.push_back(std::move(form));
  if (!session_.MainForm()) session_.SetMainForm(created);
  // As the form is loaded, before its creation handler lays it out.
  if (scaled_) created->ScaleToDensity();
  if (auto handler = created->OnCreate) handler();
}

int Application::Run() {
  if (Terminated()) return 0;
  if (Form* main = MainForm()) main->Show();
  // A termination that happened in OnShow must not leave a loop that never returns.
  if (!Terminated()) platform_.Loop().RunMain();
  return 0;
}

void Application::Terminate() { session_.Terminate(); }

bool Application::Terminated() const { return session_.Terminated(); }

Form* Application::MainForm() const { return session_.MainForm(); }

}  // namespace formkit
