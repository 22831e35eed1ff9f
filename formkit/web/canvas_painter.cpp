// The drawing steps on the canvas: shapes in whole layout pixels, each a block of factor x
// factor device pixels; texts in the browser's fonts at the device's size.
#include "formkit/web/canvas_painter.h"

#include <algorithm>
#include <cstdlib>

#include "formkit/web/ormel_web.h"

namespace formkit::web {

namespace {

constexpr ColorRef kPen = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

// $00BBGGRR to the canvas's 0xRRGGBB.
int CanvasRgb(ColorRef colour) {
  const Rgb rgb = RgbOf(colour);
  return (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
}

class Painter {
 public:
  Painter(WebTextEngine& text, int factor) : text_(text), factor_(factor) {}

  void Part(const PagePart& part) {
    left_ = part.left;
    top_ = part.top;
    ormel_clip(part.left * factor_, part.top * factor_, part.width * factor_, part.height * factor_);
    ForEachBevelLine(part.bevel, factor_, part.width * factor_, part.height * factor_,
                     [&](int x, int y, int width, int height, ColorRef colour) {
                       if (width > 0 && height > 0)
                         ormel_fill_rect(left_ * factor_ + x, top_ * factor_ + y, width, height, CanvasRgb(colour));
                     });
    for (const DrawingStep& step : part.Steps()) Step(step, part.width, part.height);
    ormel_unclip();
  }

  // In layout pixels of the page.
  void FillPage(int x, int y, int width, int height, ColorRef colour) {
    if (width <= 0 || height <= 0) return;
    ormel_fill_rect(x * factor_, y * factor_, width * factor_, height * factor_, CanvasRgb(colour));
  }

 private:
  // In layout pixels of the part.
  void Fill(int x, int y, int width, int height, ColorRef colour) { FillPage(left_ + x, top_ + y, width, height, colour); }

  void Step(const DrawingStep& step, int width, int height) {
    using Kind = DrawingStep::Kind;
    switch (step.kind) {
      case Kind::White:
        Fill(0, 0, width, height, kWhite);
        return;
      case Kind::Fill:
        Fill(step.x1, step.y1, step.x2 - step.x1, step.y2 - step.y1, step.colour);
        return;
      case Kind::Rectangle: {
        const int w = step.x2 - step.x1, h = step.y2 - step.y1;
        if (step.solid) Fill(step.x1, step.y1, w, h, step.colour);
        Fill(step.x1, step.y1, w, 1, kPen);
        Fill(step.x1, step.y2 - 1, w, 1, kPen);
        Fill(step.x1, step.y1, 1, h, kPen);
        Fill(step.x2 - 1, step.y1, 1, h, kPen);
        return;
      }
      case Kind::Line:
        Line(step.x1, step.y1, step.x2, step.y2);
        return;
      case Kind::Text:
        Text(step);
        return;
    }
  }

  void Line(int x1, int y1, int x2, int y2) {
    if (y1 == y2) {  // straight lines in one piece
      Fill(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1, kPen);
      return;
    }
    if (x1 == x2) {
      Fill(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1), kPen);
      return;
    }
    // Bresenham, stopping just before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1; x != x2 || y != y2;) {
      Fill(x, y, 1, 1, kPen);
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

  void Text(const DrawingStep& step) {
    const TextExtent extent = text_.Measure(step.font, step.text);
    if (step.solid) Fill(step.x1, step.y1, extent.width, extent.height, step.colour);
    if (step.text.empty()) return;
    // On the baseline the layout's ascent puts it, as the Linux build places a line.
    ormel_draw_text(step.text.c_str(), double((left_ + step.x1) * factor_),
                    double((top_ + step.y1 + extent.ascent) * factor_), step.font.family.c_str(),
                    text_.PixelSize(step.font) * factor_, CanvasRgb(step.ink), 1);
  }

  WebTextEngine& text_;
  int factor_;
  int left_ = 0, top_ = 0;
};

}  // namespace

void PaintPage(const PageDrawing& page, WebTextEngine& text, int canvasWidth, int canvasHeight,
               ColorRef emptyColour) {
  ormel_begin_frame(1);
  if (page.width <= 0) {
    ormel_fill_rect(0, 0, canvasWidth, canvasHeight, CanvasRgb(emptyColour));
  } else {
    Painter painter(text, page.pictureFactor);
    painter.FillPage(0, 0, page.width, page.height, page.background);
    for (const PagePart& part : page.parts) painter.Part(part);
  }
  ormel_end_frame();
}

}  // namespace formkit::web
