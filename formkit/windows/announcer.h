// A form's announcements: an invisible child of its window with the role of a notification,
// holding the message as its one line of text (a child of its own). Screen readers speak a
// notification when it appears and put its lines on a Braille display. Each message shows it
// anew, once the form is on screen with the keyboard focus, so that it comes after the screen
// reader has taken in the screen it belongs to.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

namespace formkit {

class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget* window);

  const QString& Message() const { return message_; }
  // The line that carries the message.
  QWidget* Line() const { return line_; }
  // Shown at once when the form is on screen with the keyboard focus, else when it next is.
  void Say(const QString& message, bool formFocused);

  // The form's showing: an old message is not repeated; a waiting one is delivered once the
  // form has the keyboard focus.
  void FormAboutToShow();
  void FormFocused();

  // Whether a message waits to be shown, and how long ago the last one was.
  bool Waiting() const { return waiting_; }
  qint64 MillisecondsSinceDelivery() const;

 private:
  void Deliver();

  QWidget* line_;
  QString message_;
  bool waiting_ = false;
  QElapsedTimer delivered_;
};

}  // namespace formkit
