// The Qt widget behind a panel: bevel, colour, caption, clicks and hover.
#include "formkit/controls/panel_widget.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "formkit/base/qt_bridge.h"
#include "formkit/controls/panel.h"
#include "formkit/windows/form.h"

namespace formkit {

PanelWidget::PanelWidget(formkit::Panel& panel, const Form& owner)
    : QFrame(owner.Widget()), panel_(panel), form_(owner) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setFocusPolicy(Qt::NoFocus);  // keys belong to the form
  // Enabled again under a resting pointer, the panel lights up at the pointer's next move.
  setMouseTracking(true);
}

void PanelWidget::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

void PanelWidget::SetTakesClicks(bool takesClicks) {
  const bool changed = takesClicks_ != takesClicks;
  takesClicks_ = takesClicks;
  // Disabled under the pointer (Clear disables itself when clicked): the pointer's visit ends
  // here, or the panel would stay lit, its grey caption unreadable, until enabled and left.
  if (!takesClicks) Leave();
  update();
  if (changed) {
    QAccessible::State disabled;
    disabled.disabled = true;
    QAccessibleStateChangeEvent event(this, disabled);
    QAccessible::updateAccessibility(&event);
  }
}

void PanelWidget::Press() {
  if (!takesClicks_) return;
  if (auto handler = panel_.OnClick) handler();
}

void PanelWidget::PressLater() {
  QMetaObject::invokeMethod(this, [this] { Press(); }, Qt::QueuedConnection);
}

void PanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(panel_.Color()));
  DrawBevel(painter);
  // The font is the form's, inherited; a panel that takes no clicks reads greyed.
  painter.setPen(palette().color(takesClicks_ ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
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
  click_.Press(*event, form_.Showing(), true);
  event->accept();  // never handed on to the form as a click on its bare area
}

void PanelWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PanelWidget::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (rect().contains(event->position().toPoint())) Enter();
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // A click is a press and a release both on the panel, as with a button.
  if (click_.Release(*event, form_.Showing(), rect().contains(event->position().toPoint()))) Press();
}

void PanelWidget::enterEvent(QEnterEvent* event) {
  QFrame::enterEvent(event);
  Enter();
}

void PanelWidget::leaveEvent(QEvent* event) {
  QFrame::leaveEvent(event);
  Leave();
}

void PanelWidget::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // Qt holds back the leave of a window hidden behind a modal one; when the window hides,
  // the pointer has left its panels all the same.
  Leave();
}

void PanelWidget::Enter() {
  if (hovered_ || !takesClicks_) return;
  hovered_ = true;
  if (auto handler = panel_.OnMouseEnter) handler();
}

void PanelWidget::Leave() {
  if (!hovered_) return;
  hovered_ = false;
  if (auto handler = panel_.OnMouseLeave) handler();
}

}  // namespace formkit
