// Plays the real windows as a player would, without sleeps: each step waits until the
// window it needs is the one showing, then sends it real key or mouse events. It runs from
// short timers, so it keeps acting inside whatever modal loops the game has opened.
#pragma once

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

#include "formkit/qt/testing.h"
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

  // Runs the application's main loop with the script until the game ends. A step that does
  // not become ready in time fails the running test, naming the step, and ends the game.
  void Play(int stepDeadlineMs = 10000) {
    deadlineMs_ = stepDeadlineMs;
    clock_.start();
    QTimer::singleShot(0, [this] { Tick(); });
    formkit::Application::Instance().Run();
  }

  // Whether every step ran.
  bool Finished() const { return steps_.empty() && failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  const std::string& Waiting() const { return waiting_; }
  std::string NextStep() const { return steps_.empty() ? "" : steps_.front().name; }
  // The step that acted last, for messages: where a script stopped is seen from both ends.
  std::string LastDone() const { return done_.empty() ? "none yet" : done_; }

  static bool OnlyVisible(formkit::Form* form) {
    for (const auto& other : formkit::KitTesting::Forms())
      if (formkit::WidgetOf(*other)->isVisible() != (other.get() == form)) return false;
    return true;
  }
  static int VisibleCount() {
    int count = 0;
    for (const auto& form : formkit::KitTesting::Forms()) count += formkit::WidgetOf(*form)->isVisible();
    return count;
  }

  // A key as a keyboard sends it: each modifier held is a key press of its own before the
  // key, and is released after it.
  static void Key(formkit::Form* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    static constexpr struct { Qt::KeyboardModifier modifier; Qt::Key key; } kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt}, {Qt::MetaModifier, Qt::Key_Meta},
        {Qt::GroupSwitchModifier, Qt::Key_AltGr}};
    QWidget* widget = formkit::WidgetOf(*form);
    Qt::KeyboardModifiers held;
    for (const auto& m : kModifierKeys)
      if (modifiers.testFlag(m.modifier))
        QTest::sendKeyEvent(QTest::Press, widget, m.key, QString(), held |= m.modifier);
    QTest::keyClick(widget, key, modifiers);
    for (const auto& m : kModifierKeys)
      if (modifiers.testFlag(m.modifier))
        QTest::sendKeyEvent(QTest::Release, widget, m.key, QString(), held &= ~m.modifier);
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
        failure_ = "step never became ready: " + step.name + " (the step before it: " + LastDone() + ")";
        ADD_FAILURE() << failure_;
        steps_.clear();
        formkit::Application::Instance().Terminate();
      }
      return;
    }
    Step current = std::move(step);
    steps_.pop_front();
    clock_.restart();
    done_ = current.name;
    current.act();
  }

  std::deque<Step> steps_;
  std::string failure_;
  std::string waiting_;
  std::string done_;
  QElapsedTimer clock_;
  qint64 deadlineMs_ = 10000;
};
