// The Qt window behind a form: hands Qt's key, mouse and close events to the form.
#include "formkit/form_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace formkit {

Form::Window::Window(Form& form) : QWidget(nullptr, Qt::Window), form_(form) {
  // Controls never take the focus, so every key lands here.
  setFocusPolicy(Qt::StrongFocus);
}

bool Form::Window::event(QEvent* event) {
  // Taken before QWidget::event, which would spend Tab and Backtab on focus moves.
  if (event->type() == QEvent::KeyPress) {
    form_.KeyPressed(*static_cast<QKeyEvent*>(event));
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

void Form::Window::mousePressEvent(QMouseEvent* event) {
  // Only a press on the bare client area counts; controls handle their own.
  if (event->button() == Qt::LeftButton)
    pressed_ = childAt(event->position().toPoint()) == nullptr;
  event->accept();
}

void Form::Window::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const bool click = pressed_ && rect().contains(at) && childAt(at) == nullptr;
  pressed_ = false;
  event->accept();
  if (click) form_.Clicked();
}

}  // namespace formkit
