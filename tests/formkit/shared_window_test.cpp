// Forms sharing one native window, as on Wayland: the same window through a chain of modal
// screens, never hidden between them; its title, keys, close button and clicks belong to the
// form on top; it goes away only when no form is left showing.
#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWindow>
#include <functional>
#include <map>

#include "formkit/qt/shared_window.h"
#include "window_test.h"

namespace formkit::test {
namespace {

// Counts the times a widget is hidden.
class HideCounter : public QObject {
 public:
  int hides = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

// Walks the chain welcome -> briefing -> map -> puzzle and back, each screen hiding itself
// before it shows the next, and records what the shared window shows at each step.
TEST_F(SharedWindowTest, ChainOfModalScreensStaysInOneWindowThatNeverHides) {
  Form *welcome = nullptr, *briefing = nullptr, *map = nullptr, *puzzle = nullptr;
  App().CreateForm(welcome);
  App().CreateForm(briefing);
  App().CreateForm(map);
  App().CreateForm(puzzle);
  const std::vector<Form*> forms{welcome, briefing, map, puzzle};
  const std::vector<std::string> names{"welcome", "briefing", "map", "puzzle"};
  for (size_t i = 0; i < forms.size(); ++i) forms[i]->SetCaption(names[i]);
  SharedWindow& shared = SharedWindow::Instance();
  HideCounter counter;
  shared.installEventFilter(&counter);

  Trace trace;
  const auto look = [&](const char* when) {
    std::string seen = when;
    seen += ": ";
    seen += shared.Current() ? shared.windowTitle().toStdString() : "nothing";
    seen += shared.isVisible() ? ", shown" : ", hidden";
    for (Form* form : forms) {
      if (formkit::WidgetOf(*form)->window() != &shared) seen += ", a window of its own";
    }
    if (shared.Current() && shared.focusWidget() != shared.Current())
      seen += ", focus elsewhere";
    trace.push_back(seen);
  };
  // Each screen: hide, show the next modally, then show itself again.
  const auto next = [&](Form* from, Form* to) {
    from->Hide();
    to->ShowModal();
    look("back");
    from->Show();
  };
  // Each screen acts when it first shows; shown again on the way back, it does nothing.
  std::map<Form*, int> shows;
  const auto once = [&](Form* form, std::function<void()> steps) {
    form->OnShow = [&shows, form, steps] {
      if (++shows[form] == 1) Later(steps);
    };
  };
  once(welcome, [&] {
    look("welcome");
    next(welcome, briefing);
    look("welcome again");
    App().Terminate();
  });
  once(briefing, [&] { look("in"); next(briefing, map); briefing->Close(); });
  once(map, [&] { look("in"); next(map, puzzle); map->Close(); });
  once(puzzle, [&] { look("in"); puzzle->Close(); });
  App().Run();

  EXPECT_EQ(trace, (Trace{"welcome: welcome, shown", "in: briefing, shown", "in: map, shown",
                          "in: puzzle, shown", "back: nothing, shown", "back: nothing, shown",
                          "back: nothing, shown", "welcome again: welcome, shown"}));
  EXPECT_EQ(counter.hides, 0) << "the native window went away between two screens";
  shared.removeEventFilter(&counter);
}

TEST_F(SharedWindowTest, TitleIsTheTopFormsCaptionAtOnce) {
  Form below, top;
  below.SetCaption("below");
  top.SetCaption("top");
  below.Show();
  top.Show();
  SharedWindow& shared = SharedWindow::Instance();
  EXPECT_EQ(shared.windowTitle(), "top");
  top.SetCaption("27");
  EXPECT_EQ(shared.windowTitle(), "27") << "a caption change shows without a turn of the loop";
  below.SetCaption("hidden change");
  EXPECT_EQ(shared.windowTitle(), "27");
  top.Hide();
  EXPECT_EQ(shared.windowTitle(), "hidden change");
  EXPECT_EQ(shared.Current(), formkit::WidgetOf(below));
}

TEST_F(SharedWindowTest, KeysCloseButtonAndClicksReachTheTopFormOnly) {
  Form below, top(200, 100);
  std::vector<std::string> seen;
  below.OnKeyDown = [&](VirtualKey& key, ShiftState) { seen.push_back("below key " + std::to_string(key)); };
  top.OnKeyDown = [&](VirtualKey& key, ShiftState) { seen.push_back("top key " + std::to_string(key)); };
  below.OnClick = [&] { seen.push_back("below click"); };
  top.OnClick = [&] { seen.push_back("top click"); };
  below.Show();
  bool closeAccepted = true;
  top.OnShow = [&] {
    Later([&] {
      SharedWindow& shared = SharedWindow::Instance();
      EXPECT_EQ(shared.size(), QSize(200, 100)) << "the window takes the top form's size";
      // Through Qt's own delivery to the native window, as the platform would deliver them.
      QTest::keyClick(shared.windowHandle(), Qt::Key_T);
      QTest::mouseClick(shared.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
      closeAccepted = shared.close();  // the title bar's close button
    });
  };
  top.ShowModal();
  EXPECT_FALSE(closeAccepted) << "Qt must never close the shared window itself";
  EXPECT_EQ(seen, (std::vector<std::string>{"top key 84", "top click"}));
  EXPECT_FALSE(formkit::WidgetOf(top)->isVisible());
  EXPECT_TRUE(formkit::WidgetOf(below)->isVisible()) << "the close button closed only the form on top";
  EXPECT_EQ(SharedWindow::Instance().Current(), formkit::WidgetOf(below));
}

TEST_F(SharedWindowTest, WindowGoesOnlyWhenNoFormIsLeftShowing) {
  Form form;
  form.Show();
  SharedWindow& shared = SharedWindow::Instance();
  ASSERT_TRUE(shared.isVisible());
  form.Hide();
  EXPECT_TRUE(shared.isVisible()) << "hidden before the next screen could take its place";
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shared.isVisible());
}

}  // namespace
}  // namespace formkit::test
