// The browser back end's input, painting and peers.
#include "formkit/web/web_platform.h"

#include <cstdlib>

#include "formkit/web/canvas_painter.h"
#include "formkit/web/ormel_web.h"
#include "formkit/web/page_keys.h"

namespace formkit::web {

namespace {

// The canvas with no screen on it: the page's own background (web/ormel.css).
constexpr ColorRef kNoScreen = 0x202020;
// A second press this soon and this near the first makes a double-click, as Windows' defaults
// have it (500 ms, 4 x 4 pixels about the first).
constexpr int kDoubleClickMilliseconds = 500;
constexpr int kDoubleClickReach = 2;
constexpr int kLeftButton = 0;

}  // namespace

WebPlatform::WebPlatform()
    : density_(DensityFor(96, ormel_device_pixel_ratio())),
      text_(density_.pictureFactor),
      surface_(density_),
      window_(surface_, *this) {
  loop_.SetPage([this] { TakeInput(); }, [this] { Paint(); });
}

WebPlatform::~WebPlatform() = default;

void WebPlatform::TakeInput() {
  int record[kOrmelEventInts];
  // One record at a time: a record's handler may run a nested loop, which reads those after it.
  while (!loop_.Quitting() && ormel_next_event(record)) Handle(record);
}

void WebPlatform::Handle(const int* r) {
  switch (r[0]) {
    case kKeyDown:
      window_.KeyDown(PageKeyPress(r[1], r[2], r[5], r[6], r[4], r[3] != 0));
      return;
    case kKeyUp:
      window_.KeyUp(PageKeyPress(r[1], r[2], r[5], r[6], r[4], false));
      return;
    case kPointerDown:
    case kPointerUp:
    case kPointerMove:
      Pointer(r);
      return;
    case kPointerLeave:
      window_.PointerLeftWindow();
      return;
    case kFocusIn:
    case kFocusOut: {
      const bool focused = r[0] == kFocusIn;
      // The page and its game element both tell of one change.
      if (focused == surface_.HasKeyboardFocus()) return;
      surface_.SetFocused(focused);
      window_.FocusChanged(focused);
      return;
    }
    case kDensityChanged:
      // The screens are laid out once, at the density the game started at: a page zoomed
      // afterwards enlarges the canvas as it enlarges a picture.
      return;
  }
}

void WebPlatform::Pointer(const int* r) {
  // Device pixels of the canvas, as the picture uses them, to layout pixels.
  const double x = double(r[6]) / density_.pictureFactor, y = double(r[7]) / density_.pictureFactor;
  if (r[0] == kPointerMove || x != pointerX_ || y != pointerY_) {
    pointerX_ = x;
    pointerY_ = y;
    window_.PointerMoved(x, y);
  }
  if (r[0] == kPointerMove) return;
  ButtonEvent button{.left = r[3] == kLeftButton};
  if (r[0] == kPointerDown && button.left) {
    const std::int64_t now = loop_.Now();
    button.secondOfDouble = !lastPressSecond_ && lastPressAt_ >= 0 && now - lastPressAt_ <= kDoubleClickMilliseconds &&
                            std::abs(r[1] - lastPressX_) <= kDoubleClickReach &&
                            std::abs(r[2] - lastPressY_) <= kDoubleClickReach;
    lastPressAt_ = now;
    lastPressX_ = r[1];
    lastPressY_ = r[2];
    lastPressSecond_ = button.secondOfDouble;
  }
  window_.PointerButton(r[0] == kPointerDown, button, x, y);
}

void WebPlatform::Paint() {
  if (!surface_.TakeDirty()) return;
  PaintPage(surface_.WindowShown() ? window_.Compose() : PageDrawing{}, text_, surface_.CanvasWidth(),
            surface_.CanvasHeight(), kNoScreen);
}

}  // namespace formkit::web
