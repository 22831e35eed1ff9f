// Place, size, pointer and visibility of a control, kept on its Qt widget.
#include "formkit/controls/control.h"

#include <QPointer>
#include <QWidget>
#include <cmath>

#include "formkit/base/density.h"
#include "formkit/base/qt_bridge.h"

namespace formkit {

struct Control::Guard {
  QPointer<QWidget> widget;  // cleared by Qt when the widget is destroyed
};

Control::Control(QWidget* widget) : widget_(widget), alive_(std::make_unique<Guard>(Guard{widget})) {
  const QRect bounds = widget->geometry();
  left_ = bounds.x();
  top_ = bounds.y();
  width_ = bounds.width();
  height_ = bounds.height();
}

Control::~Control() { delete alive_->widget.data(); }

int Control::Left() const { return left_; }
int Control::Top() const { return top_; }
int Control::Width() const { return width_; }
int Control::Height() const { return height_; }

void Control::SetLeft(int left) { SetBounds(left, top_, width_, height_); }
void Control::SetTop(int top) { SetBounds(left_, top, width_, height_); }
void Control::SetWidth(int width) { SetBounds(left_, top_, width, height_); }
void Control::SetHeight(int height) { SetBounds(left_, top_, width_, height); }

void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  Place();
}

void Control::Place() {
  const double scale = CurrentDensity().LayoutPerLogical();
  if (scale == 1.0) {  // layout pixels are Qt's logical pixels
    widget_->setGeometry(left_, top_, width_, height_);
    return;
  }
  const double x1 = left_ / scale, y1 = top_ / scale;
  const double x2 = (left_ + width_) / scale, y2 = (top_ + height_) / scale;
  // Neighbouring panels share a rounded edge; an image's widget reaches a little beyond.
  const auto first = [&](double v) { return int(coversPartialPixels_ ? std::floor(v + 1e-9) : std::lround(v)); };
  const auto last = [&](double v) { return int(coversPartialPixels_ ? std::ceil(v - 1e-9) : std::lround(v)); };
  const int l = first(x1), t = first(y1);
  widget_->setGeometry(l, t, std::max(0, last(x2) - l), std::max(0, last(y2) - t));
}

void Control::SetCursor(Cursor cursor) {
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
