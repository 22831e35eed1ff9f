// Plays the real windows as a player would, without sleeps: each step waits until the
// window it needs is the one showing, then sends it real key or mouse events. It runs from
// short timers, so it keeps acting inside whatever modal loops the game has opened.
#pragma once

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

#include "formkit/formkit.h"

class ScriptedPlayer {
 public:
  struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
  };

  // Adds a step that acts once `ready` holds.
  ScriptedPlayer& Then(std::string name, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(name), std::move(ready), std::move(act)});
    return *this;
  }
  // Adds a step that acts as soon as `form` is the only game window showing.
  ScriptedPlayer& On(formkit::Form* form, std::string name, std::function<void()> act) {
    return Then(std::move(name), [form] { return OnlyVisible(form); }, std::move(act));
  }

  // Runs the application's main loop with the script; returns Run's exit status. A step
  // that does not become ready in time fails the script and ends the game.
  int Play(int stepDeadlineMs = 10000) {
    deadlineMs_ = stepDeadlineMs;
    clock_.start();
    QTimer::singleShot(0, [this] { Tick(); });
    return formkit::Application::Instance().Run();
  }

  // Whether every step ran.
  bool Finished() const { return steps_.empty() && failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  const std::string& Waiting() const { return waiting_; }

  static bool OnlyVisible(formkit::Form* form) {
    for (const auto& other : formkit::Application::Instance().Forms())
      if (other->Widget()->isVisible() != (other.get() == form)) return false;
    return true;
  }
  static int VisibleCount() {
    int count = 0;
    for (const auto& form : formkit::Application::Instance().Forms()) count += form->Widget()->isVisible();
    return count;
  }

  static void Key(formkit::Form* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form->Widget(), key, modifiers);
  }
  static void Click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

 private:
  void Tick() {
    if (formkit::Application::Instance().Terminated()) return;
    if (steps_.empty()) return;
    // The next tick is armed before acting: the action may open a modal loop and only
    // return when it closes, and the script must go on inside it.
    QTimer::singleShot(1, [this] { Tick(); });
    Step& step = steps_.front();
    waiting_ = step.name;
    if (!step.ready()) {
      if (clock_.elapsed() > deadlineMs_) {
        failure_ = "step never became ready: " + step.name;
        steps_.clear();
        formkit::Application::Instance().Terminate();
      }
      return;
    }
    Step current = std::move(step);
    steps_.pop_front();
    clock_.restart();
    current.act();
  }

  std::deque<Step> steps_;
  std::string failure_;
  std::string waiting_;
  QElapsedTimer clock_;
  qint64 deadlineMs_ = 10000;
};
