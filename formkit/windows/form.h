// A screen of a fixed client size with the handful of properties, events and show, hide and
// modal operations the game's screens are built on. Every form is a page of one shared window,
// which the platform provides (FormPeer).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "formkit/base/font_settings.h"
#include "formkit/base/types.h"
#include "formkit/input/click.h"
#include "formkit/input/key_target.h"

namespace formkit {

class Announcer;
class FormPeer;
class NestedLoop;
class Session;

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

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef color);
  // The window's font; panels take their caption font from it.
  FontSettings& Font() { return font_; }
  const FontSettings& Font() const { return font_; }
  // The client area in layout pixels (density.h).
  int Width() const;
  int Height() const;
  BorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(BorderStyle style);
  BorderIcons GetBorderIcons() const { return borderIcons_; }
  void SetBorderIcons(BorderIcons icons);
  Cursor GetCursor() const { return cursor_; }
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
  const std::string& AccessibleDescription() const { return description_; }
  void SetAccessibleDescription(const std::string& description);
  // Has a screen reader speak the message and show it on a Braille display: at once while
  // the window is on screen with the keyboard focus, else as soon as it next is. A later
  // message replaces one not yet spoken.
  void Announce(const std::string& message);
  // The message announced last, empty before the first.
  std::string Announcement() const;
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
  // Whether the form's page is shown (its window may still be off screen).
  bool IsShown() const;

  // What the platform's page reports of the player: a key for the form, the keyboard focus
  // taken, the pointer's button on the bare client area (outside every control), and the
  // title bar's close button or the desktop's close request.
  void KeyPressed(const KeyPress& key) override;
  void FocusEntered();
  void PointerPressed(ButtonEvent button, bool onBareArea);
  void PointerReleased(ButtonEvent button, bool onBareArea);
  void CloseRequested() { Close(); }

  // The platform's page behind the form.
  FormPeer& Peer() const { return *peer_; }

 private:
  friend class KitTesting;  // whether a modal loop runs
  // The steps of a showing: before the window maps, so that the handler's drawing is what
  // appears first; and once it is on top, with the focus and the keys.
  void PrepareShowing();
  void CameOnTop();
  void HideWindow();
  bool HasKeyboardFocus() const;
  Announcer& TheAnnouncer();

  Session& session_;
  // The client size as designed, in pixels at 96.
  int designWidth_, designHeight_;
  std::unique_ptr<FormPeer> peer_;
  std::unique_ptr<Announcer> announcer_;  // made by the first Announce
  std::string caption_;
  std::string accessibleName_;
  std::string description_;
  FontSettings font_;
  ColorRef color_ = 0xF0F0F0;
  Cursor cursor_ = Cursor::Default;
  BorderStyle borderStyle_ = BorderStyle::Single;
  BorderIcons borderIcons_ = SystemMenu | Minimize;
  Click click_;
  // The loop of a running ShowModal, and whether Close came before the loop got going.
  NestedLoop* modalLoop_ = nullptr;
  bool closeRequested_ = false;
  unsigned showing_ = 0;
  // The loop of a running LetAnnouncementBeTold: the form takes no keys meanwhile, and its
  // hiding (a close request) ends the wait.
  NestedLoop* announcementWait_ = nullptr;
};

}  // namespace formkit
