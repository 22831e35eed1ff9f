// A step's shapes as blocks of whole layout pixels: fills, outlines, and lines by Bresenham.
#include "formkit/drawing/shapes.h"

#include <algorithm>
#include <cstdlib>

namespace formkit {

namespace {

constexpr ColorRef kPen = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

void Line(int x1, int y1, int x2, int y2, const BlockFill& fill) {
  if (y1 == y2) {  // straight lines in one piece
    fill(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1, kPen);
    return;
  }
  if (x1 == x2) {
    fill(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1), kPen);
    return;
  }
  // Bresenham, stopping just before the end point.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1; x != x2 || y != y2;) {
    fill(x, y, 1, 1, kPen);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace

void ShapeBlocks(const DrawingStep& step, int width, int height, const BlockFill& fill) {
  using Kind = DrawingStep::Kind;
  switch (step.kind) {
    case Kind::White:
      fill(0, 0, width, height, kWhite);
      return;
    case Kind::Fill:
      fill(step.x1, step.y1, step.x2 - step.x1, step.y2 - step.y1, step.colour);
      return;
    case Kind::Rectangle: {
      // The right and bottom edges are exclusive: the outline's last column is x2 - 1.
      const int w = step.x2 - step.x1, h = step.y2 - step.y1;
      if (step.solid) fill(step.x1, step.y1, w, h, step.colour);
      fill(step.x1, step.y1, w, 1, kPen);
      fill(step.x1, step.y2 - 1, w, 1, kPen);
      fill(step.x1, step.y1, 1, h, kPen);
      fill(step.x2 - 1, step.y1, 1, h, kPen);
      return;
    }
    case Kind::Line:
      Line(step.x1, step.y1, step.x2, step.y2, fill);
      return;
    case Kind::Text:
      return;
  }
}

}  // namespace formkit
