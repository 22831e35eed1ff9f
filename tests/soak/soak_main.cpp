// The soak: game after game of seeded random input to the real windows on Qt's offscreen
// platform, each game in a process of its own, exactly as the program starts.
//
//   soak [--seed N] [--events N] [--verbose]      the run: games until N events were sent
//   soak --seed N --game G [--events N] [--verbose]   game G of that run alone, in this process
//   soak --straight                                one game played straight to the finale
//   --screen-reader: on X, with Qt's accessibility bridge on (tests/soak/in-a-desktop-session)
//
// The seed and event count may also come from ORMEL_SOAK_SEED and ORMEL_SOAK_EVENTS; the
// command line wins. The windows are created once per process, so the run starts a fresh
// process of this program for every game; game G's input depends only on the seed and G,
// so any game can be replayed alone.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "soak_player.h"

extern char** environ;

namespace {

struct Options {
  std::uint64_t seed = 1;
  long events = 3000;
  long game = -1;  // one game only, in this process
  long firstEvent = 1;
  bool straight = false;
  bool verbose = false;
  bool screenReader = false;  // Qt's accessibility bridge on, every event read at once
};

[[noreturn]] void Usage(const char* problem) {
  std::fprintf(stderr,
               "soak: %s\n"
               "usage: soak [--seed N] [--events N] [--screen-reader] [--verbose]\n"
               "       soak --seed N --game G [--events N] [--screen-reader] [--verbose]\n"
               "       soak --straight [--verbose]\n",
               problem);
  std::exit(2);
}

long long Number(const char* text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (errno || end == text || *end != '\0' || value < 0) Usage((std::string("bad number for ") + what).c_str());
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  if (const char* seed = std::getenv("ORMEL_SOAK_SEED"); seed && *seed) options.seed = Number(seed, "ORMEL_SOAK_SEED");
  if (const char* events = std::getenv("ORMEL_SOAK_EVENTS"); events && *events)
    options.events = Number(events, "ORMEL_SOAK_EVENTS");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* what) {
      if (i + 1 >= argc) Usage((std::string("missing value for ") + what).c_str());
      return Number(argv[++i], what);
    };
    if (arg == "--seed") options.seed = std::uint64_t(value("--seed"));
    else if (arg == "--events") options.events = long(value("--events"));
    else if (arg == "--game") options.game = long(value("--game"));
    else if (arg == "--first-event") options.firstEvent = long(value("--first-event"));
    else if (arg == "--straight") options.straight = true;
    else if (arg == "--verbose") options.verbose = true;
    else if (arg == "--screen-reader") options.screenReader = true;
    else Usage(("unknown argument " + arg).c_str());
  }
  if (options.events < 1) Usage("--events must be at least 1");
  return options;
}

// Game G's own seed: the run's seed and G, well mixed (SplitMix64).
std::uint64_t GameSeed(std::uint64_t seed, long game) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * std::uint64_t(game + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

long accessibilityEventsRead = 0;
qsizetype accessibleAnswers = 0;  // kept, so that none of the questions is left out
QAccessible::UpdateHandler bridge = nullptr;  // Qt's own, which tells the desktop's reader

// What a screen reader asks of whatever an accessibility event names, asked at once, before
// Qt's bridge passes the event on: the game's accessible interfaces must answer in the middle
// of every change, also while the modal loops unwind at the end.
void ReadEveryAccessibilityEvent(QAccessibleEvent* event) {
  if (QAccessibleInterface* object = event->accessibleInterface(); object && object->isValid()) {
    qsizetype read = object->text(QAccessible::Name).size() +
                     object->text(QAccessible::Description).size() + object->childCount();
    (void)object->state();
    (void)object->rect();
    if (QAccessibleTextInterface* text = object->textInterface()) {
      const int count = text->characterCount();
      read += text->text(0, count).size();
      for (int offset = 0; offset < count;) {
        int start = 0, end = 0;
        read += text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end).size();
        (void)text->characterRect(offset);
        if (end <= offset) break;
        offset = end;
      }
    }
    for (int i = 0; i < object->childCount(); ++i)
      if (QAccessibleInterface* child = object->child(i)) read += child->text(QAccessible::Name).size();
    accessibleAnswers += read;
    ++accessibilityEventsRead;
  }
  if (bridge) bridge(event);
}

// One game in this process. Prints one result line for the driver and returns the exit status.
int PlayOneGame(int argc, char** argv, const Options& options) {
  // The offscreen platform at 96 pixels per inch, whatever desktop session runs the soak; for
  // a screen reader, X's, with Qt's accessibility bridge on (the display and the session bus
  // are the caller's: run it in a server and a session of its own).
  setenv("QT_QPA_PLATFORM", options.screenReader ? "xcb" : "offscreen", 1);
  if (options.screenReader) setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
  for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                              "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
    unsetenv(scaling);
  // Two harmless notes Qt would repeat for every game: the offscreen platform cannot raise
  // a window, and a test machine often has no XDG_RUNTIME_DIR. Everything else is shown.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()")) return;
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    previous(type, context, message);
  });
  QApplication toolkit(argc, argv);
  if (options.screenReader) {
    bridge = QAccessible::installUpdateHandler(ReadEveryAccessibilityEvent);
    // The bridge turns on once it has reached the accessibility bus.
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  SoakPlayer::Settings settings;
  settings.style = options.straight ? SoakPlayer::Style::Straight : SoakPlayer::Style::Random;
  settings.seed = options.straight ? 0 : GameSeed(options.seed, options.game);
  settings.maxEvents = options.events;
  settings.firstEvent = options.firstEvent;
  settings.verbose = options.verbose;
  settings.where = options.straight ? std::string("straight game")
                                    : "seed " + std::to_string(options.seed) + ", game " + std::to_string(options.game);
  SoakPlayer player(settings);
  int status = player.Play();
  if (options.screenReader && (!QAccessible::isActive() || accessibilityEventsRead == 0)) {
    std::fprintf(stderr, "soak: %s: the accessibility bridge was %s\n", settings.where.c_str(),
                 QAccessible::isActive() ? "on, but no event reached it" : "never on");
    status = 3;
  }
  std::printf("soak-game events=%ld ended=%s finale=%d\n", player.EventsSent(),
              player.EndedByTheGame() ? "game" : (status ? "failure" : "limit"), player.ReachedTheFinale() ? 1 : 0);
  std::fflush(stdout);
  return status;
}

struct GameResult {
  int status = -1;  // the exit status, or 128 + signal
  long events = 0;
  bool endedByGame = false;
  bool finale = false;
  bool reported = false;
};

// Runs game G of the run in a fresh process of this program and reads its result line.
GameResult RunGameProcess(const char* self, const Options& options, long game, long budget, long firstEvent) {
  const std::vector<std::string> args = {self,         "--seed",   std::to_string(options.seed),
                                         "--game",     std::to_string(game),
                                         "--events",   std::to_string(budget),
                                         "--first-event", std::to_string(firstEvent)};
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  if (options.verbose) argv.push_back(const_cast<char*>("--verbose"));
  if (options.screenReader) argv.push_back(const_cast<char*>("--screen-reader"));
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) {
    std::perror("soak: pipe");
    std::exit(2);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    std::fprintf(stderr, "soak: cannot start a game process: %s\n", std::strerror(spawned));
    std::exit(2);
  }

  GameResult result;
  FILE* lines = fdopen(out[0], "r");
  char* line = nullptr;
  size_t capacity = 0;
  while (getline(&line, &capacity, lines) > 0) {
    char ended[16] = {};
    int finale = 0;
    if (std::sscanf(line, "soak-game events=%ld ended=%15s finale=%d", &result.events, ended, &finale) == 3) {
      result.reported = true;
      result.endedByGame = std::strcmp(ended, "game") == 0;
      result.finale = finale != 0;
    } else {
      std::fputs(line, stdout);
    }
  }
  std::free(line);
  std::fclose(lines);

  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0);
  return result;
}

int RunSoak(const char* self, const Options& options) {
  std::printf("soak: seed %llu, %ld events\n", static_cast<unsigned long long>(options.seed), options.events);
  std::fflush(stdout);
  long sent = 0, completed = 0, finales = 0, game = 0;
  bool cutShort = false;
  long nextProgress = 20000;
  while (sent < options.events) {
    const long budget = options.events - sent;
    const GameResult result = RunGameProcess(self, options, game, budget, sent + 1);
    if (result.status != 0 || !result.reported) {
      std::fprintf(stderr,
                   "soak: FAILED in game %ld of seed %llu (its events start at event %ld)%s%s\n"
                   "  the run again:       soak --seed %llu --events %ld%s\n"
                   "  this game alone:     soak --seed %llu --game %ld --events %ld --first-event %ld%s --verbose\n",
                   game, static_cast<unsigned long long>(options.seed), sent + 1,
                   result.status > 128 ? ", the game process died of signal " : "",
                   result.status > 128 ? std::to_string(result.status - 128).c_str() : "",
                   static_cast<unsigned long long>(options.seed), options.events,
                   options.screenReader ? " --screen-reader" : "",
                   static_cast<unsigned long long>(options.seed), game, budget, sent + 1,
                   options.screenReader ? " --screen-reader" : "");
      if (result.status != 0 && result.status < 128 && result.status != 3)
        std::fprintf(stderr, "  the game process exited with status %d (a sanitizer report, if any, is above)\n",
                     result.status);
      std::printf("soak: %ld events sent, %ld games completed before the failure\n", sent + result.events,
                  completed);
      return 1;
    }
    sent += result.events;
    if (result.endedByGame) ++completed;
    else cutShort = true;
    finales += result.finale;
    ++game;
    if (sent >= nextProgress) {
      std::printf("soak: %ld events, %ld games so far\n", sent, completed);
      std::fflush(stdout);
      nextProgress += 20000;
    }
  }
  std::printf("soak: passed: seed %llu, %ld events sent, %ld games completed (%ld reached the finale)%s\n",
              static_cast<unsigned long long>(options.seed), sent, completed, finales,
              cutShort ? ", the last one cut short at the event limit" : "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.straight || options.game >= 0) return PlayOneGame(argc, argv, options);
  return RunSoak(argv[0], options);
}
