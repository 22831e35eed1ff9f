// The shared arithmetic on the values the screens feed it: rounding, truncation, units, text.
#include <gtest/gtest.h>

#include <cstdint>

#include "screens/shared/units.h"

TEST(Round, HalvesGoToTheEvenNeighbour) {
  const struct { double value; std::int32_t expected; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {34.4999, 34}, {34.5001, 35}, {-0.7, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Round, BadgeBandLinesAtEveryDensity) {
  // The badge's side at 72, 96, 120, 144 and 192 pixels per inch, and its two band lines.
  const struct { std::int32_t side, upper, lower; } cases[] = {
      {81, 27, 54}, {105, 35, 70}, {126, 42, 84}, {145, 48, 97}, {180, 59, 121},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.side * 0.33), c.upper) << c.side;
    EXPECT_EQ(Round(c.side * 0.67), c.lower) << c.side;
  }
}

TEST(Trunc, GoesTowardZero) {
  const struct { double value; std::int32_t expected; } cases[] = {
      {1.9, 1}, {-1.9, -1}, {257.5, 257}, {-2.5, -2}, {0.0, 0}, {105 * 0.9, 94},
  };
  for (const auto& c : cases) EXPECT_EQ(Trunc(c.value), c.expected) << c.value;
}

TEST(Units, LayoutUnitMarginAndDesignLengths) {
  const struct { std::int32_t ppi, unit, margin; } densities[] = {
      {96, 4, 12}, {120, 5, 15}, {144, 6, 18}, {72, 3, 9}, {192, 8, 24}, {47, 1, 3}, {23, 0, 0},
  };
  for (const auto& d : densities) {
    EXPECT_EQ(ScaleUnitFor(d.ppi), d.unit) << d.ppi;
    EXPECT_EQ(MarginOf(ScaleUnitFor(d.ppi)), d.margin) << d.ppi;
  }
  EXPECT_EQ(DesignLength(105, 4), 105);   // unchanged at 96 pixels per inch
  EXPECT_EQ(DesignLength(101, 5), 126);   // 126.25
  EXPECT_EQ(DesignLength(456, 5), 570);
  EXPECT_EQ(DesignLength(97, 6), 145);    // 145.5
}

TEST(Units, CentringTruncatesTowardZeroOnBothSides) {
  EXPECT_EQ(CentredOffset(616, 101), 257);
  EXPECT_EQ(CentredOffset(616, 100), 258);
  EXPECT_EQ(CentredOffset(10, 15), -2);  // a text wider than its area pokes out on both sides
}
