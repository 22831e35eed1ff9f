// Where the pointer's last press began, so that a double-click's second press is judged by it.
#include "formkit/pointer_press.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "formkit/form.h"

namespace formkit {

namespace {

// The form a widget is part of: a page of the shared window is a child of it, not a window.
Form* FormOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (Form* form = Form::FromWidget(widget)) return form;
  }
  return nullptr;
}

struct PressOrigin {
  QPointer<const QWidget> page;  // the form's window, gone with it
  unsigned showing = 0;
};
PressOrigin lastPress;

}  // namespace

bool BeginsClick(const QWidget& widget, const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  const Form* form = FormOf(&widget);
  const QWidget* page = form ? form->Widget() : nullptr;
  const unsigned showing = form ? form->Showing() : 0;
  const bool second = event.type() == QEvent::MouseButtonDblClick;
  const bool sameScreen = lastPress.page == page && lastPress.showing == showing;
  lastPress = {page, showing};
  return !second || sameScreen;
}

}  // namespace formkit
