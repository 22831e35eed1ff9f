// Where the map window puts its picture, its grid and its twelve squares.
#pragma once

#include <cstdint>

#include "screens/shared/layout_types.h"

struct MapLayout {
  std::int32_t MapMargin = 0;
  std::int32_t MapAreaWidth = 0;
  std::int32_t MapAreaHeight = 0;
  Bounds imgMap;
  std::int32_t ColWidth = 0;
  std::int32_t RowHeight = 0;
};

MapLayout MapLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth, std::int32_t windowHeight);

// The rectangle of square (column, row) in the picture, right and bottom edges exclusive:
// inset by the margin on every side of its cell, so the grid lines run between squares.
struct SquareRect {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const SquareRect&) const = default;
};

SquareRect SquareRectOf(const MapLayout& layout, std::int32_t column, std::int32_t row);
