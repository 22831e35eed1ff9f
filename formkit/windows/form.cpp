// A top-level window with show, hide, modal loops and the events screens are built on.
#include "formkit/windows/form.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QPalette>

#include <cmath>

#include "formkit/base/density.h"
#include "formkit/input/keys.h"
#include "formkit/base/qt_bridge.h"
#include "formkit/input/key_queue.h"
#include "formkit/windows/announcer.h"
#include "formkit/windows/form_window.h"
#include "formkit/windows/page_events.h"
#include "formkit/windows/session.h"
#include "formkit/windows/shared_window.h"

namespace formkit {

namespace {
unsigned showings = 0;  // every showing of every form, counted
}  // namespace

Form::Form(int clientWidth, int clientHeight) : window_(std::make_unique<Window>(*this)) {
  SharedWindow::Instance().Adopt(window_.get(), Qt::WindowFlags::fromInt(FrameFlags()));
  // Keys go to the page on top, whichever it is.
  KeyQueue::Instance().SetTop([] { return static_cast<KeyTarget*>(OnTop()); });
  window_->resize(clientWidth, clientHeight);
  window_->setAutoFillBackground(true);
  SetColor(color_);
  ApplyWindowFlags();
  font_.OnChange = [this] { ApplyFont(); };
  ApplyFont();
}

Form::~Form() {
  if (SharedWindow::Exists()) SharedWindow::Instance().Release(window_.get());
}

void Form::Show() {
  if (!window_->isVisible()) PrepareShowing();
  if (window_->isHidden()) showing_ = ++showings;
  window_->show();
  CameOnTop();
}

void Form::PrepareShowing() {
  TellControls(window_.get(), PageAboutToShowEvent());
  if (auto handler = OnShow) handler();
  if (announcer_) announcer_->FormAboutToShow();
}

void Form::CameOnTop() {
  SharedWindow::Instance().PageShown(window_.get());
  // A window the desktop has yet to activate gets the focus later (FocusEntered).
  if (HasKeyboardFocus()) FocusEntered();
  KeyQueue::Instance().ScreenShown();
}

bool Form::HasKeyboardFocus() const { return window_->isVisible() && window_->hasFocus(); }

void Form::FocusEntered() {
  // The controls first (a picture that holds the reading), so that a message told after them
  // is not cut short by them.
  TellControls(window_.get(), PageFocusedEvent());
  if (announcer_) announcer_->FormFocused();
}

void Form::Hide() { HideWindow(); }

void Form::HideWindow() {
  if (announcementWait_) announcementWait_->quit();
  window_->hide();
  SharedWindow::Instance().PageHidden();
}

int Form::ShowModal() {
  Session& session = Session::Instance();
  if (session.Terminated()) return 0;
  if (modalLoop_) {  // already modal: just bring it back
    Show();
    return 0;
  }
  // A form on view when it becomes modal comes on anew: its OnShow runs, as a new showing.
  if (window_->isVisible()) window_->hide();

  QEventLoop loop;
  modalLoop_ = &loop;
  closeRequested_ = false;
  session.ModalLoopStarted();
  Show();
  // Close() or Terminate() from inside OnShow came before the loop could hear them.
  if (!closeRequested_ && !session.Terminated()) loop.exec();
  session.ModalLoopEnded();
  modalLoop_ = nullptr;

  HideWindow();
  return 0;
}

void Form::Close() {
  if (modalLoop_) {
    closeRequested_ = true;
    HideWindow();
    modalLoop_->exit(0);
    return;
  }
  Session& session = Session::Instance();
  if (session.MainForm() == this) {
    session.Terminate();
    return;
  }
  HideWindow();
}

std::string Form::Caption() const { return window_->windowTitle().toStdString(); }

void Form::SetCaption(const std::string& caption) {
  // Exactly the caption: the application's display name is never set, so Qt appends nothing.
  window_->setWindowTitle(ToQString(caption));
  // Without a name of its own, the window's accessible name is its caption; Qt does not say
  // when a title changes.
  if (accessibleName_.empty()) {
    QAccessibleEvent renamed(window_.get(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
  }
  SharedWindow::Instance().PageChanged(window_.get(), Qt::WindowFlags::fromInt(FrameFlags()));
}

void Form::SetColor(ColorRef color) {
  color_ = color;
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  window_->setPalette(palette);
}

std::string Form::AccessibleName() const { return accessibleName_.empty() ? Caption() : accessibleName_; }

void Form::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  QAccessibleEvent renamed(window_.get(), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

std::string Form::AccessibleDescription() const {
  return window_->accessibleDescription().toStdString();
}

void Form::SetAccessibleDescription(const std::string& description) {
  // Only a real change is told: a screen reader takes each as news about the window.
  if (ToQString(description) == window_->accessibleDescription()) return;
  window_->setAccessibleDescription(ToQString(description));
}

void Form::Announce(const std::string& message) {
  if (!announcer_) announcer_ = new Announcer(window_.get());
  announcer_->Say(ToQString(message), HasKeyboardFocus());
}

Form* Form::OnTop() {
  Form* top = SharedWindow::Exists() ? FromWidget(SharedWindow::Instance().Current()) : nullptr;
  // A form letting its announcement be told is on its way out: keys wait for the next screen.
  return top && !top->announcementWait_ ? top : nullptr;
}

void Form::LetAnnouncementBeTold(int milliseconds) {
  if (!QAccessible::isActive() || !announcer_ || !window_->isVisible() || announcementWait_) return;
  const auto told = [this, milliseconds] {
    return !announcer_->Waiting() && announcer_->MillisecondsSinceDelivery() >= milliseconds;
  };
  if (told()) return;
  // A message that never gets the keyboard focus to be shown in (the desktop kept it
  // elsewhere) is waited for no longer than this.
  constexpr int kFocusPatience = 3000;
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    const bool givenUp = waited.elapsed() >= milliseconds + kFocusPatience;
    if (told() || givenUp || !window_->isVisible() || Session::Instance().Terminated())
      loop.quit();
  });
  // A key typed meanwhile ends the wait at once: it is for the next screen.
  KeyQueue& keys = KeyQueue::Instance();
  keys.WhenAKeyWaits([&loop] { loop.quit(); });
  announcementWait_ = &loop;
  window_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  look.start();
  if (!keys.Waiting()) loop.exec();
  window_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  announcementWait_ = nullptr;
  keys.WhenAKeyWaits(nullptr);
}

Form* Form::FromWidget(const QWidget* widget) {
  auto* window = dynamic_cast<const Window*>(widget);
  return window ? &window->Owner() : nullptr;
}

int Form::Width() const {
  return int(std::lround(window_->width() * CurrentDensity().LayoutPerLogical()));
}
int Form::Height() const {
  return int(std::lround(window_->height() * CurrentDensity().LayoutPerLogical()));
}

void Form::ScaleToDensity() {
  // The window is the design enlarged uniformly to the display's density, never shrunk:
  // in layout pixels that is the design times layoutPpi / 96, in Qt's logical pixels that
  // divided by the layout pixels per logical pixel.
  const Density density = CurrentDensity();
  const double enlarge = density.layoutPpi / 96.0;
  const double perLogical = density.LayoutPerLogical();
  // Until now the window has its designed size, in pixels at 96.
  const int width = int(std::lround(std::lround(window_->width() * enlarge) / perLogical));
  const int height = int(std::lround(std::lround(window_->height() * enlarge) / perLogical));
  if (width == window_->width() && height == window_->height()) return;
  if (borderStyle_ == BorderStyle::Sizeable)
    window_->resize(width, height);
  else
    window_->setFixedSize(width, height);
}

void Form::SetBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
}

void Form::SetBorderIcons(BorderIcons icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void Form::SetCursor(Cursor cursor) { window_->setCursor(ToQtCursor(cursor)); }

QWidget* Form::Widget() const { return window_.get(); }

void Form::ApplyFont() {
  QWidget* window = window_.get();
  window->setFont(ToQFont(font_, QApplication::font(), nullptr, CurrentDensity().PointScale()));
  // Only the normal colour groups: disabled captions keep the palette's grey.
  QPalette palette = window->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, ToQColor(font_.Color()));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(font_.Color()));
  window->setPalette(palette);
}

int Form::FrameFlags() const {
  Qt::WindowFlags flags = Qt::Window;
  if (borderStyle_ == BorderStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    // Customize: the window manager shows only the buttons asked for.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_ & Minimize) flags |= Qt::WindowMinimizeButtonHint;
    // A window that cannot be resized has nothing to maximise to.
    if ((borderIcons_ & Maximize) && borderStyle_ == BorderStyle::Sizeable)
      flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags.toInt();
}

void Form::ApplyWindowFlags() {
  QWidget* window = window_.get();
  if (borderStyle_ == BorderStyle::Sizeable) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    window->setFixedSize(window->size());
  }
  SharedWindow::Instance().PageChanged(window_.get(), Qt::WindowFlags::fromInt(FrameFlags()));
}

void Form::KeyPressed(const QKeyEvent& event) {
  VirtualKey key = VirtualKeyOf(event);
  if (auto handler = OnKeyDown) handler(key, ShiftStateOf(event));
}

void Form::Clicked() {
  if (auto handler = OnClick) handler();
}

}  // namespace formkit
