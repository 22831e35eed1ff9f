// A form's announcements: an invisible, zero-sized child of its window with the role of a
// notification, which screen readers speak when it appears. Each message shows it anew.
#pragma once

#include <QString>
#include <QWidget>

namespace formkit {

class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget* window);

  const QString& Message() const { return message_; }
  // Spoken at once while the window is on screen, else as soon as it next shows.
  void Say(const QString& message);

  // The form's showing: an old message is not repeated, a waiting one is delivered.
  void WindowAboutToShow();
  void WindowShown();

 private:
  void Deliver();

  QString message_;
  bool waiting_ = false;
};

}  // namespace formkit
