// A top-level window with show, hide, modal loops and the events screens are built on.
#include "form.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPalette>

#include "application.h"
#include "form_window.h"
#include "keys.h"
#include "qt_bridge.h"
#include "shared_window.h"

namespace formkit {

Form::Form(int clientWidth, int clientHeight) : window_(std::make_unique<Window>(*this)) {
  if (FormsShareOneWindow()) {
    shared_ = true;
    SharedWindow::Instance().Adopt(*this);
  }
  window_->resize(clientWidth, clientHeight);
  window_->setAutoFillBackground(true);
  SetColor(color_);
  ApplyWindowFlags();
  font_.OnChange = [this] { ApplyFont(); };
  ApplyFont();
}

Form::~Form() {
  if (shared_ && SharedWindow::Exists()) SharedWindow::Instance().Release(*this);
}

void Form::Show() {
  QWidget* window = window_.get();
  if (!window->isVisible()) {
    if (!shared_) PlaceOverMainForm();
    // Before the window maps, so the handler's drawing is what appears first.
    if (auto handler = OnShow) handler();
  }
  window->show();
  if (shared_) {
    SharedWindow::Instance().PageShown(*this);
    return;
  }
  window->raise();
  window->activateWindow();
  window->setFocus(Qt::ActiveWindowFocusReason);
}

void Form::Hide() { HideWindow(); }

void Form::HideWindow() {
  window_->hide();
  if (shared_) SharedWindow::Instance().PageHidden();
}

int Form::ShowModal() {
  Application& app = Application::Instance();
  if (app.Terminated()) return 0;
  if (modalLoop_) {  // already modal: just bring it back
    Show();
    return 0;
  }
  QWidget* window = window_.get();
  // Qt takes a change of modality only from a hidden window. A page of the shared window
  // needs none: it covers the pages below it, and the keys go to it alone.
  if (window->isVisible()) window->hide();
  if (!shared_) window->setWindowModality(Qt::ApplicationModal);

  QEventLoop loop;
  modalLoop_ = &loop;
  closeRequested_ = false;
  ++app.modalDepth_;
  Show();
  // Close() or Terminate() from inside OnShow came before the loop could hear them.
  if (!closeRequested_ && !app.Terminated()) loop.exec();
  --app.modalDepth_;
  modalLoop_ = nullptr;

  HideWindow();
  if (!shared_) window->setWindowModality(Qt::NonModal);
  return 0;
}

void Form::Close() {
  if (modalLoop_) {
    closeRequested_ = true;
    HideWindow();
    modalLoop_->exit(0);
    return;
  }
  Application& app = Application::Instance();
  if (app.MainForm() == this) {
    app.Terminate();
    return;
  }
  HideWindow();
}

bool Form::IsModalLoopRunning() const { return modalLoop_ != nullptr; }

std::string Form::Caption() const { return window_->windowTitle().toStdString(); }

void Form::SetCaption(const std::string& caption) {
  // Exactly the caption: the application's display name is never set, so Qt appends nothing.
  window_->setWindowTitle(ToQString(caption));
  if (shared_) SharedWindow::Instance().PageChanged(*this);
}

void Form::SetColor(ColorRef color) {
  color_ = color;
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  window_->setPalette(palette);
}

int Form::Width() const { return window_->width(); }
int Form::Height() const { return window_->height(); }

void Form::SetBorderStyle(BorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
}

void Form::SetBorderIcons(BorderIcons icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void Form::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  window_->setCursor(ToQtCursor(cursor));
}

QWidget* Form::Widget() const { return window_.get(); }

void Form::PlaceOverMainForm() {
  if (position_ == FormPosition::Designed) return;
  Form* main = Application::Instance().MainForm();
  if (!main || main == this) return;
  QWidget* mainWindow = main->Widget();
  // A main window never shown has no place yet; then Qt's own placement stands.
  if (!mainWindow->testAttribute(Qt::WA_WState_Created)) return;
  // Placed by client areas, which are known before the window has a frame: from the
  // corners, not QRect::center(), which lies half a pixel up and left. Equal windows land
  // exactly on each other.
  const QRect client = window_->geometry();
  const QRect mainClient = mainWindow->geometry();
  const QPoint topLeft = mainClient.topLeft() + QPoint((mainClient.width() - client.width()) / 2,
                                                       (mainClient.height() - client.height()) / 2);
  window_->setGeometry(QRect(topLeft, client.size()));
}

void Form::ApplyFont() {
  QWidget* window = window_.get();
  window->setFont(ToQFont(font_, QApplication::font(), nullptr));
  // Only the normal colour groups: disabled captions keep the palette's grey.
  QPalette palette = window->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, ToQColor(font_.Color()));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(font_.Color()));
  window->setPalette(palette);
}

Qt::WindowFlags Form::FrameFlags() const {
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
  return flags;
}

void Form::ApplyWindowFlags() {
  QWidget* window = window_.get();
  const bool wasVisible = window->isVisible();
  // A page keeps being a child; the shared window wears the frame of the page on top.
  if (!shared_) window->setWindowFlags(FrameFlags());  // hides a visible window, shown again below
  if (borderStyle_ == BorderStyle::Sizeable) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    window->setFixedSize(window->size());
  }
  if (shared_) {
    SharedWindow::Instance().PageChanged(*this);
    return;
  }
  if (wasVisible) window->show();
}

void Form::KeyPressed(const QKeyEvent& event) {
  VirtualKey key = VirtualKeyOf(event);
  if (auto handler = OnKeyDown) handler(key, ShiftStateOf(event));
}

void Form::Clicked() {
  if (auto handler = OnClick) handler();
}

}  // namespace formkit
