// The Windows text floor: the least Win32 program that opens one 640 x 480 window and draws
// one line of text as the game does, "Courier New" at 32 points with two Braille cells.
// Built by bench/windows-bench, static like the game, to hold its Windows figures against.
#include <windows.h>

namespace {

// Faces that have the Braille block, in the order the game asks them (formkit/win32/win32_text.cpp).
constexpr const wchar_t* kBrailleFaces[] = {L"Segoe UI Symbol", L"DejaVu Sans", L"Segoe UI Emoji"};
constexpr wchar_t kLatin[] = L"Dark Ormel ";
constexpr wchar_t kBraille[] = L"\u2801\u2803";

HFONT Face(const wchar_t* name, int em) {
  return CreateFontW(-em, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, name);
}

// GDI does not fall back by itself: the first face whose glyphs are all there.
bool HasGlyphs(HDC dc, HFONT font, const wchar_t* text, int length) {
  SelectObject(dc, font);
  WORD glyphs[8];
  if (GetGlyphIndicesW(dc, text, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) return false;
  for (int i = 0; i < length; ++i)
    if (glyphs[i] == 0xFFFF) return false;
  return true;
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int em = MulDiv(32, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT latin = Face(L"Courier New", em);
  HFONT braille = latin;
  if (!HasGlyphs(dc, latin, kBraille, 2))
    for (const wchar_t* name : kBrailleFaces) {
      HFONT other = Face(name, em);
      if (HasGlyphs(dc, other, kBraille, 2)) {
        braille = other;
        break;
      }
      DeleteObject(other);
    }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // Both runs on one baseline, away from the corner the benchmark watches.
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_UPDATECP);
  MoveToEx(dc, 40, 120, nullptr);
  SelectObject(dc, latin);
  TextOutW(dc, 0, 0, kLatin, lstrlenW(kLatin));
  SelectObject(dc, braille);
  TextOutW(dc, 0, 0, kBraille, 2);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  if (braille != latin) DeleteObject(braille);
  DeleteObject(latin);
  EndPaint(window, &paint);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole client area
    case WM_KEYDOWN:
      if (wParam == 'Q') DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"TextFloor";
  RegisterClassExW(&windowClass);
  // The game's frame: a caption, the system menu and a minimise box, 640 x 480 inside.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, 640, 480};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  HWND window = CreateWindowExW(0, L"TextFloor", L"Text floor", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
