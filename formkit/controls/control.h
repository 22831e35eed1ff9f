// What every control on a form has: a place and size in layout pixels, a pointer, visibility.
#pragma once

#include <memory>

#include "formkit/base/types.h"

class QWidget;

namespace formkit {

class Form;

class Control {
 public:
  // Takes its widget along, so the widget never calls back into a control that is gone.
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);

  void SetCursor(Cursor cursor);

  bool Visible() const;
  void SetVisible(bool visible);

  // The Qt widget behind the control, for tests that send it real events.
  QWidget* Widget() const { return widget_; }

 protected:
  explicit Control(QWidget* widget);
  // An image's widget covers every logical pixel its picture touches and draws the picture
  // on exact device pixels itself; other controls round their edges to logical pixels.
  void SetCoversPartialPixels(bool covers) { coversPartialPixels_ = covers; }

 private:
  // Puts the widget where the layout bounds fall in Qt's logical pixels.
  void Place();

  QWidget* widget_;
  // The bounds as the form set them, in layout pixels (density.h): at 96 and at whole
  // factors these are Qt's own logical pixels.
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool coversPartialPixels_ = false;
  // Whether the widget still lives: the form's window may have taken it along first.
  struct Guard;
  std::unique_ptr<Guard> alive_;
};

}  // namespace formkit
