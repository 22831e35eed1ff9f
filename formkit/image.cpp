// An image control: a bitmap made on first use of its canvas, shown as drawn.
#include "formkit/image.h"


#include "formkit/accessibility.h"
#include "formkit/density.h"
#include "formkit/form.h"
#include "formkit/image_widget.h"
#include "formkit/qt_bridge.h"
#include "formkit/screen.h"

namespace formkit {

Image::Image(Form& owner) : Control(new ImageWidget(*this, owner.Widget())) {
  SetCoversPartialPixels(true);
  // Pictures lie under the form's other controls, in the order they were made: a panel
  // reaching into a picture's row is drawn over it.
  for (QObject* sibling : owner.Widget()->children()) {
    auto* widget = qobject_cast<QWidget*>(sibling);
    if (widget && widget != Widget() && !dynamic_cast<ImageWidget*>(widget)) {
      Widget()->stackUnder(widget);
      break;
    }
  }
  Widget()->show();
}

Image::~Image() = default;

DrawingCanvas& Image::Canvas() {
  if (!canvas_) {
    // The size of this moment, for good: later resizes of the control leave the bitmap be.
    // From the screen, not the window: a window never shown reports a ratio of 1, and
    // pictures drawn before the first showing must be as sharp as the rest.
    canvas_.reset(new DrawingCanvas(*this, Width(), Height(), CurrentDensity().pictureFactor,
                                    Screen.PixelsPerInch()));
  }
  return *canvas_;
}

bool Image::Hits(const QPointF& point) const {
  const double scale = CurrentDensity().LayoutPerLogical();
  if (scale == 1.0) return Widget()->rect().contains(point.toPoint());
  const QPointF at = (point + QPointF(Widget()->pos())) * scale;
  return at.x() >= Left() && at.y() >= Top() && at.x() < Left() + Width() && at.y() < Top() + Height();
}

std::string Image::AccessibleName() const { return Widget()->accessibleName().toStdString(); }

void Image::SetAccessibleName(const std::string& name) {
  // Only a real change is told: Qt tells a screen reader of every one, as news.
  if (ToQString(name) != Widget()->accessibleName()) Widget()->setAccessibleName(ToQString(name));
}

std::string Image::AccessibleDescription() const { return Widget()->accessibleDescription().toStdString(); }

void Image::SetAccessibleDescription(const std::string& description) {
  // Only a real change is told: a screen reader on the picture would speak it as news.
  if (ToQString(description) != Widget()->accessibleDescription())
    Widget()->setAccessibleDescription(ToQString(description));
}

void Image::SetAccessibleText(const std::string& text) {
  if (text == accessibleText_) return;
  const QString old = ToQString(accessibleText_);
  accessibleText_ = text;
  NotifyTextChanged(Widget(), old, ToQString(text));
}

void Image::BitmapChanged() { Widget()->update(); }

}  // namespace formkit
