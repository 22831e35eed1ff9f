// A plain raised panel used as a button: a centred caption in its form's font, a colour.
#pragma once

#include <functional>
#include <string>

#include "formkit/controls/control.h"

namespace formkit {

class Panel : public Control {
 public:
  explicit Panel(Form& owner, const std::string& caption = {});

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef color);
  // A disabled panel takes no clicks; it still hears the pointer come and go.
  bool Enabled() const;
  void SetEnabled(bool enabled);

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

 private:
  ColorRef color_ = 0xFFFFFF;
};

}  // namespace formkit
