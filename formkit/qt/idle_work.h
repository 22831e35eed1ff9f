// Work put off until the program has nothing better to do: after the events already waiting,
// and after the window on view has been painted and sent to the display, so that a key's
// picture never waits for it.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

namespace formkit {

class IdleQueue : public QObject {
 public:
  // Runs work once the program is idle. An owner has at most one piece of work waiting: a new
  // one replaces the last.
  void Add(const void* owner, std::function<void()> work);
  // Drops the owner's work, if any: call it before the owner goes.
  void Forget(const void* owner);

 protected:
  void customEvent(QEvent* event) override;

 private:
  struct Waiting {
    const void* owner;
    std::function<void()> work;
  };
  void Post(int turns);

  std::vector<Waiting> waiting_;
  bool posted_ = false;
};

}  // namespace formkit
