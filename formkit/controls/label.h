// A label: a caption of text that a form can carry, shown or (as designed here) hidden.
#pragma once

#include <memory>
#include <string>

#include "formkit/controls/control.h"

namespace formkit {

class LabelPeer;

class Label : public Control {
 public:
  explicit Label(Form& owner, const std::string& caption = {}, bool visible = false);
  ~Label() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  LabelPeer& Peer() const { return *peer_; }

 private:
  std::string caption_;
  std::unique_ptr<LabelPeer> peer_;
};

}  // namespace formkit
