// The page as the one window of a drawn kit: its canvas, title and pointer, and the texts a
// screen reader reads beside the canvas.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formkit/base/density.h"
#include "formkit/drawn/surface.h"

namespace formkit::web {

class PageSurface : public Surface {
 public:
  explicit PageSurface(const Density& density) : density_(density) {}

  // A page cannot close: a window hidden leaves its canvas empty.
  void ShowWindow() override;
  void HideWindow() override;
  bool WindowShown() const override { return shown_; }
  bool HasKeyboardFocus() const override { return focused_; }
  void SetTitle(const std::string& title) override;
  void SetClientSize(int width, int height) override;
  // The page has no frame of its own.
  void SetFrame(BorderStyle, BorderIcons) override {}
  void SetCursor(Cursor cursor) override;
  void Invalidate() override { dirty_ = true; }
  void SetAccessibleName(const std::string& name) override;
  void SetAccessibleDescription(const std::string& description) override;
  void SetPictures(const std::vector<PictureReading>& pictures) override;
  void Announce(const std::string& message) override;

  // The program is ending: screen readers are told nothing more.
  void Mute() { muted_ = true; }
  // Whether the keys typed on the page reach the game; told by the page's focus records.
  void SetFocused(bool focused) { focused_ = focused; }
  // Whether the canvas is to be drawn again, and clears that.
  bool TakeDirty() { return std::exchange(dirty_, false); }
  int CanvasWidth() const { return deviceWidth_; }
  int CanvasHeight() const { return deviceHeight_; }

 private:
  Density density_;
  bool shown_ = false;
  // The page gives its game the keyboard as it starts; a focus record says otherwise.
  bool focused_ = true;
  bool dirty_ = true;
  bool muted_ = false;
  int deviceWidth_ = 0, deviceHeight_ = 0;
  // What the page shows now: a screen reader takes each change as news, so only changes go out.
  std::string title_;
  std::string name_;
  std::string description_;
  int cursor_ = -1;
  std::vector<PictureReading> pictures_;
  std::string topLine_;
};

}  // namespace formkit::web
