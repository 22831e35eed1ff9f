// The screens' layout arithmetic at the densities a player may have, with no window.
#include <gtest/gtest.h>

#include "screens/briefing/briefing_layout.h"
#include "screens/map/map_layout.h"
#include "screens/puzzle/puzzle_layout.h"
#include "screens/shared/units.h"
#include "screens/welcome/welcome_layout.h"

TEST(WelcomeLayout, AtNinetySixOneHundredTwentyAndOneHundredFortyFourPixelsPerInch) {
  const struct {
    int ppi, M, W, H, E;
    Bounds badge, title;
    int panelTops[3];
  } cases[] = {
      {96, 12, 616, 105, 105, {12, 12, 105, 105}, {129, 12, 499, 105}, {129, 246, 363}},
      {120, 15, 610, 101, 126, {15, 15, 126, 126}, {131, 15, 617, 126}, {131, 247, 363}},
      {144, 18, 604, 97, 145, {18, 18, 145, 145}, {133, 18, 733, 145}, {133, 248, 363}},
  };
  for (const auto& c : cases) {
    const WelcomeLayout layout = WelcomeLayoutFor(ScaleUnitFor(c.ppi));
    EXPECT_EQ(layout.M, c.M) << c.ppi;
    EXPECT_EQ(layout.W, c.W) << c.ppi;
    EXPECT_EQ(layout.H, c.H) << c.ppi;
    EXPECT_EQ(layout.E, c.E) << c.ppi;
    EXPECT_EQ(layout.imgBadge, c.badge) << c.ppi;
    EXPECT_EQ(layout.imgMess, c.title) << c.ppi;
    const Bounds panels[] = {layout.pan01, layout.pan02, layout.pan03};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i], (Bounds{c.M, c.panelTops[i], c.W, c.H})) << c.ppi;
  }
  // At 96 pixels per inch the last panel ends one margin above the bottom.
  const WelcomeLayout standard = WelcomeLayoutFor(4);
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

TEST(BriefingLayout, AtScaleUnitFourAndAtFiveWithAWiderWindow) {
  const struct {
    int unit, width, margin, areaWidth, panelWidth, P;
    Bounds text;
    int panelTops[3];
  } cases[] = {
      {4, 640, 12, 616, 616, 60, {12, 12, 616, 240}, {264, 336, 408}},
      {5, 800, 15, 770, 610, 55, {15, 15, 962, 300}, {270, 340, 410}},
  };
  for (const auto& c : cases) {
    const BriefingLayout layout = BriefingLayoutFor(c.unit, c.width);
    EXPECT_EQ(layout.MessMargin, c.margin);
    EXPECT_EQ(layout.MessAreaHeight, 240);
    EXPECT_EQ(layout.MessAreaWidth, c.areaWidth);
    EXPECT_EQ(layout.PanelWidth, c.panelWidth);
    EXPECT_EQ(layout.P, c.P);
    EXPECT_EQ(layout.imgMess, c.text);
    const Bounds panels[] = {layout.pan01, layout.pan02, layout.pan03};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i], (Bounds{c.margin, c.panelTops[i], c.panelWidth, c.P}));
  }
}

TEST(MapLayout, AtScaleUnitsFourAndFive) {
  const MapLayout standard = MapLayoutFor(4, 640, 480);
  EXPECT_EQ(standard.MapMargin, 12);
  EXPECT_EQ(standard.imgMap, (Bounds{12, 12, 616, 456}));
  EXPECT_EQ(standard.ColWidth, 154);
  EXPECT_EQ(standard.RowHeight, 152);
  EXPECT_EQ(SquareRectOf(standard, 0, 0), (SquareRect{12, 12, 142, 140}));
  EXPECT_EQ(SquareRectOf(standard, 3, 2), (SquareRect{474, 316, 604, 444}));

  const MapLayout larger = MapLayoutFor(5, 640, 480);
  EXPECT_EQ(larger.MapMargin, 15);
  EXPECT_EQ(larger.MapAreaWidth, 610);
  EXPECT_EQ(larger.MapAreaHeight, 450);
  EXPECT_EQ(larger.imgMap, (Bounds{15, 15, 762, 562}));
  EXPECT_EQ(larger.ColWidth, 190);
  EXPECT_EQ(larger.RowHeight, 187);
}

TEST(PuzzleLayout, PictureAndLinePositionsAtNinetySixPixelsPerInch) {
  const PuzzleLayout layout = PuzzleLayoutFor(4, 640, 480);
  EXPECT_EQ(layout.PuzzleMargin, 12);
  EXPECT_EQ(layout.imgMain, (Bounds{12, 12, 616, 456}));
  EXPECT_EQ(PuzzleLineLeft(12), 24);
  const int h = 49;
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(PuzzleLineTop(12, n, h), 12 + (n - 1) * (12 + h)) << n;
}
