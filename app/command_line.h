// What the command line asks of the game, read before anything opens a display.
#pragma once

#include <optional>
#include <string>

struct CommandLine {
  enum class Action {
    Play,     // only Qt's own options, or none: the game starts
    Help,     // --help: the usage, then out with status 0
    Version,  // --version: the version, then out with status 0
    Unknown,  // an argument neither the game's nor Qt's: said, then out with status 2
  };
  Action action = Action::Play;
  std::string argument;  // the unknown argument, as given
  // The values of Qt's -platform and -display, the last of each as Qt takes them: they
  // decide where the game opens, over QT_QPA_PLATFORM and DISPLAY.
  std::optional<std::string> platform, display;
};

// The first argument that is the game's decides (--help, --version, or one it does not
// know); Qt's options, with one dash or two, and the values of those that take one, are left
// for the QApplication to take.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// The text of --help, every line ended.
std::string Usage();
