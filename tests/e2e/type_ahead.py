"""Every key and click counts once, on the screen it was meant for, as a player who knows the
way presses them without waiting for the screens.

burst_*: Return Return Space Escape Escape Escape, from the welcome screen, down to a riddle and
back up: the game must be on the welcome screen again, still running, whatever the pace (0,
10, 30 ms between keys), with and without a window manager, and under weston.
game_*: the whole board typed as one string from a fresh map (open a square, answer it, eleven
times; the twelfth riddle opens by itself; its answer), ending with all twelve squares solved;
also with the machine's two cores busy.
held_*: a key held down for a second, on the map and on a riddle, changes the screen once: the
platform's repeats are not new presses.
disabled_hover: the pointer over the disabled Clear panel leaves its pixels as they were; enabled,
the panel lights up at the pointer's next move.
double_click: a double-click on the briefing's Close leaves the game running on the welcome
screen: its second click must not land on the Exit panel that appears under the pointer.
"""
import contextlib
import subprocess
import sys
import time
import unittest

from game_case import GameCase, xplay

BURST = ("Return", "Return", "space", "Escape", "Escape", "Escape")
# Open a square (any key but Esc does) and answer it; the answer to the eleventh opens the
# twelfth at once.
WHOLE_GAME = "".join("x" + answer for answer in xplay.ANSWERS[:11]) + xplay.ANSWERS[11]
CLEAR, BRIEFING_CLOSE = (20, 254), (20, 416)
CLEAR_PANEL = (8, 280 - 20, 615, 91)  # well inside the Clear panel, clear of its neighbours


def type_keys(x, keys, pace):
    """Each key pressed and released, `pace` seconds after the one before; no waiting for the
    screens."""
    for key in keys:
        x.key(key)
        if pace:
            time.sleep(pace)


@contextlib.contextmanager
def busy_cores(count=2):
    """Processes spinning on the machine's cores while the player types."""
    spinners = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]
    try:
        yield
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()


def screens_while(player, seconds):
    """The screens seen, as often as they can be read, for that long: the changes only. A
    screen counts when two readings in a row show it: one reading may catch the window half
    drawn, between two screens."""
    seen, last, end = [], None, time.monotonic() + seconds
    while time.monotonic() < end:
        _, colours = player.look()
        screen = colours and xplay.screen_of(colours)
        if screen and screen == last and (not seen or seen[-1] != screen):
            seen.append(screen)
        last = screen
    return seen


def back_on_welcome_and_out(player):
    """The welcome screen shows and takes a key after every key before it: X's code shows in
    its title; then Esc ends the game with status 0."""
    welcome = player.wait_screen("welcome")
    player.x.key("x")
    player.wait_title(welcome, "88")
    player.press("Escape")
    player.wait_exit(0)


def burst(pace, window_manager):
    def play(case):
        with case.playing(window_manager=window_manager) as player:
            player.wait_screen("welcome")
            player.focus()
            type_keys(player.x, BURST, pace)
            back_on_welcome_and_out(player)
    return play


def whole_game(pace, busy=False):
    def play(case):
        with case.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            player.wait_board(0, fresh=True)
            player.focus()
            with busy_cores() if busy else contextlib.nullcontext():
                type_keys(player.x, WHOLE_GAME, pace)
                # Twelve riddles drawn on a machine that has no core to spare take longer.
                player.wait_board(12, deadline=40 if busy else None)
            player.press("space")
            player.wait_screen("finale")
            player.press("space")
            player.wait_exit(0)
    return play


def held(where):
    def play(case):
        with case.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            key, start, end = "space", "map", "riddle"
            if where == "riddle":
                player.open_riddle()
                key, start, end = xplay.ANSWERS[0], "riddle", "map"
            keycode = player.x.keycode(key)
            case.assertTrue(player.x.repeats(keycode),
                            f"the X server repeats a held {key}: without that the case tries nothing")
            player.focus()
            player.x.keycode_event(keycode, True)
            seen = screens_while(player, 1.0)
            player.x.keycode_event(keycode, False)
            seen += screens_while(player, 0.5)
            seen = [s for i, s in enumerate(seen) if i == 0 or seen[i - 1] != s]
            case.assertEqual(seen, [start, end] if seen[0] == start else [end],
                             f"the screens while {key} was held on the {start}, and after")
            player.wait_screen(end)
            if end == "map":
                player.wait_board(1)
    return play


def disabled_hover(case):
    with case.playing() as player:
        welcome = player.wait_screen("welcome")
        before = player.region(*CLEAR_PANEL).rgb
        player.move_to(*CLEAR)
        player.move_to(CLEAR[0] + 40, CLEAR[1] + 5)
        # A key after the moves, its code in the title: the moves over Clear were handled.
        player.x.key("x")
        player.wait_title(welcome, "88")
        case.assertEqual(player.region(*CLEAR_PANEL).rgb, before,
                         "the disabled Clear panel changed under the pointer")
        # Clear is enabled once the player comes back from the briefing; the pointer rests on
        # it meanwhile, and the keys go straight to the server.
        player.move_to(*CLEAR)
        player.x.key("Return")
        player.wait_screen("briefing")
        player.x.key("Escape")
        player.wait_screen("welcome")
        player.move_to(CLEAR[0] + 3, CLEAR[1] + 2)
        player.wait_pixel(*CLEAR, xplay.PINK, "the enabled Clear panel under the pointer")


def double_click(case):
    with case.playing() as player:
        player.wait_screen("welcome")
        player.press("Return")
        player.wait_screen("briefing")
        player.move_to(*BRIEFING_CLOSE)
        for _ in range(2):
            player.x.button_event(True)
            player.x.button_event(False)
        back_on_welcome_and_out(player)


def weston_burst(pace):
    def play(case):
        sys.path.insert(0, "wayland")
        from compositors import Weston
        from play import Desk
        with Weston("us") as weston:
            desk = None
            try:
                desk = Desk(weston, ["Dark Ormel", "88"])
                desk.screen("welcome")
                for key in BURST:
                    weston.x.key(key)
                    if pace:
                        time.sleep(pace)
                desk.screen("welcome")
                desk.key("x", "88")
                desk.player.press("Escape")
                desk.player.wait_exit(0)
            except xplay.Failure as failure:
                said = desk.game.said(1500) if desk else ""
                raise xplay.Failure(f"{failure}\nthe game said: {said}") from None
            finally:
                if desk is not None:
                    desk.stop()
    return play


CASES = {
    "burst_0ms": burst(0, False), "burst_10ms": burst(0.010, False),
    "burst_30ms": burst(0.030, False),
    "burst_openbox_0ms": burst(0, True), "burst_openbox_10ms": burst(0.010, True),
    "burst_openbox_30ms": burst(0.030, True),
    "burst_weston_0ms": weston_burst(0), "burst_weston_10ms": weston_burst(0.010),
    "burst_weston_30ms": weston_burst(0.030),
    "game_0ms": whole_game(0), "game_5ms": whole_game(0.005), "game_10ms": whole_game(0.010),
    "game_busy_0ms": whole_game(0, busy=True), "game_busy_5ms": whole_game(0.005, busy=True),
    "held_map": held("map"), "held_riddle": held("riddle"),
    "disabled_hover": disabled_hover,
    "double_click": double_click,
}


class TypeAhead(GameCase):
    def test_every_key_and_click_counts_once_on_its_screen(self):
        for name, play in self.rows(CASES):
            with self.subTest(case=name):
                play(self)


if __name__ == "__main__":
    unittest.main()
