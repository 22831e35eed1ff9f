// A raised panel used as a button.
#include "formkit/controls/panel.h"

#include "formkit/windows/form.h"
#include "formkit/controls/panel_widget.h"
#include "formkit/base/qt_bridge.h"

namespace formkit {

namespace {
PanelWidget& WidgetOf(const Panel& panel) { return *static_cast<PanelWidget*>(panel.Widget()); }
}  // namespace

Panel::Panel(Form& owner, const std::string& caption)
    : Control(new PanelWidget(*this, owner)) {
  WidgetOf(*this).SetCaption(ToQString(caption));
  // Shown with the form, also when the form is already on screen.
  Widget()->show();
}

std::string Panel::Caption() const { return WidgetOf(*this).Caption().toStdString(); }

void Panel::SetCaption(const std::string& caption) { WidgetOf(*this).SetCaption(ToQString(caption)); }

void Panel::SetColor(ColorRef color) {
  color_ = color;
  Widget()->update();
}

bool Panel::Enabled() const { return WidgetOf(*this).TakesClicks(); }

void Panel::SetEnabled(bool enabled) { WidgetOf(*this).SetTakesClicks(enabled); }

}  // namespace formkit
