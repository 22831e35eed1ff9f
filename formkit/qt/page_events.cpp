// The events a page sends its controls.
#include "formkit/qt/page_events.h"

#include <QCoreApplication>
#include <QWidget>

namespace formkit {

QEvent::Type PagePutAwayEvent() {
  // Each registration hands out a new number, so the first call's is kept for sender and receiver
  // to compare.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QEvent::Type PageAboutToShowEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QEvent::Type PageFocusedEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void TellControls(QWidget* page, QEvent::Type type) {
  // This is the page's live list: a control handling the event must not create, delete or restack
  // its siblings.
  for (QObject* child : page->children()) {
    if (!child->isWidgetType()) continue;
    // Delivered before sendEvent returns, so it can live on the stack.
    QEvent event(type);
    QCoreApplication::sendEvent(child, &event);
  }
}

}  // namespace formkit
