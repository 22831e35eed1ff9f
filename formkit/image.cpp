// An image control: a bitmap made on first use of its canvas, shown as drawn.
#include "image.h"

#include <QScreen>
#include <algorithm>

#include "accessibility.h"
#include "form.h"
#include "image_widget.h"
#include "qt_bridge.h"

namespace formkit {

Image::Image(Form& owner) : Control(new ImageWidget(*this, owner.Widget())) { Widget()->show(); }

Image::~Image() = default;

DrawingCanvas& Image::Canvas() {
  if (!canvas_) {
    // The size of this moment, for good: later resizes of the control leave the bitmap be.
    canvas_.reset(new DrawingCanvas(*this, Width(), Height(), DevicePixelRatio()));
  }
  return *canvas_;
}

qreal Image::DevicePixelRatio() const {
  // A window that has never been shown has no native window yet and reports a ratio of 1;
  // the screen it will open on knows the real one, and pictures drawn before the first
  // showing must be as sharp as the rest.
  const QScreen* screen = Widget()->screen();
  return std::max(Widget()->devicePixelRatioF(), screen ? screen->devicePixelRatio() : 1.0);
}

std::string Image::AccessibleName() const { return Widget()->accessibleName().toStdString(); }

void Image::SetAccessibleName(const std::string& name) { Widget()->setAccessibleName(ToQString(name)); }

void Image::SetAccessibleText(const std::string& text) {
  if (text == accessibleText_) return;
  const QString old = ToQString(accessibleText_);
  accessibleText_ = text;
  NotifyTextChanged(Widget(), old, ToQString(text));
}

void Image::BitmapChanged() { Widget()->update(); }

}  // namespace formkit
