"""Answers are keys, whatever the keyboard layout: on Latin layouts the key printed with the
answer's letter, on others the key at the place of that letter on a US keyboard."""
from game_case import GameCase

# Each row: the keysym on the A key and its keycode, the same for T, and a keysym on another
# key that must not solve level 0. Keycodes (evdev): 38 is where US has A, 24 where US has Q,
# 28 where US has T.
LAYOUTS = {
    "us": (("a", 38), ("t", 28), "q"),
    "de": (("a", 38), ("t", 28), "q"),
    "fr": (("a", 24), ("t", 28), "q"),  # AZERTY: A is where US has Q; US's A key types q
    "ru": (("Cyrillic_ef", 38), ("Cyrillic_ie", 28), "Cyrillic_a"),  # Cyrillic a is on F
    "gr": (("Greek_alpha", 38), ("Greek_tau", 28), "Greek_sigma"),
}


class Layouts(GameCase):
    def test_answer_keys_on_each_layout(self):
        for layout, (key_a, key_t, wrong) in self.rows(LAYOUTS):
            with self.subTest(layout=layout), self.playing(layout=layout) as player:
                for keysym, code in (key_a, key_t):
                    self.assertEqual(player.x.keycode(keysym), code,
                                     f"the key of {keysym} on the {layout} layout")
                player.wait_screen("welcome")
                player.to_map()
                player.wait_board(0, fresh=True)
                player.open_riddle()
                player.press(wrong)
                player.wait_screen("map")
                player.wait_board(0, fresh=True)
                player.open_riddle()
                player.press(key_a[0])
                player.wait_screen("map")
                player.wait_board(1)
                player.open_riddle()
                player.press(key_t[0])
                player.wait_screen("map")
                player.wait_board(2)
