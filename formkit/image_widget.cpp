// The Qt widget behind an image: paints the image's bitmap and reports clicks.
#include "formkit/image_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "formkit/image.h"

namespace formkit {

ImageWidget::ImageWidget(Image& image, QWidget* parent) : QWidget(parent), image_(image) {
  setFocusPolicy(Qt::NoFocus);
}

void ImageWidget::paintEvent(QPaintEvent*) {
  if (!image_.HasBitmap()) return;  // the form shows through until something is drawn
  QPainter painter(this);
  // The bitmap carries its device pixel ratio, so it lands pixel for pixel.
  painter.drawImage(QPoint(0, 0), image_.Canvas().Bitmap());
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  event->accept();
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) {
    if (auto handler = image_.OnClick) handler();
  }
}

}  // namespace formkit
