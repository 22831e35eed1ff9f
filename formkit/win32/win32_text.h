// Text on Windows with GDI: fonts by the design's names, measured and drawn as the Linux build
// does (a point size at the picture's density, or the largest size whose cell fits a height),
// and the Braille cells drawn from a font that has them: GDI does not fall back by itself.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "formkit/platform/platform.h"

namespace formkit {

class Win32Text : public TextEngine {
 public:
  Win32Text();
  ~Win32Text() override;
  Win32Text(const Win32Text&) = delete;
  Win32Text& operator=(const Win32Text&) = delete;

  // Measured in layout pixels.
  TextExtent Measure(const CanvasFont& font, const std::string& text) override;
  // Draws on dc with the cell's top-left corner at (x, y) device pixels, factor device pixels
  // to the layout pixel, in ink.
  void Draw(HDC dc, const CanvasFont& font, int factor, int x, int y, const std::string& text, COLORREF ink);

 private:
  // A run of text in one face: the font's own, or the fallback for glyphs it lacks.
  struct Run {
    std::wstring text;
    HFONT font;
  };
  // The em size in device pixels the font asks for: GDI's whole pixels, and the exact size the
  // letters are spaced at, as on Linux (a point size at 96 dpi is 4/3 of a pixel a point).
  int EmPixels(const CanvasFont& font, int factor);
  double ExactEm(const CanvasFont& font, int factor);
  // Each character's advance in device pixels at the exact size.
  std::vector<double> Advances(const CanvasFont& font, int factor, const std::vector<Run>& runs);
  HFONT Font(const std::string& family, int emPixels);
  std::vector<Run> Runs(const CanvasFont& font, int factor, const std::wstring& text);
  // A face that has every glyph of the text, among those that draw the Braille cells.
  HFONT Fallback(int emPixels, const std::wstring& text);
  bool HasGlyphs(HFONT font, const std::wstring& text);

  HDC dc_;  // a memory DC to measure on
  std::map<std::tuple<std::string, int>, HFONT> fonts_;
  std::map<std::tuple<std::string, int, int>, int> fitted_;  // a cell height's em size
};

std::wstring Widen(const std::string& utf8);

}  // namespace formkit
