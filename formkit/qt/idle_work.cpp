// Idle work rides on Qt's own queue of events, at the low priority that Qt gives a window's
// request to be painted. A showing window posts that request as it shows, perhaps after the
// work was asked for, so the work takes two turns of the queue: the second is queued behind
// any paint asked for before the first came round.
#include "formkit/qt/idle_work.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace formkit {

namespace {

const QEvent::Type TurnType = static_cast<QEvent::Type>(QEvent::registerEventType());

class Turn : public QEvent {
 public:
  explicit Turn(int turnsLeft) : QEvent(TurnType), turnsLeft(turnsLeft) {}
  const int turnsLeft;
};

}  // namespace

void IdleQueue::Add(const void* owner, std::function<void()> work) {
  Forget(owner);
  waiting_.push_back({owner, std::move(work)});
  if (!posted_) Post(2);
}

void IdleQueue::Forget(const void* owner) {
  std::erase_if(waiting_, [owner](const Waiting& w) { return w.owner == owner; });
}

void IdleQueue::customEvent(QEvent* event) {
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

void IdleQueue::Post(int turns) {
  posted_ = true;
  QCoreApplication::postEvent(this, new Turn(turns), Qt::LowEventPriority);
}

}  // namespace formkit
