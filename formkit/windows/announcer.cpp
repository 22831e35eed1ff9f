// A form's announcements, shown anew for each message so that screen readers speak them.
#include "formkit/windows/announcer.h"

#include <QAccessible>
#include <QTimer>
#include <limits>

namespace formkit {

namespace {
// One pixel that paints nothing: a screen reader reads only what is on show, and a widget of
// no size is not.
void MakeUnseen(QWidget* widget) {
  widget->setGeometry(0, 0, 1, 1);
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}
}  // namespace

Announcer::Announcer(QWidget* window) : QWidget(window), line_(new QWidget(this)) {
  MakeUnseen(this);
  MakeUnseen(line_);
  hide();
}

void Announcer::Say(const QString& message, bool formFocused) {
  message_ = message;
  QAccessibleEvent renamed(line_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  waiting_ = true;
  if (formFocused) FormFocused();
}

void Announcer::FormAboutToShow() {
  // Explicitly hidden, so the form's showing does not bring an old message back.
  hide();
}

void Announcer::FormFocused() {
  // From the event loop: the focus coming to the form reaches the screen reader first, and a
  // message told after it is not cut short by it.
  if (waiting_) QTimer::singleShot(0, this, [this] { Deliver(); });
}

void Announcer::Deliver() {
  // A form hidden meanwhile keeps the message for its next showing.
  if (!waiting_ || !parentWidget()->isVisible()) return;
  waiting_ = false;
  hide();
  show();
  delivered_.start();
}

qint64 Announcer::MillisecondsSinceDelivery() const {
  return delivered_.isValid() ? delivered_.elapsed() : std::numeric_limits<qint64>::max();
}

}  // namespace formkit
