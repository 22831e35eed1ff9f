// The Qt widget behind a form, its page of the shared window: hands Qt's mouse, focus and close
// events to the form, passes keys on to the shared window, and tells the pictures of the pages
// put away to give their pixels back (but for the page hidden last).
#pragma once

#include <QWidget>

#include "formkit/input/click.h"
#include "formkit/windows/form.h"

namespace formkit {

class Form::Window : public QWidget {
 public:
  explicit Window(Form& form);
  ~Window() override;
  Form& Owner() const { return form_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The page put away last: the one a player most often goes straight back to (the map
  // under a riddle, the riddle closed on the map), so it keeps its pictures' pixels.
  static Window* lastHidden;

  Form& form_;
  Click click_;
};

}  // namespace formkit
