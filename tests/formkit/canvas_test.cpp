// The canvas at a device pixel ratio of 1: shapes pixel by pixel, text, fonts, the bitmap.
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <ostream>
#include <set>
#include <utility>

#include "formkit/qt/qt_bridge.h"
#include "window_test.h"

namespace formkit::test {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

class CanvasTest : public WindowTest {
 protected:
  // An image of the given size on a form that is not shown.
  DrawingCanvas& CanvasOf(int width, int height) {
    image_.SetBounds(0, 0, width, height);
    return image_.Canvas();
  }
  const QImage& Bitmap() { return formkit::KitTesting::Bitmap(image_); }

  Form form_;
  Image image_{form_};
};

TEST_F(CanvasTest, BitmapIsMadeWhiteAtTheSizeOfFirstUseAndKept) {
  image_.SetBounds(0, 0, 30, 20);
  EXPECT_FALSE(image_.HasBitmap());
  DrawingCanvas& canvas = image_.Canvas();
  EXPECT_TRUE(image_.HasBitmap());
  image_.SetBounds(0, 0, 60, 50);
  EXPECT_EQ(&image_.Canvas(), &canvas);
  const QImage& bitmap = KitTesting::Bitmap(image_);
  EXPECT_EQ(bitmap.size(), QSize(30, 20));
  EXPECT_EQ(bitmap.devicePixelRatio(), 1.0);
  EXPECT_EQ(bitmap.logicalDpiX(), 96);
  EXPECT_EQ(bitmap.logicalDpiY(), 96);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(bitmap.pixelColor(x, y), kWhite) << x << "," << y;
}

struct RectangleCase {
  const char* what;
  int x1, y1, x2, y2;
  bool clearBrush;
  bool outline;  // Rectangle, or FillRect when false
};

std::ostream& operator<<(std::ostream& out, const RectangleCase& c) { return out << c.what; }

class RectangleTest : public CanvasTest, public ::testing::WithParamInterface<RectangleCase> {};

// Every pixel of the bitmap: the frame on the first and last column and row inside the
// rectangle, the fill inside it, white everywhere else.
TEST_P(RectangleTest, PaintsExactlyItsPixels) {
  const RectangleCase& c = GetParam();
  DrawingCanvas& canvas = CanvasOf(14, 12);
  canvas.Brush().SetColor(0x00FF00);
  if (c.clearBrush) canvas.Brush().SetStyle(BrushStyle::Clear);
  if (c.outline)
    canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
  else
    canvas.FillRect(c.x1, c.y1, c.x2, c.y2);
  const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
  const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
      QColor expected = kWhite;
      if (inside && c.outline && edge)
        expected = kBlack;
      else if (inside && !c.clearBrush)
        expected = QColor(0, 255, 0);
      ASSERT_EQ(Bitmap().pixelColor(x, y), expected) << c.what << " at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RectangleTest,
    ::testing::Values(RectangleCase{"rectangle", 2, 3, 9, 8, false, true},
                      RectangleCase{"corners swapped", 9, 8, 2, 3, false, true},
                      RectangleCase{"clear brush", 2, 3, 9, 8, true, true},
                      RectangleCase{"two by two", 4, 4, 6, 6, false, true},
                      RectangleCase{"fill", 2, 3, 9, 8, false, false},
                      RectangleCase{"fill with a clear brush", 2, 3, 9, 8, true, false},
                      RectangleCase{"clipped at the edge", 10, 8, 20, 20, false, true}));

struct LineCase {
  int x1, y1, x2, y2;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class LineTest : public CanvasTest, public ::testing::WithParamInterface<LineCase> {};

// One pixel per step along the longer axis, starting on the first point, never on the
// second, each within half a pixel of the ideal line.
TEST_P(LineTest, DrawsOnePixelPerStepWithoutTheEndPoint) {
  const LineCase& c = GetParam();
  DrawingCanvas& canvas = CanvasOf(20, 20);
  canvas.Line(c.x1, c.y1, c.x2, c.y2);
  std::set<std::pair<int, int>> black;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const QColor colour = Bitmap().pixelColor(x, y);
      ASSERT_TRUE(colour == kBlack || colour == kWhite) << x << "," << y;
      if (colour == kBlack) black.insert({x, y});
    }
  const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  EXPECT_EQ(int(black.size()), steps);
  EXPECT_TRUE(black.count({c.x1, c.y1}));
  EXPECT_FALSE(black.count({c.x2, c.y2}));
  for (const auto& [x, y] : black) {
    // Distance from the ideal line, measured along the shorter axis.
    if (std::abs(dx) >= std::abs(dy)) {
      EXPECT_LE(std::abs(c.y1 + double(x - c.x1) * dy / dx - y), 0.5) << x << "," << y;
    } else {
      EXPECT_LE(std::abs(c.x1 + double(y - c.y1) * dx / dy - x), 0.5) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest,
                         ::testing::Values(LineCase{1, 2, 9, 2}, LineCase{9, 2, 1, 2},
                                           LineCase{3, 1, 3, 15}, LineCase{3, 15, 3, 1},
                                           LineCase{0, 0, 10, 10}, LineCase{10, 0, 0, 10},
                                           LineCase{1, 1, 16, 6}, LineCase{15, 18, 12, 2}));

TEST_F(CanvasTest, LineToItselfDrawsNothing) {
  DrawingCanvas& canvas = CanvasOf(5, 5);
  canvas.Line(2, 2, 2, 2);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Bitmap().pixelColor(x, y), kWhite);
}

// A picture drawn over again after it has been shown: whatever the new drawing leaves out of
// the old one, and whatever it adds, shows; drawing it again as it stands changes nothing.
TEST_F(CanvasTest, EachDrawingAfterAShowingShowsAsDrawn) {
  DrawingCanvas& canvas = CanvasOf(10, 4);
  // Covers the picture in white, then fills one column of a colour.
  const auto draw = [&](int column, ColorRef colour) {
    canvas.Brush().SetColor(0xFFFFFF);
    canvas.Rectangle(0, 0, 10, 4);
    canvas.Brush().SetColor(colour);
    canvas.FillRect(column, 1, column + 1, 3);
  };
  const QColor red(255, 0, 0), blue(0, 0, 255);
  struct Showing {
    int column;
    ColorRef colour;
    QColor expected;
  };
  const Showing showings[] = {{2, 0x0000FF, red}, {2, 0x0000FF, red}, {5, 0x0000FF, red},
                              {5, 0xFF0000, blue}, {2, 0x0000FF, red}, {2, 0x0000FF, red}};
  for (const Showing& s : showings) {
    draw(s.column, s.colour);
    for (int x = 1; x < 9; ++x)
      ASSERT_EQ(Bitmap().pixelColor(x, 2), x == s.column ? s.expected : kWhite)
          << "column " << s.column << ", pixel " << x;
  }
  // A step added after the pixels were read lands on them, though what came before is the same.
  draw(2, 0x0000FF);
  ASSERT_EQ(Bitmap().pixelColor(2, 2), red);
  canvas.FillRect(7, 1, 8, 3);
  EXPECT_EQ(Bitmap().pixelColor(7, 2), red);
  EXPECT_EQ(Bitmap().pixelColor(2, 2), red);
}

// How near a pixel is to a colour, channel by channel.
int Distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
         std::abs(a.blue() - b.blue());
}

TEST_F(CanvasTest, TextOutPaintsTheCellOnlyWithASolidBrush) {
  const QColor blue(0, 0, 255), yellow(255, 255, 0), red(255, 0, 0);
  for (bool solid : {true, false}) {
    Form form;
    Image image(form);
    image.SetBounds(0, 0, 120, 60);
    DrawingCanvas& canvas = image.Canvas();
    canvas.Brush().SetColor(0xFF0000);  // blue background
    canvas.FillRect(0, 0, 120, 60);
    canvas.Brush().SetColor(0x00FFFF);  // yellow, solid again
    if (!solid) canvas.Brush().SetStyle(BrushStyle::Clear);
    canvas.Font().SetName("Liberation Mono");
    canvas.Font().SetSize(14);
    canvas.Font().SetColor(0x0000FF);  // red letters
    canvas.TextOut(10, 12, "Hg");
    const QRect cell(10, 12, canvas.TextWidth("Hg"), canvas.TextHeight("Hg"));
    ASSERT_GT(cell.width(), 10);
    ASSERT_GT(cell.height(), 10);

    const QImage& bitmap = KitTesting::Bitmap(image);
    int ink = 0, background = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 120; ++x) {
        const QColor colour = bitmap.pixelColor(x, y);
        if (!cell.contains(x, y)) {
          ASSERT_EQ(colour, blue) << "outside the cell at " << x << "," << y;
          continue;
        }
        if (Distance(colour, red) < 90) ++ink;
        if (colour == (solid ? yellow : blue)) ++background;
        ASSERT_NE(colour, solid ? blue : yellow) << "solid " << solid << " at " << x << "," << y;
      }
    }
    EXPECT_GT(ink, 20) << "solid " << solid;
    EXPECT_GT(background, cell.width() * cell.height() / 2) << "solid " << solid;
  }
}

TEST_F(CanvasTest, TextMeasuresAtNinetySixPixelsPerInch) {
  DrawingCanvas& canvas = CanvasOf(100, 100);
  canvas.Font().SetName("Liberation Mono");
  canvas.Font().SetSize(24);  // 32 pixels to the em at 96 per inch
  EXPECT_EQ(canvas.TextWidth(""), 0);
  EXPECT_EQ(canvas.TextHeight(""), canvas.TextHeight("Xg"));
  EXPECT_GE(canvas.TextHeight("X"), 32);
  EXPECT_LE(canvas.TextHeight("X"), 40);
  // A monospaced face: 0.6 em to a letter.
  EXPECT_NEAR(canvas.TextWidth("MMMMMMMMMM"), 192, 10);
  const int width = canvas.TextWidth("MMMMM");
  canvas.Font().SetSize(12);
  EXPECT_NEAR(canvas.TextWidth("MMMMM"), width / 2.0, 2);
}

TEST_F(CanvasTest, APositiveHeightIsTheCellHeightAtMost) {
  DrawingCanvas& canvas = CanvasOf(10, 10);
  canvas.Font().SetName("Liberation Mono");
  for (int pixels : {8, 12, 13, 17, 20, 31, 48}) {
    canvas.Font().SetHeight(pixels);
    const int cell = canvas.TextHeight("X");
    EXPECT_LE(cell, pixels) << pixels;
    EXPECT_GE(cell, pixels - 2) << pixels;
  }
  canvas.Font().SetSize(10);
  EXPECT_EQ(canvas.Font().Height(), 0);
  Form other;
  Image fresh(other);
  fresh.SetBounds(0, 0, 10, 10);
  fresh.Canvas().Font().SetName("Liberation Mono");
  fresh.Canvas().Font().SetSize(10);
  EXPECT_EQ(canvas.TextHeight("X"), fresh.Canvas().TextHeight("X"))
      << "a point size replaces the earlier height";
}

// The pixel size a height gives is the one walking down from the height finds: the
// largest whose cell fits, whichever face and height.
TEST_F(CanvasTest, AHeightGivesTheLargestPixelSizeWhoseCellFits) {
  const QImage device(10, 10, QImage::Format_RGB32);
  for (const char* face : {"Courier New", "Nimbus Mono PS", "Noto Sans Mono", "DejaVu Sans"}) {
    for (int height = 1; height <= 72; ++height) {
      FontSettings settings;
      settings.SetName(face);
      settings.SetHeight(height);
      QFont walked(QString::fromUtf8(face));
      int expected = height;
      for (; expected > 1; --expected) {
        walked.setPixelSize(expected);
        if (QFontMetrics(walked, &device).height() <= height) break;
      }
      EXPECT_EQ(ToQFont(settings, QFont(), &device).pixelSize(), expected) << face << " " << height;
    }
  }
}

// Courier New has no Braille; the font fallback draws the cells all the same.
TEST_F(CanvasTest, GlyphsTheFaceLacksComeFromAnotherFont) {
  DrawingCanvas& canvas = CanvasOf(80, 40);
  canvas.Font().SetName("Courier New");
  canvas.Font().SetSize(16);
  const std::string braille = "\xE2\xA0\xBF\xE2\xA3\xBF";  // two full Braille cells
  ASSERT_GT(canvas.TextWidth(braille), 10);
  canvas.TextOut(2, 2, braille);
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) dark += qGray(Bitmap().pixel(x, y)) < 128;
  EXPECT_GT(dark, 20);
}

TEST_F(CanvasTest, ImageShowsItsBitmapAtItsTopLeft) {
  Form form(100, 100);
  form.SetColor(0xFF0000);  // blue
  Image image(form);
  image.SetBounds(10, 20, 30, 30);
  QImage shot = formkit::WidgetOf(form)->grab().toImage();
  EXPECT_EQ(shot.pixelColor(15, 25), QColor(0, 0, 255)) << "no bitmap: the form shows";
  DrawingCanvas& canvas = image.Canvas();
  canvas.Brush().SetColor(0x0000FF);
  canvas.FillRect(0, 0, 5, 5);
  image.SetBounds(10, 20, 60, 60);  // the bitmap stays 30 by 30
  shot = formkit::WidgetOf(form)->grab().toImage();
  EXPECT_EQ(shot.pixelColor(10, 20), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(14, 24), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(15, 25), kWhite);
  EXPECT_EQ(shot.pixelColor(9, 19), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(45, 55), QColor(0, 0, 255)) << "nothing beyond the bitmap";
}

TEST_F(CanvasTest, DrawingSchedulesARepaintOfTheImage) {
  Form form(100, 100);
  Image image(form);
  image.SetBounds(0, 0, 50, 50);
  image.Canvas();
  form.Show();
  QCoreApplication::processEvents();  // the first paint is done
  int paints = 0;
  struct Counter : QObject {
    int& count;
    explicit Counter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  } counter(paints);
  formkit::WidgetOf(image)->installEventFilter(&counter);
  image.Canvas().Line(0, 0, 10, 10);
  QCoreApplication::processEvents();
  EXPECT_GE(paints, 1);
}

}  // namespace
}  // namespace formkit::test
