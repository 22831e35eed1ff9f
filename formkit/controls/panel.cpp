// A raised panel used as a button: caption, colour, clicks and the pointer's visits.
#include "formkit/controls/panel.h"

#include "formkit/platform/peers.h"
#include "formkit/platform/platform.h"
#include "formkit/windows/form.h"

namespace formkit {

Panel::Panel(Form& owner, const std::string& caption)
    : Control(owner, true), caption_(caption), peer_(CurrentPlatform().NewPanelPeer(*this)) {
  SetPeer(peer_.get());
}

Panel::~Panel() {
  SetPeer(nullptr);
  peer_.reset();
}

void Panel::SetCaption(const std::string& caption) {
  caption_ = caption;
  peer_->CaptionChanged();
}

void Panel::SetColor(ColorRef color) {
  color_ = color;
  peer_->LookChanged();
}

void Panel::SetEnabled(bool enabled) {
  const bool changed = enabled_ != enabled;
  enabled_ = enabled;
  // Disabled under the pointer (Clear disables itself when clicked): the pointer's visit ends
  // here, or the panel would stay lit, its grey caption unreadable, until enabled and left.
  if (!enabled) PointerLeft();
  peer_->LookChanged();
  if (changed) peer_->EnabledChanged();
}

void Panel::Press() {
  if (!enabled_) return;
  if (auto handler = OnClick) handler();
}

void Panel::PointerEntered() {
  if (hovered_ || !enabled_) return;
  hovered_ = true;
  if (auto handler = OnMouseEnter) handler();
}

void Panel::PointerLeft() {
  if (!hovered_) return;
  hovered_ = false;
  if (auto handler = OnMouseLeave) handler();
}

}  // namespace formkit
