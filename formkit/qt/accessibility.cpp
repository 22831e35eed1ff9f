// The accessible interfaces of the kit's widgets, given to Qt by one factory.
#include "formkit/qt/accessibility.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <vector>

#include "formkit/controls/image.h"
#include "formkit/controls/panel.h"
#include "formkit/qt/announcer_widget.h"
#include "formkit/qt/form_window.h"
#include "formkit/qt/image_widget.h"
#include "formkit/qt/panel_widget.h"
#include "formkit/qt/qt_bridge.h"
#include "formkit/qt/shared_window.h"
#include "formkit/windows/form.h"

namespace formkit {

namespace {

// A form's window: a frame, named and described by the form, also as a page of the shared
// window.
class FormAccessible : public QAccessibleWidget {
 public:
  FormAccessible(QWidget* window, Form& form) : QAccessibleWidget(window, QAccessible::Window), form_(form) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(form_.AccessibleName());
    return QAccessibleWidget::text(t);
  }

 private:
  Form& form_;
};

// The one native window forms share: named and described as the page on top. Its children are
// the pages on view alone: a screen put away is not in the tree at all, so that no review, no
// navigation and no walk of the tree reaches a screen the player is not on (a riddle already
// solved, say), nor reads its objects while they are away.
class SharedWindowAccessible : public QAccessibleWidget {
 public:
  explicit SharedWindowAccessible(SharedWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

  QString text(QAccessible::Text t) const override {
    Form* page = FormOfWidget(Window()->Current());
    if (page && t == QAccessible::Name) return ToQString(page->AccessibleName());
    if (page && t == QAccessible::Description) return ToQString(page->AccessibleDescription());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return int(PagesOnView().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> pages = PagesOnView();
    if (index < 0 || index >= int(pages.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(pages[std::size_t(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QWidget*> pages = PagesOnView();
    const auto found = std::find(pages.begin(), pages.end(), child ? child->object() : nullptr);
    return found == pages.end() ? -1 : int(found - pages.begin());
  }

 private:
  SharedWindow* Window() const { return static_cast<SharedWindow*>(widget()); }
  // In stacking order, the page on top last, as Qt keeps the children.
  std::vector<QWidget*> PagesOnView() const {
    std::vector<QWidget*> pages;
    for (QObject* child : Window()->children()) {
      auto* page = qobject_cast<QWidget*>(child);
      if (page && !page->isWindow() && !page->isHidden()) pages.push_back(page);
    }
    return pages;
  }
};

// A panel: a push button named by its caption, disabled while it takes no clicks, whose
// Press runs what a click runs.
class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(PanelWidget* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return ToQString(Panel()->Owner().Caption());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (!Panel()->Owner().Enabled()) state.disabled = true;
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
  // Visible while on view. (A screen reader keeps the state it first read, and takes only
  // "showing" from the events that follow; a picture is not in the tree while its window is
  // away, so it is first read on view.) A picture that holds the reading is a read-only text,
  // focused whenever its window has the keyboard focus (which itself stays with the window).
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Owner().HoldsReading()) {
      state.focusable = true;
      state.readOnly = true;
      state.focused = widget()->isVisible() && widget()->parentWidget()->hasFocus();
    }
    return state;
  }
  QAccessible::Role role() const override {
    return Owner().HoldsReading() ? QAccessible::Paragraph : QAccessible::Graphic;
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
  // A picture holding the reading is always read from its top line.
  int cursorPosition() const override {
    return Owner().HoldsReading() ? 0 : std::min(cursor_, characterCount());
  }
  void setCursorPosition(int position) override { cursor_ = std::clamp(position, 0, characterCount()); }
  // Where the letters stand is the drawing's business, not the kit's: each line gets an equal
  // band of the picture, top to bottom, and its characters equal parts of the band, so that a
  // screen reader's review finds the lines on screen, in their order.
  QRect characterRect(int offset) const override {
    const QString all = Content();
    if (offset < 0 || offset >= all.size()) return {};
    int start = 0, end = 0;
    LineAround(all, offset, &start, &end);
    const int line = int(all.left(start).count(u'\n'));
    const int lines = int(all.count(u'\n')) + 1;
    const int length = std::max(1, end - start - (all[end - 1] == u'\n' ? 1 : 0));
    const QRect picture(widget()->mapToGlobal(QPoint(0, 0)), widget()->size());
    const int top = picture.top() + picture.height() * line / lines;
    const int bottom = picture.top() + picture.height() * (line + 1) / lines;
    const int column = std::min(offset - start, length);
    const int left = picture.left() + picture.width() * column / (length + 1);
    const int right = picture.left() + picture.width() * (column + 1) / (length + 1);
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
  }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // Plain text throughout: one run without attributes. (A run of no length at each offset
  // has Orca drop a line's last letter when it speaks the line.)
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  Image& Owner() const { return static_cast<ImageWidget*>(widget())->Owner(); }
  QString Content() const { return ToQString(Owner().AccessibleText()); }

  static void LineAround(const QString& all, int offset, int* start, int* end) {
    *start = offset == 0 ? 0 : int(all.lastIndexOf(u'\n', offset - 1)) + 1;
    const qsizetype newline = all.indexOf(u'\n', offset);
    *end = newline < 0 ? int(all.size()) : int(newline) + 1;
  }

  int cursor_ = 0;
};

// A form's announcements: a notification without a name of its own, whose one line of text
// is the message. A screen reader speaks the line with the notification and shows it in
// Braille; a line that repeated the notification's name would be taken for its label and left
// off the display.
class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(AnnouncerWidget* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

class AnnouncedLineAccessible : public QAccessibleWidget {
 public:
  AnnouncedLineAccessible(QWidget* line, AnnouncerWidget* announcer)
      : QAccessibleWidget(line, QAccessible::StaticText), announcer_(announcer) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return announcer_->Message();
    return QAccessibleWidget::text(t);
  }

 private:
  AnnouncerWidget* announcer_;
};

QAccessibleInterface* KitWidgetAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (Form* form = FormOfWidget(widget)) return new FormAccessible(widget, *form);
  if (auto* shared = dynamic_cast<SharedWindow*>(widget)) return new SharedWindowAccessible(shared);
  if (auto* panel = dynamic_cast<PanelWidget*>(widget)) return new PanelAccessible(panel);
  if (auto* image = dynamic_cast<ImageWidget*>(widget)) return new ImageAccessible(image);
  if (auto* announcer = dynamic_cast<AnnouncerWidget*>(widget)) return new AnnouncerAccessible(announcer);
  if (auto* announcer = dynamic_cast<AnnouncerWidget*>(widget->parentWidget()); announcer && announcer->Line() == widget)
    return new AnnouncedLineAccessible(widget, announcer);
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

}  // namespace formkit
