"""The game as a Wayland client of weston, played with physical keys and no clicks.

chain: welcome, briefing, map, riddle and back, then the whole board to the finale, the finale's
close button back to the map, and Esc down to the end of the program. Every screen must show
up exactly where the welcome screen is, as the only game window in weston's output, and take
the keys without a click; after each key on the welcome screen its title bar must show that
key's code at once.
ru: the same screens on a Russian keyboard; answers are the keys at the places of the Latin
letters, and the title shows the code of that place.

The title bar is drawn by the game itself (client-side decorations), so it is read from the
pixels: each title the case expects is first shown by title_card, a bare window drawn by the
same toolkit in the same compositor, and its title bar's pixels are the reference. Qt draws a
new title a few pixels off the place it draws it at from its second drawing on; the card shows
both, and the game's title bar must look exactly like one of them.

The title card is $ORMEL_TITLE_CARD (CTest passes the built one), else the build folder's.
$E2E_FAILURE_SHOT=<file.png> saves weston's output when a case fails.
"""
import os
import unittest

from weston import FIRST_WINDOW_DEADLINE, Weston, WaylandClient
from game_case import GameCase, game_binary, xplay

AQUA, PINK, WHITE = xplay.AQUA, xplay.PINK, xplay.WHITE
# The title card's client area: the title drawn for the first time, then drawn again.
FIRST_DRAWING, LATER_DRAWING = ((0, 255, 0), (640, 480)), ((0, 128, 0), (640, 478))
CLIENT = xplay.WINDOW_SIZE
# The part of the title bar that carries the title: clear of the buttons at its right end.
TITLE_STRIP = (100, -26, 440, 22)  # x, y, width, height, from the client area's top-left

# X key codes (evdev's plus 8): where each key sits, whatever the layout prints on it.
KEYS = dict(Return=36, Escape=9, space=65, t=28, c=54, x=53, z=52, five=14, a=38, f=41)
# The key of each level's answer on a US keyboard: a t g c l v l s s c a p.
ANSWERS = (38, 28, 42, 54, 46, 55, 46, 39, 39, 54, 38, 33)


def title_card_binary():
    return os.environ.get("ORMEL_TITLE_CARD") or os.path.join(
        os.path.dirname(game_binary()), "tests", "e2e", "wayland", "wayland_title_card")


class Player:
    """Plays the game in weston's output: finds its one client area, tells the screens apart
    by xplay's signature points, reads the board and the title bar, presses physical keys."""

    def __init__(self, weston):
        self.weston = weston
        self.origin = None  # where the welcome screen's client area is in weston's output
        self.titles = {}
        self.game = None

    def report(self):
        if self.game is None:
            return "the game was not started"
        return "the game said: " + self.game.said(1500).strip().replace("\n", "\n    ")

    # Reference title bars.

    def reference_titles(self, titles):
        for title in titles:
            card = WaylandClient(title_card_binary(), self.weston, [title])
            try:
                drawings = []
                for colour, size in (FIRST_DRAWING, LATER_DRAWING):
                    box = xplay.poll(lambda: self.client_box(colour, size),
                                     f"the title card '{title}' to show {colour}",
                                     FIRST_WINDOW_DEADLINE, seen=card.said)
                    drawings.append(self.strip(self.weston.picture(), box[:2]))
                    self.key("space")  # on to the next drawing
            finally:
                card.stop()
            xplay.poll(lambda: not self.client_box(FIRST_DRAWING[0], None)
                       and not self.client_box(LATER_DRAWING[0], None),
                       f"the title card '{title}' to go")
            self.titles[title] = drawings
        for a in titles:
            for b in titles:
                if a != b and any(d in self.titles[b] for d in self.titles[a]):
                    raise xplay.Failure(f"the titles '{a}' and '{b}' look alike in the title bar")

    @staticmethod
    def strip(picture, origin):
        x, y, width, height = TITLE_STRIP
        return picture.crop(origin[0] + x, origin[1] + y, width, height).rgb

    def client_box(self, colour, size=CLIENT):
        """The box of that colour in weston's output, if it has that size (any, for None)."""
        box = self.weston.picture().box_of(colour)
        return box if box and (size is None or box[2:] == size) else None

    # The game.

    def start(self):
        self.game = WaylandClient(game_binary(), self.weston)

    def stop(self):
        if self.game is not None:
            self.game.stop()

    def running(self):
        if self.game.ended():
            raise xplay.Failure(f"the game ended with status {self.game.status}")

    def showing(self, screen):
        """The one game client area in the output shows screen, at the welcome screen's place:
        (the output's picture, the client area's place), or None."""
        self.running()
        picture = self.weston.picture()
        background = PINK if screen in ("riddle", "finale") else AQUA
        box = picture.box_of(background)
        if not box or box[2:] != CLIENT:
            return None
        if self.origin and box[:2] != self.origin:
            raise xplay.Failure(f"the {screen} screen opened at {box[:2]}, not where the "
                                f"welcome screen is, {self.origin}")
        colours = [picture.pixel(box[0] + x, box[1] + y) for x, y in xplay.SIGNATURE]
        if not xplay.screen_is(screen, colours):
            return None
        other = picture.box_of(AQUA if background == PINK else PINK)
        if other and not (box[0] <= other[0] and other[0] + other[2] <= box[0] + box[2] and
                          box[1] <= other[1] and other[1] + other[3] <= box[1] + box[3]):
            raise xplay.Failure(f"another game window shows beside the {screen} screen")
        return picture, box[:2]

    def glance(self):
        picture = self.weston.picture()
        return f"aqua in {picture.box_of(AQUA)}, pink in {picture.box_of(PINK)}"

    def wait_screen(self, screen, deadline=None):
        picture, origin = xplay.poll(lambda: self.showing(screen),
                                     f"the {screen} screen, alone, 640x480", deadline,
                                     seen=self.glance)
        if self.origin is None:
            self.origin = origin
            print(f"the welcome screen's client area is at {origin} of weston's output",
                  flush=True)
        return picture

    def title_shows(self, title):
        return self.strip(self.weston.picture(), self.origin) in self.titles[title]

    def wait_title(self, title):
        def seen():
            strip = self.strip(self.weston.picture(), self.origin)
            alike = [t for t, drawings in self.titles.items() if strip in drawings]
            return f"the title bar of {alike}" if alike else "a title bar like none expected"
        xplay.poll(lambda: self.title_shows(title), f"the title bar to show '{title}'",
                   seen=seen)

    def key(self, name_or_code):
        self.weston.key(KEYS.get(name_or_code, name_or_code))

    def squares(self, shown):
        picture, (x, y) = shown
        return [xplay.square_state(picture.pixel(x + a[0], y + a[1]),
                                   picture.pixel(x + b[0], y + b[1]))
                for a, b in xplay.SQUARE_POINTS]

    def board_cleared(self, solved):
        """The map shows the first `solved` squares cleared, the next one open, none of the
        others cleared."""
        shown = self.showing("map")
        return bool(shown) and xplay.board_is(self.squares(shown), solved)

    def wait_board(self, solved):
        def seen():
            shown = self.showing("map")
            return " ".join(self.squares(shown)) if shown else self.glance()
        xplay.poll(lambda: self.board_cleared(solved),
                   f"the map with {solved} square(s) cleared", seen=seen)

    def riddle_picture(self):
        """The pixels of the riddle showing, or None."""
        shown = self.showing("riddle")
        if not shown:
            return None
        picture, (x, y) = shown
        return picture.crop(x + xplay.PICTURE[0], y + xplay.PICTURE[1],
                            *xplay.PICTURE[2:]).rgb

    def wait_exit(self, status):
        seen = self.game.wait_exit()
        if seen != status:
            raise xplay.Failure(f"the game ended with status {seen}, not {status}")


def chain(player):
    player.reference_titles(["Dark Ormel", "88", "90", "53", "67", "13"])
    player.start()
    player.wait_screen("welcome", FIRST_WINDOW_DEADLINE)
    player.wait_title("Dark Ormel")
    for key, title in (("x", "88"), ("z", "90"), ("x", "88"), ("five", "53"), ("c", "67")):
        player.key(key)
        player.wait_title(title)
    # Down the chain and back up, without a click: each screen takes the keys where it opens.
    player.key("Return")
    player.wait_screen("briefing")
    player.wait_title("Dark Ormel")
    player.key("t")  # a tip: the briefing stays
    player.key("Return")
    player.wait_screen("map")
    player.wait_board(0)
    player.key("space")
    player.wait_screen("riddle")
    player.key("Escape")
    player.wait_screen("map")
    player.key("Escape")
    player.wait_screen("briefing")
    player.key("Escape")
    player.wait_screen("welcome")
    player.wait_title("13")  # the welcome screen's title is the last key pressed on it: Enter
    # The whole board, to the finale.
    player.key("Return")
    player.wait_screen("briefing")
    player.key("Return")
    player.wait_screen("map")
    level10 = None
    for level in range(12):
        if level == 11:  # the answer to level 10 opened level 11's riddle at once
            xplay.poll(lambda: player.riddle_picture() not in (None, level10),
                       "level 11's riddle in place of level 10's, with no key pressed",
                       seen=player.glance)
        else:
            player.key("space")
            player.wait_screen("riddle")
        if level == 10:
            level10 = player.riddle_picture()
        player.key(ANSWERS[level])
        if level != 10:
            player.wait_board(level + 1)
    player.key("space")
    player.wait_screen("finale")
    player.wait_title("Dark Ormel")
    # The finale's close button, in its title bar: back to the map, then Esc down to the end.
    player.weston.click(player.origin[0] + 640 - 14, player.origin[1] - 15)
    player.wait_screen("map")
    player.wait_board(12)
    leave_from_the_map(player)


def leave_from_the_map(player):
    """Esc down the chain from the map, and out with status 0."""
    player.key("Escape")
    player.wait_screen("briefing")
    player.key("Escape")
    player.wait_screen("welcome")
    player.key("Escape")
    player.wait_exit(0)


def russian(player):
    player.reference_titles(["Dark Ormel", "88", "65"])
    player.start()
    player.wait_screen("welcome", FIRST_WINDOW_DEADLINE)
    for key, title in (("x", "88"), ("a", "65")):  # Cyrillic che and ef
        player.key(key)
        player.wait_title(title)
    player.key("Return")
    player.wait_screen("briefing")
    player.key("Return")
    player.wait_screen("map")
    player.key("space")
    player.wait_screen("riddle")
    player.key("f")  # Cyrillic a, on the F key: not the answer
    player.wait_board(0)
    player.key("space")
    player.wait_screen("riddle")
    player.key("a")  # Cyrillic ef, on the A key: level 0's answer
    player.wait_board(1)
    player.key("space")
    player.wait_screen("riddle")
    player.key("t")  # Cyrillic ie, on the T key: level 1's answer
    player.wait_board(2)
    leave_from_the_map(player)


# name: (keyboard layout set before weston starts, the way through the game)
CASES = {"chain": ("us", chain), "ru": ("ru", russian)}


class WaylandPlay(GameCase):
    def test_screens_in_one_place_take_keys_without_a_click(self):
        for name, (layout, play) in self.rows(CASES):
            with self.subTest(case=name), Weston(layout) as weston:
                player = Player(weston)
                try:
                    play(player)
                except xplay.Failure as failure:
                    shot = os.environ.get("E2E_FAILURE_SHOT")
                    if shot:
                        weston.save_png(shot)
                    raise xplay.Failure(f"{failure}\n{player.report()}") from None
                finally:
                    player.stop()


if __name__ == "__main__":
    unittest.main()
