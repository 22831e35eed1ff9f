// Modal loops: what ends them, what does not, nesting, termination, and input blocking.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include "window_test.h"

namespace formkit::test {
namespace {

// Drives ShowModal through real Qt event loops. ShowModal blocks its caller, so the tests hang
// their steps on OnShow, and where a step must act inside the running loop, Later posts it there.
// Steps append to a Trace, so the comparison at the end checks their order as well as their
// outcome. The fixture builds a new application for each test and, after a Terminate, clears the
// pending exit that would otherwise end the next test's loops at once.
class ModalTest : public WindowTest {};

TEST_F(ModalTest, HideKeepsTheLoopAndOnlyCloseEndsIt) {
  Form dialog;
  Trace trace;
  int shows = 0;
  dialog.OnShow = [&] {
    ++shows;
    // The Show further down raises OnShow a second time; without this return the script would
    // start over and add steps to the trace.
    if (shows > 1) return;
    Later([&] {
      dialog.Hide();
      trace.push_back(KitTesting::IsModalLoopRunning(dialog) ? "hidden, loop runs" : "hidden, loop gone");
      Later([&] {
        dialog.Show();  // visible again, same loop
        trace.push_back(formkit::WidgetOf(dialog)->isVisible() ? "shown again" : "not shown");
        // Depth 1 means that Show neither left the first loop nor entered a second one.
        trace.push_back("depth " + std::to_string(Session::Current().ModalDepth()));
        Later([&] { dialog.Close(); });
      });
    });
  };
  EXPECT_EQ(dialog.ShowModal(), 0);
  trace.push_back("returned");
  EXPECT_EQ(trace, (Trace{"hidden, loop runs", "shown again", "depth 1", "returned"}));
  EXPECT_EQ(shows, 2);
  EXPECT_FALSE(KitTesting::IsModalLoopRunning(dialog));
  EXPECT_FALSE(formkit::WidgetOf(dialog)->isVisible());
  EXPECT_EQ(Session::Current().ModalDepth(), 0);
}

TEST_F(ModalTest, CloseFromOnShowEndsTheLoopBeforeItRuns) {
  Form dialog;
  dialog.OnShow = [&] { dialog.Close(); };
  EXPECT_EQ(dialog.ShowModal(), 0);  // would hang if the early Close were lost
  EXPECT_FALSE(formkit::WidgetOf(dialog)->isVisible());
}

// A shows B, which hides itself and shows C: three loops, each ended by its own Close.
TEST_F(ModalTest, ThreeLoopsNestAndEndInnermostFirst) {
  Form a, b, c;
  Trace trace;
  const Form* onTopInC = nullptr;
  a.OnShow = [&] {
    Later([&] {
      a.Hide();
      // Blocks inside a callback that A's loop is running, so the next line waits for B's Close,
      // by which time the depth has dropped from 2 to 1.
      b.ShowModal();
      trace.push_back("A: B returned at depth " + std::to_string(Session::Current().ModalDepth()));
      a.Close();
    });
  };
  b.OnShow = [&] {
    Later([&] {
      b.Hide();
      c.ShowModal();
      trace.push_back("B: C returned at depth " + std::to_string(Session::Current().ModalDepth()));
      b.Close();
    });
  };
  c.OnShow = [&] {
    Later([&] {
      trace.push_back("C: depth " + std::to_string(Session::Current().ModalDepth()));
      // Read while C's loop is still running, because C is closed by the time the check runs.
      onTopInC = Form::OnTop();
      c.Close();
    });
  };
  a.ShowModal();
  trace.push_back("A returned");
  EXPECT_EQ(trace, (Trace{"C: depth 3", "B: C returned at depth 2", "A: B returned at depth 1",
                          "A returned"}));
  EXPECT_EQ(onTopInC, &c);
  for (Form* form : {&a, &b, &c}) EXPECT_FALSE(formkit::WidgetOf(*form)->isVisible());
}

// Terminate ends every loop from the inside out; each ShowModal caller still runs the
// rest of its code, a later ShowModal returns at once, and then Run returns.
TEST_F(ModalTest, TerminateUnwindsNestedLoopsInOrderThenTheMainLoop) {
  Form* main = nullptr;
  Form *a = nullptr, *b = nullptr, *c = nullptr, *late = nullptr;
  App().CreateForm(main);
  App().CreateForm(a);
  App().CreateForm(b);
  App().CreateForm(c);
  App().CreateForm(late);
  Trace trace;
  late->OnShow = [&] { trace.push_back("late form shown"); };
  // The test never shows main itself, so the script starts only once Run does. The main loop does
  // not count as modal: depth is 3 inside C and 0 after A.
  main->OnShow = [&] {
    Later([&] {
      a->ShowModal();
      trace.push_back("after A, depth " + std::to_string(Session::Current().ModalDepth()));
      // The application has terminated by now, so late's OnShow must not fire; "late form shown"
      // would break the trace.
      late->ShowModal();
      trace.push_back("late ShowModal returned");
    });
  };
  a->OnShow = [&] {
    Later([&] {
      b->ShowModal();
      trace.push_back("after B, depth " + std::to_string(Session::Current().ModalDepth()));
    });
  };
  b->OnShow = [&] {
    Later([&] {
      b->Hide();
      c->ShowModal();
      trace.push_back("after C, depth " + std::to_string(Session::Current().ModalDepth()));
    });
  };
  c->OnShow = [&] {
    Later([&] {
      trace.push_back("terminating at depth " + std::to_string(Session::Current().ModalDepth()));
      // Terminate returns to its caller first; C's loop ends only after this callback does, so
      // "Terminate returned" precedes "after C".
      App().Terminate();
      trace.push_back("Terminate returned");
    });
  };
  const int status = App().Run();
  trace.push_back("Run returned " + std::to_string(status));
  EXPECT_EQ(trace, (Trace{"terminating at depth 3", "Terminate returned", "after C, depth 2",
                          "after B, depth 1", "after A, depth 0", "late ShowModal returned",
                          "Run returned 0"}));
  for (Form* form : {a, b, c, late}) EXPECT_FALSE(formkit::WidgetOf(*form)->isVisible());
}

TEST_F(ModalTest, ShowModalAfterTerminateReturnsAtOnce) {
  Form dialog;
  bool shown = false;
  dialog.OnShow = [&] { shown = true; };
  // No loop is running yet, so this checks that the request is remembered for a loop started
  // later.
  App().Terminate();
  EXPECT_EQ(dialog.ShowModal(), 0);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(formkit::WidgetOf(dialog)->isVisible());
}

TEST_F(ModalTest, TitleBarCloseEndsTheModalLoopOnly) {
  Form* main = nullptr;
  Form* dialog = nullptr;
  App().CreateForm(main);
  App().CreateForm(dialog);
  main->Show();
  // Starts true so that the test fails if the posted close never runs.
  bool closeAccepted = true;
  dialog->OnShow = [&] { Later([&] { closeAccepted = formkit::WidgetOf(*dialog)->close(); }); };
  dialog->ShowModal();
  EXPECT_FALSE(closeAccepted) << "Qt's close event is ignored; Close() does the work";
  EXPECT_FALSE(formkit::WidgetOf(*dialog)->isVisible());
  EXPECT_FALSE(App().Terminated());
  EXPECT_TRUE(formkit::WidgetOf(*main)->isVisible());
}

// While a modal loop runs, the clicks and keys the window system sends go to its form alone,
// on top of the form below; afterwards the form below takes them again.
TEST_F(ModalTest, OnlyTheModalFormTakesInput) {
  Form* main = nullptr;
  Form* dialog = nullptr;
  App().CreateForm(main);
  App().CreateForm(dialog);
  int mainClicks = 0, mainKeys = 0, dialogClicks = 0, dialogKeys = 0;
  main->OnClick = [&] { ++mainClicks; };
  main->OnKeyDown = [&](VirtualKey&, ShiftState) { ++mainKeys; };
  dialog->OnClick = [&] { ++dialogClicks; };
  dialog->OnKeyDown = [&](VirtualKey&, ShiftState) { ++dialogKeys; };
  main->Show();
  // Taken after Show, since a widget has no window handle until its native window exists. Forms
  // share that window, so events sent to it while the dialog is up should reach the dialog.
  QWindow* window = formkit::WidgetOf(*main)->window()->windowHandle();
  const Form* onTop = nullptr;
  dialog->OnShow = [&] {
    Later([&] {
      onTop = Form::OnTop();
      QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
      QTest::keyClick(window, Qt::Key_A);
      dialog->Close();
    });
  };
  dialog->ShowModal();
  dialog->OnShow = nullptr;
  EXPECT_EQ(onTop, dialog);
  EXPECT_EQ(mainClicks, 0);
  EXPECT_EQ(mainKeys, 0);
  EXPECT_EQ(dialogClicks, 1);
  EXPECT_EQ(dialogKeys, 1);

  // Same window and same point as before: now main's counts go from 0 to 1 while the dialog's stay
  // at 1.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(window, Qt::Key_A);
  EXPECT_EQ(mainClicks, 1);
  EXPECT_EQ(mainKeys, 1);
  EXPECT_EQ(dialogClicks, 1);
  EXPECT_EQ(dialogKeys, 1);
}

}  // namespace
}  // namespace formkit::test
