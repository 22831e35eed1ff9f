// A font asked for by family name, with a point size or a pixel height, and a colour.
#pragma once

#include <functional>
#include <string>

#include "formkit/base/types.h"

namespace formkit {

class FontSettings {
 public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);

  // Points; on a canvas they are converted at 96 pixels per inch.
  int Size() const { return size_; }
  void SetSize(int points);

  // A positive height is the character cell height in pixels; it replaces the point size
  // until the next SetSize. Zero means "use the point size".
  int Height() const { return height_; }
  void SetHeight(int pixels);

  ColorRef Color() const { return color_; }
  void SetColor(ColorRef color);

  // Called after every change, so an owner (a form) can apply it.
  std::function<void()> OnChange;

 private:
  void Changed();

  std::string name_;
  int size_ = 10;
  int height_ = 0;
  ColorRef color_ = 0x000000;
};

}  // namespace formkit
