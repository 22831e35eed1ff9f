// The one native window forms share on the desktop, with a page per form; the page on top is
// the form the player sees.
#include "formkit/shared_window.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "formkit/application.h"
#include "formkit/form.h"
#include "formkit/key_queue.h"
#include "formkit/window_strategy.h"

namespace formkit {

namespace {
QPointer<SharedWindow> instance;

// Every form a page of the shared window: placed where the window is, fronted and modal by
// being the page on top.
class Pages final : public WindowStrategy {
 public:
  void Adopt(Form& form) override { SharedWindow::Instance().Adopt(form); }
  void Release(Form& form) override {
    if (SharedWindow::Exists()) SharedWindow::Instance().Release(form);
  }
  void Place(Form&) override {}
  void BringToFront(Form& form) override { SharedWindow::Instance().PageShown(form); }
  void Hidden(Form&) override { SharedWindow::Instance().PageHidden(); }
  // A page needs no modality: it covers the pages below it, and the keys go to it alone.
  void SetModal(Form&, bool) override {}
  // A page keeps being a child; the shared window wears the frame of the page on top.
  void FrameChanged(Form& form) override { SharedWindow::Instance().PageChanged(form); }
  void CaptionChanged(Form& form) override { SharedWindow::Instance().PageChanged(form); }
};
}  // namespace

WindowStrategy& SharedPages() {
  static Pages pages;
  return pages;
}

SharedWindow& SharedWindow::Instance() {
  if (!instance) instance = new SharedWindow;
  return *instance;
}

bool SharedWindow::Exists() { return !instance.isNull(); }

void SharedWindow::DeleteInstance() {
  if (!instance) return;
  // Pages still here belong to forms that outlive the window: they leave before it goes.
  for (Form* form : std::vector<Form*>(instance->forms_)) instance->Release(*form);
  delete instance.data();
}

SharedWindow::SharedWindow() : QWidget(nullptr, Qt::Window) {
  // Keys belong to the pages; the window itself takes the focus only when none can.
  setFocusPolicy(Qt::NoFocus);
}

void SharedWindow::Adopt(Form& form) {
  forms_.push_back(&form);
  form.Widget()->setParent(this);
  form.Widget()->hide();  // until shown
  form.Widget()->move(0, 0);
}

void SharedWindow::Release(Form& form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
  const bool wasOnTop = form.Widget()->isVisibleTo(this);
  form.Widget()->hide();
  form.Widget()->setParent(nullptr);
  if (wasOnTop) PageHidden();
}

Form* SharedWindow::Current() const {
  // Children are kept in stacking order, the topmost last.
  const QObjectList& pages = children();
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
    for (Form* form : forms_) {
      if (form->Widget() == *page && form->Widget()->isVisibleTo(this)) return form;
    }
  }
  return nullptr;
}

void SharedWindow::PageShown(Form& form) {
  form.Widget()->raise();
  TakeOver(form);
  if (!isVisible()) {
    show();
    KeepNormalState();
  }
  // The native window keeps the compositor's keyboard focus across pages; within it, the
  // page on top takes the keys.
  raise();
  activateWindow();
  form.Widget()->setFocus(Qt::ActiveWindowFocusReason);
}

void SharedWindow::PageHidden() {
  if (Form* below = Current()) {
    TakeOver(*below);
    below->Widget()->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  // A page closed inside its modal loop: the screen below comes back once that loop has
  // returned, which may take more than one turn of it when keys typed ahead are waiting. The
  // end of the loop looks again.
  if (Application::Instance().ModalDepth() > 0) return;
  QTimer::singleShot(0, this, [this] { HideWhenEmpty(); });
}

void SharedWindow::PageChanged(Form& form) {
  if (Current() == &form) TakeOver(form);
}

void SharedWindow::HideWhenEmpty() {
  if (!Current()) hide();
}

void SharedWindow::TakeOver(Form& form) {
  // The frame is the first page's: a new frame would need a new native window, which the
  // desktop would place anew. Only a hidden window takes another page's frame.
  const Qt::WindowFlags flags = Qt::WindowFlags::fromInt(form.FrameFlags());
  if (!isVisible() && windowFlags() != flags) setWindowFlags(flags);
  const QSize size = form.Widget()->size();
  // Maximised, the window has the compositor's size until it is put back.
  if (!sized_ && (this->size() != size || minimumSize() != maximumSize())) setFixedSize(size);
  const QString caption = form.Widget()->windowTitle();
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
  // and a compositor may maximise the window anyway. The window then answers at the size it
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
  // The state the compositor has given the window.
  QWindow* native = windowHandle();
  if (watched == native && event->type() == QEvent::WindowStateChange) {
    sized_ = native->windowStates() & kSized;
    if (sized_) {
      // Not before the window has drawn itself at the size given (paintEvent, asked for
      // here: it may have drawn before this event came): weston drops a request for the
      // normal state that comes earlier, and later ends the connection.
      normalStateDue_ = true;
      QTimer::singleShot(0, this, [this] {
        Form* form = Current();
        if (form && size() == form->Widget()->size()) AskForNormalState();
        else update();
      });
    } else if (Form* form = Current()) {
      TakeOver(*form);
    }
  }
  return QWidget::eventFilter(watched, event);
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
  // changed: start a frame now, with nothing painted in it, and mark the title bar.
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

bool SharedWindow::event(QEvent* event) {
  // A key that reached the window itself, with no page focused, goes the way of every key.
  if (event->type() == QEvent::KeyPress) {
    KeyQueue::Instance().Press(*static_cast<QKeyEvent*>(event), nullptr);
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    KeyQueue::Instance().Release(*static_cast<QKeyEvent*>(event));
    event->accept();
    return true;
  }
  // The title bar is drawn anew as active or inactive; it must show as the title does.
  if (event->type() == QEvent::ActivationChange)
    QTimer::singleShot(0, this, [this] { RedrawTitleBar(); });
  return QWidget::event(event);
}

void SharedWindow::closeEvent(QCloseEvent* event) {
  // The title bar's close button closes the form on top, as it would its own window.
  event->ignore();
  if (Form* form = Current()) form->Close();
}

}  // namespace formkit
