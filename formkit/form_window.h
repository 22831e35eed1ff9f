// The Qt window behind a form: hands Qt's key, mouse and close events to the form, and gives
// back the buffer of its pixels while it is put away (but for the window hidden last).
#pragma once

#include <QWidget>

#include "formkit/form.h"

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
  // The window put away last: the one a player most often goes straight back to (the map
  // under a riddle, the riddle closed on the map), so it keeps its buffer.
  static Window* lastHidden;

  Form& form_;
  bool pressed_ = false;
};

}  // namespace formkit
