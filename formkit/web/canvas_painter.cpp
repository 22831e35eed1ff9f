// The drawing steps on the canvas: shapes in whole layout pixels, each a block of factor x
// factor device pixels; texts in the browser's fonts at the device's size.
#include "formkit/web/canvas_painter.h"


#include "formkit/drawing/shapes.h"
#include "formkit/web/ormel_web.h"

namespace formkit::web {

namespace {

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
    ForEachBevelLine(part.bevel,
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
    if (step.kind == DrawingStep::Kind::Text) {
      Text(step);
      return;
    }
    ShapeBlocks(step, width, height,
                [this](int x, int y, int w, int h, ColorRef colour) { Fill(x, y, w, h, colour); });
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
