// Place, size, pointer and visibility of a control, kept on its Qt widget.
#include "formkit/control.h"

#include <QPointer>
#include <QWidget>

#include "formkit/qt_bridge.h"

namespace formkit {

struct Control::Guard {
  QPointer<QWidget> widget;  // cleared by Qt when the widget is destroyed
};

Control::Control(QWidget* widget) : widget_(widget), alive_(std::make_unique<Guard>(Guard{widget})) {}

Control::~Control() { delete alive_->widget.data(); }

int Control::Left() const { return widget_->x(); }
int Control::Top() const { return widget_->y(); }
int Control::Width() const { return widget_->width(); }
int Control::Height() const { return widget_->height(); }

void Control::SetLeft(int left) { widget_->move(left, widget_->y()); }
void Control::SetTop(int top) { widget_->move(widget_->x(), top); }
void Control::SetWidth(int width) { widget_->resize(width, widget_->height()); }
void Control::SetHeight(int height) { widget_->resize(widget_->width(), height); }

void Control::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}

void Control::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  if (cursor == Cursor::Default)
    widget_->unsetCursor();  // take the form's pointer again
  else
    widget_->setCursor(ToQtCursor(cursor));
}

bool Control::Visible() const {
  // The control's own flag: whether it shows when its window does.
  QWidget* parent = widget_->parentWidget();
  return parent ? widget_->isVisibleTo(parent) : widget_->isVisible();
}

void Control::SetVisible(bool visible) { widget_->setVisible(visible); }

}  // namespace formkit
