// The Win32 back end: the game in one native window of USER and GDI, every screen drawn
// with GDI into a bitmap of the window's own pixels, the modal chain on nested message loops.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "formkit/drawn/drawn_window.h"
#include "formkit/platform/platform.h"
#include "formkit/win32/win32_access.h"
#include "formkit/win32/win32_text.h"

namespace formkit {

class Win32Loop : public EventLoop {
 public:
  explicit Win32Loop(HWND& window) : window_(window) {}
  std::unique_ptr<NestedLoop> NewNestedLoop() override;
  void Post(std::function<void()> work) override;
  void WhenIdle(const void* owner, std::function<void()> work) override;
  void ForgetIdleWork(const void* owner) override;
  std::unique_ptr<OneShotTimer> NewTimer() override;
  std::int64_t Now() const override { return std::int64_t(GetTickCount64()); }
  void RunMain() override;
  void QuitAll() override;

  // Runs messages until done() or QuitAll.
  void Run(const std::function<bool()>& done);
  // For the window procedure: the posted work is due, a timer fired.
  void RunPosted();
  void TimerFired(UINT_PTR id);

 private:
  HWND& window_;
  std::deque<std::function<void()>> posted_;
  bool postPending_ = false;
  std::map<const void*, std::function<void()>> idle_;
  std::map<UINT_PTR, std::function<void()>> timers_;
  UINT_PTR nextTimer_ = 1;
  bool quitAll_ = false;
  friend class Win32Timer;
};

class Win32Platform : public Platform, private Surface {
 public:
  // The font built into the program for the menus, and the window icon, from its resources.
  Win32Platform(HINSTANCE instance, int iconId, int fontResourceId);
  ~Win32Platform() override;

  EventLoop& Loop() override { return loop_; }
  TextEngine& Text() override { return text_; }
  Density ScreenDensity() const override;
  bool OnlyRealReleases() const override { return true; }
  bool ScreenReaderListening() const override { return Win32Access::ReaderListening(); }
  void SetProgramName(const std::string&) override {}
  void Ending() override { access_.Mute(); }
  std::unique_ptr<FormPeer> NewFormPeer(Form& form) override { return window_.NewFormPeer(form); }
  std::unique_ptr<PanelPeer> NewPanelPeer(Panel& panel) override { return window_.NewPanelPeer(panel); }
  std::unique_ptr<LabelPeer> NewLabelPeer(Label& label) override { return window_.NewLabelPeer(label); }
  std::unique_ptr<ImagePeer> NewImagePeer(Image& image) override { return window_.NewImagePeer(image); }

  HWND Handle() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void DrawPage(HDC dc, const PageDrawing& page);
  void Key(bool down, WPARAM wParam, LPARAM lParam);
  void Pointer(UINT message, LPARAM lParam);
  int Factor() const { return ScreenDensity().pictureFactor; }

  // Surface
  void ShowWindow() override;
  void HideWindow() override;
  bool WindowShown() const override;
  bool HasKeyboardFocus() const override;
  void SetTitle(const std::string& title) override;
  void SetClientSize(int width, int height) override;
  void SetFrame(BorderStyle style, BorderIcons icons) override;
  void SetCursor(Cursor cursor) override;
  void Invalidate() override;
  void SetAccessibleName(const std::string& name) override { access_.SetName(name); }
  void SetAccessibleDescription(const std::string& description) override { access_.SetDescription(description); }
  void SetPictures(const std::vector<PictureReading>& pictures) override { access_.SetPictures(pictures); }
  void Announce(const std::string& message) override { access_.Announce(message); }

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HANDLE privateFont_ = nullptr;
  Win32Loop loop_{hwnd_};
  Win32Access access_{hwnd_};  // before the window's peers, which tell it of the first page
  Win32Text text_;
  DrawnWindow window_;
  std::wstring title_;
  int clientWidth_ = 0, clientHeight_ = 0;  // layout pixels
  DWORD style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  Cursor cursor_ = Cursor::Default;
  bool tracking_ = false;  // asked to hear when the pointer leaves
};

}  // namespace formkit
