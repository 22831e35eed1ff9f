// The accessible interfaces of the kit's widgets, given to Qt by one factory.
#include "formkit/accessibility.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "formkit/announcer.h"
#include "formkit/form.h"
#include "formkit/image.h"
#include "formkit/image_widget.h"
#include "formkit/panel_widget.h"
#include "formkit/qt_bridge.h"
#include "formkit/shared_window.h"

namespace formkit {

namespace {

// A form's window: a frame, named by its caption, described by the form; also as a page
// of the shared window, where Qt would name it by nothing.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(t);
  }
};

// The window the forms share: a frame named by its title (the caption of the form on top),
// described as that form is.
class SharedWindowAccessible : public QAccessibleWidget {
 public:
  explicit SharedWindowAccessible(SharedWindow* window)
      : QAccessibleWidget(window, QAccessible::Window) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) {
      const Form* top = static_cast<SharedWindow*>(widget())->Current();
      return top ? top->Widget()->accessibleDescription() : QString();
    }
    return QAccessibleWidget::text(t);
  }
};

// A panel: a push button named by its caption, disabled while it takes no clicks, whose
// Press runs what a click runs.
class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(PanelWidget* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Panel()->Caption();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (!Panel()->TakesClicks()) state.disabled = true;
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction()) Panel()->PressLater();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  PanelWidget* Panel() const { return static_cast<PanelWidget*>(widget()); }
};

// An image: a picture named by the form, whose text is what it shows, line by line.
class ImageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ImageAccessible(ImageWidget* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(int startOffset, int endOffset) const override {
    const QString all = Content();
    if (endOffset < 0 || endOffset > all.size()) endOffset = int(all.size());
    if (startOffset < 0) startOffset = 0;
    if (startOffset >= endOffset) return {};
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return int(Content().size()); }

  // A line runs from its first character to its newline, included; the last one to the end.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    const QString all = Content();
    if (offset < 0 || offset > all.size()) {
      *startOffset = *endOffset = -1;
      return {};
    }
    LineAround(all, offset, startOffset, endOffset);
    return all.mid(*startOffset, *endOffset - *startOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    const QString all = Content();
    int start = 0, end = 0;
    if (offset < 0 || offset > all.size()) {
      *startOffset = *endOffset = -1;
      return {};
    }
    LineAround(all, offset, &start, &end);
    if (start == 0) {
      *startOffset = *endOffset = 0;
      return {};
    }
    LineAround(all, start - 1, startOffset, endOffset);
    return all.mid(*startOffset, *endOffset - *startOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (boundary != QAccessible::LineBoundary)
      return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    const QString all = Content();
    int start = 0, end = 0;
    if (offset < 0 || offset > all.size()) {
      *startOffset = *endOffset = -1;
      return {};
    }
    LineAround(all, offset, &start, &end);
    if (end >= all.size()) {
      *startOffset = *endOffset = int(all.size());
      return {};
    }
    LineAround(all, end, startOffset, endOffset);
    return all.mid(*startOffset, *endOffset - *startOffset);
  }

  // Nothing to select or edit: a reading position only.
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return std::min(cursor_, characterCount()); }
  void setCursorPosition(int position) override { cursor_ = std::clamp(position, 0, characterCount()); }
  // Where the letters stand is the drawing's business, not the kit's.
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

 private:
  QString Content() const { return ToQString(static_cast<ImageWidget*>(widget())->Owner().AccessibleText()); }

  static void LineAround(const QString& all, int offset, int* start, int* end) {
    *start = offset == 0 ? 0 : int(all.lastIndexOf(u'\n', offset - 1)) + 1;
    const qsizetype newline = all.indexOf(u'\n', offset);
    *end = newline < 0 ? int(all.size()) : int(newline) + 1;
  }

  int cursor_ = 0;
};

// A form's announcements: a notification named by the message.
class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(Announcer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<Announcer*>(widget())->Message();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* KitWidgetAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (Form::FromWidget(widget)) return new FormAccessible(widget);
  if (auto* shared = dynamic_cast<SharedWindow*>(widget)) return new SharedWindowAccessible(shared);
  if (auto* panel = dynamic_cast<PanelWidget*>(widget)) return new PanelAccessible(panel);
  if (auto* image = dynamic_cast<ImageWidget*>(widget)) return new ImageAccessible(image);
  if (auto* announcer = dynamic_cast<Announcer*>(widget)) return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(KitWidgetAccessible);
    return true;
  }();
  (void)installed;
}

void NotifyTextChanged(QObject* object, const QString& old, const QString& text) {
  QAccessibleTextUpdateEvent updated(object, 0, old, text);
  QAccessible::updateAccessibility(&updated);
}

}  // namespace formkit
