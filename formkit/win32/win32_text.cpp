// GDI fonts: found by name, fitted to a cell, measured and drawn, with a Braille fallback.
#include "formkit/win32/win32_text.h"

#include <cmath>

namespace formkit {

namespace {

// Faces that have the Braille block: Windows' own, then what Wine offers (Debian's DejaVu).
constexpr const wchar_t* kBrailleFaces[] = {L"Segoe UI Symbol", L"DejaVu Sans", L"Segoe UI Emoji"};

}  // namespace

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

Win32Text::Win32Text() : dc_(CreateCompatibleDC(nullptr)) {}

Win32Text::~Win32Text() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  DeleteDC(dc_);
}

HFONT Win32Text::Font(const std::string& family, int emPixels) {
  HFONT& font = fonts_[{family, emPixels}];
  if (!font) {
    // A negative height asks for the em size, as a pixel size does on Linux; grey
    // antialiasing, as the Linux build draws its text.
    font = CreateFontW(-emPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, Widen(family).c_str());
  }
  return font;
}

int Win32Text::EmPixels(const CanvasFont& font, int factor) {
  if (font.cellHeight <= 0) {
    // Points at the picture's density.
    const double pixels = font.points * font.pixelsPerInch / 72.0;
    return std::max(1, int(std::lround(pixels * factor)));
  }
  // The largest em size whose cell (ascent and descent) fits the height, as on Windows itself.
  int& fitted = fitted_[{font.family, font.cellHeight, factor}];
  if (fitted == 0) {
    const int wanted = font.cellHeight * factor;
    int em = wanted;
    for (; em > 1; --em) {
      SelectObject(dc_, Font(font.family, em));
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc_, &metrics);
      if (metrics.tmAscent + metrics.tmDescent <= wanted) break;
    }
    fitted = em;
  }
  return fitted;
}

double Win32Text::ExactEm(const CanvasFont& font, int factor) {
  if (font.cellHeight > 0) return EmPixels(font, factor);
  return font.points * font.pixelsPerInch / 72.0 * factor;
}

std::vector<double> Win32Text::Advances(const CanvasFont& font, int factor, const std::vector<Run>& runs) {
  // GDI spaces letters by whole pixels at a whole-pixel size; the Linux build's letters stand at
  // the exact size's advances, rounded only where each is drawn. The advances of the whole-pixel
  // font, unhinted, scaled to the exact size, give the same places.
  const double scale = ExactEm(font, factor) / EmPixels(font, factor);
  std::vector<double> advances;
  for (const Run& run : runs) {
    SelectObject(dc_, run.font);
    for (wchar_t c : run.text) {
      ABCFLOAT abc{};
      if (!GetCharABCWidthsFloatW(dc_, c, c, &abc)) {
        SIZE size{};
        GetTextExtentPoint32W(dc_, &c, 1, &size);
        abc = {0, float(size.cx), 0};
      }
      advances.push_back((abc.abcfA + abc.abcfB + abc.abcfC) * scale);
    }
  }
  return advances;
}

bool Win32Text::HasGlyphs(HFONT font, const std::wstring& text) {
  SelectObject(dc_, font);
  std::vector<WORD> glyphs(text.size());
  if (GetGlyphIndicesW(dc_, text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return false;
  for (WORD glyph : glyphs)
    if (glyph == 0xFFFF) return false;
  return true;
}

HFONT Win32Text::Fallback(int emPixels, const std::wstring& text) {
  for (const wchar_t* face : kBrailleFaces) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, face, -1, nullptr, 0, nullptr, nullptr);
    std::string name(std::size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, face, -1, name.data(), length, nullptr, nullptr);
    HFONT font = Font(name, emPixels);
    if (HasGlyphs(font, text)) return font;
  }
  return nullptr;
}

std::vector<Win32Text::Run> Win32Text::Runs(const CanvasFont& font, int factor, const std::wstring& text) {
  const int em = EmPixels(font, factor);
  HFONT own = Font(font.family, em);
  std::vector<Run> runs;
  // Character by character: the font's own where it has the glyph, else a face that has it.
  for (wchar_t c : text) {
    const std::wstring one(1, c);
    HFONT face = own;
    if (!HasGlyphs(own, one))
      if (HFONT other = Fallback(em, one)) face = other;
    if (!runs.empty() && runs.back().font == face)
      runs.back().text += c;
    else
      runs.push_back({one, face});
  }
  return runs;
}

TextExtent Win32Text::Measure(const CanvasFont& font, const std::string& text) {
  const std::wstring wide = Widen(text);
  SelectObject(dc_, Font(font.family, EmPixels(font, 1)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  double width = 0;
  for (double advance : Advances(font, 1, Runs(font, 1, wide))) width += advance;
  return {.width = int(std::lround(width)), .height = int(metrics.tmAscent + metrics.tmDescent),
          .ascent = int(metrics.tmAscent)};
}

void Win32Text::Draw(HDC dc, const CanvasFont& font, int factor, int x, int y, const std::string& text,
                     COLORREF ink) {
  const std::wstring wide = Widen(text);
  HFONT own = Font(font.family, EmPixels(font, factor));
  SelectObject(dc, own);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int baseline = y + metrics.tmAscent;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  // Every run on the font's own baseline, whatever face draws it.
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  const std::vector<Run> runs = Runs(font, factor, wide);
  const std::vector<double> advances = Advances(font, factor, runs);
  // Each letter where the exact advances before it put it, rounded to its pixel.
  double at = 0;
  std::size_t next = 0;
  for (const Run& run : runs) {
    SelectObject(dc, run.font);
    std::vector<INT> spacing(run.text.size());
    const int start = int(std::lround(at));
    int placed = start;
    for (INT& step : spacing) {
      at += advances[next++];
      const int end = int(std::lround(at));
      step = end - placed;
      placed = end;
    }
    ExtTextOutW(dc, x + start, baseline, 0, nullptr, run.text.c_str(), UINT(run.text.size()), spacing.data());
  }
}

}  // namespace formkit
