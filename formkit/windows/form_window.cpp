// The Qt widget behind a form: mouse, focus and close events for the form, keys for the shared
// window, and the pixels of the pages put away given back (but for the page hidden last).
#include "formkit/windows/form_window.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include "formkit/windows/page_events.h"
#include "formkit/windows/shared_window.h"

namespace formkit {

Form::Window* Form::Window::lastHidden = nullptr;

Form::Window::Window(Form& form) : QWidget(nullptr, Qt::Window), form_(form) {
  // Controls never take the focus, so every key lands here.
  setFocusPolicy(Qt::StrongFocus);
}

Form::Window::~Window() {
  if (lastHidden == this) lastHidden = nullptr;
}

bool Form::Window::event(QEvent* event) {
  // Keys go on to the shared window, the one way every key takes. Taken before
  // QWidget::event, which would spend Tab and Backtab on focus moves.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    event->ignore();
    return false;
  }
  return QWidget::event(event);
}

void Form::Window::closeEvent(QCloseEvent* event) {
  // The title bar's close button means Close(); Qt must never close the window itself.
  event->ignore();
  form_.Close();
}

void Form::Window::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // One screen is on view at a time. Of the pages put away, only the one hidden last keeps
  // its pictures' pixels; each of the others is drawn again as it stood when next wanted.
  for (QWidget* page : SharedWindow::Instance().Pages()) {
    if (page == this || page == lastHidden || page->isVisible()) continue;
    TellControls(page, PagePutAwayEvent());
  }
}

void Form::Window::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) lastHidden = this;  // not when the desktop minimises it
}

// A form draws nothing that shows the focus, so gaining or losing it repaints nothing. (Qt
// would repaint the whole window, and send its every pixel again, each time a screen opens.)
void Form::Window::focusInEvent(QFocusEvent* event) {
  event->accept();
  form_.FocusEntered();
}
void Form::Window::focusOutEvent(QFocusEvent* event) { event->accept(); }

// Only a press on the bare client area counts; controls handle their own.
void Form::Window::mousePressEvent(QMouseEvent* event) {
  click_.Press(*event, form_.Showing(), childAt(event->position().toPoint()) == nullptr);
  event->accept();
}

void Form::Window::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void Form::Window::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool clicked = click_.Release(*event, form_.Showing(), rect().contains(at) && childAt(at) == nullptr);
  event->accept();
  if (clicked) form_.Clicked();
}

}  // namespace formkit
