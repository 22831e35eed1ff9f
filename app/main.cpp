// Dark Ormel: restore the station's main power by cracking a code of twelve riddles.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/display_probes.h"
#include "app/start_up.h"
#include "app/sudden_exit.h"
#include "formkit/formkit.h"
#include "formkit/qt/form_window.h"
#include "formkit/qt/qt_platform.h"

namespace {

// The window icon travels inside the program (the launcher's icon, 48 x 48): found in the
// desktop's icon theme instead, it would cost reading the theme's whole index, longer than
// drawing the welcome window, and heap kept for the rest of the game.
// Reading even this small picture is work the first picture need not wait for: the window is
// painted first, and the icon given to every window at the next turn of the event loop.
class IconAfterFirstPaint : public QObject {
 public:
  explicit IconAfterFirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    watched->removeEventFilter(this);
    QMetaObject::invokeMethod(this, [this] {
      // Read by Qt's own PNG reader: left to guess the format, Qt would load every image
      // plugin installed (some 300 KB more memory) to ask each whether it reads the file.
      QImageReader reader(QStringLiteral(":/io.github.darkormel.DarkOrmel.png"), "png");
      reader.setAutoDetectImageFormat(false);
      QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(reader.read())));
      deleteLater();
    }, Qt::QueuedConnection);
    return false;
  }
};

// The game from the toolkit's start to the end of its event loop; the toolkit is gone when
// this returns.
int Play(int argc, char** argv) {
  SayABrokenConnectionOnce();
  QApplication toolkit(argc, argv);
  QGuiApplication::setDesktopFileName("io.github.darkormel.DarkOrmel");
  formkit::QtPlatform platform;
  formkit::Application application(platform);
  StartUp();
  if (formkit::Form* welcome = application.MainForm()) new IconAfterFirstPaint(formkit::WidgetOf(*welcome));
  // From now on, a display that goes away ends the game in one line, not in a crash.
  EndSuddenExitsAtOnce();
  const int status = application.Run();
  if (formkit::CurrentDesktop() == formkit::Desktop::Wayland) {
    // Qt 6.4's Wayland client now and then waits for ever on one of its own threads while it
    // shuts down, leaving the last screen on the desktop (seen with Qt 6.4.2 under weston,
    // mutter, kwin and sway; the e2e.wayland rows that end the game show it). The game keeps
    // nothing to write back, so it ends here; the compositor takes the window away with the
    // connection.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

// The status after printing what was asked for: 1 where it could not be written (a full
// disk, a closed pipe), so that a script does not take half a text for the whole.
int Said() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

}  // namespace

int main(int argc, char** argv) {
  // Asking for help or the version needs no display, and gets no game.
  const CommandLine asked = ReadCommandLine(argc, argv);
  switch (asked.action) {
    case CommandLine::Action::Help:
      std::fputs(Usage().c_str(), stdout);
      return Said();
    case CommandLine::Action::Version:
      std::fputs("dark-ormel " ORMEL_VERSION "\n", stdout);
      return Said();
    case CommandLine::Action::Unknown:
      std::fprintf(stderr, "dark-ormel: %s '%s' (dark-ormel --help lists the options)\n",
                   asked.argument.starts_with('-') ? "unknown option" : "unexpected argument",
                   asked.argument.c_str());
      return 2;
    case CommandLine::Action::Play:
      break;
  }
  // Qt opens what -platform and -display name over what the environment says: the check
  // below must look there too.
  if (asked.platform) setenv("QT_QPA_PLATFORM", asked.platform->c_str(), 1);
  if (asked.display) setenv("DISPLAY", asked.display->c_str(), 1);
  if (!DisplayAvailable()) {
    std::fputs("Dark Ormel needs a graphical desktop, and no display could be opened.\n", stderr);
    return 1;
  }
  const int status = Play(argc, argv);
  LeavingThroughMain();
  return status;
}
