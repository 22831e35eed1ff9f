#!/usr/bin/env python3
"""Real starts of the game in every combination of displays that matters, as a table.

    start_up.py <dark-ormel> <Qt plugin folder> [row]

Each row sets DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE (and QT_QPA_PLATFORM where it
says so), with a live or stale X display, a live or stale Wayland socket, and the Wayland
platform plugin present or hidden, and says what must happen: the welcome screen shows on X,
or on Wayland, with nothing from Qt on stderr; or the game stops at once with status 1 and its
one sentence. A hidden plugin is a real one: the game runs in a private mount namespace where
a copy of Qt's platform plugin folder without the Wayland plugins is mounted over the real one.
(QT_PLUGIN_PATH cannot hide it: Qt searches it before the built-in folder, not instead.)
"""
import os
import shutil
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_weston import Failure, Session, poll  # noqa: E402

GAME, PLUGINS = sys.argv[1:3]
ONLY = sys.argv[3] if len(sys.argv) > 3 else None
SENTENCE = "Dark Ormel needs a graphical desktop, and no display could be opened.\n"
AQUA = (128, 255, 255)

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


def x_window_named(session, title):
    out = subprocess.run(["xwininfo", "-root", "-tree", "-display", session.x_name],
                         capture_output=True, text=True).stdout
    return f'"{title}"' in out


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

    def connected(self):
        """Whether anyone has connected; each connection is closed at once, so that a client
        waiting for the server's answer goes on with an error instead of waiting for ever."""
        while True:
            try:
                self.listener.accept()[0].close()
                self.seen = True
            except BlockingIOError:
                return self.seen


def run_row(session, row, empty_runtime, stale_socket, hidden_plugins, watched):
    name, display, wayland, session_type, asked, runtime, plugin, expected = row
    env = session.client_env()
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"):
        env.pop(variable, None)
    watched.seen = False
    if display:
        env["DISPLAY"] = {"x": session.x_name, "watched": f":{watched.number}"}.get(display, ":4097")
    if wayland is not None:
        env["WAYLAND_DISPLAY"] = {"live": session.socket, "stale": stale_socket}.get(wayland, wayland)
    if session_type:
        env["XDG_SESSION_TYPE"] = session_type
    if asked:
        env["QT_QPA_PLATFORM"] = asked
    if runtime == "empty":
        env["XDG_RUNTIME_DIR"] = empty_runtime
    argv = [GAME]
    if not plugin:
        # Root in a user and mount namespace of its own, only to mount the copy over the real
        # folder; the game itself runs as that namespace's root, which changes nothing for it.
        argv = ["unshare", "--map-root-user", "--mount", "sh", "-c",
                'mount --bind "$0" "$1" && exec "$2"', hidden_plugins,
                os.path.join(PLUGINS, "platforms"), GAME]
    err_path = os.path.join(session.tmp, f"{name}.err")
    with open(err_path, "w") as err:
        game = subprocess.Popen(argv, env=env, stdout=err, stderr=subprocess.STDOUT)
    try:
        if expected == "none":
            poll("the game to stop", lambda: game.poll() is not None)
            out = open(err_path).read()
            if game.returncode != 1 or out != SENTENCE:
                raise Failure(f"ended with status {game.returncode} and said {out!r}")
            return
        def shown():
            watched.connected()
            if game.poll() is not None:
                raise Failure(f"ended with status {game.returncode}: {open(err_path).read()!r}")
            on_x = x_window_named(session, "Dark Ormel")
            if on_x:
                return "x"
            box = session.picture().box_of(AQUA)
            return "wayland" if box and box[2:] == (640, 480) else None
        seen = poll("the welcome screen to show", shown, deadline=30)
        if seen != expected:
            raise Failure(f"the welcome screen showed on {seen}, not on {expected}")
        out = open(err_path).read()
        if out:
            raise Failure(f"the game printed: {out!r}")
        if display == "watched" and watched.connected():
            raise Failure("the game connected to the X display, though it runs on Wayland")
    finally:
        if game.poll() is None:
            game.terminate()
            game.wait()
        # The next row starts with nothing of this one on screen.
        poll("the game's window to go", lambda: not x_window_named(session, "Dark Ormel")
             and session.picture().box_of(AQUA) is None)


def main():
    rows = [row for row in ROWS if ONLY in (None, row[0])]
    if not rows:
        print(f"no such row: {ONLY}", file=sys.stderr)
        return 2
    session = None
    failed = []
    try:
        session = Session(socket_name="wayland-0")
        empty_runtime = os.path.join(session.tmp, "empty-runtime")
        os.mkdir(empty_runtime, 0o700)
        # A socket file left behind by a compositor that is gone: it refuses connections.
        stale_socket = "wayland-stale"
        stale = socket.socket(socket.AF_UNIX)
        stale.bind(os.path.join(session.runtime, stale_socket))
        stale.close()
        watched = WatchedDisplay()
        hidden_plugins = os.path.join(session.tmp, "platforms")
        shutil.copytree(os.path.join(PLUGINS, "platforms"), hidden_plugins,
                        ignore=shutil.ignore_patterns("libqwayland-*"))
        for row in rows:
            try:
                run_row(session, row, empty_runtime, stale_socket, hidden_plugins, watched)
                print(f"[start-up] {row[0]}: {row[7]} as expected", flush=True)
            except Failure as failure:
                print(f"[start-up] {row[0]}: FAIL: {failure}", flush=True)
                failed.append(row[0])
    finally:
        if session:
            session.close()
    if failed:
        print(f"[start-up] FAIL: {', '.join(failed)}")
        return 1
    print("[start-up] PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
