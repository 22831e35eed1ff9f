"""The game under real X11 window managers, a row for each (x11_desktops.py starts them):
openbox, xfwm4 (Xfce), kwin (KDE Plasma), i3 and mutter (GNOME, without the shell).

windows: the briefing, map and puzzle screens show in the welcome screen's window, exactly
where it is; it keeps a fixed 640x480 client area on every screen, and its title bar offers
close and minimise but no maximise. It carries the launcher's 48x48 icon. While the window has
the focus, a screen change asks the window manager for nothing: no _NET_ACTIVE_WINDOW.
typed_ahead: keys typed without waiting for the screens, down to a riddle and back up, each
counts once on the screen it was meant for.
changes: a hundred screen changes in a row, back and forth between the welcome screen and the
briefing, each on the screen within 5 s of its key. A compositing manager that loses the news
of the window's new pixels would go on showing the screen before until the window draws again
(mutter in X11 mode did, now and then, to plain Qt windows too).
minimise: minimised and given back as a task bar does it, on the map and on a riddle; the
screen is the same and the keys reach it again, typed ahead too.
close: the window manager's close (as a task bar asks for it: _NET_CLOSE_WINDOW) goes back one
screen, from a riddle down to the end of the game; once another window has taken the focus,
the screen that comes back asks for the focus again and gets it.

The buttons are read from two sides. _NET_WM_ALLOWED_ACTIONS is what the manager offers, and
so which buttons it draws; each takes maximise (and resizing) away from any fixed-size window,
whatever the program asked (i3 publishes none). _MOTIF_WM_HINTS is what the game asks for
itself: the functions and decorations of its title bar, where the welcome window's missing
maximise box shows."""
import contextlib
import os
import struct
import time
import zlib

from game_case import HERE, GameCase, game_binary, xplay
from x11_desktops import MANAGERS, DesktopView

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


BURST = ("Return", "Return", "space", "Escape", "Escape", "Escape")
CHANGES = 100
SHOWN_WITHIN = 5  # seconds: a screen still not there is left stale, not slow


class WindowManager(GameCase):
    @contextlib.contextmanager
    def desktop(self, manager):
        """A fresh server with the window manager running and the game started in it, played
        on the screen as the manager shows it; all stopped on the way out."""
        with xplay.XServer() as server:
            manager.start(server)
            game = xplay.Game(game_binary(), server)
            try:
                yield xplay.Player(server, game, view=DesktopView(server))
            finally:
                game.stop()

    def check_window(self, manager, player, window, over):
        x = player.x
        self.assertEqual((window.x, window.y), (over.x, over.y),
                         "the client area's place on the screen, against the welcome window's")
        self.assertEqual((window.width, window.height), xplay.WINDOW_SIZE, "client size")
        self.assertEqual(x.size_hints(window.id), (xplay.WINDOW_SIZE, xplay.WINDOW_SIZE),
                         "WM_NORMAL_HINTS minimum and maximum size")
        _, atoms = x.property(window.id, "_NET_WM_ALLOWED_ACTIONS")
        if manager.allowed:
            allowed = {x.atom_name(atom) for atom in atoms or ()}
            for action in ALLOWED:
                self.assertIn(action, allowed, f"{manager.name}'s allowed actions")
            for action in NOT_ALLOWED:
                self.assertNotIn(action, allowed, f"{manager.name}'s allowed actions")
        else:
            self.assertIsNone(atoms, f"{manager.name} publishes no allowed actions")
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

    def on_each_desktop(self, play):
        """play(manager, player) under each window manager of the table, or the one CTest
        names, each in a fresh server with a fresh game."""
        for name, manager in self.rows(MANAGERS):
            with self.subTest(manager=name), self.desktop(manager) as player:
                play(manager, player)

    def test_windows_over_welcome_fixed_size_close_and_minimise_only(self):
        def play(manager, player):
            welcome = player.wait_screen("welcome")
            # The window manager's frame is there: the welcome window is not at the corner.
            self.assertNotEqual(welcome.frame, welcome.id, "a frame around the welcome window")
            with self.subTest(window="welcome"):
                self.check_window(manager, player, welcome, welcome)
            player.wait_focus()
            requests = xplay.RootMessages(player.server.name, "_NET_ACTIVE_WINDOW")
            try:
                for screen, step in (("briefing", lambda: player.press("Return")),
                                     ("map", lambda: player.press("Return")),
                                     ("riddle", lambda: player.press("space"))):
                    step()
                    window = player.wait_screen(screen)
                    self.assertEqual(window.id, welcome.id,
                                     f"the {screen} screen in the welcome screen's window")
                    with self.subTest(window=screen):
                        self.check_window(manager, player, window, welcome)
                # The keys reach each window through the window manager's focus, up to the end.
                player.press(xplay.ANSWERS[0])
                player.wait_board(1)
                for screen in ("briefing", "welcome"):
                    player.press("Escape")
                    player.wait_screen(screen)
                self.assertEqual(requests.read(), [],
                                 "_NET_ACTIVE_WINDOW requests while the game's window had the "
                                 "focus, from the welcome screen down and back")
            finally:
                requests.close()
            player.press("Escape")
            player.wait_exit(0)
        self.on_each_desktop(play)

    def test_keys_typed_ahead_count_once_each(self):
        def play(manager, player, pace):
            welcome = player.wait_screen("welcome")
            player.focus()
            for key in BURST:
                player.x.key(key)
                if pace:
                    time.sleep(pace)
            # Back on the welcome screen, which takes a key after all the others: X's code
            # shows in its title.
            player.wait_screen("welcome")
            player.x.key("x")
            player.wait_title(welcome, "88")
            player.press("Escape")
            player.wait_exit(0)
        for pace in (0, 0.010):
            with self.subTest(pace=pace):
                self.on_each_desktop(lambda manager, player: play(manager, player, pace))

    def test_every_screen_change_reaches_the_screen(self):
        def play(manager, player):
            player.wait_screen("welcome")
            for change in range(CHANGES):
                key, screen = ("Return", "briefing") if change % 2 == 0 else ("Escape", "welcome")
                player.press(key)
                try:
                    player.wait_screen(screen, deadline=SHOWN_WITHIN)
                except xplay.Failure as failure:
                    self.fail(f"change {change + 1} of {CHANGES}, {key} for the {screen}: {failure}")
            player.press("Escape")
            player.wait_exit(0)
        self.on_each_desktop(play)

    def hidden(self, player, window):
        """The window is off the screen: unmapped, or still mapped (as a compositing manager
        may keep it) with the manager saying so (_NET_WM_STATE_HIDDEN) and the screen no
        longer showing the game there."""
        shown = [w for w in player.view.windows() if w.id == window.id]
        if not shown:
            return True
        if "_NET_WM_STATE_HIDDEN" not in player.x.net_state(window.id):
            return False
        try:
            colours = [player.pixel(x, y, shown[0]) for x, y in xplay.SIGNATURE]
        except xplay.Failure:
            return True  # moved off the screen on its way out
        return xplay.screen_of(colours) is None

    def minimise_and_restore(self, manager, player, screen):
        window = player.window
        manager.hide(player.server, window)
        player.poll(lambda: self.hidden(player, window),
                    f"{manager.name} to take the {screen} screen's window off the screen",
                    seen=lambda: f"{player.x.net_state(window.id)}, {player.view.windows()}")
        manager.show(player.server, window)
        player.poll(lambda: "_NET_WM_STATE_HIDDEN" not in player.x.net_state(window.id),
                    f"{manager.name} to give the window back",
                    seen=lambda: player.x.net_state(window.id))
        again = player.wait_screen(screen)
        self.assertEqual(again.id, window.id, "the same window given back")
        player.wait_focus()

    def test_minimised_and_restored_keeps_its_screen_and_keys(self):
        def play(manager, player):
            player.wait_screen("welcome")
            player.to_map()
            player.wait_board(0, fresh=True)
            self.minimise_and_restore(manager, player, "map")
            # Typed ahead straight after: open the riddle, answer it.
            player.x.key("space")
            player.x.key(xplay.ANSWERS[0])
            player.wait_board(1)
            player.open_riddle()
            self.minimise_and_restore(manager, player, "riddle")
            player.press(xplay.ANSWERS[1])
            player.wait_board(2)
            for screen in ("briefing", "welcome"):
                player.press("Escape")
                player.wait_screen(screen)
            player.press("Escape")
            player.wait_exit(0)
        self.on_each_desktop(play)

    def focus_elsewhere(self, player, game, other):
        """Whether the other window has the focus; if not, a click on a part of it that the
        game's window and frame leave free, wherever the manager put it."""
        if player.x.input_focus() == other:
            return True
        placed = [w for w in player.view.windows() if w.id == other]
        if placed:
            w, frame_top = placed[0], player.x.origin(game.frame)[1]
            for x, y in ((w.x + 5, w.y + 5), (w.x + w.width - 5, w.y + w.height - 5),
                         (w.x + 5, w.y + w.height - 5), (w.x + w.width - 5, w.y + 5)):
                if not (game.x - 10 <= x < game.x + game.width + 10
                        and frame_top - 10 <= y < game.y + game.height + 10):
                    player.x.click(x, y)
                    break
        return False

    def test_closed_by_the_window_manager_one_screen_back(self):
        def play(manager, player):
            player.wait_screen("welcome")
            player.to_map()
            player.solve(0)
            first = player.open_riddle()
            player.x.manager_close(player.window.id)
            player.wait_board(1)
            self.assertEqual(player.open_riddle(), first,
                             "after the close the map opened another riddle")
            # Another program's window takes the focus; the close brings the map back, which
            # asks for the focus again (one _NET_ACTIVE_WINDOW). Whether it is given is the
            # manager's choice: openbox gives it; the others, seeing the player's click on the
            # other window come after the game's last input, mark the game's window as
            # wanting attention instead.
            game = player.window
            other = player.x.create_window(0, 0, 200, 150)
            requests = xplay.RootMessages(player.server.name, "_NET_ACTIVE_WINDOW")
            try:
                player.poll(lambda: self.focus_elsewhere(player, game, other),
                            "the other window to take the focus",
                            seen=lambda: f"focus on 0x{player.x.input_focus():x}, "
                                         f"windows {player.view.windows()}")
                # At a player's pace: Qt tells the game it has lost the focus only once no
                # focus-in has followed the focus-out for a moment.
                time.sleep(0.5)
                player.x.manager_close(game.id)
                player.poll(lambda: requests.read(), "the map to ask for the focus",
                            seen=lambda: f"focus on 0x{player.x.input_focus():x}")
                player.poll(lambda: player.view.has_focus(game) or "_NET_WM_STATE_DEMANDS_ATTENTION"
                            in player.x.net_state(game.id),
                            f"{manager.name} to give the game's window the focus, or mark it",
                            seen=lambda: f"focus on 0x{player.x.input_focus():x}, "
                                         f"{player.x.net_state(game.id)}")
                self.assertEqual(requests.read(), [game.id],
                                 "_NET_ACTIVE_WINDOW requests after the close, the focus elsewhere")
            finally:
                requests.close()
                player.x.destroy_window(other)
            player.wait_board(1)
            for screen in ("briefing", "welcome"):
                player.x.manager_close(player.window.id)
                player.wait_screen(screen)
            player.x.manager_close(player.window.id)
            player.wait_exit(0)
        self.on_each_desktop(play)
