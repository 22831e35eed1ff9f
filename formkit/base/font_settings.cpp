// A font asked for by name, size or cell height, and colour; owners hear every change.
#include "formkit/base/font_settings.h"

namespace formkit {

void FontSettings::SetName(const std::string& name) {
  name_ = name;
  Changed();
}

void FontSettings::SetSize(int points) {
  size_ = points;
  height_ = 0;  // a point size replaces an earlier pixel height
  Changed();
}

void FontSettings::SetHeight(int pixels) {
  height_ = pixels > 0 ? pixels : 0;
  Changed();
}

void FontSettings::SetColor(ColorRef color) {
  color_ = color;
  Changed();
}

void FontSettings::Changed() {
  // A copy, so a handler that replaces OnChange does not destroy itself mid-call.
  if (auto handler = OnChange) handler();
}

}  // namespace formkit
