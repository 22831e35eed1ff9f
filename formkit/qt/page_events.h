// What a form tells the controls on its page beyond Qt's own events. Each is sent to every
// control of the page as an event of its own type, which a control takes in QWidget::event.
#pragma once

#include <QEvent>

class QWidget;

namespace formkit {

// The page was put away and is not the one hidden last: pictures give their pixels back, to
// be drawn again, the same, when next wanted.
QEvent::Type PagePutAwayEvent();
// The page is about to come on view, before its form's OnShow.
QEvent::Type PageAboutToShowEvent();
// The page took the keyboard focus.
QEvent::Type PageFocusedEvent();

void TellControls(QWidget* page, QEvent::Type type);

}  // namespace formkit
