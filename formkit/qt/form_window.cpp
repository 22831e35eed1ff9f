// A form's page of the shared window on Qt: mouse, focus and close events for the form, keys
// for the shared window, and the pixels of the pages put away given back (but for the page
// hidden last).
#include "formkit/qt/form_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <cmath>

#include "formkit/qt/announcer_widget.h"
#include "formkit/qt/page_events.h"
#include "formkit/qt/qt_bridge.h"
#include "formkit/qt/shared_window.h"

namespace formkit {

FormWindow::FormWindow(Form& form) : QWidget(nullptr, Qt::Window), form_(form) {
  // Controls never take the focus, so every key lands here.
  setFocusPolicy(Qt::StrongFocus);
}

bool FormWindow::event(QEvent* event) {
  // Keys go on to the shared window, the one way every key takes. Taken before
  // QWidget::event, which would spend Tab and Backtab on focus moves.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    event->ignore();
    return false;
  }
  return QWidget::event(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The title bar's close button means Close(); Qt must never close the window itself.
  event->ignore();
  form_.CloseRequested();
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // One screen is on view at a time. Of the pages put away, only the one hidden last keeps
  // its pictures' pixels; each of the others is drawn again as it stood when next wanted.
  const SharedWindow& shared = SharedWindow::Instance();
  for (QWidget* page : shared.Pages()) {
    if (page == this || page == shared.LastHidden() || page->isVisible()) continue;
    TellControls(page, PagePutAwayEvent());
  }
}

void FormWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) SharedWindow::Instance().SetLastHidden(this);  // not when the desktop minimises it
}

// A form draws nothing that shows the focus, so gaining or losing it repaints nothing. (Qt
// would repaint the whole window, and send its every pixel again, each time a screen opens.)
void FormWindow::focusInEvent(QFocusEvent* event) {
  event->accept();
  form_.FocusEntered();
}
void FormWindow::focusOutEvent(QFocusEvent* event) { event->accept(); }

// Only a press on the bare client area counts; controls handle their own.
void FormWindow::mousePressEvent(QMouseEvent* event) {
  form_.PointerPressed(ButtonOf(*event), childAt(event->position().toPoint()) == nullptr);
  event->accept();
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  event->accept();
  form_.PointerReleased(ButtonOf(*event), rect().contains(at) && childAt(at) == nullptr);
}

QtFormPeer::QtFormPeer(Form& form) : form_(form), window_(std::make_unique<FormWindow>(form)) {
  SharedWindow::Instance().Adopt(window_.get(), Qt::WindowFlags::fromInt(FrameFlags()));
  window_->setAutoFillBackground(true);
}

QtFormPeer::~QtFormPeer() {
  if (SharedWindow::Exists()) SharedWindow::Instance().Release(window_.get());
}

void QtFormPeer::AboutToShow() { TellControls(window_.get(), PageAboutToShowEvent()); }

void QtFormPeer::Focused() { TellControls(window_.get(), PageFocusedEvent()); }

void QtFormPeer::Show() {
  window_->show();
  SharedWindow::Instance().PageShown(window_.get());
}

void QtFormPeer::Hide() {
  window_->hide();
  SharedWindow::Instance().PageHidden();
}

bool QtFormPeer::Shown() const { return !window_->isHidden(); }
bool QtFormPeer::OnScreen() const { return window_->isVisible(); }
bool QtFormPeer::HasKeyboardFocus() const { return window_->isVisible() && window_->hasFocus(); }

void QtFormPeer::SetClientSize(int width, int height) {
  // Layout pixels to Qt's logical pixels.
  const double perLogical = CurrentDensity().LayoutPerLogical();
  const int w = int(std::lround(width / perLogical));
  const int h = int(std::lround(height / perLogical));
  // (A window never sized reports Qt's default size, and would take its children's if left.)
  if (window_->testAttribute(Qt::WA_Resized) && w == window_->width() && h == window_->height()) return;
  window_->setFixedSize(w, h);
}

int QtFormPeer::ClientWidth() const {
  return int(std::lround(window_->width() * CurrentDensity().LayoutPerLogical()));
}
int QtFormPeer::ClientHeight() const {
  return int(std::lround(window_->height() * CurrentDensity().LayoutPerLogical()));
}

void QtFormPeer::FrameChanged() {
  // Exactly the caption: the application's display name is never set, so Qt appends nothing.
  const QString caption = ToQString(form_.Caption());
  window_->setWindowTitle(caption);
  SharedWindow::Instance().PageChanged(window_.get(), Qt::WindowFlags::fromInt(FrameFlags()));
}

void QtFormPeer::ColorChanged() {
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, ToQColor(form_.Color()));
  window_->setPalette(palette);
}

void QtFormPeer::FontChanged() {
  QWidget* window = window_.get();
  const FontSettings& font = form_.Font();
  window->setFont(ToQFont(font, QApplication::font(), nullptr, CurrentDensity().PointScale()));
  // Only the normal colour groups: disabled captions keep the palette's grey.
  QPalette palette = window->palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, ToQColor(font.Color()));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(font.Color()));
  window->setPalette(palette);
}

void QtFormPeer::CursorChanged() { window_->setCursor(ToQtCursor(form_.GetCursor())); }

void QtFormPeer::SetTakesPointer(bool takes) {
  window_->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

void QtFormPeer::AccessibleNameChanged() {
  // Qt does not say when a title changes.
  QAccessibleEvent renamed(window_.get(), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

void QtFormPeer::AccessibleDescriptionChanged() {
  window_->setAccessibleDescription(ToQString(form_.AccessibleDescription()));
}

void QtFormPeer::SetAnnouncement(const std::string& message) {
  if (!announcer_) announcer_ = new AnnouncerWidget(window_.get());
  announcer_->SetMessage(ToQString(message));
}

void QtFormPeer::ShowAnnouncement() {
  if (!announcer_) return;
  announcer_->hide();
  announcer_->show();
}

void QtFormPeer::WithdrawAnnouncement() {
  // Explicitly hidden, so the form's showing does not bring an old message back.
  if (announcer_) announcer_->hide();
}

int QtFormPeer::FrameFlags() const {
  // Customize: the window manager shows only the buttons asked for; a window that cannot be
  // resized has nothing to maximise to.
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  const BorderIcons icons = form_.GetBorderIcons();
  if (icons & SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons & Minimize) flags |= Qt::WindowMinimizeButtonHint;
  return flags.toInt();
}

Form* FormOfWidget(const QWidget* widget) {
  auto* window = dynamic_cast<const FormWindow*>(widget);
  return window ? &window->Owner() : nullptr;
}

QWidget* WidgetOf(const Form& form) { return static_cast<QtFormPeer&>(form.Peer()).Window(); }

}  // namespace formkit
