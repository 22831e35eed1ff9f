"""Qt's -platform and -display decide where the game opens, over the environment, as in any Qt
program: the game's own check for a display looks where they point.

display_option: no DISPLAY and no QT_QPA_PLATFORM; -display names the server.
platform_option: QT_QPA_PLATFORM names a platform Qt has no plugin for; -platform xcb.
two_dashes: both with two dashes, over a DISPLAY that names no server and that platform.

In each the welcome screen must show on the server, and Esc end the game with status 0.
"""
from game_case import GameCase, game_binary, xplay

STALE = ":4097"


class ByOptions(xplay.Game):
    """The game with its environment changed after xplay's pinning: None takes a variable
    away. The options on its command line say where to open instead."""

    def __init__(self, server, arguments, changes):
        self.changes = changes
        super().__init__(game_binary(), server, arguments)

    def pin(self, environment, server):
        super().pin(environment, server)
        for name, value in self.changes.items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value


class QtOptions(GameCase):
    def test_platform_and_display_options_open_the_game_there(self):
        rows = {
            "display_option": (lambda name: ["-display", name],
                               {"DISPLAY": None, "QT_QPA_PLATFORM": None}),
            "platform_option": (lambda name: ["-platform", "xcb"],
                                {"QT_QPA_PLATFORM": "bogus"}),
            "two_dashes": (lambda name: ["--platform", "xcb", "--display", name],
                           {"DISPLAY": STALE, "QT_QPA_PLATFORM": "bogus"}),
        }
        for row, (arguments, changes) in self.rows(rows):
            with self.subTest(row=row), xplay.XServer() as server:
                game = ByOptions(server, arguments(server.name), changes)
                try:
                    player = xplay.Player(server, game)
                    player.wait_screen("welcome")
                    player.press("Escape")
                    player.wait_exit(0)
                finally:
                    game.stop()
