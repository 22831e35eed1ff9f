// A screen of a fixed client size with the handful of properties, events and show, hide and
// modal operations the game's screens are built on. Every form is a page of one shared window.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QEventLoop;
class QWidget;

#include "formkit/base/font_settings.h"
#include "formkit/base/types.h"
#include "formkit/input/key_target.h"

namespace formkit {

class Announcer;

class Form : public KeyTarget {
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

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef color);
  // The window's font; panels take their caption font from it.
  FontSettings& Font() { return font_; }
  // The client area in layout pixels (density.h).
  int Width() const;
  int Height() const;
  void SetBorderStyle(BorderStyle style);
  void SetBorderIcons(BorderIcons icons);
  void SetCursor(Cursor cursor);
  // Enlarges the client area designed at 96 pixels per inch to the display's density, as the
  // form is loaded.
  void ScaleToDensity();

  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void(VirtualKey& key, ShiftState shift)> OnKeyDown;
  // A click on the window itself, outside its controls.
  std::function<void()> OnClick;

  // For screen readers: the window's name, its caption unless set apart from it.
  std::string AccessibleName() const;
  void SetAccessibleName(const std::string& name);
  // For screen readers: what the window is and which keys act on it, in plain words.
  std::string AccessibleDescription() const;
  void SetAccessibleDescription(const std::string& description);
  // Has a screen reader speak the message and show it on a Braille display: at once while
  // the window is on screen with the keyboard focus, else as soon as it next is. A later
  // message replaces one not yet spoken.
  void Announce(const std::string& message);
  // Before the form is put away by the program rather than the player (the next screen opens
  // by itself): while a screen reader listens, lets the message announced last be told and
  // stay for the given time, the program running meanwhile, the form taking neither keys (they
  // wait for the next screen) nor clicks. A key typed meanwhile ends the wait. Returns at once
  // when no screen reader listens or nothing is left to tell.
  void LetAnnouncementBeTold(int milliseconds);

  // The form the player sees: the page on top of the shared window; none between two screens.
  static Form* OnTop();

  // Which showing of the window this is: a new number each time it comes on screen, so that
  // the same form put away and shown again counts as another screen.
  unsigned Showing() const override { return showing_; }

  // The form whose window this is, if any.
  static Form* FromWidget(const QWidget* widget);

  // The Qt widget behind the form: its page of the shared window.
  QWidget* Widget() const;

 private:
  friend class KitTesting;  // whether a modal loop runs
  class Window;
  // The steps of a showing: before the window maps, so that the handler's drawing is what
  // appears first; and once it is on top, with the focus and the keys.
  void PrepareShowing();
  void CameOnTop();
  void HideWindow();
  bool HasKeyboardFocus() const;
  // The window (or its page) took the keyboard focus.
  void FocusEntered();
  // The frame the window manager is asked for: Qt::WindowFlags, as their integer value.
  int FrameFlags() const;
  void ApplyFont();
  void ApplyWindowFlags();
  void KeyPressed(const QKeyEvent& event) override;
  void Clicked();

  std::unique_ptr<Window> window_;
  Announcer* announcer_ = nullptr;  // a child of the window, made by the first Announce
  std::string accessibleName_;
  FontSettings font_;
  ColorRef color_ = 0xF0F0F0;
  BorderStyle borderStyle_ = BorderStyle::Sizeable;
  BorderIcons borderIcons_ = SystemMenu | Minimize | Maximize;
  // The loop of a running ShowModal, and whether Close came before the loop got going.
  QEventLoop* modalLoop_ = nullptr;
  bool closeRequested_ = false;
  unsigned showing_ = 0;
  // The loop of a running LetAnnouncementBeTold: the form takes no keys meanwhile, and its
  // hiding (a close request) ends the wait.
  QEventLoop* announcementWait_ = nullptr;
};

}  // namespace formkit
