// Drawing on an image's bitmap: whole logical pixels for shapes, Qt's text for text.
#include "formkit/drawing/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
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

const QRgb kPen = qRgb(0, 0, 0);

// Shapes are solid blocks of whole layout pixels, each a block of factor x factor device
// pixels, laid straight into the bitmap's rows. (Through a painter Qt fills a three-byte
// image pixel by pixel on its general path, in worker threads for a large block.)
void FillPixels(QImage& bitmap, int x, int y, int width, int height, QRgb colour) {
  const int factor = int(bitmap.devicePixelRatio());
  const QRect block =
      QRect(x * factor, y * factor, width * factor, height * factor).intersected(bitmap.rect());
  if (block.isEmpty()) return;
  // One pixel as the bitmap holds it: red, green, blue; or a 32-bit 0xFFRRGGBB.
  const std::size_t bytes = std::size_t(bitmap.depth() / 8);
  uchar pixel[4] = {uchar(qRed(colour)), uchar(qGreen(colour)), uchar(qBlue(colour)), 0};
  if (bytes == 4) {
    const QRgb opaque = colour | 0xFF000000u;
    std::memcpy(pixel, &opaque, sizeof opaque);
  }
  uchar* first = bitmap.scanLine(block.top()) + block.left() * bytes;
  const std::size_t rowBytes = block.width() * bytes;
  std::memcpy(first, pixel, bytes);
  // The first row by doubling what is laid already, the others as copies of it.
  for (std::size_t laid = bytes; laid < rowBytes; laid *= 2)
    std::memcpy(first + laid, first, std::min(laid, rowBytes - laid));
  for (int row = block.top() + 1; row <= block.bottom(); ++row)
    std::memcpy(bitmap.scanLine(row) + block.left() * bytes, first, rowBytes);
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
                             PixelStorage storage, std::function<void()> changed)
    : changed_(std::move(changed)),
      factor_(pictureFactor),
      dotsPerMeter_(DotsPerMeter(pixelsPerInch)),
      storage_(storage),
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
  // A picture too large for the memory left stays null and draws nothing.
  const QImage::Format format =
      storage_ == PixelStorage::ThreeBytes ? QImage::Format_RGB888 : QImage::Format_RGB32;
  *bitmap_ = QImage(pixelsWide_, pixelsHigh_, format);
  bitmap_->setDevicePixelRatio(factor_);
  bitmap_->setDotsPerMeterX(dotsPerMeter_);
  bitmap_->setDotsPerMeterY(dotsPerMeter_);
}

void DrawingCanvas::LayDownWaitingSteps() const {
  if (bitmap_->isNull()) return;  // too large for the memory left
  if (blank_) FillPixels(*bitmap_, 0, 0, pixelsWide_ / factor_, pixelsHigh_ / factor_, qRgb(255, 255, 255));
  for (auto& step : pending_) step(*bitmap_);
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
       [=](QImage& b) { FillPixels(b, x1, y1, x2 - x1, y2 - y1, colour.rgb()); },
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
       [=](QImage& b) {
    if (fill) FillPixels(b, x1, y1, w, h, colour.rgb());
    FillPixels(b, x1, y1, w, 1, kPen);
    FillPixels(b, x1, y2 - 1, w, 1, kPen);
    FillPixels(b, x1, y1, 1, h, kPen);
    FillPixels(b, x2 - 1, y1, 1, h, kPen);
  }, fill && CoversAll(x1, y1, x2, y2));
}

void DrawingCanvas::Line(int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;  // the end point is excluded, so nothing is left
  Draw({.kind = StepKind::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2}, [=](QImage& b) {
    if (y1 == y2) {  // straight lines in one piece
      FillPixels(b, std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1, kPen);
      return;
    }
    if (x1 == x2) {
      FillPixels(b, x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1), kPen);
      return;
    }
    // Bresenham, stopping just before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int x = x1, y = y1; x != x2 || y != y2;) {
      FillPixels(b, x, y, 1, 1, kPen);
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
       [=](QImage& b) {
    // Measured on the bitmap itself, so cell and letters agree at its dpi.
    const QFontMetrics metrics(font, &b);
    if (solid) FillPixels(b, x, y, metrics.horizontalAdvance(string), metrics.height(), background.rgb());
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing, false);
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
