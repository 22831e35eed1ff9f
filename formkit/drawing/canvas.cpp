// Drawing on an image's picture: each operation kept once, as a plain step of its display list.
#include "formkit/drawing/canvas.h"

#include <utility>

namespace formkit {

void BrushSettings::SetColor(ColorRef color) {
  color_ = color;
  style_ = BrushStyle::Solid;
}

DrawingCanvas::DrawingCanvas(int width, int height, int pictureFactor, int pixelsPerInch,
                             TextEngine& text, std::function<void()> changed)
    : factor_(pictureFactor), pixelsPerInch_(pixelsPerInch), text_(text), changed_(std::move(changed)) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  steps_ = {DrawingStep{.kind = DrawingStep::Kind::White}};  // white, until drawn on
  covers_ = 1;
}

void DrawingCanvas::Draw(DrawingStep step, bool coversAll) {
  if (width_ == 0) return;
  if (coversAll) {
    steps_.clear();
    ++covers_;
  }
  steps_.push_back(std::move(step));
  ++drawn_;
  if (changed_) changed_();
}

bool DrawingCanvas::CoversAll(int x1, int y1, int x2, int y2) const {
  return x1 <= 0 && y1 <= 0 && x2 >= width_ && y2 >= height_;  // colours are opaque
}

void DrawingCanvas::FillRect(int x1, int y1, int x2, int y2) {
  // A clear brush paints nothing, as a hollow brush does.
  if (brush_.Style() == BrushStyle::Clear || x2 <= x1 || y2 <= y1) return;
  Draw({.kind = DrawingStep::Kind::Fill, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2,
        .colour = brush_.Color()},
       CoversAll(x1, y1, x2, y2));
}

void DrawingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  const bool fill = brush_.Style() == BrushStyle::Solid;
  Draw({.kind = DrawingStep::Kind::Rectangle, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2,
        .colour = brush_.Color(), .solid = fill},
       fill && CoversAll(x1, y1, x2, y2));
}

void DrawingCanvas::Line(int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;  // the end point is excluded, so nothing is left
  Draw({.kind = DrawingStep::Kind::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2}, false);
}

void DrawingCanvas::TextOut(int x, int y, const std::string& text) {
  const bool solid = brush_.Style() == BrushStyle::Solid;
  Draw({.kind = DrawingStep::Kind::Text, .x1 = x, .y1 = y, .colour = brush_.Color(),
        .ink = font_.Color(), .solid = solid, .font = CurrentFont(), .text = text},
       false);
}

int DrawingCanvas::TextWidth(const std::string& text) const { return text_.Measure(CurrentFont(), text).width; }

int DrawingCanvas::TextHeight(const std::string&) const {
  // The cell height, the same for every text in the font: asked of no text, so that none is
  // shaped for it (a Braille line, with its fallback faces, costs some 29 thousand instructions).
  return text_.Measure(CurrentFont(), {}).height;
}

CanvasFont DrawingCanvas::CurrentFont() const {
  return {.family = font_.Name(), .points = font_.Size() > 0 ? font_.Size() : 1,
          .cellHeight = font_.Height(), .pixelsPerInch = pixelsPerInch_};
}

}  // namespace formkit
