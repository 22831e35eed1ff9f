"""Modifier keys, each a key press of its own before the key it changes.

On a riddle a modifier pressed on its own neither judges nor closes it, and the next key is
judged whatever the shift state. On the map and the finale a modifier alone does nothing: the
next key opens the riddle, or ends the game. A key pressed with Alt or a Windows key held is
the desktop's (Alt+Tab, Alt+F4) and does nothing on the map and the finale, whether a window
manager takes it or it reaches the game; Shift, Ctrl and AltGr leave the key what it is.
"""
from game_case import GameCase, xplay

# Each row: the keyboard layout, the modifier's keysym, the modifier it puts in effect, and
# whether it is held over the answer (Shift, Ctrl, AltGr) or toggled before it (Caps Lock).
RIDDLE_ROWS = {
    "shift": ("us", "Shift_L", "Shift", "held"),
    "caps_lock": ("us", "Caps_Lock", "Lock", "toggled"),
    "ctrl": ("us", "Control_L", "Control", "held"),
    "altgr_de": ("de", "ISO_Level3_Shift", "Mod5", "held"),
}

# A modifier pressed and let go on its own; typed_ahead: all of them, then Space and the
# answer, without waiting for any screen.
ALONE_ROWS = {
    "shift": "Shift_L",
    "ctrl": "Control_L",
    "alt": "Alt_L",
    "super": "Super_L",
    "caps_lock": "Caps_Lock",
    "typed_ahead": None,
}
TYPED_AHEAD = ("Shift_L", "Control_L", "Alt_L", "Super_L", "Caps_Lock", "Caps_Lock")

# A key with modifiers held, on the map. Each row: the layout, whether openbox runs, the keys
# held, the key, and what follows: nothing (the map stays and takes the next key), the riddle
# opens, or the map closes (the window manager's close request) back to the briefing.
MAP_CHORDS = {
    "alt_tab": ("us", False, ("Alt_L",), "Tab", "nothing"),
    "alt_f4": ("us", False, ("Alt_L",), "F4", "nothing"),
    "alt_space": ("us", False, ("Alt_L",), "space", "nothing"),
    "super_space": ("us", False, ("Super_L",), "space", "nothing"),
    "shift_space": ("us", False, ("Shift_L",), "space", "riddle"),
    "ctrl_space": ("us", False, ("Control_L",), "space", "riddle"),
    "altgr_space_de": ("de", False, ("ISO_Level3_Shift",), "space", "riddle"),
    # Alt, then a close request while it is down: what a window manager does for Alt+F4.
    "alt_f4_close_request": ("us", False, ("Alt_L",), None, "briefing"),
    # Windows' own Alt+F4: the system makes it a close request of the window.
    "alt_f4_system": ("us", False, ("Alt_L",), "F4", "briefing"),
    # Openbox's own Alt+F4 and Alt+Tab.
    "alt_f4_openbox": ("us", True, ("Alt_L",), "F4", "briefing"),
    "alt_tab_openbox": ("us", True, ("Alt_L",), "Tab", "nothing"),
}


class Modifiers(GameCase):
    def test_modifier_then_answer_solves_level_0(self):
        for name, (layout, modifier, state, how) in self.rows(RIDDLE_ROWS):
            with self.subTest(row=name), self.playing(layout=layout) as player:
                player.wait_screen("welcome")
                player.to_map()
                player.wait_board(0, fresh=True)
                player.open_riddle()
                if how == "held":
                    player.key_event(modifier, True)
                else:
                    player.press(modifier)
                self.assertIn(state, player.x.modifiers(), f"{modifier} in effect")
                player.press(xplay.ANSWERS[0])
                if how == "held":
                    player.key_event(modifier, False)
                player.wait_screen("map")
                player.wait_board(1)
                if how == "toggled":
                    # Off again, on the map, where alone it opens nothing: Esc goes back.
                    player.press(modifier)
                    self.assertNotIn(state, player.x.modifiers(), f"{modifier} toggled off")
                    player.press("Escape")
                    player.wait_screen("briefing")

    def test_modifier_alone_on_map_opens_nothing(self):
        for name, modifier in self.rows(ALONE_ROWS):
            with self.subTest(row=name), self.playing() as player:
                player.wait_screen("welcome")
                player.to_map()
                player.wait_board(0, fresh=True)
                if modifier is None:
                    # A modifier that opened the riddle would have Space close it unsolved and
                    # the answer open it again.
                    player.focus()
                    for key in TYPED_AHEAD + ("space", xplay.ANSWERS[0]):
                        player.x.key(key)
                    player.wait_board(1)
                    player.press("Escape")
                    player.wait_screen("briefing")
                    continue
                # Esc after the modifier goes back to the briefing: had the modifier opened
                # the riddle, Esc would close that instead and leave the map on screen.
                player.press(modifier)
                player.press("Escape")
                player.wait_screen("briefing")
                player.press("Return")
                player.wait_screen("map")
                player.press(modifier)
                player.open_riddle("space")
                player.press(xplay.ANSWERS[0])
                player.wait_screen("map")
                player.wait_board(1)
                self.assertNotIn("Lock", player.x.modifiers(), "Caps Lock pressed twice is off")

    def test_key_with_modifier_held_on_map(self):
        for name, (layout, window_manager, holding, key, then) in self.rows(MAP_CHORDS):
            with self.subTest(row=name), \
                    self.playing(layout=layout, window_manager=window_manager) as player:
                player.wait_screen("welcome")
                player.to_map()
                player.wait_board(0, fresh=True)
                if key is None:
                    for modifier in holding:
                        player.key_event(modifier, True)
                    player.close_request()
                    player.wait_screen("briefing")
                    for modifier in reversed(holding):
                        player.key_event(modifier, False)
                elif window_manager and key == "Tab":
                    # Openbox shows its window list while Alt is down, and keeps the keyboard
                    # until it has put the list away: the next key waits for that.
                    for modifier in holding:
                        player.key_event(modifier, True)
                    player.press(key)
                    player.poll(lambda: len(player.view.windows()) > 1,
                                "openbox to show its window list", seen=player.view.windows)
                    for modifier in reversed(holding):
                        player.key_event(modifier, False)
                    player.wait_screen("map")
                else:
                    player.press(key, holding)
                if then == "riddle":
                    player.wait_screen("riddle")
                    player.press("Escape")
                    player.wait_screen("map")
                    player.wait_board(0, fresh=True)
                if then != "briefing":
                    # Esc goes back to the briefing. Had the chord opened the riddle where it
                    # must not, Esc would close that and leave the map on screen.
                    player.press("Escape")
                player.wait_screen("briefing")
                # The game goes on: back to the map, where Space opens the riddle.
                player.press("Return")
                player.wait_screen("map")
                player.wait_board(0, fresh=True)
                player.open_riddle("space")

    def test_modifier_alone_on_finale_ends_nothing(self):
        rows = dict(ALONE_ROWS, alt_f4=None)
        for name, modifier in self.rows(rows):
            with self.subTest(row=name), self.playing() as player:
                player.wait_screen("welcome")
                player.to_map()
                player.solve_all()
                if name == "typed_ahead":
                    # Space opens the finale, and every modifier follows at once.
                    player.focus()
                    for key in ("space",) + TYPED_AHEAD:
                        player.x.key(key)
                    player.wait_screen("finale")
                elif name == "alt_f4":
                    # No window manager takes the chord: F4 reaches the game with Alt down.
                    player.press("space")
                    player.wait_screen("finale")
                    player.key_event("Alt_L", True)
                    player.press("F4")
                else:
                    player.press("space")
                    player.wait_screen("finale")
                    player.press(modifier)
                # The game still runs: a close request takes the finale back to the map, as it
                # always does; a game the key had ended is not there to close.
                player.close_request()
                player.wait_screen("map")
                if name == "alt_f4":
                    player.key_event("Alt_L", False)
                player.wait_board(12)
                # The next key opens the finale, and the one after it ends the game.
                player.press("space")
                player.wait_screen("finale")
                if name == "caps_lock":
                    player.press("Caps_Lock")  # off again, and still no more than a modifier
                    self.assertNotIn("Lock", player.x.modifiers(), "Caps Lock pressed twice is off")
                player.press("Return")
                player.wait_exit(0)
