"""What every end-to-end case shares: its own X server, the real game in it, and a player.

The game is $ORMEL_GAME (CTest passes the built one), else build/dark-ormel. A case over a
table runs every row as a subTest; with $ORMEL_E2E_ROW set, as CTest runs them, only that row.
"""
import contextlib
import os
import signal
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "xplay"))

import xplay  # noqa: E402

# A case ended from outside (CTest's timeout) still takes its servers down on the way out.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))


def game_binary():
    return os.environ.get("ORMEL_GAME") or os.path.join(HERE, "..", "..", "build", "dark-ormel")


class GameCase(unittest.TestCase):
    @contextlib.contextmanager
    def playing(self, layout=None, window_manager=False):
        """A fresh server (keyboard layout set, window manager running if asked for) with the
        game started in it; both are stopped on the way out, whatever happened."""
        with xplay.XServer() as server:
            if window_manager:
                server.start_window_manager()
            if layout:
                server.set_layout(layout)
            with self.game_in(server) as player:
                yield player

    @contextlib.contextmanager
    def game_in(self, server, environment=None):
        """The game started in a running server, with `environment` added to its pinned one;
        stopped on the way out, whatever happened."""
        game = xplay.Game(game_binary(), server, environment=environment)
        try:
            yield xplay.Player(server, game)
        finally:
            game.stop()

    def rows(self, table):
        """The rows of a table, {name: row}, to run: every one, or the one CTest names."""
        wanted = os.environ.get("ORMEL_E2E_ROW")
        if wanted is None:
            return list(table.items())
        if wanted not in table:
            self.fail(f"no row '{wanted}' in this table; there are {', '.join(table)}")
        return [(wanted, table[wanted])]
