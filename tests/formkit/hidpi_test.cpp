// The canvas at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): twice the device pixels,
// every logical pixel a solid 2x2 block, text the same logical size as at a ratio of 1.
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include "window_test.h"

namespace formkit::test {
namespace {

class HiDpiTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(formkit::WidgetOf(form_)->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  }
  Form form_;
};

TEST_F(HiDpiTest, WindowsKeepTheirLogicalSize) {
  EXPECT_EQ(form_.Width(), 640);
  EXPECT_EQ(form_.Height(), 480);
  form_.Show();
  EXPECT_EQ(formkit::WidgetOf(form_)->grab().toImage().size(), QSize(1280, 960));
}

TEST_F(HiDpiTest, BitmapHasTwiceTheDevicePixelsAndStillNinetySixDpi) {
  Image image(form_);
  image.SetBounds(0, 0, 30, 20);
  const QImage& bitmap = formkit::KitTesting::Bitmap(image);
  EXPECT_EQ(bitmap.size(), QSize(60, 40));
  EXPECT_EQ(bitmap.devicePixelRatio(), 2.0);
  EXPECT_EQ(bitmap.deviceIndependentSize(), QSizeF(30, 20));
  EXPECT_EQ(bitmap.logicalDpiY(), 96);
}

// Every device pixel is exactly white, black or the fill, and equals the other three of
// its 2x2 block: nothing blurred, nothing half a logical pixel off.
TEST_F(HiDpiTest, ShapesLandOnWholeDevicePixels) {
  Image image(form_);
  image.SetBounds(0, 0, 24, 20);
  DrawingCanvas& canvas = image.Canvas();
  canvas.Brush().SetColor(0x3366CC);
  canvas.Rectangle(3, 4, 13, 11);
  canvas.Line(1, 18, 22, 13);
  canvas.Line(20, 0, 20, 9);
  canvas.FillRect(15, 12, 18, 14);
  const QImage& bitmap = KitTesting::Bitmap(image);
  const QColor white(255, 255, 255), black(0, 0, 0), fill(0xCC, 0x66, 0x33);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 48; ++x) {
      const QColor colour = bitmap.pixelColor(x, y);
      ASSERT_TRUE(colour == white || colour == black || colour == fill) << x << "," << y;
      ASSERT_EQ(colour, bitmap.pixelColor(x & ~1, y & ~1)) << x << "," << y;
    }
  }
  // The rectangle's frame in logical pixels: first column 3, last column 12.
  EXPECT_EQ(bitmap.pixelColor(2 * 3, 2 * 6), black);
  EXPECT_EQ(bitmap.pixelColor(2 * 12 + 1, 2 * 6 + 1), black);
  EXPECT_EQ(bitmap.pixelColor(2 * 13, 2 * 6), white);
  EXPECT_EQ(bitmap.pixelColor(2 * 8, 2 * 7), fill);
  EXPECT_EQ(bitmap.pixelColor(2 * 20, 2 * 8), black);
  EXPECT_EQ(bitmap.pixelColor(2 * 20, 2 * 9), white) << "the line's end point";
}

// Four bytes a pixel or three, the picture is the same, and its shapes are the pixels Qt's
// own fills give at this ratio: a fill clipped at the picture's edge, a frame, straight and
// slanted lines, a colour whose red and blue differ; then black text over it.
TEST_F(HiDpiTest, EitherWayOfHoldingPixelsHoldsTheSamePicture) {
  QImage expected(48, 40, QImage::Format_RGB32);
  expected.setDevicePixelRatio(2);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.fillRect(QRect(15, 12, 30, 30), QColor(0xCC, 0x66, 0x33));
    painter.fillRect(QRect(3, 4, 10, 7), Qt::black);
    painter.fillRect(QRect(4, 5, 8, 5), QColor(0xCC, 0x66, 0x33));
    painter.fillRect(QRect(20, 0, 1, 9), Qt::black);
    painter.fillRect(QRect(1, 18, 1, 1), Qt::black);
    painter.fillRect(QRect(2, 18, 1, 1), Qt::black);
  }
  for (const PixelStorage storage : {PixelStorage::FourBytes, PixelStorage::ThreeBytes}) {
    const char* const name = storage == PixelStorage::FourBytes ? "four bytes" : "three bytes";
    Image image(form_);
    image.SetPixelStorage(storage);
    image.SetBounds(0, 0, 24, 20);
    DrawingCanvas& canvas = image.Canvas();
    canvas.Brush().SetColor(0x3366CC);
    canvas.FillRect(15, 12, 45, 42);
    canvas.Rectangle(3, 4, 13, 11);
    canvas.Line(20, 0, 20, 9);
    canvas.Line(1, 18, 3, 18);
    EXPECT_EQ(KitTesting::Bitmap(image).convertToFormat(QImage::Format_RGB32), expected) << name;

    canvas.Font().SetName("Liberation Mono");
    canvas.Font().SetSize(14);
    canvas.Brush().SetStyle(BrushStyle::Clear);
    canvas.TextOut(2, 2, "Ab");
    QImage withText = expected.copy();
    {
      QPainter painter(&withText);
      QFont font("Liberation Mono");
      font.setPointSize(14);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QPoint(2, 2 + QFontMetrics(font, &withText).ascent()), "Ab");
    }
    EXPECT_EQ(KitTesting::Bitmap(image).convertToFormat(QImage::Format_RGB32), withText) << name;
  }
}

// The ink of "H" from top to bottom, in rows of the image.
int InkHeight(const QImage& image) {
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        if (top < 0) top = y;
        bottom = y;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

// 32 points is 42.67 logical pixels to the em whatever the ratio: compare with the same
// text drawn by Qt on a plain 96-dpi image at a ratio of 1.
TEST_F(HiDpiTest, ThirtyTwoPointTextHasTheSameLogicalSizeAsAtRatioOne) {
  Image image(form_);
  image.SetBounds(0, 0, 120, 80);
  DrawingCanvas& canvas = image.Canvas();
  canvas.Font().SetName("Liberation Mono");
  canvas.Font().SetSize(32);
  canvas.TextOut(4, 4, "H");

  QImage reference(120, 80, QImage::Format_RGB32);
  reference.setDotsPerMeterX(3780);
  reference.setDotsPerMeterY(3780);
  reference.fill(Qt::white);
  QFont font("Liberation Mono");
  font.setPointSize(32);
  {
    QPainter painter(&reference);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 4 + QFontMetrics(font, &reference).ascent()), "H");
  }
  const int referenceInk = InkHeight(reference);
  ASSERT_GT(referenceInk, 20);
  EXPECT_NEAR(InkHeight(KitTesting::Bitmap(image)), 2 * referenceInk, 2);
  EXPECT_EQ(canvas.TextHeight("H"), QFontMetrics(font, &reference).height());
  EXPECT_EQ(canvas.TextWidth("H"), QFontMetrics(font, &reference).horizontalAdvance("H"));
}

// Qt's own raised frame, as Qt's style paints it, over a fill.
class QtRaisedFrame : public QFrame {
 public:
  explicit QtRaisedFrame(QColor fill) : fill_(fill) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    drawFrame(&painter);
  }

 private:
  QColor fill_;
};

// A panel's bevel is the toolkit's raised bevel, pixel for pixel, whatever the panel's size.
TEST_F(HiDpiTest, APanelsBevelHasThePixelsOfQtsOwnRaisedFrame) {
  ASSERT_EQ(QApplication::style()->name(), "fusion") << "the style these tests run with";
  QPalette palette = formkit::WidgetOf(form_)->palette();
  palette.setColor(QPalette::Light, QColor(255, 0, 0));
  palette.setColor(QPalette::Dark, QColor(0, 0, 255));
  for (const QSize size : {QSize(120, 60), QSize(33, 18), QSize(7, 5)}) {
    Panel panel(form_);
    panel.SetBounds(3, 5, size.width(), size.height());
    panel.SetColor(0x00FF00);
    formkit::WidgetOf(panel)->setPalette(palette);
    QtRaisedFrame reference(QColor(0, 255, 0));
    reference.setPalette(palette);
    reference.resize(size);
    const QImage shot = formkit::WidgetOf(panel)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), 2 * size);
    const QImage expected = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot, expected) << size.width() << " x " << size.height();
  }
}

using HiDpiPutAwayTest = WindowTest;

// Of the windows put away, only the one hidden last keeps its pictures' pixels in memory.
// The others give them back, and when shown again show exactly the pixels they had, with
// what was drawn on them while away.
TEST_F(HiDpiPutAwayTest, APicturePutAwayGivesItsPixelsBackAndShowsTheSameAgain) {
  Form first, second, third;
  ASSERT_EQ(formkit::WidgetOf(first)->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  Image image(first);
  image.SetBounds(2, 3, 60, 40);
  DrawingCanvas& canvas = image.Canvas();
  canvas.Brush().SetColor(0x3366CC);
  canvas.Rectangle(0, 0, 60, 40);
  canvas.Line(1, 38, 58, 2);
  canvas.Font().SetName("Liberation Mono");
  canvas.Font().SetSize(14);
  canvas.Brush().SetStyle(BrushStyle::Clear);
  canvas.TextOut(4, 4, "Ab");
  first.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::HoldsPixels(image); }))
      << "the picture was never painted";
  QImage expected = KitTesting::Bitmap(image).copy();

  first.Hide();
  second.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(formkit::WidgetOf(second)->window()));
  EXPECT_TRUE(KitTesting::HoldsPixels(image)) << "the window hidden last keeps its pixels";
  // Drawn while away: shows when the window is back.
  canvas.Brush().SetColor(0x0000FF);
  canvas.FillRect(40, 25, 50, 31);
  QPainter(&expected).fillRect(QRect(40, 25, 10, 6), QColor(255, 0, 0));
  second.Hide();
  third.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(formkit::WidgetOf(third)->window()));
  EXPECT_FALSE(KitTesting::HoldsPixels(image)) << "a window hidden before the last gives them back";

  third.Hide();
  first.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::HoldsPixels(image); }))
      << "the picture was never painted again";
  EXPECT_EQ(KitTesting::Bitmap(image), expected);
  EXPECT_EQ(formkit::WidgetOf(image)->grab().toImage().convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32))
      << "the window shows the picture as it was";
}

}  // namespace
}  // namespace formkit::test
