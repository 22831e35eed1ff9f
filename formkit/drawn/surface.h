// What a platform that draws every screen itself (Win32, the browser) offers the kit: one
// native window, its title, size and pointer, its pixels, and what a screen reader is told.
#pragma once

#include <string>
#include <vector>

#include "formkit/base/types.h"
#include "formkit/drawing/canvas.h"

namespace formkit {

// A raised bevel as the Linux build's toolkit draws a panel's (Qt's Fusion style): `lines`
// lines one device pixel wide around a box of `width` x `height` device pixels from the part's
// corner, lit on the top and left, shaded on the bottom and right, the shade taking the two
// corners where they meet on the diagonal. Its corners step by device pixels, which no
// whole-layout-pixel step can do at a picture factor above 1. The box is the part's own but
// where the toolkit's logical pixels make it half a pixel larger; the part's bounds clip it.
struct RaisedBevel {
  int lines = 0;  // 0 for none
  int width = 0, height = 0;
  ColorRef light = 0xFFFFFF, shade = 0x9F9F9F;
};

// Calls fill(x, y, width, height, colour) for each line of a bevel, in device pixels of its box.
// The lines cover the whole ring, so what lies inside it can be drawn after them.
template <class Fill>
void ForEachBevelLine(const RaisedBevel& bevel, Fill&& fill) {
  const int w = bevel.width, h = bevel.height;
  for (int i = 0; i < bevel.lines; ++i) {
    fill(0, i, w - 1 - i, 1, bevel.light);
    fill(i, 0, 1, h - 1 - i, bevel.light);
  }
  for (int i = 0; i < bevel.lines; ++i) {
    fill(i, h - 1 - i, w - i, 1, bevel.shade);
    fill(w - 1 - i, i, 1, h - i, bevel.shade);
  }
}

// A part of the page to draw: its bevel (in device pixels), then steps in layout pixels, moved
// by (left, top) and kept inside [left, left + width) x [top, top + height).
struct PagePart {
  int left = 0, top = 0, width = 0, height = 0;
  RaisedBevel bevel = {};
  const std::vector<DrawingStep>* steps = nullptr;  // a picture's own list,
  std::vector<DrawingStep> own = {};                 // or the part's, where it has none
  const std::vector<DrawingStep>& Steps() const { return steps ? *steps : own; }
};

// The page on top as the platform draws it: first the background, then each part in order.
struct PageDrawing {
  int width = 0, height = 0;  // layout pixels
  int pictureFactor = 1;      // device pixels per layout pixel
  ColorRef background = 0xF0F0F0;
  std::vector<PagePart> parts;  // the pictures, then the panels and labels over them
};

// A picture as a screen reader reads it.
struct PictureReading {
  std::string name;
  std::string description;
  std::string text;  // lines joined by "\n"
  bool holdsReading = false;
};

class Surface {
 public:
  virtual ~Surface() = default;
  // The native window shown (raised and focused if it was not) or hidden.
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual bool WindowShown() const = 0;
  virtual bool HasKeyboardFocus() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The client area in layout pixels; resizable or not, with the title bar's buttons asked for.
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SetFrame(BorderStyle style, BorderIcons icons) = 0;
  virtual void SetCursor(Cursor cursor) = 0;
  // The page changed: it is to be drawn again (DrawnWindow::Compose) from the event loop.
  virtual void Invalidate() = 0;
  // For screen readers: the page on top's name and description, its pictures, and an
  // announcement to speak now.
  virtual void SetAccessibleName(const std::string& name) = 0;
  virtual void SetAccessibleDescription(const std::string& description) = 0;
  virtual void SetPictures(const std::vector<PictureReading>& pictures) = 0;
  virtual void Announce(const std::string& message) = 0;
};

}  // namespace formkit
