// An image control: a bitmap made on first use of its canvas, shown as drawn.
#include "formkit/controls/image.h"

#include <QAccessible>

#include "formkit/base/density.h"
#include "formkit/base/qt_bridge.h"
#include "formkit/base/screen.h"
#include "formkit/controls/image_widget.h"
#include "formkit/windows/form.h"

namespace formkit {

Image::Image(Form& owner) : Control(new ImageWidget(*this, owner)) {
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
    QWidget* widget = Widget();
    canvas_ = std::make_unique<DrawingCanvas>(Width(), Height(), CurrentDensity().pictureFactor,
                                              Screen.PixelsPerInch(), storage_,
                                              [widget] { widget->update(); });
  }
  return *canvas_;
}

void Image::SetAccessibleName(const std::string& name) {
  // Only a real change is told: Qt tells a screen reader of every one, as news.
  if (ToQString(name) != Widget()->accessibleName()) Widget()->setAccessibleName(ToQString(name));
}

void Image::SetAccessibleDescription(const std::string& description) {
  // Only a real change is told: a screen reader on the picture would speak it as news.
  if (ToQString(description) != Widget()->accessibleDescription())
    Widget()->setAccessibleDescription(ToQString(description));
}

void Image::SetAccessibleText(const std::string& text) {
  if (text == accessibleText_) return;
  const QString old = ToQString(accessibleText_);
  accessibleText_ = text;
  QAccessibleTextUpdateEvent updated(Widget(), 0, old, ToQString(text));
  QAccessible::updateAccessibility(&updated);
}

}  // namespace formkit
