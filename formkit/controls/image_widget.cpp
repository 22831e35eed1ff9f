// The Qt widget behind an image: paints the image's bitmap and reports clicks.
#include "formkit/controls/image_widget.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "formkit/base/density.h"
#include "formkit/controls/image.h"
#include "formkit/windows/form.h"
#include "formkit/windows/page_events.h"

namespace formkit {

ImageWidget::ImageWidget(Image& image, const Form& owner)
    : QWidget(owner.Widget()), image_(image), form_(owner) {
  setFocusPolicy(Qt::NoFocus);
}

bool ImageWidget::event(QEvent* event) {
  if (event->type() == PagePutAwayEvent()) {
    if (image_.HasBitmap()) image_.Canvas().GiveBackPixels();
    return true;
  }
  if (event->type() == PageAboutToShowEvent()) {
    BecomeANewObjectForScreenReaders();
    return true;
  }
  if (event->type() == PageFocusedEvent()) {
    FocusReadingLater();
    return true;
  }
  return QWidget::event(event);
}

void ImageWidget::paintEvent(QPaintEvent*) {
  if (!image_.HasBitmap()) return;  // the form shows through until something is drawn
  QPainter painter(this);
  const QImage& bitmap = image_.Canvas().Bitmap();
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

void ImageWidget::FocusReadingLater() {
  // From the event loop, after the window's own focus has reached the screen reader; once,
  // however many times the page is told it has the focus in one turn of the loop.
  if (!image_.HoldsReading() || readingFocusDue_) return;
  readingFocusDue_ = true;
  QTimer::singleShot(0, this, [this] {
    readingFocusDue_ = false;
    FocusReading();
  });
}

void ImageWidget::BecomeANewObjectForScreenReaders() {
  // A picture that holds the reading is a new object for the screen reader at each showing:
  // one that still has the picture from before (a riddle opened straight after another, or by
  // a key typed ahead before the map's focus reached it) would take the focus as nothing new,
  // and present nothing. Before the showing's first news of the picture (its name, its text),
  // so that every one is of the object the screen reader is then put on.
  if (!image_.HoldsReading()) return;
  if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(this))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

void ImageWidget::FocusReading() {
  if (!image_.HoldsReading() || isHidden() || !isVisible() || !parentWidget()->hasFocus()) return;
  QAccessibleEvent focused(this, QAccessible::Focus);
  QAccessible::updateAccessibility(&focused);
}

bool ImageWidget::Hits(const QPointF& point) const {
  const double scale = CurrentDensity().LayoutPerLogical();
  if (scale == 1.0) return rect().contains(point.toPoint());
  const QPointF at = (point + QPointF(pos())) * scale;
  return at.x() >= image_.Left() && at.y() >= image_.Top() && at.x() < image_.Left() + image_.Width() &&
         at.y() < image_.Top() + image_.Height();
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  click_.Press(*event, form_.Showing(), Hits(event->position()));
  event->accept();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!click_.Release(*event, form_.Showing(), Hits(event->position()))) return;
  if (auto handler = image_.OnClick) handler();
}

}  // namespace formkit
