// The real screens on a display scaled by QT_SCALE_FACTOR (one row per factor, set by CTest):
// each window is the 640 x 480 design enlarged by the factor, each picture fills it within
// its margins, and every line of a picture is one whole number of device pixels wide, the
// badge's bars and the map's grid evenly spaced.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "app/start_up.h"
#include "formkit/formkit.h"
#include "formkit/qt/qt_bridge.h"
#include "formkit/qt/qt_platform.h"
#include "formkit/qt/testing.h"
#include "screens/map/form_map.h"
#include "screens/shared/palette.h"
#include "screens/welcome/form_welcome.h"
#include "scripted_player.h"

namespace {

// What the game should show at each factor it is run at, in device pixels: the window, how
// many device pixels a picture pixel takes, the margin around the map's picture, and the
// distance between two of the badge's bars.
struct Row {
  double scale;        // QT_SCALE_FACTOR
  int width, height;   // the window
  int factor;          // device pixels per picture pixel
  int margin;
  int barSpacing;
};

constexpr Row kRows[] = {
    {1, 640, 480, 1, 12, 2},
    {1.25, 800, 600, 1, 15, 2},
    {1.5, 960, 720, 1, 18, 3},
    {1.75, 1120, 840, 1, 21, 3},
    {2, 1280, 960, 2, 24, 4},
};

QString ScaleHere() {
  return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR") : "1";
}

// The row of the factor this process runs at; none for a factor the table does not know.
const Row* RowHere() {
  bool parsed = false;
  const double scale = ScaleHere().toDouble(&parsed);
  if (!parsed) return nullptr;
  for (const Row& row : kRows)
    if (row.scale == scale) return &row;
  return nullptr;
}

QImage DevicePicture(formkit::Form* form) {
  form->Show();
  QImage picture = formkit::WidgetOf(*form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  picture.setDevicePixelRatio(1);
  form->Hide();
  return picture;
}

QRgb Rgb(formkit::ColorRef color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

struct PixelRun {
  QRgb colour;
  int start, length;
};

std::vector<PixelRun> RunsAlongRow(const QImage& image, int y, int x0, int x1) {
  std::vector<PixelRun> runs;
  for (int x = x0; x < x1; ++x) {
    const QRgb c = image.pixel(x, y) | 0xFF000000;
    if (!runs.empty() && runs.back().colour == c) ++runs.back().length;
    else runs.push_back({c, x, 1});
  }
  return runs;
}

std::vector<PixelRun> RunsAlongColumn(const QImage& image, int x, int y0, int y1) {
  return RunsAlongRow(image.transformed(QTransform().rotate(90)).mirrored(true, false), x, y0, y1);
}

class DensityTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The density is the display's, as in the program: no override.
    platform_ = std::make_unique<formkit::QtPlatform>();
    application_ = std::make_unique<formkit::Application>(*platform_);
    StartUp();
    const Row* row = RowHere();
    if (!row) FAIL() << "no row of expected sizes for QT_SCALE_FACTOR=" << ScaleHere().toStdString();
    e = *row;
  }
  void TearDown() override {
    player.On(formWelcome, "exit", [] { ScriptedPlayer::Key(formWelcome, Qt::Key_Escape); });
    player.Play();
    EXPECT_TRUE(formkit::Application::Instance().Terminated()) << "the game is still running";
    ASSERT_TRUE(player.Finished()) << player.Failure() << " " << player.NextStep();
  }
  Row e{};
  // The game's program, as the entry makes it.
  std::unique_ptr<formkit::QtPlatform> platform_;
  std::unique_ptr<formkit::Application> application_;
  ScriptedPlayer player;
};

TEST_F(DensityTest, MapIsTheDesignEnlargedWithEvenGridAndOneLineWidth) {
  const QImage window = DevicePicture(FormMap);
  ASSERT_EQ(window.width(), e.width);
  ASSERT_EQ(window.height(), e.height);
  const QRgb black = Rgb(Palette::Black), white = Rgb(Palette::White), cyan = Rgb(Palette::ScreenBackground);
  // The picture's frame one margin in from every edge: the margins are equal.
  const int midY = e.height * 3 / 7, midX = e.width * 3 / 7;
  const auto across = RunsAlongRow(window, midY, 0, e.width);
  const auto down = RunsAlongColumn(window, midX, 0, e.height);
  ASSERT_GE(across.size(), 3u);
  EXPECT_EQ(across.front().colour, cyan);
  EXPECT_EQ(across.front().length, e.margin);
  EXPECT_EQ(across.back().length, e.margin);
  EXPECT_EQ(down.front().length, e.margin);
  EXPECT_EQ(down.back().length, e.margin);
  // Every black line across the middle (frame, outlines, grid) is factor pixels wide, and
  // the grid lines, black between white, stand evenly.
  std::vector<int> grid;
  for (std::size_t i = 1; i + 1 < across.size(); ++i) {
    const PixelRun& r = across[i];
    if (r.colour != black || r.length > 4 * e.factor) continue;
    EXPECT_EQ(r.length, e.factor) << "line at x = " << r.start;
    if (across[i - 1].colour == white && across[i + 1].colour == white) grid.push_back(r.start);
  }
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid[1] - grid[0], grid[2] - grid[1]);
  EXPECT_EQ(grid[0] - e.margin, grid[1] - grid[0]) << "the first column is as wide as the rest";
}

TEST_F(DensityTest, BadgeBarsStandEvenlyAtTheirOwnDensity) {
  const QImage badge = formkit::KitTesting::Bitmap(formWelcome->imgBadge);
  EXPECT_EQ(badge.devicePixelRatio(), e.factor);
  const int side = formWelcome->imgBadge.Height();
  const int y = int(std::lround(side * 0.5)) * e.factor;
  std::vector<int> bars;
  for (const PixelRun& r : RunsAlongRow(badge, y, 0, badge.width()))
    if (r.colour == Rgb(Palette::Black)) {
      EXPECT_EQ(r.length, e.factor) << "bar at " << r.start;
      bars.push_back(r.start);
    }
  ASSERT_GT(bars.size(), 10u);
  std::map<int, int> gaps;
  for (std::size_t i = 1; i < bars.size(); ++i) ++gaps[bars[i] - bars[i - 1]];
  EXPECT_EQ(gaps[e.barSpacing], int(bars.size()) - 2) << "all but the one gap between the groups";
}

// Formkit: a picture never hides a panel made before it; pictures lie under the panels.
TEST(DensityStacking, APanelLiesOverAPictureThatReachesIntoIt) {
  formkit::QtPlatform platform;
  formkit::Application application(platform);
  formkit::Form form;
  formkit::Panel panel(form, "");
  panel.SetBounds(0, 40, 100, 40);
  panel.SetColor(0x00FF00);
  formkit::Image picture(form);
  picture.SetBounds(0, 0, 100, 60);
  picture.Canvas().Brush().SetColor(0x0000FF);
  picture.Canvas().FillRect(0, 0, 100, 60);
  form.Show();
  const QImage window = formkit::WidgetOf(form)->grab().toImage();
  const int factor = formkit::CurrentDensity().pictureFactor;  // device pixels per layout pixel
  EXPECT_EQ(window.pixel(50 * factor, 55 * factor) | 0xFF000000, qRgb(0, 255, 0));
  EXPECT_EQ(window.pixel(50 * factor, 20 * factor) | 0xFF000000, qRgb(255, 0, 0));
  form.Hide();
}

}  // namespace
