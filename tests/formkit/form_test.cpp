// Forms: caption, colour, size and borders, font, pointer, OnShow, keys, clicks, placing,
// closing, and the application's lifecycle around them.
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "window_test.h"

namespace formkit::test {
namespace {

class FormTest : public WindowTest {};

TEST_F(FormTest, CaptionIsExactlyWhatWasSetEvenWithAnApplicationTitle) {
  App().SetTitle("Test Program");
  Form form;
  const std::string caption = "Stufe 1 \xE2\x80\x94 \xC3\x9C" "bersicht";  // UTF-8
  form.SetCaption(caption);
  form.Show();
  EXPECT_EQ(form.Caption(), caption);
  EXPECT_EQ(formkit::WidgetOf(form)->windowTitle(), QString::fromUtf8(caption.c_str()));
  ASSERT_NE(formkit::WidgetOf(form)->window()->windowHandle(), nullptr);
  EXPECT_EQ(formkit::WidgetOf(form)->window()->windowHandle()->title(), QString::fromUtf8(caption.c_str()));
  EXPECT_EQ(QCoreApplication::applicationName(), "Test Program");
}

TEST_F(FormTest, ColorIsBlueGreenRedAndPaintsTheBackground) {
  const struct {
    ColorRef color;
    QColor expected;
  } cases[] = {{0x0000FF, QColor(255, 0, 0)}, {0xFF0000, QColor(0, 0, 255)},
               {0x00FF00, QColor(0, 255, 0)}, {0x336699, QColor(0x99, 0x66, 0x33)}};
  for (const auto& c : cases) {
    Form form(40, 30);
    form.SetColor(c.color);
    const QImage shot = formkit::WidgetOf(form)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 15), c.expected) << std::hex << c.color;
    EXPECT_EQ(form.Color(), c.color);
  }
}

TEST_F(FormTest, KeepsItsClientSizeAndBorderIconsBecomeTitleBarButtons) {
  Form defaultForm;
  EXPECT_EQ(defaultForm.Width(), 640);
  EXPECT_EQ(defaultForm.Height(), 480);

  Form form(320, 200);
  form.SetBorderStyle(BorderStyle::Single);
  form.SetBorderIcons(SystemMenu | Minimize);
  form.Show();
  QWidget* window = formkit::WidgetOf(form)->window();  // the shared window wears the page's frame
  EXPECT_EQ(window->size(), QSize(320, 200));
  EXPECT_EQ(window->minimumSize(), QSize(320, 200));
  EXPECT_EQ(window->maximumSize(), QSize(320, 200));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(window->isVisible()) << "changing the border keeps a shown window shown";

  // A new frame needs a new native window: the shared window takes it when next shown.
  form.SetBorderIcons(SystemMenu);
  form.Hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
  form.Show();
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_EQ(form.Width(), 320);
}

TEST_F(FormTest, FontReachesPanelsMadeBeforeAndAfterTheChange) {
  Form form;
  Panel before(form, "before");
  form.Font().SetName("Liberation Serif");
  form.Font().SetSize(17);
  Panel after(form, "after");
  for (const Panel* panel : {&before, &after}) {
    EXPECT_EQ(formkit::WidgetOf(*panel)->font().family(), "Liberation Serif");
    EXPECT_EQ(formkit::WidgetOf(*panel)->font().pointSize(), 17);
  }
}

TEST_F(FormTest, CursorIsTheWindowsPointer) {
  Form form;
  form.SetCursor(Cursor::HandPoint);
  EXPECT_EQ(formkit::WidgetOf(form)->cursor().shape(), Qt::PointingHandCursor);
  form.SetCursor(Cursor::Default);
  EXPECT_EQ(formkit::WidgetOf(form)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormTest, OnShowFiresOnEachShowFromHiddenBeforeTheWindowAppears) {
  Form form;
  std::vector<bool> visibleDuringOnShow;
  form.OnShow = [&] { visibleDuringOnShow.push_back(formkit::WidgetOf(form)->isVisible()); };
  form.Show();
  form.Show();  // already shown: no new OnShow
  form.Hide();
  EXPECT_FALSE(formkit::WidgetOf(form)->isVisible());
  form.Show();
  EXPECT_TRUE(formkit::WidgetOf(form)->isVisible());
  EXPECT_EQ(visibleDuringOnShow, (std::vector<bool>{false, false}));
}

// Every key that reaches the window goes to OnKeyDown, also Tab (which Qt would spend on
// focus), repeats, and keys with no code.
TEST_F(FormTest, EveryKeyReachesOnKeyDown) {
  Form form;
  Panel panel(form, "p");
  panel.SetBounds(0, 0, 100, 100);
  struct Seen {
    VirtualKey key;
    bool shift;
  };
  std::vector<Seen> seen;
  form.OnKeyDown = [&](VirtualKey& key, ShiftState shift) { seen.push_back({key, shift.shift}); };
  form.Show();

  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  // A held key's repeat counts on the screen its press acted on.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QKeyEvent noCode(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier);
  QKeyEvent shiftA(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  for (QKeyEvent* event : {&tab, &left, &repeat, &noCode, &shiftA})
    QApplication::sendEvent(formkit::WidgetOf(form), event);
  // Through Qt's own delivery: the panel must not have taken the focus.
  QTest::keyClick(formkit::WidgetOf(form)->window()->windowHandle(), Qt::Key_Escape);

  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].key, 9);
  EXPECT_EQ(seen[1].key, 37);
  EXPECT_EQ(seen[2].key, 37);
  EXPECT_EQ(seen[3].key, 0);
  EXPECT_EQ(seen[4].key, 65);
  EXPECT_TRUE(seen[4].shift);
  EXPECT_EQ(seen[5].key, 27);
  EXPECT_EQ(formkit::WidgetOf(panel)->focusPolicy(), Qt::NoFocus);
}

TEST_F(FormTest, OnClickIsALeftClickOutsideEveryControl) {
  Form form(200, 200);
  Panel panel(form);
  panel.SetBounds(10, 10, 50, 50);
  Image image(form);
  image.SetBounds(100, 100, 50, 50);
  Label label(form, "shown", true);  // a QLabel hands its mouse presses on to the window
  label.SetBounds(10, 150, 60, 30);
  int formClicks = 0, panelClicks = 0, imageClicks = 0;
  form.OnClick = [&] { ++formClicks; };
  panel.OnClick = [&] { ++panelClicks; };
  image.OnClick = [&] { ++imageClicks; };
  form.Show();
  QWindow* window = formkit::WidgetOf(form)->window()->windowHandle();

  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(80, 80));
  QTest::mouseClick(window, Qt::RightButton, {}, QPoint(80, 80));
  EXPECT_EQ(formClicks, 1);
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(120, 120));
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 160));
  EXPECT_EQ(formClicks, 1);
  EXPECT_EQ(panelClicks, 1);
  EXPECT_EQ(imageClicks, 1);
}

TEST_F(FormTest, CloseOrTheTitleBarHidesAnOrdinaryFormWithoutDestroyingIt) {
  Form* main = nullptr;
  Form* other = nullptr;
  App().CreateForm(main);
  App().CreateForm(other);
  for (bool titleBar : {false, true}) {
    other->Show();
    if (titleBar)
      EXPECT_FALSE(formkit::WidgetOf(*other)->close()) << "Qt must not close it itself";
    else
      other->Close();
    EXPECT_FALSE(formkit::WidgetOf(*other)->isVisible());
    EXPECT_FALSE(App().Terminated());
  }
  other->Show();  // still usable
  EXPECT_TRUE(formkit::WidgetOf(*other)->isVisible());
}

TEST_F(FormTest, RunShowsTheMainFormAndClosingItEndsTheProgram) {
  Form* main = nullptr;
  App().CreateForm(main);
  Trace trace;
  main->OnShow = [&] {
    trace.push_back("shown");
    Later([&] {
      trace.push_back("running");
      main->Close();
    });
  };
  EXPECT_EQ(App().Run(), 0);
  trace.push_back("returned");
  EXPECT_EQ(trace, (Trace{"shown", "running", "returned"}));
  EXPECT_TRUE(App().Terminated());
  EXPECT_EQ(App().Run(), 0) << "a terminated program does not run again";
}

TEST_F(FormTest, TitleBarCloseOfTheMainFormEndsTheProgram) {
  Form* main = nullptr;
  App().CreateForm(main);
  main->OnShow = [&] { Later([&] { formkit::WidgetOf(*main)->close(); }); };
  EXPECT_EQ(App().Run(), 0);
  EXPECT_TRUE(App().Terminated());
}

// The size of the buffer a form's window is painted into, once Qt has painted it on showing.
QSize PaintedBuffer(Form& form) {
  QWidget* window = formkit::WidgetOf(form)->window();
  const bool exposed = QTest::qWaitForWindowExposed(window);
  const bool painted = QTest::qWaitFor([window] {
    return window->backingStore() && window->backingStore()->size() == window->size();
  });
  EXPECT_TRUE(exposed && painted) << "the window was never painted at its size";
  return window->backingStore() ? window->backingStore()->size() : QSize();
}

// Counts the paint and focus events a widget receives.
class EventCount : public QObject {
 public:
  explicit EventCount(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;
  int focusIns = 0;
  int focusOuts = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::FocusIn) ++focusIns;
    if (event->type() == QEvent::FocusOut) ++focusOuts;
    return false;
  }
};

TEST_F(FormTest, GainingOrLosingTheFocusRepaintsNothing) {
  // A window draws no mark of the focus: repainting it on every change of the active
  // window would send every pixel of each screen to the display twice.
  Form form(64, 48);
  form.Show();
  ASSERT_EQ(PaintedBuffer(form), QSize(64, 48));
  QWidget* page = formkit::WidgetOf(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
  // Qt paints in the order the paints were asked for: once a paint asked for now has come,
  // every paint asked for before it has come too.
  const auto everyPaintAskedSoFarDone = [](QWidget* mark) {
    EventCount marks(mark);
    mark->update();
    return QTest::qWaitFor([&] { return marks.paints > 0; });
  };
  ASSERT_TRUE(everyPaintAskedSoFarDone(page)) << "the form was never painted";
  EventCount count(page);
  QWidget elsewhere;  // another program's window, as far as the form can tell
  elsewhere.resize(64, 48);
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  ASSERT_TRUE(QTest::qWaitFor([&] { return count.focusOuts == 1; })) << "the form never lost the focus";
  page->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return count.focusIns == 1; })) << "the form never took the focus back";
  ASSERT_TRUE(everyPaintAskedSoFarDone(&elsewhere)) << "the other window was never painted";
  EXPECT_EQ(count.focusOuts, 1);
  EXPECT_EQ(count.focusIns, 1);
  EXPECT_EQ(count.paints, 0);
}

// Hiding every window, or closing the last one, must not end the main loop: the next
// screen often hides the previous one before it shows.
TEST_F(FormTest, NoVisibleWindowIsNoReasonToQuit) {
  Form* main = nullptr;
  Form* other = nullptr;
  App().CreateForm(main);
  App().CreateForm(other);
  Trace trace;
  main->OnShow = [&] {
    Later([&] {
      other->Show();
      main->Hide();
      formkit::WidgetOf(*other)->close();  // the last visible window
      trace.push_back("all hidden");
      // Two turns of the loop: a quit Qt posted would have been handled by then.
      Later([&] {
        Later([&] {
          trace.push_back("still running");
          App().Terminate();
        });
      });
    });
  };
  EXPECT_EQ(App().Run(), 0);
  EXPECT_EQ(trace, (Trace{"all hidden", "still running"}));
  EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

struct Designed : Form {
  Designed() { OnCreate = [this] { created = true; }; }
  bool created = false;
};

// Looks, from OnCreate, at the reference CreateForm was given.
struct SelfChecking : Form {
  static inline SelfChecking** reference = nullptr;
  SelfChecking() { OnCreate = [this] { sawItself = reference && *reference == this; }; }
  bool sawItself = false;
};

TEST_F(FormTest, CreateFormStoresTheReferenceBeforeOnCreateAndTheFirstIsMain) {
  SelfChecking* first = nullptr;
  SelfChecking* second = nullptr;
  SelfChecking::reference = &first;
  App().CreateForm(first);
  SelfChecking::reference = &second;
  App().CreateForm(second);
  SelfChecking::reference = nullptr;
  EXPECT_TRUE(first->sawItself);
  EXPECT_TRUE(second->sawItself);
  EXPECT_EQ(App().MainForm(), first);
  ASSERT_EQ(KitTesting::Forms().size(), 2u);
  EXPECT_EQ(KitTesting::Forms()[1].get(), second);
}

TEST_F(FormTest, ScreenDensityIsThePlatforms) {
  EXPECT_EQ(Screen.PixelsPerInch(), 96);  // the offscreen platform's logical density
}

}  // namespace
}  // namespace formkit::test
