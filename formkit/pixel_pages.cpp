// Pixels in anonymous mappings: mremap shrinks and grows them in place or by moving the pages
// themselves, never by a copy, so the peak of a picture packed or unpacked is the larger size.
#include "formkit/pixel_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace formkit {

struct PixelPages::Mapping {
  void* address;
  std::size_t length;
};

void PixelPages::Unmap(void* info) {
  auto* mapping = static_cast<Mapping*>(info);
  if (mapping->address) munmap(mapping->address, mapping->length);
  delete mapping;
}

namespace {

constexpr int PackedBytesPerLine(int width) { return (width * 3 + 3) & ~3; }

}  // namespace

bool PixelPages::OwnsPixels() const {
  return address_ && image_.constBits() == address_ && image_.isDetached();
}

void PixelPages::Rewrap(void* address, std::size_t length, int bytesPerLine, QImage::Format format) {
  const qreal ratio = image_.devicePixelRatio();
  const int dotsX = image_.dotsPerMeterX(), dotsY = image_.dotsPerMeterY();
  const int width = image_.width(), height = image_.height();
  mapping_->address = nullptr;  // the old header lets go of the pages
  mapping_ = new Mapping{address, length};
  address_ = address;
  image_ = QImage(static_cast<uchar*>(address), width, height, bytesPerLine, format, Unmap, mapping_);
  image_.setDevicePixelRatio(ratio);
  image_.setDotsPerMeterX(dotsX);
  image_.setDotsPerMeterY(dotsY);
}

void PixelPages::Make(int width, int height) {
  image_ = QImage();
  address_ = nullptr;
  mapping_ = nullptr;
  const std::size_t length = std::size_t(width) * height * 4;
  void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) return;
  mapping_ = new Mapping{address, length};
  address_ = address;
  image_ = QImage(static_cast<uchar*>(address), width, height, width * 4, QImage::Format_RGB32, Unmap, mapping_);
}

void PixelPages::Pack() {
  if (image_.format() != QImage::Format_RGB32 || !OwnsPixels()) return;
  const int width = image_.width(), height = image_.height();
  const int packedLine = PackedBytesPerLine(width);
  auto* base = static_cast<std::uint8_t*>(mapping_->address);
  // Front to back: a pixel's three bytes never land past the four they come from.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = base + std::size_t(y) * width * 4;
    std::uint8_t* to = base + std::size_t(y) * packedLine;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, from + 4 * x, 4);
      to[3 * x] = std::uint8_t(pixel >> 16);
      to[3 * x + 1] = std::uint8_t(pixel >> 8);
      to[3 * x + 2] = std::uint8_t(pixel);
    }
  }
  std::size_t length = std::size_t(packedLine) * height;
  // Shrinking never moves the pages; should it fail, they all stay.
  if (mremap(mapping_->address, mapping_->length, length, 0) == MAP_FAILED) length = mapping_->length;
  Rewrap(mapping_->address, length, packedLine, QImage::Format_RGB888);
}

void PixelPages::Unpack() {
  if (image_.format() != QImage::Format_RGB888) return;
  if (!OwnsPixels()) {
    // Shared with a copy: that copy keeps these pixels, this image gets its own.
    image_.convertTo(QImage::Format_RGB32);
    address_ = nullptr;
    mapping_ = nullptr;
    return;
  }
  const int width = image_.width(), height = image_.height();
  const int packedLine = PackedBytesPerLine(width);
  const std::size_t length = std::size_t(width) * height * 4;
  void* address = mremap(mapping_->address, mapping_->length, length, MREMAP_MAYMOVE);
  if (address == MAP_FAILED) {
    image_.convertTo(QImage::Format_RGB32);  // out of address space: Qt's copy, if it can
    address_ = nullptr;
    mapping_ = nullptr;
    return;
  }
  auto* base = static_cast<std::uint8_t*>(address);
  // Back to front: a pixel's four bytes never land before the three of a pixel still to come.
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* from = base + std::size_t(y) * packedLine;
    std::uint8_t* to = base + std::size_t(y) * width * 4;
    for (int x = width - 1; x >= 0; --x) {
      const std::uint32_t pixel = 0xFF000000u | std::uint32_t(from[3 * x]) << 16 |
                                  std::uint32_t(from[3 * x + 1]) << 8 | from[3 * x + 2];
      std::memcpy(to + 4 * x, &pixel, 4);
    }
  }
  Rewrap(address, length, width * 4, QImage::Format_RGB32);
}

}  // namespace formkit
