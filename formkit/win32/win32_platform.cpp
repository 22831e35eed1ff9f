// The Win32 back end: the window procedure, the message loops, and GDI drawing of a page.
#include "formkit/win32/win32_platform.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "formkit/drawing/shapes.h"
#include "formkit/windows/session.h"

namespace formkit {

namespace {

constexpr UINT kPostedWork = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"DarkOrmelWindow";

// Where a key sits on a US keyboard, by its scan code (set 1): what a letter key counts as on a
// layout whose letters are not Latin, whatever its own code is.
struct UsPlace {
  UINT scan;
  VirtualKey key;
};
constexpr UsPlace kUsPlaces[] = {
    {0x10, 'Q'}, {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x15, 'Y'}, {0x16, 'U'},
    {0x17, 'I'}, {0x18, 'O'}, {0x19, 'P'}, {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'},
    {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'}, {0x26, 'L'}, {0x2C, 'Z'}, {0x2D, 'X'},
    {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'}, {0x32, 'M'}, {0x1A, 219}, {0x1B, 221},
    {0x27, 186}, {0x28, 222}, {0x29, 192}, {0x2B, 220}, {0x33, 188}, {0x34, 190}, {0x35, 191},
};

bool Down(int key) { return GetKeyState(key) < 0; }

class Win32Nested : public NestedLoop {
 public:
  explicit Win32Nested(Win32Loop& loop) : loop_(loop) {}
  void Run() override {
    loop_.Run([this] { return quit_; });
  }
  void Quit() override { quit_ = true; }

 private:
  Win32Loop& loop_;
  bool quit_ = false;
};

}  // namespace

class Win32Timer : public OneShotTimer {
 public:
  explicit Win32Timer(Win32Loop& loop) : loop_(loop) {}
  ~Win32Timer() override { Stop(); }
  void Start(int milliseconds, std::function<void()> fired) override {
    Stop();
    id_ = loop_.nextTimer_++;
    loop_.timers_[id_] = std::move(fired);
    SetTimer(loop_.window_, id_, UINT(std::max(milliseconds, 1)), nullptr);
  }
  void Stop() override {
    if (id_ == 0) return;
    KillTimer(loop_.window_, id_);
    loop_.timers_.erase(id_);
    id_ = 0;
  }

 private:
  Win32Loop& loop_;
  UINT_PTR id_ = 0;
};

std::unique_ptr<NestedLoop> Win32Loop::NewNestedLoop() { return std::make_unique<Win32Nested>(*this); }

void Win32Loop::Post(std::function<void()> work) {
  posted_.push_back(std::move(work));
  if (!postPending_ && window_) postPending_ = PostMessageW(window_, kPostedWork, 0, 0);
}

void Win32Loop::WhenIdle(const void* owner, std::function<void()> work) { idle_[owner] = std::move(work); }

void Win32Loop::ForgetIdleWork(const void* owner) { idle_.erase(owner); }

std::unique_ptr<OneShotTimer> Win32Loop::NewTimer() { return std::make_unique<Win32Timer>(*this); }

void Win32Loop::RunMain() {
  Run([] { return false; });
}

void Win32Loop::QuitAll() {
  quitAll_ = true;
  if (window_) PostMessageW(window_, WM_NULL, 0, 0);  // wakes the loop waiting for a message
}

void Win32Loop::Run(const std::function<bool()>& done) {
  while (!done() && !quitAll_) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!idle_.empty()) {
        auto due = std::exchange(idle_, {});
        for (auto& [owner, work] : due) work();
        continue;
      }
      WaitMessage();
      continue;
    }
    if (message.message == WM_QUIT) {
      quitAll_ = true;
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Win32Loop::RunPosted() {
  postPending_ = false;
  // The work posted so far; work it posts waits for the next turn.
  std::deque<std::function<void()>> due = std::exchange(posted_, {});
  if (!posted_.empty() || !due.empty()) {
    for (auto& work : due) work();
  }
  if (!posted_.empty() && !postPending_) postPending_ = PostMessageW(window_, kPostedWork, 0, 0);
}

void Win32Loop::TimerFired(UINT_PTR id) {
  KillTimer(window_, id);
  auto timer = timers_.find(id);
  if (timer == timers_.end()) return;
  std::function<void()> fired = std::move(timer->second);
  timers_.erase(timer);
  if (fired) fired();
}

Win32Platform::Win32Platform(HINSTANCE instance, int iconId, int fontResourceId)
    : instance_(instance), window_(*this, *this) {
  // The menus' face is not on Windows: it comes with the program, for this process alone.
  if (HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(fontResourceId), MAKEINTRESOURCEW(10))) {
    if (HGLOBAL loaded = LoadResource(instance, found)) {
      DWORD installed = 0;
      privateFont_ = AddFontMemResourceEx(LockResource(loaded), SizeofResource(instance, found), nullptr, &installed);
    }
  }
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // Double-clicks come as a press of their own, which the click rule tells apart.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconId));
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = nullptr;  // set on every move (WM_SETCURSOR)
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  hwnd_ = CreateWindowExW(0, kWindowClass, L"", style_, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                          instance, this);
}

Win32Platform::~Win32Platform() {
  if (hwnd_) DestroyWindow(hwnd_);
  UnregisterClassW(kWindowClass, instance_);
  if (privateFont_) RemoveFontMemResourceEx(privateFont_);
}

Density Win32Platform::ScreenDensity() const {
  // The process is per-monitor aware (its manifest): the window's own dpi, device pixels
  // throughout, no scaling by Windows.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow =
      reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  UINT dpi = 0;
  if (dpiForWindow && hwnd_) dpi = dpiForWindow(hwnd_);
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = UINT(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
  }
  // Windows' scale setting is a ratio to 96 dpi, as Qt's device pixel ratio is: at 150 % the
  // panels fall on the same grid as the Linux build's (formkit/drawn/drawn_window.cpp).
  return DensityFor(96, dpi > 0 ? dpi / 96.0 : 1.0);
}

LRESULT CALLBACK Win32Platform::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!platform || !Session::Exists()) return DefWindowProcW(hwnd, message, wParam, lParam);
  return platform->Handle(message, wParam, lParam);
}

LRESULT Win32Platform::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kPostedWork:
      loop_.RunPosted();
      return 0;
    case WM_TIMER:
      loop_.TimerFired(wParam);
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the page covers the whole client area
    case WM_KEYDOWN:
    case WM_KEYUP:
      Key(message == WM_KEYDOWN, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Keys with Alt held go to the game as well (the map and the finale leave them be), and
      // on to Windows: Alt+F4 is a close request, Alt+Space the window's menu.
      Key(message == WM_SYSKEYDOWN, wParam, lParam);
      break;
    case WM_SYSCOMMAND:
      // Alt or F10 alone would put the window in menu mode, where the next key opens nothing:
      // on the game's screens a modifier alone does nothing, as on Linux.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
      // Keys act on their press (WM_KEYDOWN); the characters that follow are not keys. (The
      // character of the Enter that opened a modal screen arrives inside its loop.)
      if (message == WM_SYSCHAR) break;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
      Pointer(message, lParam);
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      window_.PointerLeftWindow();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(LoadCursorW(nullptr, cursor_ == Cursor::HandPoint ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // The title bar's close button and Alt+F4 go back one screen; the window stays.
      window_.CloseRequested();
      return 0;
    case WM_SETFOCUS:
      window_.FocusChanged(true);
      access_.FocusGained();
      return 0;
    case WM_GETOBJECT:
      return access_.ObjectAsked(wParam, lParam);
    case WM_KILLFOCUS:
      window_.FocusChanged(false);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Win32Platform::Key(bool down, WPARAM wParam, LPARAM lParam) {
  VirtualKey key = VirtualKey(wParam);
  const UINT scan = UINT((lParam >> 16) & 0xFF);
  const bool extended = (lParam >> 24) & 1;
  // On a layout whose letters are not Latin, a letter key counts as its place on a US keyboard.
  const bool ownCode = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key < 0x30;
  if (!ownCode) {
    const UINT character = MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
    if (character > 0x7F && IsCharAlphaW(wchar_t(character)))
      for (const UsPlace& place : kUsPlaces)
        if (place.scan == scan) key = place.key;
  }
  // Wine 8.0's X11 driver gives the AltGr key of an X layout that has one (ISO_Level3_Shift on
  // the right Alt key, setxkbmap de) as VK_OEM_8 with scan code 0x65, where Windows gives the
  // right Alt with a left Ctrl of its own: it is AltGr, a modifier, whatever code it brings.
  // windows.modifiers.riddle.altgr_de shows it. (0x65 is no key of a PC keyboard's main block.)
  if (key == VK_OEM_8 && scan == 0x65) key = VK_MENU;
  // AltGr comes as the right Alt with a left Ctrl of Windows' own: it is neither.
  const bool altGr = Down(VK_RMENU) && Down(VK_LCONTROL);
  const KeyPress press{
      .key = key,
      .physical = scan | (extended ? 0x100u : 0u),
      .autoRepeat = down && ((lParam >> 30) & 1),
      .shift = {.shift = Down(VK_SHIFT),
                .ctrl = Down(VK_RCONTROL) || (Down(VK_LCONTROL) && !altGr),
                .alt = Down(VK_LMENU) || (Down(VK_RMENU) && !altGr),
                .super = Down(VK_LWIN) || Down(VK_RWIN)},
  };
  if (down)
    window_.KeyDown(press);
  else
    window_.KeyUp(press);
}

void Win32Platform::Pointer(UINT message, LPARAM lParam) {
  const int factor = Factor();
  const double x = double(GET_X_LPARAM(lParam)) / factor;
  const double y = double(GET_Y_LPARAM(lParam)) / factor;
  if (message == WM_MOUSEMOVE) {
    if (!tracking_) {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
      tracking_ = TrackMouseEvent(&track);
    }
    window_.PointerMoved(x, y);
    return;
  }
  const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_LBUTTONUP;
  const bool pressed = message != WM_LBUTTONUP && message != WM_RBUTTONUP;
  const bool second = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
  // The release comes here wherever the pointer is by then.
  if (pressed)
    SetCapture(hwnd_);
  else
    ReleaseCapture();
  window_.PointerButton(pressed, {.left = left, .secondOfDouble = second}, x, y);
}

void Win32Platform::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client;
  GetClientRect(hwnd_, &client);
  const int width = client.right, height = client.bottom;
  if (width > 0 && height > 0) {
    // Drawn in a bitmap of the window's own pixels, then laid down at once: no flicker.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    DrawPage(memory, window_.Compose());
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(hwnd_, &paint);
}

void Win32Platform::DrawPage(HDC dc, const PageDrawing& page) {
  const int f = page.pictureFactor;
  SelectObject(dc, GetStockObject(DC_BRUSH));
  const auto fill = [&](int x, int y, int w, int h, ColorRef colour) {
    if (w <= 0 || h <= 0) return;
    SetDCBrushColor(dc, colour);  // $00BBGGRR is a COLORREF as it stands
    const RECT block{x, y, x + w, y + h};
    FillRect(dc, &block, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  };
  RECT client;
  GetClientRect(hwnd_, &client);
  fill(0, 0, client.right, client.bottom, page.background);
  for (const PagePart& part : page.parts) {
    const int ox = part.left * f, oy = part.top * f;
    SaveDC(dc);
    IntersectClipRect(dc, ox, oy, ox + part.width * f, oy + part.height * f);
    ForEachBevelLine(part.bevel,
                     [&](int x, int y, int w, int h, ColorRef colour) { fill(ox + x, oy + y, w, h, colour); });
    // A shape in whole layout pixels of the part, each a block of f x f device pixels.
    const auto block = [&](int x, int y, int w, int h, ColorRef colour) {
      fill(ox + x * f, oy + y * f, w * f, h * f, colour);
    };
    for (const DrawingStep& step : part.Steps()) {
      if (step.kind != DrawingStep::Kind::Text) {
        ShapeBlocks(step, part.width, part.height, block);
        continue;
      }
      if (step.solid) {
        const TextExtent extent = text_.Measure(step.font, step.text);
        block(step.x1, step.y1, extent.width, extent.height, step.colour);
      }
      text_.Draw(dc, step.font, f, ox + step.x1 * f, oy + step.y1 * f, step.text, step.ink);
    }
    RestoreDC(dc, -1);
  }
}

void Win32Platform::ShowWindow() {
  ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);
}

void Win32Platform::HideWindow() { ::ShowWindow(hwnd_, SW_HIDE); }

bool Win32Platform::WindowShown() const { return IsWindowVisible(hwnd_); }

bool Win32Platform::HasKeyboardFocus() const { return GetFocus() == hwnd_; }

void Win32Platform::SetTitle(const std::string& title) {
  const std::wstring wide = Widen(title);
  if (wide == title_) return;
  title_ = wide;
  SetWindowTextW(hwnd_, wide.c_str());
}

void Win32Platform::SetClientSize(int width, int height) {
  if (width == clientWidth_ && height == clientHeight_) return;
  clientWidth_ = width;
  clientHeight_ = height;
  const int factor = Factor();
  RECT frame{0, 0, width * factor, height * factor};
  AdjustWindowRectEx(&frame, style_, FALSE, 0);
  SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::SetFrame(BorderStyle, BorderIcons icons) {
  // A title bar over a client area of a fixed size: no sizing frame, nothing to maximise to.
  DWORD wanted = WS_OVERLAPPED | WS_CAPTION;
  if (icons & SystemMenu) wanted |= WS_SYSMENU;
  if (icons & Minimize) wanted |= WS_MINIMIZEBOX;
  // The frame is the first page's, as on Linux: only a hidden window takes another.
  if (wanted == style_ || IsWindowVisible(hwnd_)) return;
  style_ = wanted;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, LONG_PTR(style_));
  const int w = clientWidth_, h = clientHeight_;
  clientWidth_ = clientHeight_ = -1;
  SetClientSize(w, h);
}

void Win32Platform::SetCursor(Cursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  POINT at;
  GetCursorPos(&at);
  if (WindowFromPoint(at) == hwnd_)
    ::SetCursor(LoadCursorW(nullptr, cursor_ == Cursor::HandPoint ? IDC_HAND : IDC_ARROW));
}

void Win32Platform::Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

}  // namespace formkit
