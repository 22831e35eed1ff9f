// exit() from within Qt's event loop, with the screens still alive, ends without destructors.
#include "app/sudden_exit.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::atomic<bool> leavingThroughMain{false};
std::atomic<bool> brokenConnectionSaid{false};
QtMessageHandler qtsOwnHandler = nullptr;

void SayOnce(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // "The X11 connection broke ..." or "The Wayland connection broke ...". The thread that says
  // it first holds the others back until its line is out: each ends the process straight after.
  if (message.contains(QLatin1String("connection broke"))) {
    static std::mutex saying;
    const std::lock_guard<std::mutex> one(saying);
    if (brokenConnectionSaid.exchange(true)) return;
    qtsOwnHandler(type, context, message);
    std::fflush(stderr);
    return;
  }
  qtsOwnHandler(type, context, message);
}

// Registered once the windows exist, after the statics they use when destroyed, so it runs
// before any of those is destroyed: exit() runs handlers and static destructors together, in
// the reverse of their order.
// LeakSanitizer's check, registered before main, never runs either: the screens it would
// call leaked are alive.
void EndAtOnce() {
  if (leavingThroughMain.load()) return;
  // What was said on the way here, Qt's line on why, still reaches the terminal. The status
  // is 1 whatever exit() was given: every way out but main's is a failure.
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void EndSuddenExitsAtOnce() { std::atexit(EndAtOnce); }

void SayABrokenConnectionOnce() { qtsOwnHandler = qInstallMessageHandler(SayOnce); }

void LeavingThroughMain() { leavingThroughMain.store(true); }
