// What the key queue hands a key to: a screen, which comes on view and goes again.
#pragma once

class QKeyEvent;

namespace formkit {

class KeyTarget {
 public:
  // Which showing of the screen this is: a new number each time it comes on view, so that
  // the same screen put away and shown again counts as another.
  virtual unsigned Showing() const = 0;
  virtual void KeyPressed(const QKeyEvent& event) = 0;

 protected:
  ~KeyTarget() = default;
};

}  // namespace formkit
