// An image control: a picture made on first use of its canvas, shown as drawn.
#include "formkit/controls/image.h"

#include "formkit/platform/peers.h"
#include "formkit/platform/platform.h"
#include "formkit/windows/screen.h"

namespace formkit {

Image::Image(Form& owner) : Control(owner, true), peer_(CurrentPlatform().NewImagePeer(*this)) {
  SetPeer(peer_.get());
}

Image::~Image() {
  SetPeer(nullptr);
  peer_.reset();
}

DrawingCanvas& Image::Canvas() {
  if (!canvas_) {
    // The size of this moment, for good: later resizes of the control leave the picture be.
    Platform& platform = CurrentPlatform();
    ImagePeer* peer = peer_.get();
    canvas_ = std::make_unique<DrawingCanvas>(Width(), Height(), platform.ScreenDensity().pictureFactor,
                                              Screen.PixelsPerInch(), platform.Text(),
                                              [peer] { peer->PictureChanged(); });
    canvas_->SetDrawAhead([peer] { peer->DrawAhead(); });
  }
  return *canvas_;
}

void Image::SetAccessibleName(const std::string& name) {
  // Only a real change is told: a screen reader takes every one as news.
  if (name == name_) return;
  name_ = name;
  peer_->AccessibleNameChanged();
}

void Image::SetAccessibleDescription(const std::string& description) {
  if (description == description_) return;
  description_ = description;
  peer_->AccessibleDescriptionChanged();
}

void Image::SetAccessibleText(const std::string& text) {
  if (text == accessibleText_) return;
  const std::string old = accessibleText_;
  accessibleText_ = text;
  peer_->AccessibleTextChanged(old);
}

void Image::Clicked() {
  if (auto handler = OnClick) handler();
}

}  // namespace formkit
