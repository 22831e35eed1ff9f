// How pictures are kept between showings: packed to three bytes a pixel once drawn and the
// program idle, unpacked the same to be drawn on again, and drawn ahead while put away.
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "formkit/idle_work.h"
#include "formkit/pixel_pages.h"
#include "window_test.h"

namespace formkit::test {
namespace {

// Opaque pixels of every kind, so that a byte out of place shows.
QImage Noise(int width, int height, quint32 seed) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
  return image;
}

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

struct Size {
  int width, height;
};

class PixelPagesTest : public ::testing::TestWithParam<Size> {};

// Packing and unpacking move the pixels within the same pages, the first front to back, the
// second back to front; rows of three bytes a pixel are padded to four bytes, so widths of
// every remainder are tried, and a picture the game's size at three device pixels a pixel.
TEST_P(PixelPagesTest, PackingAndUnpackingKeepEveryPixel) {
  const auto [width, height] = GetParam();
  const QImage expected = Noise(width, height, width * 7919 + height);
  QImage image;
  PixelPages pages(image);
  pages.Make(width, height);
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.format(), QImage::Format_RGB32);
  image.setDevicePixelRatio(3);
  for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), expected.constScanLine(y), width * 4);

  for (int round = 1; round <= 2; ++round) {
    const uchar* where = image.constBits();
    pages.Pack();
    ASSERT_TRUE(pages.Packed()) << "round " << round;
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.constBits(), where) << "packed in place";
    EXPECT_EQ(image.bytesPerLine() % 4, 0);
    EXPECT_EQ(image.devicePixelRatio(), 3.0);
    ASSERT_EQ(image.convertToFormat(QImage::Format_RGB32), expected) << "packed, round " << round;
    pages.Unpack();
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image, expected) << "unpacked, round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, PixelPagesTest,
                         ::testing::Values(Size{1, 1}, Size{1, 5}, Size{2, 3}, Size{3, 4}, Size{5, 2},
                                           Size{7, 9}, Size{640, 480}, Size{1872, 1344}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(PixelPages, APictureWhosePixelsAreHeldElsewhereStaysAsItIs) {
  QImage image;
  PixelPages pages(image);
  pages.Make(9, 4);
  image.fill(QColor(10, 200, 30));
  const QImage held = image;  // shares the pages
  pages.Pack();
  EXPECT_FALSE(pages.Packed());
  EXPECT_EQ(held.pixelColor(8, 3), QColor(10, 200, 30));
  QImage detached = held.copy();
  EXPECT_EQ(image, detached);
}

// Idle work waits for the window on view to be painted, though asked for before it shows.
TEST(IdleWork, RunsAfterTheWindowShownIsPaintedAndMemoryGivenBackFirst) {
  struct Window : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  } window;
  window.resize(40, 30);
  std::string order;
  int paintsSeen = -1;
  const int first = 0, second = 0, third = 0;
  WhenIdle(&first, IdleWork::TakesMemory, [&] {
    order += "takes ";
    paintsSeen = window.paints;
  });
  WhenIdle(&second, IdleWork::GivesMemoryBack, [&] { order += "gives "; });
  WhenIdle(&third, IdleWork::GivesMemoryBack, [&] { order += "forgotten "; });
  ForgetIdleWork(&third);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return paintsSeen >= 0; })) << "the work never ran";
  EXPECT_GE(paintsSeen, 1) << "the work ran before the window was painted";
  EXPECT_EQ(order, "gives takes ");
}

class KeptPixelsTest : public BothWindowModesTest {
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
  // The same drawing on a picture that is never shown, nor packed: what the pixels must be.
  QImage Expected(const std::function<void(DrawingCanvas&)>& draw) {
    Form form;
    Image image(form);
    image.SetBounds(0, 0, kWidth, kHeight);
    draw(image.Canvas());
    return image.Canvas().Bitmap().copy();
  }
  static QImage Shown(Image& image) {
    return image.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_P(KeptPixelsTest, APictureIsPackedOnceDrawnAndShowsAndDrawsOnTheSame) {
  Form form;
  Image image(form);
  image.SetBounds(0, 0, kWidth, kHeight);
  Draw(image.Canvas(), 1);
  form.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::KeepsPixelsPacked(image); }))
      << "the picture was never packed";
  const QImage once = Expected([](DrawingCanvas& c) { Draw(c, 1); });
  EXPECT_EQ(Compare(Shown(image), once), "same") << "painted again from its packed pixels";

  // Drawn on while packed, and again (kept unpacked then, as drawn in parts): lands on the
  // same pixels as on a picture never packed.
  using Steps = std::function<void(DrawingCanvas&)>;
  const Steps onPacked = [](DrawingCanvas& c) {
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
  const Steps onKeptUnpacked = [](DrawingCanvas& c) {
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
  for (const auto& [name, steps] : {std::pair{"on packed pixels", onPacked}, std::pair{"on pixels kept unpacked", onKeptUnpacked}}) {
    steps(image.Canvas());
    drawn.push_back(steps);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::HoldsPixels(image) && !KitTesting::WaitsToDraw(image); }))
        << name << ": the picture was never drawn on";
    EXPECT_EQ(Compare(Shown(image), Expected(all)), "same") << name;
  }
  EXPECT_EQ(Compare(image.Canvas().Bitmap(), Expected(all)), "same") << "read back unpacked";
  EXPECT_EQ(image.Canvas().Bitmap().format(), QImage::Format_RGB32);
}

// The picture last drawn on in parts (as the map is, a square at a time) is kept unpacked,
// ready for the next part; the others, drawn whole each time, are packed. Windows taking turns
// convert nothing; a picture put away is drawn ahead only in the pixels it holds.
TEST_P(KeptPixelsTest, APictureDrawnInPartsIsKeptUnpackedAndAPicturePutAwayIsDrawnAhead) {
  Form first, second, third;
  Image inParts(first), whole(second), neverShown(third);
  for (Image* image : {&inParts, &whole, &neverShown}) {
    image->SetBounds(0, 0, kWidth, kHeight);
    Draw(image->Canvas(), 1);
  }
  const auto unpacked = [](const Image& image) {
    return KitTesting::HoldsPixels(image) && !KitTesting::KeepsPixelsPacked(image) && !KitTesting::WaitsToDraw(image);
  };
  first.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::KeepsPixelsPacked(inParts); })) << "drawn whole: packed";
  inParts.Canvas().Brush().SetColor(0x0000FF);
  inParts.Canvas().FillRect(10, 10, 30, 30);
  ASSERT_TRUE(QTest::qWaitFor([&] { return unpacked(inParts); })) << "drawn in parts: kept unpacked";

  first.Hide();
  second.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return KitTesting::KeepsPixelsPacked(whole) && unpacked(inParts); }))
      << "another picture drawn: the one drawn in parts was not unpacked again after";
  for (int turn = 0; turn < 3; ++turn) {
    second.Hide();
    first.Show();
    QTest::qWait(20);
    first.Hide();
    second.Show();
    QTest::qWait(20);
    ASSERT_TRUE(unpacked(inParts) && KitTesting::KeepsPixelsPacked(whole)) << "windows taking turns converted pixels";
  }

  second.Hide();
  first.Show();  // the second window is now the one hidden last, and keeps its pixels
  Draw(whole.Canvas(), 2);
  whole.Canvas().DrawAhead();
  Draw(neverShown.Canvas(), 2);
  neverShown.Canvas().DrawAhead();
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return !KitTesting::WaitsToDraw(whole) && KitTesting::KeepsPixelsPacked(whole) && unpacked(inParts);
  })) << "the picture put away was never drawn ahead and packed, with the other unpacked again";
  EXPECT_FALSE(KitTesting::HoldsPixels(neverShown)) << "a picture without pixels took memory to draw ahead";
  EXPECT_TRUE(KitTesting::WaitsToDraw(neverShown));

  first.Hide();
  second.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second.Widget()->window()));
  EXPECT_FALSE(KitTesting::WaitsToDraw(whole));
  EXPECT_EQ(Compare(Shown(whole), Expected([](DrawingCanvas& c) { Draw(c, 2); })), "same")
      << "shows what was drawn ahead";
}

// At most one picture holds four bytes a pixel at a time: before one takes them (to be drawn
// on, or read), the others are packed, whether or not the program was idle in between.
TEST_P(KeptPixelsTest, APictureTakingMemoryHasTheOthersPackedFirst) {
  Form form;
  Image first(form), second(form);
  first.SetBounds(0, 0, kWidth, kHeight);
  second.SetBounds(0, 0, kWidth, kHeight);
  Draw(first.Canvas(), 1);
  Draw(second.Canvas(), 2);
  first.Canvas().Bitmap();
  ASSERT_TRUE(KitTesting::HoldsPixels(first) && !KitTesting::KeepsPixelsPacked(first));
  second.Canvas().Bitmap();
  EXPECT_TRUE(KitTesting::KeepsPixelsPacked(first)) << "reading the second left the first unpacked";
  Draw(first.Canvas(), 3);
  first.Canvas().Bitmap();
  EXPECT_TRUE(KitTesting::KeepsPixelsPacked(second)) << "drawing on the first left the second unpacked";
  EXPECT_EQ(Compare(first.Canvas().Bitmap(), Expected([](DrawingCanvas& c) { Draw(c, 3); })), "same");
}

INSTANTIATE_TEST_SUITE_P(NativeAndShared, KeptPixelsTest, ::testing::Bool(), BothWindowModesTest::ModeName);

}  // namespace
}  // namespace formkit::test
