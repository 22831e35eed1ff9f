"""Real starts of the game in every combination of displays that matters, as a table.

Each row sets DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE (and QT_QPA_PLATFORM where it
says so), with a live or stale X display, a live or stale Wayland socket, and the Wayland
platform plugin present or hidden, and says what must happen: the welcome screen shows on X,
or on Wayland, with nothing from Qt on stderr; or the game stops at once with status 1 and its
one sentence. A hidden plugin is a real one: the game runs in a private mount namespace where
a copy of Qt's platform plugin folder without the Wayland plugins is mounted over the real one.
(QT_PLUGIN_PATH cannot hide it: Qt searches it before the built-in folder, not instead.)

Qt's plugin folder is $ORMEL_QT_PLUGINS (CTest passes the one Qt was installed with). All rows
run in one weston, each as a subTest; with $ORMEL_E2E_ROW set, only that row.
"""
import os
import shutil
import socket
import subprocess
import unittest

from compositors import FIRST_WINDOW_DEADLINE, Weston
from game_case import GameCase, game_binary, xplay

SENTENCE = "Dark Ormel needs a graphical desktop, and no display could be opened.\n"

# name, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE, QT_QPA_PLATFORM, runtime, plugin, expected
#   DISPLAY: "x" the live X server, "stale" a display no server answers, "watched" a display
#     that only notes whether anyone connects (the game must not: on desktops that start
#     Xwayland on demand, a connection would start it), None unset
#   WAYLAND_DISPLAY: "live" weston's socket (wayland-0), "stale" a socket file nobody listens
#     on, "" set and empty, None unset
#   runtime: "weston" the runtime folder weston's wayland-0 is in, "empty" one with no socket
#   plugin: whether Qt's Wayland platform plugin is there
#   expected: "x" or "wayland" (the welcome screen shows there), or "none" (status 1, sentence)
ROWS = [
    ("x_only",                      "x",     None,    None,      None,      "empty",  True,  "x"),
    ("wayland_only",                None,    "live",  None,      None,      "weston", True,  "wayland"),
    ("both_prefers_wayland",        "watched", "live", "wayland", None,     "weston", True,  "wayland"),
    ("both_in_x_session",           "watched", "live", "x11",    None,      "weston", True,  "wayland"),
    ("default_socket_only",         None,    None,    None,      None,      "weston", True,  "wayland"),
    ("default_socket_by_session",   None,    None,    "wayland", None,      "weston", True,  "wayland"),
    ("session_wayland_no_socket",   "x",     None,    "wayland", None,      "empty",  True,  "x"),
    ("stale_socket_with_x",         "x",     "stale", None,      None,      "weston", True,  "x"),
    ("stale_socket_alone",          None,    "stale", None,      None,      "weston", True,  "none"),
    ("empty_wayland_display_x",     "x",     "",      None,      None,      "weston", True,  "x"),
    ("stale_x_live_wayland",        "stale", "live",  None,      None,      "weston", True,  "wayland"),
    ("stale_x_alone",               "stale", None,    None,      None,      "empty",  True,  "none"),
    ("nothing",                     None,    None,    None,      None,      "empty",  True,  "none"),
    ("no_plugin_with_x",            "x",     "live",  "wayland", None,      "weston", False, "x"),
    ("no_plugin_alone",             None,    "live",  "wayland", None,      "weston", False, "none"),
    ("asked_wayland_stale",         "x",     "stale", None,      "wayland", "weston", True,  "none"),
    ("asked_xcb_over_wayland",      "x",     "live",  None,      "xcb",     "weston", True,  "x"),
]


def on_x(weston):
    """Whether any window titled Dark Ormel, mapped or not, is on the X server."""
    return bool(weston.x.titled(xplay.TITLE))


def on_wayland(weston):
    """Whether a 640x480 aqua client area, the welcome screen, is in weston's output."""
    box = weston.picture().box_of(xplay.AQUA)
    return bool(box) and box[2:] == xplay.WINDOW_SIZE


class WatchedDisplay:
    """An X display number nobody serves, listened on (in the abstract namespace, where X
    clients look first) only to note a connection."""

    def __init__(self):
        self.number = 3000 + os.getpid() % 1000
        self.listener = socket.socket(socket.AF_UNIX)
        self.listener.bind(f"\0/tmp/.X11-unix/X{self.number}")
        self.listener.listen(8)
        self.listener.setblocking(False)
        self.seen = False

    def close(self):
        self.listener.close()

    def connected(self):
        """Whether anyone has connected; each connection is closed at once, so that a client
        waiting for the server's answer goes on with an error instead of waiting for ever."""
        while True:
            try:
                self.listener.accept()[0].close()
                self.seen = True
            except BlockingIOError:
                return self.seen


def run_row(weston, row, empty_runtime, stale_socket, hidden_plugins, watched, plugins):
    name, display, wayland, session_type, asked, runtime, plugin, expected = row
    home = os.path.join(weston.scratch, "home")
    env = weston.client_environment(home)
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"):
        env.pop(variable, None)
    watched.seen = False
    if display:
        env["DISPLAY"] = {"x": weston.server.name, "watched": f":{watched.number}"}.get(
            display, ":4097")
    if wayland is not None:
        env["WAYLAND_DISPLAY"] = {"live": weston.socket, "stale": stale_socket}.get(wayland,
                                                                                     wayland)
    if session_type:
        env["XDG_SESSION_TYPE"] = session_type
    if asked:
        env["QT_QPA_PLATFORM"] = asked
    if runtime == "empty":
        env["XDG_RUNTIME_DIR"] = empty_runtime
    argv = [game_binary()]
    if not plugin:
        # Root in a user and mount namespace of its own, only to mount the copy over the real
        # folder; the game itself runs as that namespace's root, which changes nothing for it.
        argv = ["unshare", "--map-root-user", "--mount", "sh", "-c",
                'mount --bind "$0" "$1" && exec "$2"', hidden_plugins,
                os.path.join(plugins, "platforms"), game_binary()]
    err_path = os.path.join(weston.scratch, f"{name}.err")
    with open(err_path, "w") as err:
        game = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=err,
                                stderr=subprocess.STDOUT)

    def said():
        with open(err_path) as err:
            return err.read()
    try:
        if expected == "none":
            xplay.poll(lambda: game.poll() is not None, "the game to stop",
                       seen=lambda: f"still running; it said {said()!r}")
            if game.returncode != 1 or said() != SENTENCE:
                raise xplay.Failure(f"ended with status {game.returncode} and said {said()!r}")
            return

        def shown():
            watched.connected()
            if game.poll() is not None:
                raise xplay.Failure(f"ended with status {game.returncode}: {said()!r}")
            if on_x(weston):
                return "x"
            return "wayland" if on_wayland(weston) else None
        seen = xplay.poll(shown, "the welcome screen to show", FIRST_WINDOW_DEADLINE,
                          seen=lambda: f"windows on X {weston.x.windows()}; it said {said()!r}")
        if seen != expected:
            raise xplay.Failure(f"the welcome screen showed on {seen}, not on {expected}")
        if said():
            raise xplay.Failure(f"the game printed: {said()!r}")
        if display == "watched" and watched.connected():
            raise xplay.Failure("the game connected to the X display, though it runs on Wayland")
    finally:
        if game.poll() is None:
            game.terminate()
            game.wait()
        # The next row starts with nothing of this one on screen.
        xplay.poll(lambda: not on_x(weston) and not on_wayland(weston),
                   "the game's window to go")


class StartUp(GameCase):
    def test_each_combination_of_displays_starts_where_it_should(self):
        plugins = os.environ.get("ORMEL_QT_PLUGINS")
        if not plugins:
            self.fail("ORMEL_QT_PLUGINS names no Qt plugin folder")
        rows = self.rows({row[0]: row for row in ROWS})
        with Weston(socket_name="wayland-0") as weston:
            empty_runtime = os.path.join(weston.scratch, "empty-runtime")
            os.mkdir(empty_runtime, 0o700)
            # A socket file left behind by a compositor that is gone: it refuses connections.
            stale_socket = "wayland-stale"
            with socket.socket(socket.AF_UNIX) as stale:
                stale.bind(os.path.join(weston.runtime, stale_socket))
            hidden_plugins = os.path.join(weston.scratch, "platforms")
            shutil.copytree(os.path.join(plugins, "platforms"), hidden_plugins,
                            ignore=shutil.ignore_patterns("libqwayland-*"))
            watched = WatchedDisplay()
            try:
                for name, row in rows:
                    with self.subTest(row=name):
                        run_row(weston, row, empty_runtime, stale_socket, hidden_plugins,
                                watched, plugins)
                        print(f"{name}: {row[7]} as expected", flush=True)
            finally:
                watched.close()


if __name__ == "__main__":
    unittest.main()
