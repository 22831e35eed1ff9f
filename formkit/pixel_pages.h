// A picture's pixels in memory pages of their own: four bytes a pixel while drawn on, three
// once put by. Packing and unpacking happen in place, so a picture never holds both sizes at
// once, and what a packed picture frees goes back to the system at once.
#pragma once

#include <QImage>

namespace formkit {

class PixelPages {
 public:
  explicit PixelPages(QImage& image) : image_(image) {}
  PixelPages(const PixelPages&) = delete;
  PixelPages& operator=(const PixelPages&) = delete;

  // A new bitmap in the image, 32 bits a pixel (Format_RGB32), its pixels not yet set; a
  // null image if memory runs out.
  void Make(int width, int height);
  bool Packed() const { return image_.format() == QImage::Format_RGB888; }
  // To three bytes a pixel (Format_RGB888), the same colours: RGB32 pixels are opaque.
  // Left as it is when the bitmap is not one Make made, or a copy of it is held elsewhere.
  void Pack();
  // Back to 32 bits a pixel, the same pixels, for drawing on.
  void Unpack();

 private:
  bool OwnsPixels() const;
  // The image again over the same pages, in another format.
  void Rewrap(void* address, std::size_t length, int bytesPerLine, QImage::Format format);

  QImage& image_;
  // Where the pages of the bitmap Make made last begin; its header alone frees them.
  const void* address_ = nullptr;
  struct Mapping;
  static void Unmap(void* mapping);  // the header's clean-up
  Mapping* mapping_ = nullptr;  // read only while OwnsPixels()
};

}  // namespace formkit
