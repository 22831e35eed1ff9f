// The drawing surface of an image: a picture of the image's size on first use, for good, kept
// as a display list of plain steps (fill, rectangle, line, text) that each platform lays down
// on pixels of its own. Its pixels are layout pixels, each a solid block of a whole number of
// device pixels; its texts are sized at the layout's density. A step that covers the whole
// picture in an opaque colour makes every step before it moot, so the list holds the picture
// from its last whole cover on: a platform that keeps the pixels can tell a picture drawn over
// again exactly as it stands (a riddle shown once more) from a new one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "formkit/base/font_settings.h"
#include "formkit/base/types.h"
#include "formkit/platform/platform.h"

namespace formkit {

class BrushSettings {
 public:
  ColorRef Color() const { return color_; }
  // Setting a colour makes the brush solid again.
  void SetColor(ColorRef color);
  BrushStyle Style() const { return style_; }
  void SetStyle(BrushStyle style) { style_ = style; }

 private:
  ColorRef color_ = 0xFFFFFF;
  BrushStyle style_ = BrushStyle::Solid;
};

// How a picture's pixels are held, where a platform keeps them: four bytes a pixel are what a
// window's buffer takes; three (the pictures are opaque) take a quarter less memory, at the
// price of a conversion each time the picture is laid down.
enum class PixelStorage { FourBytes, ThreeBytes };

// One step of a drawing, all that its pixels depend on: two equal steps on the same pixels
// give the same pixels. Coordinates in layout pixels; the pen is one pixel of black.
struct DrawingStep {
  enum class Kind : std::uint8_t {
    White,      // the whole picture white: a new picture
    Fill,       // [x1, x2) x [y1, y2) in colour
    Rectangle,  // the same filled in colour when solid, then outlined; x2 - 1 the last column
    Line,       // from (x1, y1) towards (x2, y2), the end point excluded
    Text,       // text in font and ink with its cell's top-left corner at (x1, y1); when solid,
                // the cell behind it filled in colour first
  };
  Kind kind = Kind::White;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ColorRef colour = 0xFFFFFF;
  ColorRef ink = 0;
  bool solid = false;
  CanvasFont font = CanvasFont();
  std::string text = std::string();
  bool operator==(const DrawingStep&) const = default;
};

class DrawingCanvas {
 public:
  // A picture of width x height layout pixels, each pictureFactor device pixels square, its
  // texts sized at pixelsPerInch; changed hears of every drawing, to have the picture painted.
  DrawingCanvas(int width, int height, int pictureFactor, int pixelsPerInch, TextEngine& text,
                std::function<void()> changed);
  DrawingCanvas(const DrawingCanvas&) = delete;
  DrawingCanvas& operator=(const DrawingCanvas&) = delete;

  BrushSettings& Brush() { return brush_; }
  FontSettings& Font() { return font_; }

  // Fills [x1, x2) x [y1, y2) with the brush colour, no outline.
  void FillRect(int x1, int y1, int x2, int y2);
  // Fills with the brush (unless clear) and outlines with the one-pixel black pen;
  // the right and bottom edges are exclusive: the outline's last column is x2 - 1.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The one-pixel black pen from (x1, y1) towards (x2, y2), the end point excluded.
  void Line(int x1, int y1, int x2, int y2);
  // Text with its cell's top-left corner at (x, y), in the font's colour; a solid brush
  // paints the cell behind it, a clear brush paints nothing behind the letters.
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;

  // The picture's size in layout pixels, and device pixels to the layout pixel.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int PictureFactor() const { return factor_; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  // The picture, from its last whole cover on: the first step always covers it all. Empty
  // for a picture of no size.
  const std::vector<DrawingStep>& Steps() const { return steps_; }
  // Has the platform draw the steps waiting once the program is idle, where it keeps the
  // picture's pixels: a window put away can have its next picture ready when it shows.
  void DrawAhead() {
    if (drawAhead_) drawAhead_();
  }
  void SetDrawAhead(std::function<void()> drawAhead) { drawAhead_ = std::move(drawAhead); }
  // How many steps have been drawn so far: a platform that laid the list down at this count
  // has nothing to compare.
  std::uint64_t Drawn() const { return drawn_; }
  // How many times the list began afresh with a whole cover: a platform that laid down the
  // steps of the same cover needs only lay down those that followed.
  std::uint64_t Covers() const { return covers_; }

 private:
  void Draw(DrawingStep step, bool coversAll);
  bool CoversAll(int x1, int y1, int x2, int y2) const;
  CanvasFont CurrentFont() const;

  int width_ = 0, height_ = 0;
  int factor_ = 1;
  int pixelsPerInch_ = 96;
  TextEngine& text_;
  std::function<void()> changed_;
  std::function<void()> drawAhead_;
  std::vector<DrawingStep> steps_;
  std::uint64_t covers_ = 0;
  std::uint64_t drawn_ = 0;
  BrushSettings brush_;
  FontSettings font_;
};

}  // namespace formkit
