// Where a click begins. A press of the left button on a widget of a form begins a click there,
// as with any button. Qt sends a double-click's second press as a double-click event instead;
// it begins a click only on the screen where the pair's first press began: the first click of
// a double-click on a panel that closes its screen must not be followed by a click on
// whatever screen appears under the pointer.
#pragma once

class QMouseEvent;
class QWidget;

namespace formkit {

// Whether the press (or double-click) event on the widget begins a click; notes where it was.
bool BeginsClick(const QWidget& widget, const QMouseEvent& event);

}  // namespace formkit
