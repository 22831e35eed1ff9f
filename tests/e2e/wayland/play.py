#!/usr/bin/env python3
"""The game as a Wayland client of weston, played with physical keys and no clicks.

    play.py <dark-ormel> <wayland_title_card> <case>

chain: welcome, briefing, map, riddle and back, then the whole board to the finale, the finale's
close button back to the map, and Esc down to the end of the program. Every screen must show
up exactly where the welcome screen is, as the only game window in weston's output, and take
the keys without a click; after each key on the welcome screen its title bar must show that
key's code at once.
ru: the same screens on a Russian keyboard; answers are the keys at the places of the Latin
letters, and the title shows the code of that place.

The title bar is drawn by the game itself (client-side decorations), so it is read from the
pixels: each title the test expects is first shown by title_card, a bare window drawn by the
same toolkit in the same compositor, and its title bar's pixels are the reference. Qt draws a
new title a few pixels off the place it draws it at from its second drawing on; the card shows
both, and the game's title bar must look exactly like one of them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_weston import Failure, Session, poll  # noqa: E402

GAME, TITLE_CARD, CASE = sys.argv[1:4]

AQUA, PINK, WHITE, BLACK = (128, 255, 255), (255, 128, 255), (255, 255, 255), (0, 0, 0)
# The title card's client area: the title drawn for the first time, then drawn again.
FIRST_DRAWING, LATER_DRAWING = ((0, 255, 0), (640, 480)), ((0, 128, 0), (640, 478))
CLIENT = (640, 480)
# The part of the title bar that carries the title: clear of the buttons at its right end.
TITLE_STRIP = (100, -26, 540, -4)  # x0, y0, x1, y1, relative to the client area's top-left

# Evdev-based X key codes: where each key sits, whatever the layout prints on it.
KEYS = dict(Return=36, Escape=9, space=65, t=28, c=54, x=53, z=52, five=14, a=38, f=41)
# The key of each level's answer on a US keyboard: a t g c l v l s s c a p.
ANSWERS = [38, 28, 42, 54, 46, 55, 46, 39, 39, 54, 38, 33]

# The screen a client area shows, told by colours at a few points (as in the X11 tests):
SIGNATURE = [(6, 240), (6, 6), (320, 240), (320, 258), (320, 330), (634, 240),
             (16, 16), (624, 16), (16, 464), (624, 464)]


def screen_is(want, c):
    if want == "welcome":
        return c[0] == AQUA and c[1] == AQUA and c[2] == AQUA and c[3] != AQUA
    if want == "briefing":
        return c[0] == AQUA and c[1] == AQUA and c[2] != AQUA and c[3] == AQUA and c[4] == AQUA
    if want == "map":
        return c[0] == AQUA and c[1] == AQUA and c[2] != AQUA and c[3] != AQUA and c[4] != AQUA
    inside = WHITE if want == "finale" else BLACK
    return c[0] == PINK and c[5] == PINK and all(x == inside for x in c[6:10])


class Player:
    def __init__(self, layout):
        self.session = Session(layout)
        self.origin = None  # where the welcome screen's client area is in weston's output
        self.titles = {}
        self.game = None

    def log(self, text):
        print(f"[wayland {CASE}] {text}", flush=True)

    # --- reference title bars ---

    def reference_titles(self, titles):
        for title in titles:
            card = self.session.start([TITLE_CARD, title], "title_card")
            drawings = []
            for colour, size in (FIRST_DRAWING, LATER_DRAWING):
                box = poll(f"the title card '{title}' to show {colour}",
                           lambda: self.client_box(colour, size=size), deadline=30)
                drawings.append(self.strip(self.session.picture(), box[:2]))
                self.key("space")  # on to the next drawing
            card.terminate()
            card.wait()
            poll(f"the title card '{title}' to go",
                 lambda: not self.client_box(FIRST_DRAWING[0], size=None) and
                 not self.client_box(LATER_DRAWING[0], size=None))
            self.titles[title] = drawings
        for a in titles:
            for b in titles:
                if a != b and any(d in self.titles[b] for d in self.titles[a]):
                    raise Failure(f"the titles '{a}' and '{b}' look alike in the title bar")

    @staticmethod
    def strip(picture, origin):
        x0, y0, x1, y1 = TITLE_STRIP
        return picture.rows(origin[0] + x0, origin[1] + y0, origin[0] + x1, origin[1] + y1)

    def client_box(self, colour, size=CLIENT):
        """The box of that colour in weston's output, if it has that size (any, for None)."""
        box = self.session.picture().box_of(colour)
        return box if box and (size is None or box[2:] == size) else None

    # --- the game ---

    def start(self):
        self.game = self.session.start([GAME], "game")

    def running(self):
        if self.game.poll() is not None:
            raise Failure(f"the game ended with status {self.game.returncode}: "
                          f"{open(self.game.log).read()[-1500:]}")

    def showing(self, screen):
        """The one game client area in the output shows screen, at the welcome screen's place."""
        self.running()
        picture = self.session.picture()
        background = PINK if screen in ("riddle", "finale") else AQUA
        box = picture.box_of(background)
        if not box or box[2:] != CLIENT:
            return False
        if self.origin and box[:2] != self.origin:
            raise Failure(f"the {screen} screen opened at {box[:2]}, not where the welcome "
                          f"screen is, {self.origin}")
        colours = [picture.pixel(box[0] + x, box[1] + y) for x, y in SIGNATURE]
        if not screen_is(screen, colours):
            return False
        other = picture.box_of(AQUA if background == PINK else PINK)
        if other and not (box[0] <= other[0] and other[0] + other[2] <= box[0] + box[2] and
                          box[1] <= other[1] and other[1] + other[3] <= box[1] + box[3]):
            raise Failure(f"another game window shows beside the {screen} screen")
        return picture, box[:2]

    def wait_screen(self, screen, deadline=None):
        picture, origin = poll(f"the {screen} screen, alone, 640x480", lambda: self.showing(screen),
                               deadline=deadline)
        if self.origin is None:
            self.origin = origin
            self.log(f"the welcome screen's client area is at {origin}")
        return picture

    def title_shows(self, title):
        return self.strip(self.session.picture(), self.origin) in self.titles[title]

    def wait_title(self, title):
        def explain():
            seen = self.strip(self.session.picture(), self.origin)
            alike = [t for t, drawings in self.titles.items() if seen in drawings]
            return f"the title bar of {alike}" if alike else "a title bar like none expected"
        poll(f"the title bar to show '{title}'", lambda: self.title_shows(title), explain=explain)

    def key(self, name_or_code):
        self.session.key(KEYS.get(name_or_code, name_or_code))

    def board_cleared(self, solved):
        """The map's squares of the first levels are white, the next one pink (open)."""
        picture, origin = self.showing("map") or (None, None)
        if not picture:
            return False
        for n in range(12):
            x, y = origin[0] + 12 + 154 * (n % 4) + 20, origin[1] + 12 + 152 * (n // 4) + 20
            colour = picture.pixel(x, y)
            if n < solved and colour != WHITE or n == solved and colour != PINK:
                return False
        return True

    def riddle_picture(self):
        """The pixels of the riddle showing, or None."""
        shown = self.showing("riddle")
        if not shown:
            return None
        picture, (x, y) = shown
        return picture.rows(x + 12, y + 12, x + 628, y + 468)

    def wait_board(self, solved):
        poll(f"the map with {solved} square(s) cleared", lambda: self.board_cleared(solved))

    def wait_exit(self, status):
        poll("the game to end", lambda: self.game.poll() is not None)
        if self.game.returncode != status:
            raise Failure(f"the game ended with status {self.game.returncode}, not {status}")
        self.log(f"the game ended with status {status}")


def chain(player):
    player.reference_titles(["Dark Ormel", "88", "90", "53", "67", "13"])
    player.start()
    player.wait_screen("welcome", deadline=30)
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
            poll("level 11's riddle in place of level 10's, with no key pressed",
                 lambda: player.riddle_picture() not in (None, level10))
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
    player.session.click(player.origin[0] + 640 - 14, player.origin[1] - 15)
    player.wait_screen("map")
    player.wait_board(12)
    player.key("Escape")
    player.wait_screen("briefing")
    player.key("Escape")
    player.wait_screen("welcome")
    player.key("Escape")
    player.wait_exit(0)


def russian(player):
    player.reference_titles(["Dark Ormel", "88", "65"])
    player.start()
    player.wait_screen("welcome", deadline=30)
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
    player.key("Escape")
    player.wait_screen("briefing")
    player.key("Escape")
    player.wait_screen("welcome")
    player.key("Escape")
    player.wait_exit(0)


CASES = {"chain": ("us", chain), "ru": ("ru", russian)}


def main():
    if CASE not in CASES:
        print(f"no such case: {CASE}", file=sys.stderr)
        return 2
    layout, play = CASES[CASE]
    player = None
    try:
        player = Player(layout)
        play(player)
        player.log("PASS")
        return 0
    except Failure as failure:
        print(f"[wayland {CASE}] FAIL: {failure}", flush=True)
        shot = os.environ.get("E2E_FAILURE_SHOT")  # a file to save weston's output in
        if player and shot:
            player.session.save_png(shot)
        if player and player.game and os.path.exists(player.game.log):
            print("game's output:\n" + open(player.game.log).read()[-1500:])
        return 1
    finally:
        if player:
            player.session.close()


if __name__ == "__main__":
    sys.exit(main())
