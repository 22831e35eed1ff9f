// The Qt window behind a form: hands Qt's key, mouse and close events to the form.
#pragma once

#include <QWidget>

#include "formkit/form.h"

namespace formkit {

class Form::Window : public QWidget {
 public:
  explicit Window(Form& form);
  Form& Owner() const { return form_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Form& form_;
  bool pressed_ = false;
};

}  // namespace formkit
