// The display the program runs on, as the layout sees it.
#pragma once

namespace formkit {

class ScreenInfo {
 public:
  // The density windows are laid out and their pictures' texts sized at (see density.h):
  // the display's, divided by the whole-number factor pictures are enlarged by, and never
  // below 96; rounded.
  int PixelsPerInch() const;
};

extern const ScreenInfo Screen;

}  // namespace formkit
