// The one native window forms share, with a page per form; the page on top is the form the
// player sees.
#include "formkit/qt/shared_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "formkit/qt/keys.h"
#include "formkit/qt/qt_platform.h"
#include "formkit/windows/session.h"

namespace formkit {

namespace {
// Long enough for a compositor to have shown the change, short enough not to be seen long.
constexpr int kHandOverAgainAfterMs = 150;
}  // namespace

SharedWindow& SharedWindow::Instance() { return static_cast<QtPlatform&>(CurrentPlatform()).Window(); }

bool SharedWindow::Exists() { return PlatformRunning(); }

SharedWindow::~SharedWindow() {
  // Pages still here belong to forms that outlive the window: they leave before it goes.
  for (const Page& page : std::vector<Page>(pages_)) Release(page.widget);
}

SharedWindow::SharedWindow() : QWidget(nullptr, Qt::Window) {
  // Keys belong to the pages; the window itself takes the focus only when none can.
  setFocusPolicy(Qt::NoFocus);
  handOverAgain_.setSingleShot(true);
  handOverAgain_.setInterval(kHandOverAgainAfterMs);
  connect(&handOverAgain_, &QTimer::timeout, this, &SharedWindow::HandOverAgain);
}

void SharedWindow::Adopt(QWidget* page, Qt::WindowFlags frame) {
  pages_.push_back({page, frame});
  page->setParent(this);
  page->hide();  // until shown
  page->move(0, 0);
}

void SharedWindow::Release(QWidget* page) {
  if (lastHidden_ == page) lastHidden_ = nullptr;
  std::erase_if(pages_, [page](const Page& p) { return p.widget == page; });
  const bool wasOnTop = page->isVisibleTo(this);
  page->hide();
  page->setParent(nullptr);
  if (wasOnTop) PageHidden();
}

SharedWindow::Page* SharedWindow::Find(const QWidget* page) {
  auto found = std::find_if(pages_.begin(), pages_.end(), [page](const Page& p) { return p.widget == page; });
  return found == pages_.end() ? nullptr : &*found;
}

std::vector<QWidget*> SharedWindow::Pages() const {
  std::vector<QWidget*> pages;
  for (const Page& page : pages_) pages.push_back(page.widget);
  return pages;
}

QWidget* SharedWindow::Current() const {
  // Children are kept in stacking order, the topmost last.
  const QObjectList& children = this->children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    for (const Page& page : pages_) {
      if (page.widget == *child && page.widget->isVisibleTo(this)) return page.widget;
    }
  }
  return nullptr;
}

void SharedWindow::PageShown(QWidget* page) {
  page->raise();
  if (const Page* shown = Find(page)) TakeOver(*shown);
  const bool showing = isVisible();
  if (!showing) {
    show();
    KeepNormalState();
  }
  // The native window keeps the window manager's keyboard focus across pages, so a screen
  // change asks it for nothing: a raise and a focus request would each be work for it with the
  // window already on top and focused. Only a window just shown, or one the player has left
  // for another, is raised and asks for the focus.
  if (!showing || !isActiveWindow()) {
    raise();
    activateWindow();
  }
  // Within the native window, the page on top takes the keys.
  page->setFocus(Qt::ActiveWindowFocusReason);
}

void SharedWindow::PageHidden() {
  if (const Page* below = Find(Current())) {
    TakeOver(*below);
    below->widget->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  // A page closed inside its modal loop: the screen below comes back once that loop has
  // returned, which may take more than one turn of it when keys typed ahead are waiting. The
  // end of the loop looks again.
  if (Session::Exists() && Session::Current().ModalDepth() > 0) return;
  QTimer::singleShot(0, this, [this] { HideWhenEmpty(); });
}

void SharedWindow::PageChanged(QWidget* page, Qt::WindowFlags frame) {
  Page* changed = Find(page);
  if (!changed) return;
  changed->frame = frame;
  if (Current() == page) TakeOver(*changed);
}

void SharedWindow::HideWhenEmpty() {
  if (!Current()) hide();
}

void SharedWindow::TakeOver(const Page& page) {
  // The frame is the first page's: a new frame would need a new native window, which the
  // desktop would place anew. Only a hidden window takes another page's frame.
  if (!isVisible() && windowFlags() != page.frame) setWindowFlags(page.frame);
  const QSize size = page.widget->size();
  // Maximised, the window has the compositor's size until it is put back.
  if (!sized_ && (this->size() != size || minimumSize() != maximumSize())) setFixedSize(size);
  const QString caption = page.widget->windowTitle();
  if (windowTitle() != caption) {
    setWindowTitle(caption);
    // From the event loop: a caption set on the way out of the program needs no drawing.
    QTimer::singleShot(0, this, [this] { RedrawTitleBar(); });
  }
}

namespace {
constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
}

void SharedWindow::KeepNormalState() {
  // Every screen has one size, but Qt's own title bar (on Wayland) offers maximise even so,
  // and a compositor may maximise the window anyway (seen with Qt 6.4.2 under weston 10 and
  // mutter 43; e2e.wayland.weston_desktop and e2e.wayland.mutter click the button). The window then answers at the size it
  // is given, as the protocol wants (weston ends the connection otherwise), asks to be back
  // in its normal state, and takes its one size again once the compositor has put it back.
  QWindow* native = windowHandle();
  if (!native) return;
  connect(native, &QWindow::windowStateChanged, this, &SharedWindow::AllowSizedState,
          Qt::UniqueConnection);
  native->removeEventFilter(this);
  native->installEventFilter(this);
}

void SharedWindow::AllowSizedState() {
  // Asked for here (the title bar's button) or by the compositor: the size it is about to
  // give must be taken, so the window may have any size until the compositor's answer.
  if (!(windowHandle()->windowStates() & kSized)) return;
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool SharedWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle()) {
    if (event->type() == QEvent::WindowStateChange) StateChanged();
    // The window shown again, and drawn.
    if (event->type() == QEvent::Expose) HandOverAgainSoon();
  }
  return QWidget::eventFilter(watched, event);
}

void SharedWindow::StateChanged() {
  // The state the compositor has given the window.
  sized_ = windowHandle()->windowStates() & kSized;
  if (!sized_) {
    if (const Page* page = Find(Current())) TakeOver(*page);
    return;
  }
  // Not before the window has drawn itself at the size given (paintEvent, asked for here: it
  // may have drawn before this event came): weston drops a request for the normal state that
  // comes earlier, and later ends the connection.
  normalStateDue_ = true;
  QTimer::singleShot(0, this, [this] {
    const QWidget* page = Current();
    if (page && size() == page->size()) AskForNormalState();
    else update();
  });
}

void SharedWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (normalStateDue_) QTimer::singleShot(0, this, [this] { AskForNormalState(); });
}

void SharedWindow::AskForNormalState() {
  if (!normalStateDue_) return;
  normalStateDue_ = false;
  QWindow* native = windowHandle();
  if (native && (native->windowStates() & kSized))
    native->setWindowStates(native->windowStates() & ~kSized);
}

void SharedWindow::RedrawTitleBar() {
  // A title bar the program draws itself (client-side decorations, as on Wayland) is drawn
  // again only with the window's next frame, and shows only where that frame is marked as
  // changed: start a frame now, with nothing painted in it, and mark the title bar. (Qt 6.4.2's
  // own title bar under weston 10 and mutter 43 kept the last screen's title;
  // e2e.wayland.weston_desktop and e2e.wayland.mutter read it after every change.)
  QWindow* native = windowHandle();
  QBackingStore* store = backingStore();
  const QMargins frame = native ? native->frameMargins() : QMargins();
  if (!isVisible() || frame.top() <= 0 || !store) return;
  // Only a window on screen has a frame to start.
  if (!native->isExposed()) return;
  store->beginPaint(QRegion());
  store->endPaint();
  store->flush(QRegion(QRect(-frame.left(), -frame.top(), width() + frame.left() + frame.right(),
                             frame.top())),
               native);
}

void SharedWindow::HandOverAgainSoon() {
  // mutter in X11 mode (GNOME Shell on X11 too) now and then goes on showing what the window
  // held before it last drew, though it holds the new pixels, until something in it is drawn
  // again: the news of the new pixels gets lost between the X server and the compositor. A
  // plain Qt window loses one now and then too. The same pixels handed over once more, a
  // moment after the drawing, bring the screen back. Only X11 has the fault: on Wayland the
  // compositor is handed the pixels themselves.
  // Seen with mutter 43.8 (`mutter --x11`); e2e.window_manager.changes.mutter shows it.
  if (CurrentDesktop() != Desktop::X11) return;
  handOverAgain_.start();  // after the last of a run of drawings, as keys typed ahead make
}

void SharedWindow::HandOverAgain() {
  QWindow* native = windowHandle();
  QBackingStore* store = backingStore();
  if (!isVisible() || !native || !native->isExposed() || !store) return;
  store->flush(QRegion(rect()), native);
}

bool SharedWindow::event(QEvent* event) {
  // Every key comes here: to the window itself, or to the page on top, which hands it on.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    if (Session::Exists()) {
      const KeyPress key = KeyPressOf(*static_cast<QKeyEvent*>(event));
      if (event->type() == QEvent::KeyPress) Session::Current().Keys().Press(key);
      else Session::Current().Keys().Release(key);
    }
    event->accept();
    return true;
  }
  // Whatever is drawn in the window next: a new screen, a hover.
  if (event->type() == QEvent::UpdateRequest) HandOverAgainSoon();
  // The title bar is drawn anew as active or inactive; it must show as the title does.
  if (event->type() == QEvent::ActivationChange)
    QTimer::singleShot(0, this, [this] { RedrawTitleBar(); });
  return QWidget::event(event);
}

void SharedWindow::closeEvent(QCloseEvent* event) {
  // The title bar's close button closes the form on top, as it would its own window.
  event->ignore();
  if (QWidget* page = Current()) {
    QCloseEvent closing;
    QCoreApplication::sendEvent(page, &closing);
  }
}

}  // namespace formkit
