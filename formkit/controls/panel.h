// A plain raised panel used as a button: a centred caption in its form's font, a colour.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "formkit/controls/control.h"

namespace formkit {

class PanelPeer;

class Panel : public Control {
 public:
  explicit Panel(Form& owner, const std::string& caption = {});
  ~Panel() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef color);
  // A disabled panel takes no clicks; it still hears the pointer come and go.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

  // What a click runs, also a screen reader's press: the click handler, unless disabled.
  void Press();
  // The pointer came over the panel, or left it (or the panel's window went away under it).
  void PointerEntered();
  void PointerLeft();
  // Whether the pointer is over the panel, as far as its handlers have been told. A panel
  // that takes no clicks is told nothing of the pointer, as a disabled control is not.
  bool Hovered() const { return hovered_; }

  PanelPeer& Peer() const { return *peer_; }

 private:
  void Clicked() override { Press(); }

  std::string caption_;
  ColorRef color_ = 0xFFFFFF;
  bool enabled_ = true;
  bool hovered_ = false;
  std::unique_ptr<PanelPeer> peer_;
};

}  // namespace formkit
