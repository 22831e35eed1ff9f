"""The game as a Wayland client of the desktops' compositors, played with physical keys and no
clicks for the focus, by xplay's Player over the compositor's output (compositors.py).

Every screen must show up exactly where the welcome screen is, as the only game window in the
output, and take the keys without a click; after each key on the welcome screen its title bar
must show that key's code at once. Rows:
  chain   weston: welcome, briefing, map, riddle and back, then the whole board to the finale,
          the finale's close button back to the map, and Esc down to the end of the program.
  ru      weston, a Russian keyboard: answers are the keys at the places of the Latin letters,
          and the title shows the code of that place.
  weston_desktop, mutter, kwin, sway: weston with its desktop shell as configured by default,
          GNOME's, KDE's and a wlroots compositor: the chain down and back, a riddle solved,
          the title bar's maximise button (kwin: a double click on its title bar; sway: its
          full-screen key) on the welcome screen and on the map, after which the game must
          still run at its size and place and take keys, the finale's way back by the close
          button (sway: its close key) and Esc to the end, status 0.

The title bar (Qt's own under weston and mutter, the compositor's under kwin and sway) is read
from its pixels against title cards (see compositors.CompositorView). The title card is
$ORMEL_TITLE_CARD (CTest passes the built one), else the build folder's.
$E2E_FAILURE_SHOT=<file.png> saves the output when a case fails.
"""
import functools
import os
import time
import unittest

from compositors import FIRST_WINDOW_DEADLINE, KWin, Mutter, Sway, Weston, WaylandClient, \
    CompositorView
from game_case import GameCase, game_binary, xplay
from layouts import LAYOUTS

STILL = 1.0  # seconds a window must stay put after a maximise request


def title_card_binary():
    return os.environ.get("ORMEL_TITLE_CARD") or os.path.join(
        os.path.dirname(game_binary()), "tests", "e2e", "wayland", "wayland_title_card")


class Desk:
    """A compositor with the game in it, played by xplay's Player over its output."""

    def __init__(self, compositor, titles):
        self.compositor = compositor
        self.view = CompositorView(compositor)
        self.view.learn_titles(title_card_binary(), titles)
        self.game = WaylandClient(game_binary(), compositor)
        self.player = xplay.Player(compositor.server, self.game, view=self.view)
        self.place = None  # where the welcome screen's client area is

    def screen(self, screen):
        """Waits for the screen, and sees it where the welcome screen is."""
        window = self.player.wait_screen(screen)
        if self.place is None:
            self.place = (window.x, window.y)
            print(f"the welcome screen's client area is at {self.place}", flush=True)
        elif (window.x, window.y) != self.place:
            self.player.fail(f"the {screen} screen opened at {(window.x, window.y)}, not where "
                             f"the welcome screen is, {self.place}")
        return window

    def key(self, key, title=None, then=None):
        """A key (a keysym's name); then the title it must give, or the screen that comes."""
        self.player.press(key)
        if title is not None:
            self.player.wait_title(self.player.window, title)
        if then is not None:
            self.screen(then)

    def maximise(self, screen):
        """The desktop's way to maximise the window: afterwards the game runs on, showing the
        same screen at its size and place, and stays so."""
        self.compositor.maximise(self.player.window)
        since = [None]

        def still():
            shown = self.player.showing(screen) and (self.player.window.x,
                                                     self.player.window.y) == self.place
            if not shown:
                since[0] = None
                return False
            since[0] = since[0] or time.monotonic()
            return time.monotonic() - since[0] >= STILL
        self.player.poll(still, f"the {screen} screen at {self.place}, 640x480, for {STILL}s "
                         "after the maximise request", seen=self.player._glance)

    def leave_from_the_map(self):
        self.key("Escape", then="briefing")
        self.key("Escape", then="welcome")
        self.player.press("Escape")
        self.player.wait_exit(0)

    def stop(self):
        self.game.stop()


def chain(desk):
    player = desk.player
    desk.screen("welcome")
    player.wait_title(player.window, "Dark Ormel")
    for key, title in (("x", "88"), ("z", "90"), ("x", "88"), ("5", "53"), ("c", "67")):
        desk.key(key, title)
    # Down the chain and back up, without a click: each screen takes the keys where it opens.
    desk.key("Return", then="briefing")
    player.wait_title(player.window, "Dark Ormel")
    player.press("t")  # a tip: the briefing stays
    desk.key("Return", then="map")
    player.wait_board(0, fresh=True)
    desk.key("space", then="riddle")
    desk.key("Escape", then="map")
    desk.key("Escape", then="briefing")
    desk.key("Escape", then="welcome")
    player.wait_title(player.window, "13")  # the last key pressed on it: Enter
    # The whole board, to the finale.
    desk.key("Return", then="briefing")
    desk.key("Return", then="map")
    for level in range(10):
        player.solve(level)
    player.answer_level_10(player.open_riddle())
    player.press(xplay.ANSWERS[11])
    desk.screen("map")
    player.wait_board(12)
    desk.key("space", then="finale")
    player.wait_title(player.window, "Dark Ormel")
    # The finale's close button, in its title bar: back to the map, then Esc down to the end.
    desk.compositor.close(player.window)
    desk.screen("map")
    player.wait_board(12)
    desk.leave_from_the_map()


def russian(desk):
    answers, _, cyrillic_a = LAYOUTS["ru"]
    ef, ie = answers.split()[:2]  # the keys of A and T, the first two answers
    player = desk.player
    desk.screen("welcome")
    for key, title in (("Cyrillic_che", "88"), (ef, "65")):  # on the X and A keys
        desk.key(key, title)
    desk.key("Return", then="briefing")
    desk.key("Return", then="map")
    player.open_riddle()
    desk.key(cyrillic_a, then="map")  # on the F key: not the answer
    player.wait_board(0, fresh=True)
    player.open_riddle()
    desk.key(ef, then="map")  # on the A key: level 0's answer
    player.wait_board(1)
    player.open_riddle()
    desk.key(ie, then="map")  # on the T key: level 1's answer
    player.wait_board(2)
    desk.leave_from_the_map()


def desktop(desk):
    """The chain down and back with the titles, maximise requests, a riddle, the way out."""
    player = desk.player
    desk.screen("welcome")
    player.wait_title(player.window, "Dark Ormel")
    for key, title in (("x", "88"), ("z", "90")):
        desk.key(key, title)
    desk.maximise("welcome")
    desk.key("c", "67")
    desk.key("Return", then="briefing")
    player.wait_title(player.window, "Dark Ormel")
    desk.key("Return", then="map")
    player.wait_board(0, fresh=True)
    desk.maximise("map")
    player.solve(0)
    desk.key("Escape", then="briefing")
    desk.key("Escape", then="welcome")
    player.wait_title(player.window, "13")
    desk.key("Return", then="briefing")
    desk.key("Return", then="map")
    player.wait_board(1)
    desk.key("space", then="riddle")
    desk.compositor.close(player.window)  # the riddle's close: back to the map, unsolved
    desk.screen("map")
    player.wait_board(1)
    desk.leave_from_the_map()


TITLES = ["Dark Ormel", "88", "90", "53", "67", "13"]
# name: (compositor, the way through the game, the titles it reads)
CASES = {
    "chain": (functools.partial(Weston, "us"), chain, TITLES),
    "ru": (functools.partial(Weston, "ru"), russian, ["Dark Ormel", "88", "65"]),
    "weston_desktop": (functools.partial(Weston, "us", desktop=True), desktop, TITLES),
    "mutter": (Mutter, desktop, TITLES),
    "kwin": (KWin, desktop, TITLES),
    "sway": (Sway, desktop, TITLES),
}


class WaylandPlay(GameCase):
    def test_screens_in_one_place_take_keys_without_a_click(self):
        for name, (compositor, play, titles) in self.rows(CASES):
            with self.subTest(case=name), compositor() as running:
                desk = None
                try:
                    desk = Desk(running, titles)
                    play(desk)
                except xplay.Failure as failure:
                    shot = os.environ.get("E2E_FAILURE_SHOT")
                    if shot:
                        running.save_png(shot)
                    said = desk.game.said(1500).strip() if desk else ""
                    raise xplay.Failure(f"{failure}\nthe game said: {said}\n"
                                        f"{running.NAME} said: {running.said()[-800:]}") from None
                finally:
                    if desk is not None:
                        desk.stop()


if __name__ == "__main__":
    unittest.main()
