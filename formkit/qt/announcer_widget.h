// A form's announcements on Qt: an invisible child of its window with the role of a
// notification, holding the message as its one line of text (a child of its own). Screen
// readers speak a notification when it appears and put its lines on a Braille display; each
// message shows it anew.
#pragma once

#include <QString>
#include <QWidget>

namespace formkit {

class AnnouncerWidget : public QWidget {
 public:
  explicit AnnouncerWidget(QWidget* window);

  const QString& Message() const { return message_; }
  // The line that carries the message.
  QWidget* Line() const { return line_; }
  void SetMessage(const QString& message);

 private:
  QWidget* line_;
  QString message_;
};

}  // namespace formkit
