// A label: a caption a form carries, shown or hidden.
#include "formkit/controls/label.h"

#include "formkit/platform/peers.h"
#include "formkit/platform/platform.h"

namespace formkit {

Label::Label(Form& owner, const std::string& caption, bool visible)
    : Control(owner, visible), caption_(caption), peer_(CurrentPlatform().NewLabelPeer(*this)) {
  SetPeer(peer_.get());
}

Label::~Label() {
  SetPeer(nullptr);
  peer_.reset();
}

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  peer_->CaptionChanged();
}

}  // namespace formkit
