// A top-level window of a fixed client size with the handful of properties, events and
// show/hide/modal operations the game's screens are built on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

class QEventLoop;
class QKeyEvent;

#include "font_settings.h"
#include "types.h"

namespace formkit {

class Form {
 public:
  explicit Form(int clientWidth = 640, int clientHeight = 480);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Makes the window visible and brings it to the front.
  void Show();
  // Makes it invisible; a modal loop running for it keeps running.
  void Hide();
  // Shows the window as the only one taking input and runs a nested event loop until it is
  // closed or the application terminates; then hides it. Returns at once after termination.
  int ShowModal();
  // Ends this window's modal loop (and hides it); on the main window, ends the application.
  void Close();
  bool IsModalLoopRunning() const;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef color);
  // The window's font; panels take their caption font from it.
  FontSettings& Font() { return font_; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  int Width() const;
  int Height() const;
  BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(BorderStyle style);
  BorderIcons GetBorderIcons() const { return borderIcons_; }
  void SetBorderIcons(BorderIcons icons);
  FormPosition Position() const { return position_; }
  void SetPosition(FormPosition position) { position_ = position; }
  Cursor GetCursor() const { return cursor_; }
  void SetCursor(Cursor cursor);

  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void(VirtualKey& key, ShiftState shift)> OnKeyDown;
  // A click on the window itself, outside its controls.
  std::function<void()> OnClick;

  // The Qt window behind the form, for tests and the application object.
  QWidget* Widget() const;

 private:
  friend class Application;
  friend class SharedWindow;
  class Window;
  void HideWindow();
  void PlaceOverMainForm();
  Qt::WindowFlags FrameFlags() const;
  void ApplyFont();
  void ApplyWindowFlags();
  void KeyPressed(const QKeyEvent& event);
  void Clicked();

  std::unique_ptr<Window> window_;
  // A page of the one shared native window rather than a native window of its own (Wayland).
  bool shared_ = false;
  FontSettings font_;
  ColorRef color_ = 0xF0F0F0;
  bool keyPreview_ = false;
  BorderStyle borderStyle_ = BorderStyle::Sizeable;
  BorderIcons borderIcons_ = SystemMenu | Minimize | Maximize;
  FormPosition position_ = FormPosition::Designed;
  Cursor cursor_ = Cursor::Default;
  // The loop of a running ShowModal, and whether Close came before the loop got going.
  QEventLoop* modalLoop_ = nullptr;
  bool closeRequested_ = false;
};

}  // namespace formkit
