// On a display of twice the density (QT_SCALE_FACTOR=2) the windows keep their logical size
// and every picture is drawn at twice the pixels each way, its fills and lines on whole
// device pixels: nothing is blurred by scaling.
#include "game_fixture.h"

#include <QSet>

#include "screens/shared/palette.h"

class SharpnessTest : public GameTest {};

TEST_F(SharpnessTest, MapPictureHasTwiceThePixelsAndOnlyCleanColours) {
  // The map was drawn at start-up, before its window was ever shown.
  ASSERT_FALSE(formkit::WidgetOf(*FormMap)->isVisible());
  const QImage& map = formkit::KitTesting::Bitmap(FormMap->imgMap);
  EXPECT_EQ(FormMap->Width(), 640);
  EXPECT_EQ(map.width(), 2 * 616);
  EXPECT_EQ(map.height(), 2 * 456);
  EXPECT_DOUBLE_EQ(map.devicePixelRatio(), 2.0);

  // Outside the text there are only the three colours of a fresh map, never a blend.
  const QSet<QRgb> clean = {Rgb(Palette::White), Rgb(Palette::Black), Rgb(Palette::Pink)};
  int blended = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) blended += !clean.contains(map.pixel(x, y) | 0xFF000000);
  EXPECT_EQ(blended, 0);

  // The grid line at x = 154 covers exactly device columns 308 and 309.
  const QRgb black = Rgb(Palette::Black), white = Rgb(Palette::White);
  for (int y : {2, 3, 10, 11}) {
    EXPECT_EQ(map.pixel(307, y) | 0xFF000000, white);
    EXPECT_EQ(map.pixel(308, y) | 0xFF000000, black);
    EXPECT_EQ(map.pixel(309, y) | 0xFF000000, black);
    EXPECT_EQ(map.pixel(310, y) | 0xFF000000, white);
  }
  // The frame is two device pixels wide, the pink fill of square (0,0) starts right after
  // its two-pixel outline.
  EXPECT_EQ(map.pixel(1, 100) | 0xFF000000, black);
  EXPECT_EQ(map.pixel(2, 100) | 0xFF000000, white);
  EXPECT_EQ(map.pixel(25, 100) | 0xFF000000, black);
  EXPECT_EQ(map.pixel(26, 100) | 0xFF000000, Rgb(Palette::Pink));

  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(SharpnessTest, TextIsDrawnAtTheSameLogicalSizeOnADenserDisplay) {
  // 32 points at 96 pixels per inch, whatever the display: the same layout at twice the pixels.
  const std::string title = "Dark Ormel";
  formkit::DrawingCanvas& canvas = formWelcome->imgMess.Canvas();
  canvas.Font().SetName("Courier New");
  canvas.Font().SetSize(32);
  // Liberation Mono, standing in for Courier New, advances 0.6 em: 10 letters of 42.67 px.
  EXPECT_NEAR(canvas.TextWidth(title), 256, 2);
  EXPECT_NEAR(canvas.TextHeight(title), 48, 3);
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}
