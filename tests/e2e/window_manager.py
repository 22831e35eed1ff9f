"""Under a real window manager (openbox): the briefing, map and puzzle screens show in the
welcome screen's window, exactly where it is; it keeps a fixed 640x480 client area on every
screen, and its title bar offers close and minimise but no maximise. It carries the launcher's
48x48 icon.

The buttons are read from two sides. _NET_WM_ALLOWED_ACTIONS is what openbox offers, and so
which buttons it draws; it takes maximise (and resizing) away from any fixed-size window,
whatever the program asked. _MOTIF_WM_HINTS is what the game asks for itself: the functions
and decorations of its title bar, where the welcome window's missing maximise box shows."""
import os
import struct
import zlib

from game_case import HERE, GameCase, xplay

LAUNCHER_ICON = os.path.join(HERE, "..", "..", "packaging", "icons", "48x48",
                             "io.github.darkormel.DarkOrmel.png")

ALLOWED = ("_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE")
NOT_ALLOWED = ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
               "_NET_WM_ACTION_RESIZE")
# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. Bit 0 of functions or
# decorations ("all") turns the other bits into a list of what is taken away.
MOTIF_FUNCTIONS = {"minimise": 8, "maximise": 16, "close": 32}
MOTIF_DECORATIONS = {"title": 8, "menu": 16, "minimise": 32, "maximise": 64}


def motif_set(flags_bit, field, names, hints):
    """The names whose bit a _MOTIF_WM_HINTS field grants; every name where it is not given."""
    if not hints or not hints[0] & flags_bit:
        return set(names)
    everything = bool(hints[field] & 1)
    return {name for name, bit in names.items() if bool(hints[field] & bit) != everything}


def png_pixels(path):
    """An 8-bit RGB PNG's size and pixels, as the opaque 0xAARRGGBB numbers of _NET_WM_ICON."""
    with open(path, "rb") as picture:
        data = picture.read()
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    assert (depth, colour, interlace) == (8, 2, 0), "an 8-bit RGB picture, not interlaced"
    packed, at = b"", 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            packed += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride = zlib.decompress(packed), width * 3
    pixels, above = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):  # undo the row's filter, against the left and upper bytes
            left, up = (row[i - 3] if i >= 3 else 0), above[i]
            upper_left = above[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - upper_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - upper_left), 2, upper_left))[2]
                row[i] = (row[i] + nearest) & 255
        pixels += [0xFF000000 | r << 16 | g << 8 | b
                   for r, g, b in zip(row[0::3], row[1::3], row[2::3])]
        above = row
    return (width, height), pixels


def window_icons(values):
    """_NET_WM_ICON's pictures: width, height and the pixels, one picture after another."""
    icons, at = {}, 0
    while values and at + 2 <= len(values):
        width, height = values[at], values[at + 1]
        icons[(width, height)] = [v & 0xFFFFFFFF for v in values[at + 2:at + 2 + width * height]]
        at += 2 + width * height
    return icons


class WindowManager(GameCase):
    def check_window(self, player, window, over):
        x = player.x
        self.assertEqual((window.x, window.y), (over.x, over.y),
                         "the client area's place on the screen, against the welcome window's")
        self.assertEqual((window.width, window.height), xplay.WINDOW_SIZE, "client size")
        self.assertEqual(x.size_hints(window.id), (xplay.WINDOW_SIZE, xplay.WINDOW_SIZE),
                         "WM_NORMAL_HINTS minimum and maximum size")
        _, atoms = x.property(window.id, "_NET_WM_ALLOWED_ACTIONS")
        allowed = {x.atom_name(atom) for atom in atoms or ()}
        for action in ALLOWED:
            self.assertIn(action, allowed, "openbox's allowed actions")
        for action in NOT_ALLOWED:
            self.assertNotIn(action, allowed, "openbox's allowed actions")
        _, hints = x.property(window.id, "_MOTIF_WM_HINTS")
        functions = motif_set(1, 1, MOTIF_FUNCTIONS, hints)
        decorations = motif_set(2, 2, MOTIF_DECORATIONS, hints)
        self.assertEqual(functions, {"minimise", "close"}, f"Motif functions {hints}")
        self.assertEqual(decorations, {"title", "menu", "minimise"}, f"Motif decorations {hints}")
        # The icon is given once the first picture is on screen: waited for, never assumed.
        size, pixels = png_pixels(LAUNCHER_ICON)
        icons = player.poll(lambda: window_icons(x.property(window.id, "_NET_WM_ICON")[1]),
                            "the window's icon (_NET_WM_ICON)")
        self.assertEqual(list(icons), [size], "the sizes of the window's icon")
        # Counted rather than compared as lists: a diff of thousands of pixels takes minutes.
        differing = sum(shown != drawn for shown, drawn in zip(icons[size], pixels))
        self.assertEqual((len(icons[size]), differing), (len(pixels), 0),
                         "pixels, and pixels that differ, of the window's icon against the launcher's")

    def test_windows_over_welcome_fixed_size_close_and_minimise_only(self):
        with self.playing(window_manager=True) as player:
            welcome = player.wait_screen("welcome")
            # The window manager's frame is there: the welcome window is not at the corner.
            self.assertNotEqual(welcome.frame, welcome.id, "a frame around the welcome window")
            with self.subTest(window="welcome"):
                self.check_window(player, welcome, welcome)
            for screen, step in (("briefing", lambda: player.press("Return")),
                                 ("map", lambda: player.press("Return")),
                                 ("riddle", lambda: player.press("space"))):
                step()
                window = player.wait_screen(screen)
                self.assertEqual(window.id, welcome.id,
                                 f"the {screen} screen in the welcome screen's window")
                with self.subTest(window=screen):
                    self.check_window(player, window, welcome)
            # The keys reach each window through the window manager's focus, up to the end.
            player.press(xplay.ANSWERS[0])
            player.wait_board(1)
            for screen in ("briefing", "welcome"):
                player.press("Escape")
                player.wait_screen(screen)
            player.press("Escape")
            player.wait_exit(0)
