// Idle work rides on Qt's own queue of events, at the low priority that Qt gives a window's
// request to be painted. A showing window posts that request as it shows, perhaps after the
// work was asked for, so the work takes two turns of the queue: the second is queued behind
// any paint asked for before the first came round.
#include "formkit/drawing/idle_work.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <utility>
#include <vector>

namespace formkit {

namespace {

const QEvent::Type TurnType = static_cast<QEvent::Type>(QEvent::registerEventType());

class Turn : public QEvent {
 public:
  explicit Turn(int turnsLeft) : QEvent(TurnType), turnsLeft(turnsLeft) {}
  const int turnsLeft;
};

class IdleQueue : public QObject {
 public:
  void Add(const void* owner, std::function<void()> work) {
    Forget(owner);
    waiting_.push_back({owner, std::move(work)});
    if (!posted_) Post(2);
  }

  void Forget(const void* owner) {
    std::erase_if(waiting_, [owner](const Waiting& w) { return w.owner == owner; });
  }

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() != TurnType) return;
    if (const int left = static_cast<Turn*>(event)->turnsLeft; left > 1) {
      Post(left - 1);
      return;
    }
    posted_ = false;
    // Work that asks for more work: that waits its turns.
    std::vector<Waiting> due = std::exchange(waiting_, {});
    for (Waiting& w : due) w.work();
  }

 private:
  struct Waiting {
    const void* owner;
    std::function<void()> work;
  };
  void Post(int turns) {
    posted_ = true;
    QCoreApplication::postEvent(this, new Turn(turns), Qt::LowEventPriority);
  }

  std::vector<Waiting> waiting_;
  bool posted_ = false;
};

IdleQueue& Queue() {
  // Lives as long as the program: Qt drops the events posted to it when the program ends.
  static IdleQueue* queue = new IdleQueue;
  return *queue;
}

}  // namespace

void WhenIdle(const void* owner, std::function<void()> work) {
  Queue().Add(owner, std::move(work));
}

void ForgetIdleWork(const void* owner) { Queue().Forget(owner); }

}  // namespace formkit
