// A form's announcements, shown anew for each message so that screen readers speak them.
#include "formkit/announcer.h"

#include <QAccessible>

namespace formkit {

Announcer::Announcer(QWidget* window) : QWidget(window) {
  setGeometry(0, 0, 0, 0);  // nothing to see, nothing to click
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void Announcer::Say(const QString& message) {
  message_ = message;
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  // The form's window: a page of the shared window is hidden while the window shows.
  if (parentWidget()->isVisible()) {
    Deliver();
  } else {
    waiting_ = true;
  }
}

void Announcer::WindowAboutToShow() {
  // Explicitly hidden, so the window's showing does not bring an old message back.
  hide();
}

void Announcer::WindowShown() {
  if (waiting_) Deliver();
}

void Announcer::Deliver() {
  waiting_ = false;
  hide();
  show();
}

}  // namespace formkit
