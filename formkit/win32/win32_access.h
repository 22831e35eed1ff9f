// What Windows screen readers (Narrator, NVDA) are told of the game's one window, through
// Active Accessibility: the page on top, its pictures' words, and its announcements.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "formkit/drawn/surface.h"

namespace formkit {

class AccessibleClient;

// What the window's accessible object reads, kept here so that it outlives no window.
struct AccessReading {
  struct Picture {
    std::wstring name, description, text;
    bool holdsReading = false;
  };
  HWND window = nullptr;
  std::wstring name, description, announcement;
  std::vector<Picture> pictures;
};

class Win32Access {
 public:
  explicit Win32Access(HWND& window);
  ~Win32Access();
  Win32Access(const Win32Access&) = delete;
  Win32Access& operator=(const Win32Access&) = delete;

  // WM_GETOBJECT: the client area's object; anything else is Windows' own.
  LRESULT ObjectAsked(WPARAM wParam, LPARAM lParam);
  void SetName(const std::string& name);
  void SetDescription(const std::string& description);
  void SetPictures(const std::vector<PictureReading>& pictures);
  void Announce(const std::string& message);
  // After Windows has told readers of the window's own focus: the picture read goes on.
  void FocusGained();
  // The program is ending: the screens going away are told nobody.
  void Mute() { muted_ = true; }
  // Narrator and NVDA say so to every program (SPI_SETSCREENREADER).
  static bool ReaderListening();

 private:
  void Tell(DWORD event, LONG child) const;
  LONG ReadingChild() const;

  HWND& window_;
  AccessReading reading_;
  AccessibleClient* client_ = nullptr;  // made on the first ask
  bool comStarted_ = false;
  bool muted_ = false;
};

}  // namespace formkit
