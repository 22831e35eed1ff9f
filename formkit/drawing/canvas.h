// The drawing surface of an image: a bitmap of the image's size on first use, for good.
// Its pixels are layout pixels, each a solid block of a whole number of device pixels; its
// texts are sized at the layout's density. Drawing is put off until the pixels are wanted
// (the picture is painted, or read), so that a picture of a window not yet shown costs
// nothing at start-up, what a later drawing covers whole is never drawn, and a picture drawn
// over again exactly as it stands (a riddle shown once more) is left as it is. The pixels of
// a picture put away can be given back; they are drawn again, the same, when next wanted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formkit/base/font_settings.h"
#include "formkit/base/types.h"

class QFont;
class QImage;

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

// How a picture's pixels are held. Four bytes a pixel are what the window's buffer takes, so
// Qt lays them down as they are and draws on them fastest; three (the pictures are opaque)
// take a quarter less memory, at the price of a conversion each time the picture is laid
// down and of slower blending of text.
enum class PixelStorage { FourBytes, ThreeBytes };

class DrawingCanvas {
 public:
  // A picture of width x height layout pixels, each pictureFactor device pixels square, its
  // texts sized at pixelsPerInch; changed hears of every drawing, to have the picture painted.
  DrawingCanvas(int width, int height, int pictureFactor, int pixelsPerInch, PixelStorage storage,
                std::function<void()> changed);
  ~DrawingCanvas();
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

  // The bitmap in device pixels, with the picture factor as its device pixel ratio, with
  // everything drawn so far on it, held as the storage chosen.
  const QImage& Bitmap() const;
  // Draws the steps waiting once the program is idle, if the picture holds its pixels: a
  // window put away can have its next picture ready when it shows, in memory it holds already.
  void DrawAhead();
  // Frees the bitmap's pixels, keeping the steps that drew them: while its window is put away.
  void GiveBackPixels();

 private:
  friend class KitTesting;  // whether the picture holds its pixels, or waits to draw
  enum class StepKind { White, Fill, Rectangle, Line, Text };
  // What one drawing step draws, all that its pixels depend on: two equal steps on the same
  // pixels give the same pixels.
  struct Step;
  // A step's drawing on the bitmap, in device pixels.
  using Painting = std::function<void(QImage&)>;

  bool HoldsPixels() const;
  // Whether steps are waiting that would change the pixels (or make them).
  bool DrawingWaits() const;
  void Realize() const;
  void MakePixels() const;
  // The steps waiting, laid down on the pixels, then kept as the steps that made them.
  void LayDownWaitingSteps() const;
  void KeepWaitingStepsAsDrawn() const;
  void ForgetWaitingSteps() const;
  // The steps that made the pixels, put back in front of those waiting: to draw the same
  // pixels again once they are given back.
  void WaitAgainForTheDrawnSteps();
  QFont QtFont() const;
  // Queues one drawing step; one that covers the whole bitmap in an opaque colour makes
  // the steps before it (and the first white) moot.
  void Draw(Step what, Painting painting, bool coversAll);
  bool CoversAll(int x1, int y1, int x2, int y2) const;

  std::function<void()> changed_;
  // The bitmap's size in device pixels (none for an image of no size), its device pixel
  // ratio and density; the pixels themselves are there only while wanted.
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  int factor_ = 1;
  int dotsPerMeter_ = 0;
  PixelStorage storage_;
  std::unique_ptr<QImage> bitmap_;
  // Whether the bitmap still waits for its first white, and the steps drawn since the
  // pixels were last wanted, in order.
  mutable bool blank_ = false;
  mutable std::vector<Painting> pending_;
  // The steps waiting, and the steps that made the pixels as they stand, each list from the
  // last drawing that covers the whole picture on (when pendingCovers_); and the drawing of
  // the latter, to make the same pixels again once given back.
  mutable std::vector<Step> pendingSteps_, drawnSteps_;
  mutable std::vector<Painting> drawn_;
  mutable bool pendingCovers_ = false;
  // Fonts are measured on this one, of the bitmap's density.
  std::unique_ptr<QImage> reference_;
  BrushSettings brush_;
  FontSettings font_;
};

}  // namespace formkit
