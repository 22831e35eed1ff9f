// The start-up's choice of Qt platform, as a table: Qt's own order, each candidate checked
// before it is chosen, the X display opened only when X is the one that will be used.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "app/display_choice.h"

namespace {

using Maybe = std::optional<std::string>;
const Maybe unset = std::nullopt;

struct Row {
  const char* name;
  Maybe qtPlatform, display, waylandDisplay, sessionType;
  bool waylandPlugin;
  std::set<std::string> liveSockets;  // "wayland-0" for the default socket
  bool xOpens;
  std::string expected;  // "" where no display can be opened
  bool xAsked;           // whether the X display may be opened on the way
};

const Row kRows[] = {
    // X11 desktops.
    {"x_only", unset, ":0", unset, unset, true, {}, true, "xcb", true},
    {"x_session", unset, ":0", unset, "x11", true, {}, true, "xcb", true},
    {"x_dead", unset, ":9", unset, unset, true, {}, false, "", true},
    {"nothing_at_all", unset, unset, unset, unset, true, {}, false, "", true},
    // Wayland desktops: the compositor is used and X is never opened (no Xwayland started).
    {"wayland_and_x", unset, ":0", "wayland-1", "wayland", true, {"wayland-1"}, true, "wayland", false},
    {"wayland_no_x", unset, unset, "wayland-1", unset, true, {"wayland-1"}, false, "wayland", false},
    {"wayland_named_in_x_session", unset, ":0", "wayland-1", "x11", true, {"wayland-1"}, true, "wayland", false},
    {"session_says_wayland_default_socket", unset, unset, unset, "wayland", true, {"wayland-0"}, false, "wayland", false},
    // The default socket alone: Qt would try only X, but the compositor works.
    {"default_socket_only", unset, unset, unset, unset, true, {"wayland-0"}, false, "wayland", true},
    {"default_socket_and_x", unset, ":0", unset, unset, true, {"wayland-0"}, true, "xcb", true},
    // A stale socket, or no Wayland plugin: X where it opens, otherwise no display.
    {"stale_socket_x", unset, ":0", "wayland-1", unset, true, {}, true, "xcb", true},
    {"stale_socket_no_x", unset, unset, "wayland-1", unset, true, {}, false, "", true},
    {"empty_wayland_display", unset, ":0", "", unset, true, {"wayland-0"}, true, "xcb", true},
    {"no_plugin_x", unset, ":0", "wayland-1", "wayland", false, {"wayland-1"}, true, "xcb", true},
    {"no_plugin_no_x", unset, unset, "wayland-1", unset, false, {"wayland-1"}, false, "", true},
    {"session_wayland_no_socket_x", unset, ":0", unset, "wayland", true, {}, true, "xcb", true},
    {"session_word_is_exact", unset, ":0", "wayland-1", "Wayland", true, {"wayland-1"}, true, "wayland", false},
    {"session_capitalised_no_wayland_display", unset, ":0", unset, "Wayland", true, {"wayland-0"}, true, "xcb", true},
    // A platform asked for by hand: checked the same way, or taken on trust.
    {"asked_wayland_works", "wayland", ":0", "wayland-1", unset, true, {"wayland-1"}, true, "wayland", false},
    {"asked_wayland_dead", "wayland", ":0", "wayland-1", unset, true, {}, true, "", false},
    {"asked_xcb_over_wayland", "xcb", ":0", "wayland-1", unset, true, {"wayland-1"}, true, "xcb", true},
    {"asked_xcb_dead", "xcb", unset, "wayland-1", unset, true, {"wayland-1"}, false, "", true},
    {"asked_list_falls_through", "wayland;xcb", ":0", "wayland-1", unset, true, {}, true, "xcb", true},
    {"asked_with_arguments", "wayland-egl:foo", unset, "wayland-1", unset, true, {"wayland-1"}, false, "wayland-egl:foo", false},
    {"asked_offscreen", "offscreen", unset, unset, unset, false, {}, false, "offscreen", false},
    {"asked_unknown", "bogus", ":0", unset, unset, true, {}, true, "", false},
    {"asked_unknown_then_xcb", "bogus;xcb", ":0", unset, unset, true, {}, true, "xcb", true},
    {"asked_empty_is_unset", "", ":0", unset, unset, true, {}, true, "xcb", true},
};

// Rows are named in failure messages by their name, not their bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class DisplayChoice : public ::testing::TestWithParam<Row> {};

TEST_P(DisplayChoice, PicksTheDisplayThatOpensInQtsOrder) {
  const Row& row = GetParam();
  bool xAsked = false;
  const DisplayProbes probes{
      [&](const std::string& family) {
        return family == "xcb" || family == "offscreen" || (family == "wayland" && row.waylandPlugin);
      },
      [&](const Maybe& name) { return row.liveSockets.count(name.value_or("wayland-0")) > 0; },
      [&] {
        xAsked = true;
        return row.xOpens;
      }};
  const DisplayEnvironment environment{row.qtPlatform, row.display, row.waylandDisplay,
                                       row.sessionType};
  EXPECT_EQ(ChooseDisplayPlatform(environment, probes), row.expected);
  if (!row.xAsked) {
    EXPECT_FALSE(xAsked) << "the X display was opened though it is not used";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayChoice, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
