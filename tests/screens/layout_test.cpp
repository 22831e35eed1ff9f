// The screens' layout arithmetic at the densities a player may have, with no window.
#include <gtest/gtest.h>

#include "screens/briefing/briefing_layout.h"
#include "screens/map/map_layout.h"
#include "screens/puzzle/puzzle_layout.h"
#include "screens/shared/units.h"
#include "screens/welcome/welcome_layout.h"

// The window has the size of the density (640 x 480 enlarged), and the layout fills it: the
// same four rows and margins at every density, nothing enlarged twice.
TEST(WelcomeLayout, FillsTheWindowOfEachDensity) {
  const struct {
    int ppi, width, height, M, W, H;
    Bounds badge, title;
    int panelTops[3];
  } cases[] = {
      {96, 640, 480, 12, 616, 105, {12, 12, 105, 105}, {129, 12, 499, 105}, {129, 246, 363}},
      {120, 800, 600, 15, 770, 131, {15, 15, 131, 131}, {161, 15, 624, 131}, {161, 307, 453}},
      {144, 960, 720, 18, 924, 157, {18, 18, 157, 157}, {193, 18, 749, 157}, {193, 368, 543}},
      {168, 1120, 840, 21, 1078, 183, {21, 21, 183, 183}, {225, 21, 874, 183}, {225, 429, 633}},
  };
  for (const auto& c : cases) {
    const WelcomeLayout layout = WelcomeLayoutFor(ScaleUnitFor(c.ppi), c.width, c.height);
    EXPECT_EQ(layout.M, c.M) << c.ppi;
    EXPECT_EQ(layout.W, c.W) << c.ppi;
    EXPECT_EQ(layout.H, c.H) << c.ppi;
    EXPECT_EQ(layout.E, c.H) << c.ppi;
    EXPECT_EQ(layout.imgBadge, c.badge) << c.ppi;
    EXPECT_EQ(layout.imgMess, c.title) << c.ppi;
    const Bounds panels[] = {layout.pan01, layout.pan02, layout.pan03};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i], (Bounds{c.M, c.panelTops[i], c.W, c.H})) << c.ppi;
    // Whole: the title ends one margin from the right edge, the images end above the first
    // panel, and the last panel ends a margin (give or take the rounding) above the bottom.
    EXPECT_EQ(layout.imgMess.Left + layout.imgMess.Width, c.width - c.M) << c.ppi;
    EXPECT_LE(layout.imgMess.Top + layout.imgMess.Height, layout.pan01.Top - c.M) << c.ppi;
    const int bottomMargin = c.height - (layout.pan03.Top + layout.pan03.Height);
    EXPECT_GE(bottomMargin, c.M) << c.ppi;
    EXPECT_LE(bottomMargin, c.M + 4) << c.ppi;
  }
  // At 96 pixels per inch the last panel ends one margin above the bottom.
  const WelcomeLayout standard = WelcomeLayoutFor(4, 640, 480);
  EXPECT_EQ(standard.pan03.Top + standard.pan03.Height, 468);
}

TEST(BadgeGeometry, AtEveryDensityItsValuesAreThoseOfTheTable) {
  const struct { int ppi; BadgeGeometry expected; } cases[] = {
      {72, {81, 27, 54, 1, 80, 56, 23, 24}},   {96, {105, 35, 70, 2, 51, 35, 15, 31}},
      {120, {126, 42, 84, 2, 62, 43, 18, 37}}, {144, {145, 48, 97, 3, 47, 32, 14, 43}},
      {192, {180, 59, 121, 4, 44, 30, 13, 53}},
  };
  for (const auto& c : cases) EXPECT_EQ(BadgeGeometryFor(c.expected.S, c.ppi), c.expected) << c.ppi;
}

TEST(BadgeGeometry, BelowFortyEightPixelsPerInchThereAreNoBars) {
  for (int ppi : {47, 24, 1, 0}) {
    const BadgeGeometry badge = BadgeGeometryFor(60, ppi);
    EXPECT_EQ(badge.D, 0) << ppi;
    EXPECT_EQ(badge.K1, 0) << ppi;
    EXPECT_EQ(badge.K2, 0) << ppi;
    EXPECT_EQ(badge.Y1, 20) << ppi;
  }
}

TEST(BriefingLayout, FillsTheWindowOfEachDensity) {
  const struct {
    int unit, width, height, margin, areaHeight, P;
    Bounds text;
    int panelTops[3];
  } cases[] = {
      {4, 640, 480, 12, 240, 60, {12, 12, 616, 240}, {264, 336, 408}},
      {5, 800, 600, 15, 300, 75, {15, 15, 770, 300}, {330, 420, 510}},
      {6, 960, 720, 18, 360, 90, {18, 18, 924, 360}, {396, 504, 612}},
  };
  for (const auto& c : cases) {
    const BriefingLayout layout = BriefingLayoutFor(c.unit, c.width, c.height);
    EXPECT_EQ(layout.MessMargin, c.margin) << c.unit;
    EXPECT_EQ(layout.MessAreaHeight, c.areaHeight) << c.unit;
    // The panels are as wide as the text area.
    EXPECT_EQ(layout.MessAreaWidth, c.text.Width) << c.unit;
    EXPECT_EQ(layout.PanelWidth, c.text.Width) << c.unit;
    EXPECT_EQ(layout.P, c.P) << c.unit;
    EXPECT_EQ(layout.imgMess, c.text) << c.unit;
    const Bounds panels[] = {layout.pan01, layout.pan02, layout.pan03};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(panels[i], (Bounds{c.margin, c.panelTops[i], c.text.Width, c.P})) << c.unit;
    // Nothing overlaps: the text area ends a margin above the first panel, the last panel a
    // margin above the bottom.
    EXPECT_EQ(layout.imgMess.Top + layout.imgMess.Height + c.margin, layout.pan01.Top) << c.unit;
    EXPECT_EQ(layout.pan03.Top + layout.pan03.Height + c.margin, c.height) << c.unit;
  }
}

TEST(MapLayout, FillsTheWindowOfEachDensity) {
  const MapLayout standard = MapLayoutFor(4, 640, 480);
  EXPECT_EQ(standard.MapMargin, 12);
  EXPECT_EQ(standard.imgMap, (Bounds{12, 12, 616, 456}));
  EXPECT_EQ(standard.ColWidth, 154);
  EXPECT_EQ(standard.RowHeight, 152);
  EXPECT_EQ(SquareRectOf(standard, 0, 0), (SquareRect{12, 12, 142, 140}));
  EXPECT_EQ(SquareRectOf(standard, 3, 2), (SquareRect{474, 316, 604, 444}));

  const struct {
    int unit, width, height, margin;
    Bounds picture;
    int column, row;
  } cases[] = {
      {5, 800, 600, 15, {15, 15, 770, 570}, 192, 190},
      {6, 960, 720, 18, {18, 18, 924, 684}, 231, 228},
      {7, 1120, 840, 21, {21, 21, 1078, 798}, 269, 266},
  };
  for (const auto& c : cases) {
    const MapLayout layout = MapLayoutFor(c.unit, c.width, c.height);
    EXPECT_EQ(layout.MapMargin, c.margin) << c.unit;
    EXPECT_EQ(layout.MapAreaWidth, c.picture.Width) << c.unit;
    EXPECT_EQ(layout.MapAreaHeight, c.picture.Height) << c.unit;
    EXPECT_EQ(layout.imgMap, c.picture) << c.unit;
    EXPECT_EQ(layout.ColWidth, c.column) << c.unit;
    EXPECT_EQ(layout.RowHeight, c.row) << c.unit;
    // The last square ends inside the picture.
    const SquareRect last = SquareRectOf(layout, 3, 2);
    EXPECT_LE(last.x2, c.picture.Width) << c.unit;
    EXPECT_LE(last.y2, c.picture.Height) << c.unit;
  }
}

TEST(PuzzleLayout, PictureAndLinePositionsAtNinetySixPixelsPerInch) {
  const PuzzleLayout layout = PuzzleLayoutFor(4, 640, 480);
  EXPECT_EQ(layout.PuzzleMargin, 12);
  EXPECT_EQ(layout.imgMain, (Bounds{12, 12, 616, 456}));
  EXPECT_EQ(PuzzleLineLeft(12), 24);
  const int h = 49;
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(PuzzleLineTop(12, n, h), 12 + (n - 1) * (12 + h)) << n;
}

TEST(PuzzleLayout, FillsTheWindowOfEachDensity) {
  const struct { int unit, width, height; Bounds picture; } cases[] = {
      {5, 800, 600, {15, 15, 770, 570}},
      {6, 960, 720, {18, 18, 924, 684}},
  };
  for (const auto& c : cases) EXPECT_EQ(PuzzleLayoutFor(c.unit, c.width, c.height).imgMain, c.picture) << c.unit;
}
