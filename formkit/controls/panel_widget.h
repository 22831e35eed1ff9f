// The Qt widget behind a panel: draws the raised bevel, colour and caption; turns clicks
// and the pointer's comings and goings into the panel's events.
#pragma once

#include <QFrame>
#include <QString>

#include "formkit/input/click.h"

namespace formkit {

class Form;
class Panel;

class PanelWidget : public QFrame {
 public:
  PanelWidget(formkit::Panel& panel, const Form& owner);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  bool TakesClicks() const { return takesClicks_; }
  void SetTakesClicks(bool takesClicks);
  // What a click runs: the panel's click handler, unless it takes no clicks.
  void Press();
  // The same from the event loop's next turn, for a request that arrives inside another call
  // (a screen reader's press comes inside a D-Bus call, and the click may open a modal loop).
  void PressLater();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  formkit::Panel& panel_;  // qualified: QFrame has a Panel of its own
  const Form& form_;
  QString caption_;
  // Our own enabled flag rather than QWidget::setEnabled: clicks are ignored here while
  // hover keeps working whatever Qt does with disabled widgets.
  bool takesClicks_ = true;
  Click click_;
  // Whether the pointer is over the panel, as far as its handlers have been told. A panel
  // that takes no clicks is told nothing of the pointer, as a disabled control is not.
  bool hovered_ = false;
  void Enter();
  void Leave();
  void DrawBevel(QPainter& painter);
};

}  // namespace formkit
