// The Qt widget behind an image: paints the image's bitmap and reports clicks.
#include "formkit/image_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "formkit/image.h"
#include "formkit/pointer_press.h"

namespace formkit {

ImageWidget::ImageWidget(Image& image, QWidget* parent) : QWidget(parent), image_(image) {
  setFocusPolicy(Qt::NoFocus);
}

void ImageWidget::paintEvent(QPaintEvent*) {
  if (!image_.HasBitmap()) return;  // the form shows through until something is drawn
  QPainter painter(this);
  const QImage& bitmap = image_.Canvas().Pixels();
  const qreal ratio = devicePixelRatioF();
  const int factor = int(bitmap.devicePixelRatio());
  // The bitmap is laid down in device pixels, one for one. (Left in logical pixels, a
  // bitmap of more than one device pixel to the pixel is scaled by Qt, by exactly one but
  // pixel by pixel: some 20 million instructions for a window's picture at 3x.)
  QPointF corner(0, 0);  // layout pixels are logical pixels: the widget's own corner
  if (ratio != factor) {
    // Qt's logical pixels are a fraction of a device pixel off the layout's: the bitmap's
    // top-left corner goes on the device pixel where the picture starts (the widget's own
    // corner may fall between two).
    corner = QPointF(image_.Left() * factor / ratio - x(), image_.Top() * factor / ratio - y());
  }
  painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, corner.x(), corner.y()));
  const QRectF pixels(0, 0, bitmap.width(), bitmap.height());
  painter.drawImage(pixels, bitmap, pixels);
}

void ImageWidget::GiveBackPixels() {
  if (image_.canvas_) image_.canvas_->GiveBackPixels();
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    pressed_ = BeginsClick(*this, *event) && image_.Hits(event->position());
  event->accept();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageWidget::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  pressed_ = false;  // a click ends on the showing where it began
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const bool click = pressed_ && image_.Hits(event->position());
  pressed_ = false;
  if (click) {
    if (auto handler = image_.OnClick) handler();
  }
}

}  // namespace formkit
