// A label: a caption of text that a form can carry, shown or (as designed here) hidden.
#pragma once

#include <string>

#include "formkit/controls/control.h"

namespace formkit {

class Label : public Control {
 public:
  explicit Label(Form& owner, const std::string& caption = {}, bool visible = false);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

}  // namespace formkit
