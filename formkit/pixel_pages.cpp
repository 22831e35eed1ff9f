// Pixels in anonymous mappings: mremap shrinks and grows them in place or by moving the pages
// themselves, never by a copy, so the peak of a picture packed or unpacked is the larger size.
#include "formkit/pixel_pages.h"

#include <sys/mman.h>

#include <bit>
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

// A word whose bytes, most significant first, are the bytes in memory, whatever the machine.
std::uint32_t InMemoryOrder(std::uint32_t word) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(word);
  return word;
}

// One row, four bytes a pixel to three, front to back, so also in place. All but the last
// pixel are stored as four bytes, the fourth overwritten by the next pixel; the last one's
// three bytes alone, since the next row's may follow.
void PackRow(const std::uint8_t* from, std::uint8_t* to, int width) {
  std::uint32_t pixel;
  for (int x = 0; x < width - 1; ++x) {
    std::memcpy(&pixel, from + 4 * x, 4);
    const std::uint32_t bytes = InMemoryOrder(pixel << 8);  // R, G, B and a byte to spare
    std::memcpy(to + 3 * x, &bytes, 4);
  }
  std::memcpy(&pixel, from + 4 * (width - 1), 4);
  to[3 * width - 3] = std::uint8_t(pixel >> 16);
  to[3 * width - 2] = std::uint8_t(pixel >> 8);
  to[3 * width - 1] = std::uint8_t(pixel);
}

// One row, three bytes a pixel to four, back to front, so also in place. All but the last
// pixel are read as four bytes, the fourth unused; the last one's three alone.
void UnpackRow(const std::uint8_t* from, std::uint8_t* to, int width) {
  const int last = width - 1;
  std::uint32_t pixel = 0xFF000000u | std::uint32_t(from[3 * last]) << 16 |
                        std::uint32_t(from[3 * last + 1]) << 8 | from[3 * last + 2];
  std::memcpy(to + 4 * last, &pixel, 4);
  for (int x = last - 1; x >= 0; --x) {
    std::uint32_t bytes;
    std::memcpy(&bytes, from + 3 * x, 4);
    pixel = 0xFF000000u | InMemoryOrder(bytes) >> 8;
    std::memcpy(to + 4 * x, &pixel, 4);
  }
}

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
  // Front to back: a row's three bytes a pixel never land past the four they come from.
  for (int y = 0; y < height; ++y)
    PackRow(base + std::size_t(y) * width * 4, base + std::size_t(y) * packedLine, width);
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
  // Back to front: a row's four bytes a pixel never land before the rows still to come.
  for (int y = height - 1; y >= 0; --y)
    UnpackRow(base + std::size_t(y) * packedLine, base + std::size_t(y) * width * 4, width);
  Rewrap(address, length, width * 4, QImage::Format_RGB32);
}

}  // namespace formkit
