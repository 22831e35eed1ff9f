// The Qt window behind a form: hands Qt's key, mouse and close events to the form, and gives
// back the buffer of its pixels and its pictures' pixels while it is put away (but for the
// window hidden last).
#include "formkit/form_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include "formkit/image_widget.h"
#include "formkit/key_queue.h"
#include "formkit/pointer_press.h"

namespace formkit {

Form::Window::Window(Form& form) : QWidget(nullptr, Qt::Window), form_(form) {
  // Controls never take the focus, so every key lands here.
  setFocusPolicy(Qt::StrongFocus);
}

bool Form::Window::event(QEvent* event) {
  // Taken before QWidget::event, which would spend Tab and Backtab on focus moves.
  if (event->type() == QEvent::KeyPress) {
    KeyQueue::Instance().Press(*static_cast<QKeyEvent*>(event), &form_);
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    KeyQueue::Instance().Release(*static_cast<QKeyEvent*>(event));
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void Form::Window::closeEvent(QCloseEvent* event) {
  // The title bar's close button means Close(); Qt must never close the window itself.
  event->ignore();
  form_.Close();
}

Form::Window* Form::Window::lastHidden = nullptr;

Form::Window::~Window() {
  if (lastHidden == this) lastHidden = nullptr;
}

void Form::Window::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // One screen is on view at a time. Of the windows put away, only the one hidden last keeps
  // the buffer of its pixels and its pictures' pixels; Qt makes a dropped buffer again at the
  // window's size, and paints it whole, when that window next shows, and each picture is
  // drawn again as it stood. (Forms that are pages of one shared window share its buffer.)
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* window = dynamic_cast<Window*>(widget);
    if (!window || window == lastHidden || window->isVisible()) continue;
    if (window->isWindow())
      if (QBackingStore* store = window->backingStore()) store->resize(QSize(0, 0));
    for (QWidget* child : window->findChildren<QWidget*>())
      if (auto* picture = dynamic_cast<ImageWidget*>(child)) picture->GiveBackPixels();
  }
}

void Form::Window::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  pressed_ = false;  // a click ends on the showing where it began
  if (!event->spontaneous()) lastHidden = this;  // not when the desktop minimises it
}

// A form draws nothing that shows the focus, so gaining or losing it repaints nothing. (Qt
// would repaint the whole window, and send its every pixel again, each time a screen opens.)
void Form::Window::focusInEvent(QFocusEvent* event) {
  event->accept();
  form_.FocusEntered();
}
void Form::Window::focusOutEvent(QFocusEvent* event) { event->accept(); }

void Form::Window::mousePressEvent(QMouseEvent* event) {
  // Only a press on the bare client area counts; controls handle their own.
  if (event->button() == Qt::LeftButton)
    pressed_ = BeginsClick(*this, *event) && childAt(event->position().toPoint()) == nullptr;
  event->accept();
}

void Form::Window::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void Form::Window::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const bool click = pressed_ && rect().contains(at) && childAt(at) == nullptr;
  pressed_ = false;
  event->accept();
  if (click) form_.Clicked();
}

}  // namespace formkit
