// A panel on Qt: the widget that draws the raised bevel, colour and caption and turns clicks
// and the pointer's comings and goings into the panel's events; and the peer that keeps it in
// step with the panel.
#pragma once

#include <QFrame>
#include <QPointer>

#include "formkit/platform/peers.h"

namespace formkit {

class Control;
class Label;
class Panel;

class PanelWidget : public QFrame {
 public:
  explicit PanelWidget(formkit::Panel& panel);

  formkit::Panel& Owner() const { return panel_; }
  // A click from the event loop's next turn, for a request that arrives inside another call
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
  void DrawBevel(QPainter& painter);

  formkit::Panel& panel_;  // qualified: QFrame has a Panel of its own
};

// What every control's peer does on Qt: place, show and point its widget, which it owns (the
// form's window may take it along first).
template <class Base>
class QtControlPeer : public Base {
 public:
  QtControlPeer(const Control& control, QWidget* widget, bool coversPartialPixels);
  ~QtControlPeer() override { delete widget_.data(); }
  void Place() override;
  void VisibleChanged() override;
  void CursorChanged() override;
  QWidget* Widget() const { return widget_.data(); }

 private:
  const Control& control_;
  QPointer<QWidget> widget_;  // cleared by Qt when the widget is destroyed
  // An image's widget covers every logical pixel its picture touches and draws the picture on
  // exact device pixels itself; other controls round their edges to logical pixels.
  bool coversPartialPixels_;
};

class QtPanelPeer : public QtControlPeer<PanelPeer> {
 public:
  explicit QtPanelPeer(formkit::Panel& panel);
  void CaptionChanged() override;
  void LookChanged() override;
  void EnabledChanged() override;
};

class QtLabelPeer : public QtControlPeer<LabelPeer> {
 public:
  explicit QtLabelPeer(Label& label);
  void CaptionChanged() override;

 private:
  Label& label_;
};

// The widget of a control.
QWidget* WidgetOf(const Control& control);

}  // namespace formkit
