// An image control showing a picture that the program draws on through its canvas.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "formkit/controls/control.h"
#include "formkit/drawing/canvas.h"

namespace formkit {

class ImagePeer;

class Image : public Control {
 public:
  explicit Image(Form& owner);
  ~Image() override;

  // The first call makes the picture at the image's size of that moment; it is kept after.
  DrawingCanvas& Canvas();
  bool HasBitmap() const { return canvas_ != nullptr; }
  const DrawingCanvas* Picture() const { return canvas_.get(); }
  // How a platform that keeps the picture's pixels holds them: four bytes a pixel unless told
  // otherwise.
  PixelStorage Storage() const { return storage_; }
  void SetPixelStorage(PixelStorage storage) { storage_ = storage; }

  // For screen readers: the picture's name.
  const std::string& AccessibleName() const { return name_; }
  void SetAccessibleName(const std::string& name);
  // What the picture is for, said after its text when a screen reader comes to it.
  const std::string& AccessibleDescription() const { return description_; }
  void SetAccessibleDescription(const std::string& description);
  // What it shows in words, one line per line of text ("\n" between them), as the screen
  // last drew it.
  const std::string& AccessibleText() const { return accessibleText_; }
  void SetAccessibleText(const std::string& text);
  // For screen readers: while on, the picture is a read-only text, and whenever its window
  // takes the keyboard focus a screen reader is put on the picture's top line, which a Braille
  // display then holds until the focus moves. Keys still go to the window.
  bool HoldsReading() const { return holdsReading_; }
  void SetHoldsReading(bool on) { holdsReading_ = on; }
  template <class Lines>
  static std::string JoinLines(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) {
      if (&line != &*std::begin(lines)) text += '\n';
      text += line;
    }
    return text;
  }

  std::function<void()> OnClick;

  ImagePeer& Peer() const { return *peer_; }

 private:
  void Clicked() override;

  std::unique_ptr<DrawingCanvas> canvas_;
  PixelStorage storage_ = PixelStorage::FourBytes;
  std::string name_;
  std::string description_;
  std::string accessibleText_;
  bool holdsReading_ = false;
  std::unique_ptr<ImagePeer> peer_;
};

}  // namespace formkit
