// A form's announcements, shown anew for each message so that screen readers speak them.
#include "formkit/qt/announcer_widget.h"

#include <QAccessible>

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

AnnouncerWidget::AnnouncerWidget(QWidget* window) : QWidget(window), line_(new QWidget(this)) {
  MakeUnseen(this);
  MakeUnseen(line_);
  hide();
}

void AnnouncerWidget::SetMessage(const QString& message) {
  message_ = message;
  QAccessibleEvent renamed(line_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

}  // namespace formkit
