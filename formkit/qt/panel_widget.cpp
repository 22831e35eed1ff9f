// A panel on Qt: bevel, colour, caption, clicks and hover.
#include "formkit/qt/panel_widget.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>

#include "formkit/controls/image.h"
#include "formkit/controls/label.h"
#include "formkit/controls/panel.h"
#include "formkit/qt/form_window.h"
#include "formkit/qt/image_widget.h"
#include "formkit/qt/qt_bridge.h"

namespace formkit {

template <class Base>
QtControlPeer<Base>::QtControlPeer(const Control& control, QWidget* widget, bool coversPartialPixels)
    : control_(control), widget_(widget), coversPartialPixels_(coversPartialPixels) {
  Place();
  widget->setVisible(control.Visible());
}

template <class Base>
void QtControlPeer<Base>::Place() {
  QWidget* widget = widget_.data();
  if (!widget) return;
  const int left = control_.Left(), top = control_.Top();
  const int width = control_.Width(), height = control_.Height();
  const double scale = CurrentDensity().LayoutPerLogical();
  if (scale == 1.0) {  // layout pixels are Qt's logical pixels
    widget->setGeometry(left, top, width, height);
    return;
  }
  const double x1 = left / scale, y1 = top / scale;
  const double x2 = (left + width) / scale, y2 = (top + height) / scale;
  // Neighbouring panels share a rounded edge; an image's widget reaches a little beyond.
  const auto first = [&](double v) { return int(coversPartialPixels_ ? std::floor(v + 1e-9) : std::lround(v)); };
  const auto last = [&](double v) { return int(coversPartialPixels_ ? std::ceil(v - 1e-9) : std::lround(v)); };
  const int l = first(x1), t = first(y1);
  widget->setGeometry(l, t, std::max(0, last(x2) - l), std::max(0, last(y2) - t));
}

template <class Base>
void QtControlPeer<Base>::VisibleChanged() {
  if (QWidget* widget = widget_.data()) widget->setVisible(control_.Visible());
}

template <class Base>
void QtControlPeer<Base>::CursorChanged() {
  QWidget* widget = widget_.data();
  if (!widget) return;
  if (control_.GetCursor() == Cursor::Default)
    widget->unsetCursor();  // take the form's pointer again
  else
    widget->setCursor(ToQtCursor(control_.GetCursor()));
}

template class QtControlPeer<PanelPeer>;
template class QtControlPeer<LabelPeer>;
template class QtControlPeer<ImagePeer>;

PanelWidget::PanelWidget(formkit::Panel& panel) : QFrame(WidgetOf(panel.Owner())), panel_(panel) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setFocusPolicy(Qt::NoFocus);  // keys belong to the form
  // Enabled again under a resting pointer, the panel lights up at the pointer's next move.
  setMouseTracking(true);
}

void PanelWidget::PressLater() {
  QMetaObject::invokeMethod(this, [this] { panel_.Press(); }, Qt::QueuedConnection);
}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(panel_.Color()));
  DrawBevel(painter);
  // The font is the form's, inherited; a panel that takes no clicks reads greyed.
  painter.setPen(palette().color(panel_.Enabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignCenter, ToQString(panel_.Caption()));
}

void PanelWidget::DrawBevel(QPainter& painter) {
  // Qt's Fusion and Windows styles draw the raised bevel as lines one device pixel wide,
  // which Qt lays down pixel by pixel: at three device pixels to the pixel, some 3 million
  // instructions a panel. At a whole number of device pixels to the pixel the same pixels
  // are drawn here as rectangles. A fractional ratio, or a desktop's own style, keeps Qt's.
  const qreal ratio = painter.device()->devicePixelRatio();
  const int factor = int(ratio);
  const QString styleName = style()->name();
  const bool plainStyle = styleName.compare("fusion", Qt::CaseInsensitive) == 0 ||
                          styleName.compare("windows", Qt::CaseInsensitive) == 0;
  if (factor != ratio || !plainStyle) {
    drawFrame(&painter);
    return;
  }
  painter.save();
  painter.scale(1.0 / factor, 1.0 / factor);  // in device pixels
  const int bevel = lineWidth() * factor;
  const int w = width() * factor;
  const int h = height() * factor;
  // Lit on the top and left edges, shaded on the bottom and right ones; the shade takes the
  // two corners where they meet, on the diagonal.
  const QColor light = palette().light().color();
  const QColor shade = palette().dark().color();
  for (int i = 0; i < bevel; ++i) {
    painter.fillRect(QRect(0, i, w - 1 - i, 1), light);
    painter.fillRect(QRect(i, 0, 1, h - 1 - i), light);
  }
  for (int i = 0; i < bevel; ++i) {
    painter.fillRect(QRect(i, h - 1 - i, w - i, 1), shade);
    painter.fillRect(QRect(w - 1 - i, i, 1, h - i), shade);
  }
  painter.restore();
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
  panel_.PointerPressed(ButtonOf(*event), true);
  event->accept();  // never handed on to the form as a click on its bare area
}

void PanelWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PanelWidget::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (rect().contains(event->position().toPoint())) panel_.PointerEntered();
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A click is a press and a release both on the panel, as with a button.
  panel_.PointerReleased(ButtonOf(*event), rect().contains(event->position().toPoint()));
}

void PanelWidget::enterEvent(QEnterEvent* event) {
  QFrame::enterEvent(event);
  panel_.PointerEntered();
}

void PanelWidget::leaveEvent(QEvent* event) {
  QFrame::leaveEvent(event);
  panel_.PointerLeft();
}

void PanelWidget::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // Qt holds back the leave of a window hidden behind a modal one; when the window hides,
  // the pointer has left its panels all the same.
  panel_.PointerLeft();
}

QtPanelPeer::QtPanelPeer(formkit::Panel& panel) : QtControlPeer(panel, new PanelWidget(panel), false) {}

void QtPanelPeer::CaptionChanged() {
  Widget()->update();
  QAccessibleEvent renamed(Widget(), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

void QtPanelPeer::LookChanged() { Widget()->update(); }

void QtPanelPeer::EnabledChanged() {
  QAccessible::State disabled;
  disabled.disabled = true;
  QAccessibleStateChangeEvent event(Widget(), disabled);
  QAccessible::updateAccessibility(&event);
}

QtLabelPeer::QtLabelPeer(Label& label)
    : QtControlPeer(label, new QLabel(ToQString(label.Caption()), WidgetOf(label.Owner())), false),
      label_(label) {}

void QtLabelPeer::CaptionChanged() { static_cast<QLabel*>(Widget())->setText(ToQString(label_.Caption())); }

QWidget* WidgetOf(const Control& control) {
  if (auto* panel = dynamic_cast<const formkit::Panel*>(&control))
    return static_cast<QtPanelPeer&>(panel->Peer()).Widget();
  if (auto* label = dynamic_cast<const Label*>(&control))
    return static_cast<QtLabelPeer&>(label->Peer()).Widget();
  if (auto* image = dynamic_cast<const Image*>(&control))
    return static_cast<QtImagePeer&>(image->Peer()).Widget();
  return nullptr;
}

}  // namespace formkit
