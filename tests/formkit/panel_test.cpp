// Panels, labels and controls: clicks, hover while disabled, painting, visibility, lifetime.
#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "window_test.h"

namespace formkit::test {
namespace {

class PanelTest : public WindowTest {};

TEST_F(PanelTest, ALeftClickFiresOnClickOnlyWhenEnabledAndReleasedInside) {
  const struct {
    bool enabled;
    Qt::MouseButton button;
    QPoint release;
    int expected;
  } cases[] = {
      {true, Qt::LeftButton, QPoint(20, 20), 1},
      {false, Qt::LeftButton, QPoint(20, 20), 0},
      {true, Qt::RightButton, QPoint(20, 20), 0},
      {true, Qt::LeftButton, QPoint(150, 150), 0},  // dragged off before letting go
  };
  for (const auto& c : cases) {
    Form form(200, 200);
    Panel panel(form, "go");
    panel.SetBounds(10, 10, 60, 40);
    panel.SetEnabled(c.enabled);
    int clicks = 0;
    panel.OnClick = [&] { ++clicks; };
    int formClicks = 0;
    form.OnClick = [&] { ++formClicks; };
    form.Show();
    QWindow* window = formkit::WidgetOf(form)->window()->windowHandle();
    QTest::mousePress(window, c.button, {}, QPoint(20, 20));
    QTest::mouseRelease(window, c.button, {}, c.release);
    EXPECT_EQ(clicks, c.expected) << "enabled " << c.enabled << " button " << c.button;
    EXPECT_EQ(formClicks, 0) << "a press on a panel is never the form's click";
  }
}

// The pointer's comings and goings light an enabled panel; a panel that takes no clicks hears
// nothing of them, as a disabled control does not (through Qt's own delivery of
// window-system pointer moves).
TEST_F(PanelTest, PointerComingAndGoingIsHeardOnlyWhileEnabled) {
  for (bool enabled : {true, false}) {
    Form form(200, 200);
    Panel panel(form, "hover");
    panel.SetBounds(50, 50, 60, 40);
    panel.SetEnabled(enabled);
    Trace trace;
    panel.OnMouseEnter = [&] { trace.push_back("enter"); };
    panel.OnMouseLeave = [&] { trace.push_back("leave"); };
    form.Show();
    QWindow* window = formkit::WidgetOf(form)->window()->windowHandle();
    QTest::mouseMove(window, QPoint(10, 10));
    QTest::mouseMove(window, QPoint(70, 60));
    QTest::mouseMove(window, QPoint(75, 65));
    QTest::mouseMove(window, QPoint(150, 150));
    EXPECT_EQ(trace, enabled ? (Trace{"enter", "leave"}) : Trace{}) << "enabled " << enabled;
    EXPECT_EQ(panel.Enabled(), enabled);
  }
}

// Clear disables itself under the pointer: its visit ends there, so it is not left lit with a
// grey caption. Enabled again under the resting pointer, it lights up at the pointer's next
// move over it.
TEST_F(PanelTest, DisabledUnderThePointerItGoesDarkAndLightsAgainAtTheNextMoveOnceEnabled) {
  Form form(200, 200);
  Panel panel(form, "clear");
  panel.SetBounds(50, 50, 60, 40);
  Trace trace;
  panel.OnMouseEnter = [&] { trace.push_back("enter"); };
  panel.OnMouseLeave = [&] { trace.push_back("leave"); };
  panel.OnClick = [&] { panel.SetEnabled(false); };
  form.Show();
  QWindow* window = formkit::WidgetOf(form)->window()->windowHandle();
  QTest::mouseMove(window, QPoint(10, 10));
  QTest::mouseMove(window, QPoint(70, 60));
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(70, 60));
  EXPECT_EQ(trace, (Trace{"enter", "leave"})) << "the click that disabled it";
  QTest::mouseMove(window, QPoint(72, 62));
  EXPECT_EQ(trace, (Trace{"enter", "leave"})) << "moves over a disabled panel";
  panel.SetEnabled(true);
  EXPECT_EQ(trace, (Trace{"enter", "leave"})) << "enabled, before the pointer moves";
  QTest::mouseMove(window, QPoint(74, 64));
  EXPECT_EQ(trace, (Trace{"enter", "leave", "enter"}));
  QTest::mouseMove(window, QPoint(150, 150));
  EXPECT_EQ(trace, (Trace{"enter", "leave", "enter", "leave"}));
}

// A window that hides under the pointer takes the pointer off its panels: a panel clicked
// to open another window modally is not still lit when its own window comes back.
TEST_F(PanelTest, HidingTheWindowIsThePointerLeavingItsPanel) {
  Form* form = nullptr;
  Form* other = nullptr;
  App().CreateForm(form);
  App().CreateForm(other);
  Panel panel(*form, "continue");
  panel.SetBounds(50, 50, 60, 40);
  Trace trace;
  panel.OnMouseEnter = [&] { trace.push_back("enter"); };
  panel.OnMouseLeave = [&] { trace.push_back("leave"); };
  panel.OnClick = [&] {
    form->Hide();
    QTimer::singleShot(0, [&] {
      trace.push_back("other shows");
      other->Close();
    });
    other->ShowModal();
    form->Show();
  };
  form->Show();
  // However the pointer's arrival was reported, Qt's own bookkeeping of it or not.
  QEnterEvent enter(QPointF(20, 10), QPointF(70, 60), QPointF(70, 60));
  QApplication::sendEvent(formkit::WidgetOf(panel), &enter);
  QTest::mouseClick(formkit::WidgetOf(panel), Qt::LeftButton, {}, QPoint(20, 10));
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "enter");
  EXPECT_EQ(trace[1], "leave") << "the panel's window hid before the other window showed";
  EXPECT_EQ(trace[2], "other shows");
}

// The colour fills the whole inside of the bevel; the caption is drawn over it, greyed
// when the panel takes no clicks.
TEST_F(PanelTest, PaintsItsColourBevelAndCaption) {
  Form form(200, 200);
  form.Font().SetName("Liberation Sans");
  form.Font().SetSize(20);
  Panel panel(form);
  panel.SetBounds(0, 0, 120, 60);
  panel.SetColor(0xFFFFFF);
  panel.SetColor(0x0000FF);
  const QImage plain = formkit::WidgetOf(panel)->grab().toImage();
  EXPECT_EQ(plain.pixelColor(60, 30), QColor(255, 0, 0));
  EXPECT_EQ(plain.pixelColor(4, 4), QColor(255, 0, 0));
  EXPECT_NE(plain.pixelColor(0, 30), QColor(255, 0, 0)) << "the bevel";

  // Darkest pixel of the caption: black-ish when enabled, clearly lighter when disabled.
  panel.SetColor(0xFFFFFF);
  panel.SetCaption("WWW");
  auto darkest = [&] {
    const QImage shot = formkit::WidgetOf(panel)->grab().toImage();
    int value = 255;
    for (int y = 8; y < 52; ++y)
      for (int x = 8; x < 112; ++x) value = std::min(value, qGray(shot.pixel(x, y)));
    return value;
  };
  const int enabledInk = darkest();
  panel.SetEnabled(false);
  const int disabledInk = darkest();
  EXPECT_LT(enabledInk, 60);
  EXPECT_GT(disabledInk, enabledInk + 60);
  EXPECT_LT(disabledInk, 255) << "the caption is still drawn";
  EXPECT_EQ(panel.Caption(), "WWW");
}

TEST_F(PanelTest, ControlsTakeNoFocusAndKeepTheirPlace) {
  Form form;
  Panel panel(form);
  Image image(form);
  panel.SetBounds(5, 6, 70, 80);
  image.SetLeft(11);
  image.SetTop(12);
  image.SetWidth(13);
  image.SetHeight(14);
  EXPECT_EQ(formkit::WidgetOf(panel)->geometry(), QRect(5, 6, 70, 80));
  EXPECT_EQ(formkit::WidgetOf(image)->geometry(), QRect(11, 12, 13, 14));
  EXPECT_EQ(QRect(image.Left(), image.Top(), image.Width(), image.Height()), QRect(11, 12, 13, 14));
  EXPECT_EQ(formkit::WidgetOf(panel)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(formkit::WidgetOf(image)->focusPolicy(), Qt::NoFocus);
  panel.SetCursor(Cursor::HandPoint);
  EXPECT_EQ(formkit::WidgetOf(panel)->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(PanelTest, LabelsAreHiddenUnlessAskedAndControlsShowWithTheirForm) {
  Form form;
  Label hidden(form, "kept");
  Label shown(form, "seen", true);
  Panel panel(form);
  EXPECT_FALSE(hidden.Visible());
  EXPECT_TRUE(shown.Visible());
  EXPECT_TRUE(panel.Visible()) << "visible with its form, though the form is not shown yet";
  EXPECT_EQ(hidden.Caption(), "kept");
  form.Show();
  EXPECT_FALSE(formkit::WidgetOf(hidden)->isVisible());
  EXPECT_TRUE(formkit::WidgetOf(shown)->isVisible());
  EXPECT_TRUE(formkit::WidgetOf(panel)->isVisible());
  Panel late(form);  // made on a form already on screen
  EXPECT_TRUE(formkit::WidgetOf(late)->isVisible());
  hidden.SetCaption("changed");
  EXPECT_EQ(hidden.Caption(), "changed");
  panel.SetVisible(false);
  EXPECT_FALSE(panel.Visible());
}

TEST_F(PanelTest, AControlAndItsFormMayGoInEitherOrder) {
  auto form = std::make_unique<Form>();
  auto panel = std::make_unique<Panel>(*form, "first");
  auto image = std::make_unique<Image>(*form);
  const int children = formkit::WidgetOf(*form)->findChildren<QWidget*>().size();
  panel.reset();
  EXPECT_EQ(formkit::WidgetOf(*form)->findChildren<QWidget*>().size(), children - 1);
  form.reset();  // takes the image's widget with it
  image.reset();  // and the image must not delete it again
  SUCCEED();
}

}  // namespace
}  // namespace formkit::test
