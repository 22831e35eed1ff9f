// A label: a caption a form carries, shown or hidden.
#include "formkit/controls/label.h"

#include <QLabel>

#include "formkit/windows/form.h"
#include "formkit/base/qt_bridge.h"

namespace formkit {

Label::Label(Form& owner, const std::string& caption, bool visible)
    : Control(new QLabel(owner.Widget())), caption_(caption) {
  static_cast<QLabel*>(Widget())->setText(ToQString(caption));
  SetVisible(visible);
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QLabel*>(Widget())->setText(ToQString(caption));
}

}  // namespace formkit
