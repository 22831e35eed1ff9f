// An image on Qt: paints the picture's pixels and reports clicks.
#include "formkit/qt/image_widget.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "formkit/controls/image.h"
#include "formkit/platform/platform.h"
#include "formkit/qt/form_window.h"
#include "formkit/qt/page_events.h"
#include "formkit/qt/qt_bridge.h"

namespace formkit {

namespace {

ImageWidget* MakeWidget(Image& image, QtPicture& picture) {
  auto* widget = new ImageWidget(image, picture);
  // Pictures lie under the form's other controls, in the order they were made: a panel
  // reaching into a picture's row is drawn over it.
  for (QObject* sibling : WidgetOf(image.Owner())->children()) {
    auto* other = qobject_cast<QWidget*>(sibling);
    if (other && other != widget && !dynamic_cast<ImageWidget*>(other)) {
      widget->stackUnder(other);
      break;
    }
  }
  return widget;
}
}  // namespace

ImageWidget::ImageWidget(Image& image, QtPicture& picture)
    : QWidget(WidgetOf(image.Owner())), image_(image), picture_(picture) {
  setFocusPolicy(Qt::NoFocus);
}

bool ImageWidget::event(QEvent* event) {
  if (event->type() == PagePutAwayEvent()) {
    picture_.GiveBackPixels();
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
  const DrawingCanvas* canvas = image_.Picture();
  if (!canvas) return;  // the form shows through until something is drawn
  QPainter painter(this);
  const QImage& bitmap = picture_.Pixels(*canvas, image_.Storage());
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
  return image_.Contains(at.x(), at.y());
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
  image_.PointerPressed(ButtonOf(*event), Hits(event->position()));
  event->accept();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  image_.PointerReleased(ButtonOf(*event), Hits(event->position()));
}

QtImagePeer::QtImagePeer(Image& image)
    : PictureHolder{std::make_unique<QtPicture>()},
      QtControlPeer(image, MakeWidget(image, *picture), true),
      image_(image) {}

QtImagePeer::~QtImagePeer() { CurrentPlatform().Loop().ForgetIdleWork(this); }

void QtImagePeer::PictureChanged() {
  if (QWidget* widget = Widget()) widget->update();
}

void QtImagePeer::DrawAhead() {
  // Only where the picture holds its pixels: no memory is taken for it.
  if (!picture->HoldsPixels()) return;
  CurrentPlatform().Loop().WhenIdle(this, [this] {
    if (const DrawingCanvas* canvas = image_.Picture()) picture->Pixels(*canvas, image_.Storage());
  });
}

void QtImagePeer::AccessibleNameChanged() {
  if (QWidget* widget = Widget()) widget->setAccessibleName(ToQString(image_.AccessibleName()));
}

void QtImagePeer::AccessibleDescriptionChanged() {
  if (QWidget* widget = Widget()) widget->setAccessibleDescription(ToQString(image_.AccessibleDescription()));
}

void QtImagePeer::AccessibleTextChanged(const std::string& old) {
  QAccessibleTextUpdateEvent updated(Widget(), 0, ToQString(old), ToQString(image_.AccessibleText()));
  QAccessible::updateAccessibility(&updated);
}

}  // namespace formkit
