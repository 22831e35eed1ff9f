"""The display goes away under the game: the game ends within a second, with status 1 and one
line on its standard error (the toolkit's word that the connection broke), and nothing else:
no crash, no core, no sanitizer's report.

x_server_killed: the X server is killed outright (SIGKILL).
x_server_ended: the X server is asked to end (SIGTERM), as a logout ends the session's.
x_server_killed_in_riddle: the same as x_server_killed, with a riddle open on the map over the
briefing over the welcome screen, each of them in an event loop of its own.
xkill: xkill disconnects the game's window's client; the server stays.
weston_killed, weston_ended: the Wayland compositor the game is a client of is killed, or
asked to end; the X server it runs in stays.

Each row waits for the welcome screen first, so that the windows all exist when the display
goes.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from game_case import GameCase, game_binary, xplay

HERE = os.path.dirname(os.path.abspath(__file__))
LOST = 1.0  # seconds the game has to end once its display is gone
X_BROKE = re.compile(r"The X11 connection broke \(error \d+\)\. Did the X11 server die\?")
WAYLAND_BROKE = re.compile(r"The Wayland connection broke\. Did the Wayland compositor die\?")
SANITIZERS = ("AddressSanitizer", "LeakSanitizer", "runtime error", "UndefinedBehaviorSanitizer")


def with_stderr_to(path):
    """The program and arguments that start the game with its standard error in a file of its
    own (the shell execs the game, so the process is the game's), its standard output where
    xplay's Game puts it."""
    return "/bin/sh", ["-c", 'exec "$0" 2>"$1"', game_binary(), path]


class DisplayLost(GameCase):
    def test_game_ends_with_one_line_and_status_1(self):
        rows = {"x_server_killed": lambda: self.x_server_goes(signal.SIGKILL),
                "x_server_ended": lambda: self.x_server_goes(signal.SIGTERM),
                "x_server_killed_in_riddle":
                    lambda: self.x_server_goes(signal.SIGKILL, in_riddle=True),
                "xkill": self.xkill,
                "weston_killed": lambda: self.weston_goes(signal.SIGKILL),
                "weston_ended": lambda: self.weston_goes(signal.SIGTERM)}
        for name, way in self.rows(rows):
            with self.subTest(row=name):
                way()

    def ends_alone(self, game, errors, broke, lost_at):
        """The game ends by itself within LOST seconds of lost_at, with status 1, one line on
        standard error that says the connection broke, and nothing on standard output."""
        status = game.wait_exit(max(0.0, lost_at + LOST - time.monotonic()))
        took = time.monotonic() - lost_at
        print(f"ended {took:.3f}s after the display went", flush=True)
        with open(errors, errors="replace") as stream:
            said = stream.read()
        out = game.said()
        spoke = [word for word in SANITIZERS if word in said]
        if spoke:
            self.fail(f"{', '.join(spoke)} in what the game said: {said[:3000]}")
        self.assertEqual(status, 1, f"ended with status {status}; it said: {said[-3000:]}")
        lines = said.splitlines()
        self.assertEqual(len(lines), 1, f"not one line on standard error: {said[-3000:]!r}")
        self.assertRegex(lines[0], broke)
        self.assertTrue(said.endswith("\n"), f"the line is not ended: {said!r}")
        self.assertEqual(out, "", "something on standard output")
        self.assertLess(took, LOST)

    def x_server_goes(self, how, in_riddle=False):
        with xplay.XServer() as server:
            errors = os.path.join(server.scratch, "stderr")
            binary, arguments = with_stderr_to(errors)
            game = xplay.Game(binary, server, arguments)
            try:
                player = xplay.Player(server, game)
                player.wait_screen("welcome")
                if in_riddle:
                    # Three screens deep, each in an event loop of its own.
                    player.to_map()
                    player.open_riddle()
                # The test's own connections go first: libX11 ends a process whose server
                # vanishes under an open connection, and this one must live on to look.
                self.close_connections(server)
                lost_at = time.monotonic()
                server.process.send_signal(how)
                self.ends_alone(game, errors, X_BROKE, lost_at)
            finally:
                game.stop()

    def xkill(self):
        if not shutil.which("xkill"):
            self.fail("xkill is not installed (scripts/install-deps installs x11-utils)")
        with xplay.XServer() as server:
            errors = os.path.join(server.scratch, "stderr")
            binary, arguments = with_stderr_to(errors)
            game = xplay.Game(binary, server, arguments)
            try:
                window = xplay.Player(server, game).wait_screen("welcome")
                killed = subprocess.run(["xkill", "-display", server.name, "-id", hex(window.id)],
                                        env=server.environment(), capture_output=True, text=True,
                                        timeout=10)
                lost_at = time.monotonic()
                self.assertEqual(killed.returncode, 0, f"xkill failed: {killed.stderr}")
                self.assertIn(f"killing creator of resource {hex(window.id)}", killed.stdout)
                self.ends_alone(game, errors, X_BROKE, lost_at)
                # The server stays, and the game's windows are gone from it.
                self.assertEqual([w for w in server.display.windows()
                                  if (w.width, w.height) == xplay.WINDOW_SIZE], [])
            finally:
                game.stop()

    def weston_goes(self, how):
        sys.path.insert(0, os.path.join(HERE, "wayland"))
        from compositors import CompositorView, WaylandClient, Weston
        with Weston("us") as weston:
            errors = os.path.join(weston.scratch, "stderr")
            binary, arguments = with_stderr_to(errors)
            game = WaylandClient(binary, weston, arguments)
            try:
                view = CompositorView(weston)
                xplay.Player(weston.server, game, view=view).wait_screen("welcome")
                lost_at = time.monotonic()
                weston.process.send_signal(how)
                self.ends_alone(game, errors, WAYLAND_BROKE, lost_at)
            finally:
                game.stop()

    @staticmethod
    def close_connections(server):
        for connection in (server.log, server.display):
            connection.close()
        server.log = server.display = None
