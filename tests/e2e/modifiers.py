"""Modifier keys: on a riddle a modifier pressed on its own neither judges nor closes it, and
the next key is judged whatever the shift state; on the map a modifier alone opens the cursor
square; on the finale it ends the game like any other key."""
from game_case import GameCase, xplay

# Each row: the keyboard layout, the modifier's keysym, the modifier it puts in effect, and
# whether it is held over the answer (Shift, Ctrl, AltGr) or toggled before it (Caps Lock).
RIDDLE_ROWS = {
    "shift": ("us", "Shift_L", "Shift", "held"),
    "caps_lock": ("us", "Caps_Lock", "Lock", "toggled"),
    "ctrl": ("us", "Control_L", "Control", "held"),
    "altgr_de": ("de", "ISO_Level3_Shift", "Mod5", "held"),
}

MAP_ROWS = {"shift": "Shift_L", "ctrl": "Control_L"}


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
                    # Off again: on the map, a modifier alone opens the next square.
                    player.open_riddle(modifier)
                    self.assertNotIn(state, player.x.modifiers(), f"{modifier} toggled off")

    def test_modifier_alone_on_map_opens_the_riddle(self):
        with self.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            player.wait_board(0, fresh=True)
            for name, modifier in self.rows(MAP_ROWS):
                with self.subTest(modifier=name):
                    player.open_riddle(modifier)
                    player.press("Escape")
                    player.wait_screen("map")
                    player.wait_board(0, fresh=True)

    def test_shift_alone_on_finale_ends_the_game(self):
        with self.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            player.solve_all()
            player.press("space")
            player.wait_screen("finale")
            player.press("Shift_L")
            player.wait_exit(0)
