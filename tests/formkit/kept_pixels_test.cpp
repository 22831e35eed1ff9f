// How pictures are kept between showings: drawn on again as they stand, given back while put
// away and drawn again the same, and drawn ahead while put away in the pixels they hold.
#include <QPainter>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "formkit/qt/idle_work.h"
#include "window_test.h"

namespace formkit::test {
namespace {

// "same", or how many pixels differ and the first of them.
std::string Compare(const QImage& got, const QImage& want) {
  if (got.size() != want.size()) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (got.pixel(x, y) != want.pixel(x, y) && count++ == 0)
        first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                QColor(got.pixel(x, y)).name().toStdString() + " for " + QColor(want.pixel(x, y)).name().toStdString();
  return count ? std::to_string(count) + " pixels differ," + first : "same";
}

// Idle work waits for the window on view to be painted, though asked for before it shows;
// work forgotten never runs, and work asked for again replaces the owner's last.
TEST(IdleWork, RunsAfterTheWindowShownIsPaintedOncePerOwner) {
  struct Window : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  } window;
  window.resize(40, 30);
  std::string order;
  int paintsSeen = -1;
  const int first = 0, second = 0, third = 0;
  IdleQueue idle;
  idle.Add(&second, [&] { order += "replaced "; });
  idle.Add(&first, [&] {
    order += "first ";
    paintsSeen = window.paints;
  });
  idle.Add(&second, [&] { order += "second "; });
  idle.Add(&third, [&] { order += "forgotten "; });
  idle.Forget(&third);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paintsSeen >= 0; })) << "the work never ran";
  EXPECT_GE(paintsSeen, 1) << "the work ran before the window was painted";
  QTest::qWait(20);
  EXPECT_EQ(order, "first second ");
}

class KeptPixelsTest : public WindowTest {
 protected:
  static constexpr int kWidth = 120, kHeight = 360;
  // Draws a picture with what the game's pictures have: a cover, an outline, lines, text on
  // a clear brush and a solid one. (Text of the glyph cache's sizes: Qt's outlines of larger
  // text were seen to differ by a shade between two fresh pictures of the same steps, with a
  // window each, which says nothing of how pictures are kept.)
  static void Draw(DrawingCanvas& canvas, int variant) {
    canvas.Brush().SetColor(variant % 2 ? 0xFF8FFF : 0x000000);
    canvas.Rectangle(0, 0, kWidth, kHeight);
    canvas.Line(2, 80, 110, 5 + variant);
    canvas.Font().SetName("Liberation Mono");
    canvas.Font().SetColor(0xFFFFFF);
    canvas.Font().SetSize(9);
    canvas.TextOut(3, 3, "Ab\u2801\u2803" + std::to_string(variant));
    canvas.Brush().SetStyle(BrushStyle::Clear);
    canvas.Font().SetSize(20);
    canvas.Font().SetColor(0x33CC66);
    canvas.TextOut(4, 30, "Q" + std::to_string(variant));
  }
  // The same drawing on a picture that is never shown, nor put away: what the pixels must be.
  QImage Expected(const std::function<void(DrawingCanvas&)>& draw) {
    Form form;
    Image image(form);
    image.SetBounds(0, 0, kWidth, kHeight);
    draw(image.Canvas());
    return formkit::KitTesting::Bitmap(image).copy();
  }
  static QImage Shown(Image& image) {
    return formkit::WidgetOf(image)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

// A picture drawn on again as it stands (a square solved on the map) lands on the same
// pixels as a picture never shown that had every step at once; so does one put away, given
// back and shown again.
TEST_F(KeptPixelsTest, APictureDrawnOnInPartsAndPutAwayShowsTheSameAsOneDrawnAtOnce) {
  Form form, other, third;
  Image image(form);
  image.SetBounds(0, 0, kWidth, kHeight);
  Draw(image.Canvas(), 1);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(formkit::WidgetOf(form)->window()));
  EXPECT_EQ(Compare(Shown(image), Expected([](DrawingCanvas& c) { Draw(c, 1); })), "same");

  using Steps = std::function<void(DrawingCanvas&)>;
  const Steps aPart = [](DrawingCanvas& c) {
    c.Brush().SetColor(0x000000);
    c.FillRect(2, 50, 118, 75);
    c.Font().SetSize(12);
    c.Font().SetColor(0xFFFFFF);
    c.TextOut(4, 55, "\u2801\u2817\u280A\u2811\u280E aries");
    c.Brush().SetStyle(BrushStyle::Clear);
    c.Font().SetColor(0x1280F0);
    c.TextOut(4, 76, "Finale \u280F\u280A");
    c.Line(0, 98, 119, 92);
    c.Font().SetSize(20);
    c.TextOut(4, 120, "Jg\u283F");
  };
  const Steps anotherPart = [](DrawingCanvas& c) {
    c.Brush().SetColor(0xFFFFFF);
    c.Rectangle(10, 5, 110, 340);
    c.Font().SetSize(20);
    c.Font().SetColor(0x000000);
    c.TextOut(12, 300, "\u283Fy");
  };
  std::vector<Steps> drawn = {[](DrawingCanvas& c) { Draw(c, 1); }};
  const auto all = [&drawn](DrawingCanvas& c) {
    for (const Steps& s : drawn) s(c);
  };
  for (const auto& [name, steps] : {std::pair{"a part", aPart}, std::pair{"another part", anotherPart}}) {
    steps(image.Canvas());
    drawn.push_back(steps);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !KitTesting::WaitsToDraw(image); })) << name << ": never drawn";
    EXPECT_EQ(Compare(Shown(image), Expected(all)), "same") << name;
  }

  // Put away, then another window put away after it: the first, no longer the window hidden
  // last, gives its pixels back as a third shows, and draws them again the same when next shown.
  form.Hide();
  other.Show();
  EXPECT_TRUE(KitTesting::HoldsPixels(image)) << "the window hidden last gave its pixels back";
  other.Hide();
  third.Show();
  EXPECT_FALSE(KitTesting::HoldsPixels(image)) << "a picture put away, not hidden last, kept its pixels";
  third.Hide();
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(formkit::WidgetOf(form)->window()));
  EXPECT_EQ(Compare(Shown(image), Expected(all)), "same") << "given back and drawn again";
}

// A picture put away is drawn ahead in the pixels it holds, and shows what was drawn ahead; one
// without pixels takes no memory for it and draws when it is wanted.
TEST_F(KeptPixelsTest, APicturePutAwayIsDrawnAheadOnlyInThePixelsItHolds) {
  Form first, second, third;
  Image keeps(second), neverShown(third);
  for (Image* image : {&keeps, &neverShown}) {
    image->SetBounds(0, 0, kWidth, kHeight);
    Draw(image->Canvas(), 1);
  }
  second.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::HoldsPixels(keeps) && !KitTesting::WaitsToDraw(keeps); }));
  second.Hide();
  first.Show();  // the second window is now the one hidden last, and keeps its pixels
  Draw(keeps.Canvas(), 2);
  keeps.Canvas().DrawAhead();
  Draw(neverShown.Canvas(), 2);
  neverShown.Canvas().DrawAhead();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !KitTesting::WaitsToDraw(keeps); }))
      << "the picture put away was never drawn ahead";
  EXPECT_FALSE(KitTesting::HoldsPixels(neverShown)) << "a picture without pixels took memory to draw ahead";
  EXPECT_TRUE(KitTesting::WaitsToDraw(neverShown));

  first.Hide();
  second.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(formkit::WidgetOf(second)->window()));
  EXPECT_EQ(Compare(Shown(keeps), Expected([](DrawingCanvas& c) { Draw(c, 2); })), "same")
      << "shows what was drawn ahead";
}

}  // namespace
}  // namespace formkit::test
