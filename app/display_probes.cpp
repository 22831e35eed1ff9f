// The machine's answers to the start-up's questions: which platform plugins are installed,
// whether a Wayland compositor or an X server answers.
#include "app/display_probes.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QLibraryInfo>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/display_choice.h"

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Where Qt looks for platform plugins, as far as can be known before the QApplication exists.
bool PluginInstalled(const std::string& family) {
  std::vector<std::string> folders;
  if (auto path = Variable("QT_QPA_PLATFORM_PLUGIN_PATH"); path && !path->empty())
    folders.push_back(*path);
  if (auto paths = Variable("QT_PLUGIN_PATH")) {
    std::string::size_type start = 0;
    for (;;) {
      const auto end = paths->find(':', start);
      const std::string folder = paths->substr(start, end - start);
      if (!folder.empty()) folders.push_back(folder + "/platforms");
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
  // libqxcb.so, libqoffscreen.so; a family of several: libqwayland-egl.so.
  const std::string whole = "libq" + family + ".so", prefix = "libq" + family + "-";
  std::error_code error;
  for (const std::string& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string file = entry.path().filename().string();
      if (file == whole || (file.rfind(prefix, 0) == 0 && entry.path().extension() == ".so"))
        return true;
    }
  }
  return false;
}

// A connection to the compositor's socket, as libwayland makes it, and closed at once.
bool WaylandAnswers(const std::optional<std::string>& waylandDisplay) {
  // A socket handed over by whoever started the game is the compositor's own word.
  if (auto socket = Variable("WAYLAND_SOCKET"); socket && !socket->empty()) return true;
  const std::string name = waylandDisplay.value_or("wayland-0");
  std::string path = name;
  if (name.empty() || name.front() != '/') {
    const auto runtime = Variable("XDG_RUNTIME_DIR");
    if (!runtime || runtime->empty()) return false;
    path = *runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

bool XAnswers() {
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return opened;
}

}  // namespace

bool DisplayAvailable() {
  const DisplayEnvironment environment{Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"),
                                       Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE")};
  const std::string platform =
      ChooseDisplayPlatform(environment, DisplayProbes{PluginInstalled, WaylandAnswers, XAnswers});
  if (platform.empty()) return false;
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  return true;
}
