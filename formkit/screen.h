// The display the program runs on, as the layout sees it.
#pragma once

namespace formkit {

class ScreenInfo {
 public:
  // The logical density the platform reports, rounded; tests may set their own.
  int PixelsPerInch() const;
  void SetPixelsPerInch(int pixelsPerInch) { override_ = pixelsPerInch; }

 private:
  int override_ = 0;
};

extern ScreenInfo Screen;

}  // namespace formkit
