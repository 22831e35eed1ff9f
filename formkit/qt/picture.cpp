// Laying a display list down on a QImage: whole layout pixels for shapes, Qt's text for text.
#include "formkit/qt/picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "formkit/drawing/shapes.h"
#include "formkit/qt/qt_bridge.h"

namespace formkit {

namespace {

// QImage reports dotsPerMeter * 0.0254, rounded, as its logical dpi: the density point
// sizes are converted at, whatever the device pixel ratio. 96 gives 3780.
int DotsPerMeter(int pixelsPerInch) { return int(std::lround(pixelsPerInch / 0.0254)); }

QRgb Rgb(ColorRef colour) { return ToQColor(colour).rgb(); }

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

void DrawText(QImage& b, const DrawingStep& step) {
  const QString string = ToQString(step.text);
  // Measured on the bitmap itself, so cell and letters agree at its dpi.
  const QFont font = ToQFont(step.font, &b);
  const QFontMetrics metrics(font, &b);
  if (step.solid)
    FillPixels(b, step.x1, step.y1, metrics.horizontalAdvance(string), metrics.height(), Rgb(step.colour));
  QPainter p(&b);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(font);
  p.setPen(ToQColor(step.ink));
  p.drawText(QPoint(step.x1, step.y1 + metrics.ascent()), string);
}

void Paint(QImage& b, const DrawingStep& step, int width, int height) {
  if (step.kind == DrawingStep::Kind::Text) {
    DrawText(b, step);
    return;
  }
  ShapeBlocks(step, width, height, [&b](int x, int y, int w, int h, ColorRef colour) {
    FillPixels(b, x, y, w, h, Rgb(colour));
  });
}

}  // namespace

bool QtPicture::DrawingWaits(const DrawingCanvas& canvas) const {
  if (canvas.Steps().empty()) return false;  // a picture of no size
  if (bitmap_.isNull()) return true;
  // Nothing drawn since: no list to compare.
  return canvas.Drawn() != upToDate_ && canvas.Steps() != drawn_;
}

const QImage& QtPicture::Pixels(const DrawingCanvas& canvas, PixelStorage storage) {
  const std::vector<DrawingStep>& steps = canvas.Steps();
  if (!DrawingWaits(canvas)) {
    upToDate_ = canvas.Drawn();
    return bitmap_;
  }
  if (bitmap_.isNull()) {
    MakePixels(canvas, storage);
    LayDown(canvas, 0);
  } else if (drawnCover_ == canvas.Covers() && steps.size() > drawn_.size()) {
    // Drawn on since: only the steps that followed.
    LayDown(canvas, drawn_.size());
  } else {
    LayDown(canvas, 0);
  }
  drawn_ = steps;
  drawnCover_ = canvas.Covers();
  upToDate_ = canvas.Drawn();
  return bitmap_;
}

void QtPicture::MakePixels(const DrawingCanvas& canvas, PixelStorage storage) {
  // A picture too large for the memory left stays null and draws nothing.
  const QImage::Format format =
      storage == PixelStorage::ThreeBytes ? QImage::Format_RGB888 : QImage::Format_RGB32;
  const int factor = canvas.PictureFactor();
  bitmap_ = QImage(canvas.Width() * factor, canvas.Height() * factor, format);
  bitmap_.setDevicePixelRatio(factor);
  bitmap_.setDotsPerMeterX(DotsPerMeter(canvas.PixelsPerInch()));
  bitmap_.setDotsPerMeterY(DotsPerMeter(canvas.PixelsPerInch()));
}

void QtPicture::LayDown(const DrawingCanvas& canvas, std::size_t from) {
  if (bitmap_.isNull()) return;  // too large for the memory left
  const std::vector<DrawingStep>& steps = canvas.Steps();
  for (std::size_t i = from; i < steps.size(); ++i) Paint(bitmap_, steps[i], canvas.Width(), canvas.Height());
}

void QtPicture::GiveBackPixels() {
  bitmap_ = QImage();
  upToDate_ = 0;
  drawn_.clear();
  drawnCover_ = 0;
}

}  // namespace formkit
