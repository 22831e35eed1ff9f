// Drawing on an image's bitmap: whole logical pixels for shapes, Qt's text for text.
#include "formkit/drawing/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "formkit/base/qt_bridge.h"
#include "formkit/drawing/idle_work.h"

namespace formkit {

namespace {

// QImage reports dotsPerMeter * 0.0254, rounded, as its logical dpi: the density point
// sizes are converted at, whatever the device pixel ratio. 96 gives 3780.
int DotsPerMeter(int pixelsPerInch) { return int(std::lround(pixelsPerInch / 0.0254)); }

const QColor kPen = Qt::black;

// Shapes are filled rectangles on whole layout pixels, with no antialiasing, so that at the
// whole-number picture factor each layout pixel is a solid block of device pixels.
template <class Paint>
void PaintOn(QImage& bitmap, Paint&& paint) {
  if (bitmap.isNull()) return;
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  paint(painter);
}

}  // namespace

struct DrawingCanvas::Step {
  StepKind kind = StepKind::White;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  QRgb colour = 0, ink = 0;
  bool solid = false;
  QFont font = QFont();
  QString text = QString();
  bool operator==(const Step&) const = default;
};

void BrushSettings::SetColor(ColorRef color) {
  color_ = color;
  style_ = BrushStyle::Solid;
}

DrawingCanvas::DrawingCanvas(int width, int height, int pictureFactor, int pixelsPerInch,
                             std::function<void()> changed)
    : changed_(std::move(changed)),
      factor_(pictureFactor),
      dotsPerMeter_(DotsPerMeter(pixelsPerInch)),
      bitmap_(std::make_unique<QImage>()),
      reference_(std::make_unique<QImage>(1, 1, QImage::Format_RGB888)) {
  reference_->setDotsPerMeterX(dotsPerMeter_);
  reference_->setDotsPerMeterY(dotsPerMeter_);
  if (width <= 0 || height <= 0) return;
  pixelsWide_ = width * pictureFactor;
  pixelsHigh_ = height * pictureFactor;
  blank_ = true;  // white, once its pixels are wanted
  pendingCovers_ = true;
  pendingSteps_ = {Step{.kind = StepKind::White}};
}

DrawingCanvas::~DrawingCanvas() { ForgetIdleWork(this); }

bool DrawingCanvas::HoldsPixels() const { return !bitmap_->isNull(); }

const QImage& DrawingCanvas::Bitmap() const {
  Realize();
  return *bitmap_;
}

bool DrawingCanvas::DrawingWaits() const {
  if (pixelsWide_ == 0) return false;
  // From a whole cover on, the same steps as those that made the pixels make them again.
  const bool same = pendingCovers_ && pendingSteps_ == drawnSteps_;
  return !same && (pendingCovers_ || !pending_.empty() || bitmap_->isNull());
}

void DrawingCanvas::Realize() const {
  if (DrawingWaits()) {
    if (bitmap_->isNull()) MakePixels();
    LayDownWaitingSteps();
    KeepWaitingStepsAsDrawn();
  }
  ForgetWaitingSteps();
}

void DrawingCanvas::MakePixels() const {
  // Three bytes a pixel: the pictures are opaque. A picture too large for the memory left
  // stays null and draws nothing.
  *bitmap_ = QImage(pixelsWide_, pixelsHigh_, QImage::Format_RGB888);
  bitmap_->setDevicePixelRatio(factor_);
  bitmap_->setDotsPerMeterX(dotsPerMeter_);
  bitmap_->setDotsPerMeterY(dotsPerMeter_);
}

void DrawingCanvas::LayDownWaitingSteps() const {
  if (blank_) bitmap_->fill(Qt::white);
  // Each step on a painter of its own, as if drawn at once.
  for (auto& step : pending_) PaintOn(*bitmap_, step);
}

void DrawingCanvas::KeepWaitingStepsAsDrawn() const {
  if (pendingCovers_) {
    drawnSteps_.clear();
    drawn_.clear();
  }
  drawnSteps_.insert(drawnSteps_.end(), pendingSteps_.begin(), pendingSteps_.end());
  std::move(pending_.begin(), pending_.end(), std::back_inserter(drawn_));
}

void DrawingCanvas::ForgetWaitingSteps() const {
  blank_ = pendingCovers_ = false;
  pending_.clear();
  pendingSteps_.clear();
}

void DrawingCanvas::DrawAhead() {
  if (bitmap_->isNull()) return;  // no memory is taken for it
  WhenIdle(this, [this] { Realize(); });
}

void DrawingCanvas::GiveBackPixels() {
  if (bitmap_->isNull()) return;
  WaitAgainForTheDrawnSteps();
  ForgetIdleWork(this);
  *bitmap_ = QImage();
}

void DrawingCanvas::WaitAgainForTheDrawnSteps() {
  // The pixels as they stand were drawn from a whole cover on, the first white or a
  // drawing; the steps waiting follow them, unless they start from a cover of their own.
  if (!pendingCovers_) {
    blank_ = !drawnSteps_.empty() && drawnSteps_.front().kind == StepKind::White;
    pendingCovers_ = true;
    pendingSteps_.insert(pendingSteps_.begin(), drawnSteps_.begin(), drawnSteps_.end());
    pending_.insert(pending_.begin(), std::make_move_iterator(drawn_.begin()),
                    std::make_move_iterator(drawn_.end()));
  }
  drawnSteps_.clear();
  drawn_.clear();
}

void DrawingCanvas::Draw(Step what, Painting painting, bool coversAll) {
  if (pixelsWide_ == 0) return;
  if (coversAll) {
    blank_ = false;
    pendingCovers_ = true;
    pending_.clear();
    pendingSteps_.clear();
  }
  pending_.push_back(std::move(painting));
  pendingSteps_.push_back(std::move(what));
  if (changed_) changed_();
}

bool DrawingCanvas::CoversAll(int x1, int y1, int x2, int y2) const {
  // Colours are opaque; the bitmap's own size is in device pixels.
  return x1 <= 0 && y1 <= 0 && x2 * factor_ >= pixelsWide_ && y2 * factor_ >= pixelsHigh_;
}

void DrawingCanvas::FillRect(int x1, int y1, int x2, int y2) {
  // A clear brush paints nothing, as a hollow brush does.
  if (brush_.Style() == BrushStyle::Clear || x2 <= x1 || y2 <= y1) return;
  const QColor colour = ToQColor(brush_.Color());
  Draw({.kind = StepKind::Fill, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = colour.rgba()},
       [=](QPainter& p) { p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour); },
       CoversAll(x1, y1, x2, y2));
}

void DrawingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  const int w = x2 - x1;
  const int h = y2 - y1;
  const bool fill = brush_.Style() == BrushStyle::Solid;
  const QColor colour = ToQColor(brush_.Color());
  Draw({.kind = StepKind::Rectangle, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = colour.rgba(),
        .solid = fill},
       [=](QPainter& p) {
    if (fill) p.fillRect(QRect(x1, y1, w, h), colour);
    p.fillRect(QRect(x1, y1, w, 1), kPen);
    p.fillRect(QRect(x1, y2 - 1, w, 1), kPen);
    p.fillRect(QRect(x1, y1, 1, h), kPen);
    p.fillRect(QRect(x2 - 1, y1, 1, h), kPen);
  }, fill && CoversAll(x1, y1, x2, y2));
}

void DrawingCanvas::Line(int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;  // the end point is excluded, so nothing is left
  Draw({.kind = StepKind::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2}, [=](QPainter& p) {
    if (y1 == y2) {  // straight lines in one piece
      p.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1), kPen);
      return;
    }
    if (x1 == x2) {
      p.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), kPen);
      return;
    }
    // Bresenham, stopping just before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1; x != x2 || y != y2;) {
      p.fillRect(QRect(x, y, 1, 1), kPen);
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
  }, false);
}

void DrawingCanvas::TextOut(int x, int y, const std::string& text) {
  const QString string = ToQString(text);
  const QFont font = QtFont();
  const QColor ink = ToQColor(font_.Color());
  const bool solid = brush_.Style() == BrushStyle::Solid;
  const QColor background = ToQColor(brush_.Color());
  Draw({.kind = StepKind::Text, .x1 = x, .y1 = y, .colour = background.rgba(), .ink = ink.rgba(),
        .solid = solid, .font = font, .text = string},
       [=](QPainter& p) {
    // Measured on the bitmap itself, so cell and letters agree at its dpi.
    const QFontMetrics metrics(font, p.device());
    if (solid) p.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), background);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QPoint(x, y + metrics.ascent()), string);
  }, false);
}

// Texts are measured on the reference, of the bitmap's density: they measure the same on
// either, and the reference is there also while the bitmap is not.
int DrawingCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(QtFont(), reference_.get()).horizontalAdvance(ToQString(text));
}

int DrawingCanvas::TextHeight(const std::string&) const {
  // The cell height, the same for every text in the font.
  return QFontMetrics(QtFont(), reference_.get()).height();
}

QFont DrawingCanvas::QtFont() const { return ToQFont(font_, QFont(), reference_.get()); }

}  // namespace formkit
