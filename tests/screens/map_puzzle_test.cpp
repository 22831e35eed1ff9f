// The map and puzzle pictures at 96 pixels per inch, checked pixel by pixel at the places
// their layouts give, while the real game is played.
#include "game_fixture.h"
#include "reference_picture.h"

#include <array>
#include <set>

#include "formkit/qt/testing.h"
#include "game/catalogue.h"
#include "screens/shared/palette.h"

namespace {
const QImage& MapPicture() { return formkit::KitTesting::Bitmap(FormMap->imgMap); }
const QImage& PuzzlePicture() { return formkit::KitTesting::Bitmap(formMain->imgMain); }

// Counts the pixels of a region (logical coordinates, right/bottom exclusive) that pass.
template <class Test>
int CountPixels(const QImage& picture, QRect region, Test test) {
  int count = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) count += test(GameTest::PixelAt(picture, x, y));
  return count;
}

bool Bluish(QRgb p) { return qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100; }
bool Greenish(QRgb p) { return qGreen(p) > 80 && qRed(p) < 60 && qBlue(p) < 60; }
bool Reddish(QRgb p) { return qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100; }
bool NotBlack(QRgb p) { return (p & 0xFFFFFF) != 0; }

// What each square reveals once solved, in reading order: together "Power is restored".
const std::array<const char*, 12> kFragments = {"Po", "w", "e", "r", "", "i", "s", "", "re", "st", "or", "ed"};

// The 616 x 456 map after the first `solved` squares of a fresh board, as its rules draw it:
// a framed white picture cut into 154 x 152 cells; in each, a square inset 12 pixels, white
// when solved, pink when open (the next one, or a neighbour right of or below a solved one),
// black when locked; grid lines between the cells; each solved square's fragment centred in
// its cell in "Courier New" at 60 points.
QImage ExpectedMap(int solved) {
  return ReferencePicture(616, 456, [solved](Reference& picture) {
    constexpr int kCol = 154, kRow = 152, kInset = 12;
    const auto level = [](int c, int r) { return r * 4 + c; };
    const QColor white = Qt::white, pink(255, 128, 255), black = Qt::black;
    picture.FramedBox(0, 0, 616, 456, white);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) {
        const int n = level(c, r);
        const bool open = n == solved || (c > 0 && level(c - 1, r) < solved) || (r > 0 && level(c, r - 1) < solved);
        picture.FramedBox(c * kCol + kInset, r * kRow + kInset, (c + 1) * kCol - kInset, (r + 1) * kRow - kInset,
                          n < solved ? white : open ? pink : black);
      }
    // Grid lines between the cells, from edge to edge of the picture.
    for (int j = 1; j <= 3; ++j) picture.LineBetween({j * kCol, 0}, {j * kCol, 455});
    for (int k = 1; k <= 2; ++k) picture.LineBetween({0, k * kRow}, {615, k * kRow});
    const QFont font = FontOf("Courier New", 60);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r)
        if (const QString text = QString::fromUtf8(kFragments[level(c, r)]); level(c, r) < solved) {
          picture.Text(c * kCol + CentredIn(kCol, picture.TextWidth(font, text)),
                       r * kRow + CentredIn(kRow, picture.CellHeight(font)), font, black, text);
        }
  });
}

// The 616 x 456 puzzle picture of a level, as its rules draw it: black (white for the finale)
// inside a black outline; the seven lines left-aligned 24 pixels in, in "Courier New" at 32
// points, line n's top at n x 12 + (n - 1) x h with h the height of the top line, so a line
// keeps its place when the lines above it are empty. Riddles are white; the finale's lines
// are blue, green, red, blue, green, red, blue.
QImage ExpectedPuzzle(std::int32_t level) {
  return ReferencePicture(616, 456, [level](Reference& picture) {
    const bool finale = level == 13;
    picture.FramedBox(0, 0, 616, 456, finale ? Qt::white : Qt::black);
    const QFont font = FontOf("Courier New", 32);
    const PuzzleText& lines = PuzzleLines(level);
    const int h = picture.CellHeight(font);
    const QColor finaleInks[] = {QColor(0, 0, 255), QColor(0, 128, 0), QColor(255, 0, 0)};
    for (int n = 1; n <= 7; ++n)
      picture.Text(24, n * 12 + (n - 1) * h, font, finale ? finaleInks[(n - 1) % 3] : Qt::white,
                   QString::fromStdString(lines[n - 1]));
  });
}
}  // namespace

// Every square's fragment, drawn in its own square as it is solved: after each answer the map
// is exactly the picture of that many squares solved, and the last one reads
// "Power is restored" across the board, with the squares of levels 4 and 7 blank.
TEST_F(GameTest, EveryFragmentStandsCentredInItsOwnSquareUntilTheMapReadsPowerIsRestored) {
  std::string sentence;
  for (const char* fragment : kFragments) sentence += fragment;
  ASSERT_EQ(sentence, "Powerisrestored");
  WalkToTheMap();
  for (std::int32_t level = 0; level < RiddleCount; ++level) {
    if (level != 11)
      player.On(FormMap, "map with " + std::to_string(level) + " solved", [level] {
        EXPECT_EQ(DifferingPixels(MapPicture(), ExpectedMap(level)), 0) << level << " squares solved";
        ScriptedPlayer::Key(FormMap, Qt::Key_Space);
      });
    player.On(formMain, "riddle " + std::to_string(level), [level] {
      ScriptedPlayer::Key(formMain, static_cast<Qt::Key>(Qt::Key_A + (*AnswerKey(level) - 'A')));
    });
  }
  player.On(FormMap, "map solved", [] {
    EXPECT_EQ(DifferingPixels(MapPicture(), ExpectedMap(12)), 0) << "the solved map";
    ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
  });
  LeaveFromTheBriefing();
  PlayToTheEnd();
}

// Each level's picture line by line, the riddles with empty lines (5, 8 to 11) included.
TEST_F(GameTest, EveryLevelsLinesStandInTheirOwnSlotsEmptyLinesIncluded) {
  std::vector<std::int32_t> levels;
  for (std::int32_t level = 0; level < RiddleCount; ++level) levels.push_back(level);
  levels.push_back(FinaleLevel);
  for (std::int32_t level : levels) {
    ShowLevelFromTheWelcomeWindow(std::to_string(level));
    player.On(formMain, "look at " + std::to_string(level), [level] {
      EXPECT_EQ(DifferingPixels(PuzzlePicture(), ExpectedPuzzle(level)), 0) << "level " << level;
      if (level == FinaleLevel) {
        ScriptedPlayer::Key(formMain, Qt::Key_Space);
      } else {
        ScriptedPlayer::Key(formMain, Qt::Key_Escape);
      }
    });
  }
  PlayToTheEnd();
}

TEST_F(GameTest, FreshMapPictureMatchesItsLayout) {
  const QRgb white = Rgb(Palette::White), black = Rgb(Palette::Black), pink = Rgb(Palette::Pink);
  const QImage& map = MapPicture();
  ASSERT_EQ(map.width(), 616);
  ASSERT_EQ(map.height(), 456);
  EXPECT_EQ(FormMap->imgMap.Left(), 12);
  EXPECT_EQ(FormMap->imgMap.Top(), 12);
  EXPECT_EQ(FormMap->Color(), Palette::ScreenBackground);
  const struct { int x, y; QRgb colour; const char* what; } pixels[] = {
      {0, 0, black, "frame"}, {615, 455, black, "frame"}, {5, 5, white, "inside the frame"},
      // Square (0,0) runs from (12,12) to (142,140), its outline on its first and last pixels.
      {12, 50, black, "left outline"}, {141, 50, black, "right outline"},
      {50, 12, black, "top outline"}, {50, 139, black, "bottom outline"},
      {13, 13, pink, "fill"}, {140, 138, pink, "fill"},
      {11, 50, white, "left of the square"}, {142, 50, white, "right of the square"},
      {50, 140, white, "below the square"},
  };
  for (const auto& p : pixels) EXPECT_EQ(PixelAt(map, p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
  // The other eleven squares are locked.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      if (c || r) {
        EXPECT_EQ(PixelAt(map, 154 * c + 77, 152 * r + 76), black) << c << "," << r;
      }
  // Grid lines at x = 154, 308, 462 and y = 152, 304, one pixel wide.
  for (int x : {154, 308, 462}) {
    EXPECT_EQ(PixelAt(map, x, 5), black) << x;
    EXPECT_EQ(PixelAt(map, x - 1, 5), white) << x;
    EXPECT_EQ(PixelAt(map, x + 1, 5), white) << x;
  }
  for (int y : {152, 304}) {
    EXPECT_EQ(PixelAt(map, 5, y), black) << y;
    EXPECT_EQ(PixelAt(map, 5, y - 1), white) << y;
    EXPECT_EQ(PixelAt(map, 5, y + 1), white) << y;
  }
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(GameTest, SolvedSquareTurnsWhiteWithItsFragmentAndOpensItsNeighbours) {
  const QRgb white = Rgb(Palette::White), black = Rgb(Palette::Black), pink = Rgb(Palette::Pink);
  QImage before;
  WalkToTheMap();
  player.On(FormMap, "map", [&before] {
    before = MapPicture().copy();
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  });
  player.On(formMain, "level 0", [] { ScriptedPlayer::Key(formMain, Qt::Key_A); });
  player.On(FormMap, "map after level 0", [&] {
    const QImage& map = MapPicture();
    // "Po" in black inside the white square, nothing of it outside the square.
    const QRect inside(13, 13, 128, 126);
    EXPECT_GT(CountPixels(map, inside, [&](QRgb p) { return p == black; }), 50);
    EXPECT_EQ(CountPixels(map, inside, [&](QRgb p) { return p == pink; }), 0);
    EXPECT_EQ(PixelAt(map, 16, 16), white);
    EXPECT_EQ(PixelAt(map, 154 + 77, 76), pink);
    EXPECT_EQ(PixelAt(map, 77, 152 + 76), pink);
    // Nothing else in the picture changed.
    int changedOutside = 0;
    for (int y = 0; y < map.height(); ++y)
      for (int x = 0; x < map.width(); ++x) {
        const bool changedSquare = QRect(12, 12, 130, 128).contains(x, y) ||
                                   QRect(166, 12, 130, 128).contains(x, y) ||
                                   QRect(12, 164, 130, 128).contains(x, y);
        if (!changedSquare && PixelAt(map, x, y) != PixelAt(before, x, y)) ++changedOutside;
      }
    EXPECT_EQ(changedOutside, 0);
    // A failed puzzle leaves the picture as it is.
    before = map.copy();
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  });
  player.On(formMain, "level 1 failed", [] { ScriptedPlayer::Key(formMain, Qt::Key_A); });
  player.On(FormMap, "map unchanged", [&] {
    EXPECT_EQ(MapPicture(), before);
    ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
  });
  LeaveFromTheBriefing();
  PlayToTheEnd();
}

// While the board is on view after a riddle, the next square's riddle is drawn by itself,
// once the program is idle: the key that opens it finds it drawn and only shows it.
TEST_F(GameTest, TheNextRiddleIsDrawnWhileTheMapIsOnView) {
  const formkit::Image& picture = formMain->imgMain;
  QImage level0, drawnAhead;
  WalkToTheMap();
  player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
  player.On(formMain, "level 0", [&] {
    level0 = PuzzlePicture().copy();
    ScriptedPlayer::Key(formMain, LetterKey(*AnswerKey(0)));
  });
  player.Then(
      "map after level 0, the next riddle drawn", [&] {
        return ScriptedPlayer::OnlyVisible(FormMap) && formkit::KitTesting::HoldsPixels(picture) &&
               !formkit::KitTesting::WaitsToDraw(picture);
      },
      [&] {
        drawnAhead = PuzzlePicture().copy();
        ScriptedPlayer::Key(FormMap, Qt::Key_Space);
      });
  player.On(formMain, "level 1", [&] {
    EXPECT_FALSE(formkit::KitTesting::WaitsToDraw(picture));
    EXPECT_TRUE(PuzzlePicture() == drawnAhead) << "level 1 shows other pixels than those drawn ahead";
    EXPECT_FALSE(drawnAhead == level0) << "what was drawn ahead is level 0's riddle";
    ScriptedPlayer::Key(formMain, Qt::Key_Escape);
  });
  LeaveFromTheMap();
  PlayToTheEnd();
}

TEST_F(GameTest, PuzzleWindowShowsARiddleInWhiteOnBlackInsideAPinkMargin) {
  WalkToTheMap();
  player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
  player.On(formMain, "level 0", [] {
    const QImage window = WindowPicture(formMain);
    const QRgb pink = Rgb(Palette::Pink), black = Rgb(Palette::Black), white = Rgb(Palette::White);
    EXPECT_EQ(formMain->imgMain.Left(), 12);
    EXPECT_EQ(formMain->imgMain.Width(), 616);
    EXPECT_EQ(formMain->imgMain.Height(), 456);
    for (QPoint margin : {QPoint(5, 5), QPoint(634, 474), QPoint(5, 300), QPoint(630, 100)})
      EXPECT_EQ(window.pixel(margin) | 0xFF000000, pink) << margin.x() << "," << margin.y();
    const QImage& picture = PuzzlePicture();
    EXPECT_EQ(PixelAt(picture, 5, 300), black);
    // Text starts 24 pixels in: nothing white left of it.
    EXPECT_EQ(CountPixels(picture, QRect(0, 0, 23, 456), NotBlack), 0);
    // The top line (the sign) lies 12 pixels down; all seven lines have text.
    const int h = formMain->imgMain.Canvas().TextHeight(PuzzleLines(0)[0]);
    for (int n = 1; n <= 7; ++n) {
      const int top = n * 12 + (n - 1) * h;
      EXPECT_GT(CountPixels(picture, QRect(24, top, 560, h), [&](QRgb p) { return p == white; }), 20) << n;
    }
    ScriptedPlayer::Key(formMain, Qt::Key_Escape);
  });
  LeaveFromTheMap();
  PlayToTheEnd();
}

// Levels the map never asks for, shown through the labels directly: they must neither crash
// nor be solvable.
TEST_F(GameTest, LevelsWithoutARiddleShowTheFallbackOrNothingAndNoKeySolvesThem) {
  const struct { const char* label; bool fallbackDrawn; } cases[] = {
      {"12", false}, {"14", false}, {"-1", true}, {"not a number", true}, {"", true}};
  for (const auto& c : cases) {
    ShowLevelFromTheWelcomeWindow(c.label);
    player.On(formMain, std::string("judge ") + c.label, [c] {
      const int lit = CountPixels(PuzzlePicture(), QRect(1, 1, 614, 454), NotBlack);
      if (c.fallbackDrawn) {
        EXPECT_GT(lit, 100) << c.label;
      } else {
        EXPECT_EQ(lit, 0) << c.label;
      }
      ScriptedPlayer::Click(formkit::WidgetOf(formMain->imgMain), {30, 30});
      EXPECT_TRUE(formkit::WidgetOf(*formMain)->isVisible());
      ScriptedPlayer::Key(formMain, Qt::Key_A);
    });
    player.On(formWelcome, std::string("judged ") + c.label, [c] {
      EXPECT_EQ(formMain->lblSuccess.Caption(), "no") << c.label << " was solved by A";
    });
  }
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(GameTest, FinaleIsSevenColouredLinesOnWhite) {
  ShowLevelFromTheWelcomeWindow("13");
  player.On(formMain, "look", [] {
    const QImage& picture = PuzzlePicture();
    const int h = formMain->imgMain.Canvas().TextHeight(PuzzleLines(FinaleLevel)[0]);
    EXPECT_EQ(PixelAt(picture, 5, 300), Rgb(Palette::White));
    bool (*const colours[3])(QRgb) = {Bluish, Greenish, Reddish};
    for (int n = 1; n <= 7; ++n) {
      const QRect band(24, n * 12 + (n - 1) * h, 580, h);
      for (int k = 0; k < 3; ++k) {
        const int count = CountPixels(picture, band, colours[k]);
        if (k == (n - 1) % 3) {
          EXPECT_GT(count, 20) << "line " << n;
        } else {
          EXPECT_EQ(count, 0) << "line " << n << " colour " << k;
        }
      }
    }
    EXPECT_EQ(formkit::WidgetOf(formMain->imgMain)->cursor().shape(), Qt::PointingHandCursor);
    ScriptedPlayer::Click(formkit::WidgetOf(*formMain), {4, 4});  // a click on the margin ends the game
  });
  PlayToTheEnd();
  EXPECT_TRUE(formkit::Application::Instance().Terminated());
}
