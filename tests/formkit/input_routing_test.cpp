// How keys and clicks find their screen: keys typed ahead through a chain of modal screens,
// each taken by the screen on top at its turn, in order, none lost; a held key's repeats; a
// double-click whose first click closed its screen; panels that take no clicks.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <map>
#include <memory>
#include <string>

#include "formkit/qt/shared_window.h"
#include "window_test.h"

namespace formkit::test {
namespace {

using InputRoutingTest = WindowTest;

// Four screens chained as the game chains them: Return goes on from the first two, Space on
// the third opens the fourth, which closes on any key; Escape closes the second and third.
// Every key a screen takes is written down as "screen:key".
struct Chain {
  Form *welcome = nullptr, *briefing = nullptr, *map = nullptr, *puzzle = nullptr;
  Trace taken;

  explicit Chain(Application& app) {
    app.CreateForm(welcome);
    app.CreateForm(briefing);
    app.CreateForm(map);
    app.CreateForm(puzzle);
    Take(welcome, "welcome", [this](VirtualKey key) {
      if (key == 13) Next(welcome, briefing);
      if (key == 27) Application::Instance().Terminate();
    });
    Take(briefing, "briefing", [this](VirtualKey key) {
      if (key == 13) Next(briefing, map);
      if (key == 27) briefing->Close();
    });
    Take(map, "map", [this](VirtualKey key) {
      if (key == 27) map->Close();
      else Next(map, puzzle);
    });
    Take(puzzle, "puzzle", [this](VirtualKey) { puzzle->Close(); });
  }
  void Take(Form* form, const std::string& name, std::function<void(VirtualKey)> act) {
    form->OnKeyDown = [this, name, act](VirtualKey& key, ShiftState) {
      taken.push_back(name + ":" + std::to_string(key));
      act(key);
    };
  }
  static void Next(Form* from, Form* to) {
    from->Hide();
    to->ShowModal();
    from->Show();
  }
  // Where the platform sends keys: the shared window, or the window that had the focus.
  QWidget* KeyTarget() const {
    return formkit::WidgetOf(*welcome)->window();
  }
};

// Keys that went astray would leave a modal loop waiting for ever, and the test with it: the
// program is ended instead, which unwinds every loop, and the test fails on what it saw.
class Watchdog {
 public:
  Watchdog() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] { Application::Instance().Terminate(); });
    timer_.start(3000);
  }

 private:
  QTimer timer_;
};

QKeyEvent* KeyPress(int key, bool autoRepeat = false) {
  const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
  return new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, 0, 0, 0, text, autoRepeat);
}

// Posted all at once, the keys reach the game in one batch of events: a key after one that
// closes a screen arrives while that screen is gone and the one below has not yet come back.
TEST_F(InputRoutingTest, KeysTypedAheadEachReachTheScreenOnTopAtTheirTurn) {
  Chain chain(App());
  const Watchdog watchdog;
  chain.welcome->Show();
  const int keys[] = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_Space,
                      Qt::Key_B,      Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Escape};
  for (int key : keys) QCoreApplication::postEvent(chain.KeyTarget(), KeyPress(key));
  bool settled = false;
  for (int turn = 0; turn < 200 && !settled; ++turn) {
    QTest::qWait(5);
    settled = chain.taken.size() >= std::size(keys) && formkit::WidgetOf(*chain.welcome)->isVisible();
  }
  EXPECT_EQ(chain.taken, (Trace{"welcome:13", "briefing:13", "map:32", "puzzle:65", "map:32",
                                "puzzle:66", "map:27", "briefing:27", "welcome:13",
                                "briefing:27"}));
  EXPECT_TRUE(formkit::WidgetOf(*chain.welcome)->isVisible()) << "back on the first screen";
  EXPECT_FALSE(KitTesting::IsModalLoopRunning(*chain.briefing));
}

// A held key: its first press acts; the platform's repeats act only on the same showing of
// the screen that took the press (the first screen's Return opens no third screen, the map's
// Space closes no riddle), and a key that stays on its screen (T) repeats there.
TEST_F(InputRoutingTest, AHeldKeyRepeatsOnlyOnTheScreenItsPressActedOn) {
  Chain chain(App());
  const Watchdog watchdog;
  const auto post = [&](int key, int repeats) {
    QCoreApplication::postEvent(chain.KeyTarget(), KeyPress(key));
    for (int i = 0; i < repeats; ++i)
      QCoreApplication::postEvent(chain.KeyTarget(), KeyPress(key, true));
  };
  chain.welcome->Show();
  post(Qt::Key_Return, 3);
  post(Qt::Key_T, 3);
  post(Qt::Key_Return, 0);
  post(Qt::Key_Space, 3);
  post(Qt::Key_Escape, 0);  // closes the riddle, if the repeats left it open
  post(Qt::Key_Escape, 0);
  post(Qt::Key_Escape, 0);
  const Trace expected{"welcome:13", "briefing:84", "briefing:84", "briefing:84",
                       "briefing:84", "briefing:13", "map:32", "puzzle:27", "map:27",
                       "briefing:27"};
  bool settled = false;
  for (int turn = 0; turn < 200 && !settled; ++turn) {
    QTest::qWait(5);
    settled = chain.taken.size() >= expected.size() && formkit::WidgetOf(*chain.welcome)->isVisible();
  }
  EXPECT_EQ(chain.taken, expected);
}


// Counts one kind of event on a widget.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : type_(type) {}
  int seen = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++seen;
    return false;
  }

 private:
  QEvent::Type type_;
};

// The first click of a double-click on a panel closes its screen; the screen below shows a
// panel at the same place. Qt sends the second press there as a double-click event: it must
// not click the panel below (on the briefing, Close over the welcome screen's Exit).
TEST_F(SharedWindowTest, ADoubleClicksSecondClickDoesNotActOnTheScreenThatAppeared) {
  Form *below = nullptr, *top = nullptr;
  App().CreateForm(below);
  App().CreateForm(top);
  Panel exitPanel(*below, "Exit");
  Panel closePanel(*top, "Close");
  exitPanel.SetBounds(10, 10, 100, 40);
  closePanel.SetBounds(10, 10, 100, 40);
  Trace clicks;
  exitPanel.OnClick = [&] { clicks.push_back("exit"); };
  closePanel.OnClick = [&] {
    clicks.push_back("close");
    top->Close();
  };
  EventCounter doubleClicks(QEvent::MouseButtonDblClick);
  formkit::WidgetOf(exitPanel)->installEventFilter(&doubleClicks);
  below->Show();
  QWindow* window = SharedWindow::Instance().windowHandle();
  const QPointF at(40, 30);
  const QPointF global = window->mapToGlobal(at);
  // One press and release each turn of the loop, timed as a quick double-click.
  const auto half = [&](QEvent::Type type, Qt::MouseButtons buttons, ulong time) {
    qt_handleMouseEvent(window, at, global, buttons, Qt::LeftButton, type,
                                      Qt::NoModifier, int(time));
  };
  top->OnShow = [&] {
    Later([&] {
      half(QEvent::MouseButtonPress, Qt::LeftButton, 100000);
      half(QEvent::MouseButtonRelease, Qt::NoButton, 100050);
    });
  };
  Later([&] { top->ShowModal(); });
  for (int turn = 0; turn < 50 && clicks.empty(); ++turn) QTest::qWait(5);
  ASSERT_EQ(clicks, Trace{"close"});
  ASSERT_TRUE(formkit::WidgetOf(*below)->isVisible());
  half(QEvent::MouseButtonPress, Qt::LeftButton, 100120);
  half(QEvent::MouseButtonRelease, Qt::NoButton, 100170);
  QTest::qWait(5);
  EXPECT_EQ(doubleClicks.seen, 1) << "Qt took the second press for a double-click's";
  EXPECT_EQ(clicks, Trace{"close"}) << "the second click reached the screen below";
  // A click of its own, later, on the same panel acts.
  half(QEvent::MouseButtonPress, Qt::LeftButton, 200000);
  half(QEvent::MouseButtonRelease, Qt::NoButton, 200050);
  EXPECT_EQ(clicks, (Trace{"close", "exit"}));
}

// A key held on a screen that stays (T on the briefing) repeats there; once the screen has been
// put away and shown again by other means than a key (a click, say), its repeats are a new
// screen's and do nothing, while a fresh press of the same key acts.
TEST_F(InputRoutingTest, AHeldKeyDoesNotRepeatOnALaterShowingOfItsScreen) {
  Form* form = nullptr;
  App().CreateForm(form);
  int taken = 0;
  form->OnKeyDown = [&](VirtualKey&, ShiftState) { ++taken; };
  form->Show();
  const auto send = [&](bool repeat) {
    std::unique_ptr<QKeyEvent> key(KeyPress(Qt::Key_T, repeat));
    QCoreApplication::sendEvent(formkit::WidgetOf(*form)->window(), key.get());
  };
  send(false);
  send(true);
  ASSERT_EQ(taken, 2) << "the press and its repeat on the same showing";
  form->Hide();
  form->Show();
  send(true);
  EXPECT_EQ(taken, 2) << "a repeat acted on a later showing of its screen";
  send(false);
  EXPECT_EQ(taken, 3) << "a fresh press acts";
}

// A click is a press and a release on the same showing of the screen, on the control: a press
// on a screen put away and shown again before the release is no click, and neither is a press
// on a picture released beside it.
TEST_F(InputRoutingTest, AClickEndsOnTheShowingAndTheControlItBeganOn) {
  Form* form = nullptr;
  App().CreateForm(form);
  form->SetColor(0xFFFFFF);
  Panel panel(*form, "Panel");
  panel.SetBounds(10, 10, 100, 40);
  Image image(*form);
  image.SetBounds(10, 100, 100, 60);
  Trace clicks;
  panel.OnClick = [&] { clicks.push_back("panel"); };
  image.OnClick = [&] { clicks.push_back("image"); };
  form->OnClick = [&] { clicks.push_back("form"); };
  form->Show();
  QWindow* window = formkit::WidgetOf(*form)->window()->windowHandle();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const struct {
    const char* name;
    QPoint at;
  } places[] = {{"panel", {40, 30}}, {"image", {40, 130}}, {"form", {300, 300}}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    clicks.clear();
    QTest::mousePress(window, Qt::LeftButton, {}, place.at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, place.at);
    EXPECT_EQ(clicks, Trace{place.name}) << "a plain click";
    clicks.clear();
    QTest::mousePress(window, Qt::LeftButton, {}, place.at);
    form->Hide();
    form->Show();
    QTest::mouseRelease(window, Qt::LeftButton, {}, place.at);
    EXPECT_EQ(clicks, Trace{}) << "a press on the screen's last showing ended a click on this one";
  }
  clicks.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 130));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(40, 200));
  EXPECT_EQ(clicks, Trace{}) << "a press on the picture released beside it";
}

// A key held while the keyboard goes to another program is let go there: its next press, on
// a later showing of the screen, is the player's and acts, on every platform. (Qt tells of the
// keyboard going as the application turning inactive.)
TEST_F(InputRoutingTest, AKeyHeldWhenTheKeyboardLeavesIsPressedAfreshWhenItComesBack) {
  Form* form = nullptr;
  App().CreateForm(form);
  int taken = 0;
  form->OnKeyDown = [&](VirtualKey&, ShiftState) { ++taken; };
  form->Show();
  const auto press = [&] {
    constexpr quint32 kScanCodeOfT = 28;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, kScanCodeOfT, 0, 0, QStringLiteral("t"));
    QCoreApplication::sendEvent(formkit::WidgetOf(*form)->window(), &key);
  };
  press();  // and held: no release follows
  ASSERT_EQ(taken, 1);
  form->Hide();
  form->Show();
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  press();
  EXPECT_EQ(taken, 2) << "the key pressed again after the keyboard came back was taken for a repeat";
}

}  // namespace
}  // namespace formkit::test
