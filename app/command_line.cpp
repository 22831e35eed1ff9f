// The game's options are its own two; every other argument must be one of Qt's.
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The options QApplication takes out of the arguments (Qt 6.4 on Linux), by their one-dash
// names; Qt takes each with two dashes too. The X11 spellings (-geometry, -title, -icon) are
// Qt's on a build whose default platform is X11, as Debian's is.
constexpr std::array<std::string_view, 16> kWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-session", "-display",
    "-name", "-visual", "-style", "-stylesheet"};
constexpr std::array<std::string_view, 5> kAlone = {"-reverse", "-widgetcount", "-nograb",
                                                    "-dograb", "-testability"};
// Those with their value after an equals sign.
constexpr std::array<std::string_view, 3> kJoined = {"-style=", "-stylesheet=",
                                                     "-qmljsdebugger="};

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine read;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "--version") {
      read.action = argument == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
      return read;
    }
    std::string_view name = argument;
    if (name.size() > 2 && name.substr(0, 2) == "--") name.remove_prefix(1);
    if (Among(kAlone, name)) continue;
    if (std::any_of(kJoined.begin(), kJoined.end(),
                    [name](std::string_view joined) { return name.starts_with(joined); }))
      continue;
    if (Among(kWithValue, name)) {
      // Its value, whatever it looks like: Qt takes the next argument as it is.
      if (++i < argc) {
        if (name == "-platform") read.platform = argv[i];
        if (name == "-display") read.display = argv[i];
      }
      continue;
    }
    read.action = CommandLine::Action::Unknown;
    read.argument = argument;
    return read;
  }
  return read;
}

std::string Usage() {
  return "Usage: dark-ormel [--help | --version] [Qt's options]\n"
         "Dark Ormel, a puzzle game: crack the code that brings a station's power back.\n"
         "\n"
         "  --help     print this help and leave\n"
         "  --version  print the game's version and leave\n"
         "\n"
         "Qt's own options are taken as any Qt program takes them, with one dash or two:\n"
         "  -platform NAME, -platformpluginpath FOLDER, -platformtheme NAME, -plugin NAME,\n"
         "  -display NAME, -name NAME, -visual ID, -session ID, -style NAME,\n"
         "  -stylesheet FILE, -qwindowgeometry GEOMETRY (-geometry),\n"
         "  -qwindowtitle TITLE (-title), -qwindowicon FILE (-icon), -reverse,\n"
         "  -widgetcount, -nograb, -dograb, -testability.\n"
         "\n"
         "How to play, and the keys of every screen, are in the manual page: man 6 dark-ormel\n";
}
