// A screen with show, hide, modal loops and the events screens are built on.
#include "formkit/windows/form.h"

#include <cmath>

#include "formkit/platform/peers.h"
#include "formkit/platform/platform.h"
#include "formkit/windows/announcer.h"
#include "formkit/windows/session.h"

namespace formkit {

Form::Form(int clientWidth, int clientHeight)
    : session_(Session::Current()), designWidth_(clientWidth), designHeight_(clientHeight) {
  session_.AddPage(this);
  peer_ = session_.GetPlatform().NewFormPeer(*this);
  // Designed in pixels at 96, given to the platform as its own logical pixels until scaled.
  const double perLogical = session_.GetPlatform().ScreenDensity().LayoutPerLogical();
  peer_->SetClientSize(int(std::lround(designWidth_ * perLogical)), int(std::lround(designHeight_ * perLogical)));
  peer_->ColorChanged();
  peer_->FrameChanged();
  font_.OnChange = [this] { peer_->FontChanged(); };
  peer_->FontChanged();
}

Form::~Form() {
  font_.OnChange = nullptr;
  announcer_.reset();
  peer_.reset();
  session_.RemovePage(this);
}

bool Form::IsShown() const { return peer_->Shown(); }

void Form::Show() {
  if (!peer_->OnScreen()) PrepareShowing();
  if (!peer_->Shown()) showing_ = session_.NextShowing();
  session_.PageShown(this);
  peer_->Show();
  CameOnTop();
}

void Form::PrepareShowing() {
  peer_->AboutToShow();
  if (auto handler = OnShow) handler();
  if (announcer_) announcer_->FormAboutToShow();
}

void Form::CameOnTop() {
  // A window the desktop has yet to activate gets the focus later (FocusEntered).
  if (HasKeyboardFocus()) FocusEntered();
  session_.Keys().ScreenShown();
}

bool Form::HasKeyboardFocus() const { return peer_->HasKeyboardFocus(); }

void Form::FocusEntered() {
  // The controls first (a picture that holds the reading), so that a message told after them
  // is not cut short by them.
  peer_->Focused();
  if (announcer_) announcer_->FormFocused();
}

void Form::Hide() { HideWindow(); }

void Form::HideWindow() {
  if (announcementWait_) announcementWait_->Quit();
  peer_->Hide();
}

int Form::ShowModal() {
  if (session_.Terminated()) return 0;
  if (modalLoop_) {  // already modal: just bring it back
    Show();
    return 0;
  }
  // A form on view when it becomes modal comes on anew: its OnShow runs, as a new showing.
  if (peer_->OnScreen()) peer_->Hide();

  std::unique_ptr<NestedLoop> loop = session_.GetPlatform().Loop().NewNestedLoop();
  modalLoop_ = loop.get();
  closeRequested_ = false;
  session_.ModalLoopStarted();
  Show();
  // Close() or Terminate() from inside OnShow came before the loop could hear them.
  if (!closeRequested_ && !session_.Terminated()) loop->Run();
  session_.ModalLoopEnded();
  modalLoop_ = nullptr;

  HideWindow();
  return 0;
}

void Form::Close() {
  if (modalLoop_) {
    closeRequested_ = true;
    HideWindow();
    modalLoop_->Quit();
    return;
  }
  if (session_.MainForm() == this) {
    session_.Terminate();
    return;
  }
  HideWindow();
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Without a name of its own, the window's accessible name is its caption.
  if (accessibleName_.empty()) peer_->AccessibleNameChanged();
  peer_->FrameChanged();
}

void Form::SetColor(ColorRef color) {
  color_ = color;
  peer_->ColorChanged();
}

std::string Form::AccessibleName() const { return accessibleName_.empty() ? Caption() : accessibleName_; }

void Form::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  peer_->AccessibleNameChanged();
}

void Form::SetAccessibleDescription(const std::string& description) {
  // Only a real change is told: a screen reader takes each as news about the window.
  if (description == description_) return;
  description_ = description;
  peer_->AccessibleDescriptionChanged();
}

Announcer& Form::TheAnnouncer() {
  if (!announcer_) announcer_ = std::make_unique<Announcer>(*peer_, session_.GetPlatform().Loop());
  return *announcer_;
}

void Form::Announce(const std::string& message) { TheAnnouncer().Say(message, HasKeyboardFocus()); }

std::string Form::Announcement() const { return announcer_ ? announcer_->Message() : std::string(); }

Form* Form::OnTop() {
  if (!Session::Exists()) return nullptr;
  Form* top = Session::Current().PageOnTop();
  // A form letting its announcement be told is on its way out: keys wait for the next screen.
  return top && !top->announcementWait_ ? top : nullptr;
}

void Form::LetAnnouncementBeTold(int milliseconds) {
  Platform& platform = session_.GetPlatform();
  if (!platform.ScreenReaderListening() || !announcer_ || !peer_->OnScreen() || announcementWait_) return;
  const auto told = [this, milliseconds] {
    return !announcer_->Waiting() && announcer_->MillisecondsSinceDelivery() >= milliseconds;
  };
  if (told()) return;
  // A message that never gets the keyboard focus to be shown in (the desktop kept it
  // elsewhere) is waited for no longer than this.
  constexpr int kFocusPatience = 3000;
  constexpr int kLookEvery = 20;
  EventLoop& events = platform.Loop();
  const std::int64_t started = events.Now();
  std::unique_ptr<NestedLoop> loop = events.NewNestedLoop();
  std::unique_ptr<OneShotTimer> look = events.NewTimer();
  std::function<void()> looked = [&] {
    const bool givenUp = events.Now() - started >= milliseconds + kFocusPatience;
    if (told() || givenUp || !peer_->OnScreen() || session_.Terminated()) {
      loop->Quit();
      return;
    }
    look->Start(kLookEvery, looked);
  };
  // A key typed meanwhile ends the wait at once: it is for the next screen.
  KeyQueue& keys = session_.Keys();
  keys.WhenAKeyWaits([&loop] { loop->Quit(); });
  announcementWait_ = loop.get();
  peer_->SetTakesPointer(false);
  look->Start(kLookEvery, looked);
  if (!keys.Waiting()) loop->Run();
  look->Stop();
  peer_->SetTakesPointer(true);
  announcementWait_ = nullptr;
  keys.WhenAKeyWaits(nullptr);
}

int Form::Width() const { return peer_->ClientWidth(); }
int Form::Height() const { return peer_->ClientHeight(); }

void Form::ScaleToDensity() {
  // The window is the design enlarged uniformly to the display's density, never shrunk.
  const Density density = session_.GetPlatform().ScreenDensity();
  const double enlarge = density.layoutPpi / 96.0;
  peer_->SetClientSize(int(std::lround(designWidth_ * enlarge)), int(std::lround(designHeight_ * enlarge)));
}

void Form::SetBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  peer_->FrameChanged();
}

void Form::SetBorderIcons(BorderIcons icons) {
  borderIcons_ = icons;
  peer_->FrameChanged();
}

void Form::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  peer_->CursorChanged();
}

void Form::KeyPressed(const KeyPress& key) {
  VirtualKey code = key.key;
  if (auto handler = OnKeyDown) handler(code, key.shift);
}

void Form::PointerPressed(ButtonEvent button, bool onBareArea) {
  click_.Press(session_.Presses(), button, showing_, onBareArea);
}

void Form::PointerReleased(ButtonEvent button, bool onBareArea) {
  if (!click_.Release(button, showing_, onBareArea)) return;
  if (auto handler = OnClick) handler();
}

}  // namespace formkit
