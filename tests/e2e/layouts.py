"""Answers are keys, whatever the keyboard layout and whatever Shift makes of them: on Latin
layouts the key printed with the answer's letter, on others the key at the place of that letter
on a US keyboard, also where Shift gives punctuation there (Arabic's shifted C is '}', its
shifted L '/', its shifted V '{')."""
import contextlib
import subprocess

from game_case import GameCase, xplay

# Per layout, the keysym that the key of each of the first six answers (A, T, G, C, L, V)
# carries unshifted, with the key's X keycode, and a keysym on another key that must not solve
# level 0. Keycodes (evdev): where US has A 38, T 28, G 42, C 54, L 46, V 55, Q 24, K 45, I 31,
# U 30, P 33, and its '.' 60.
US_PLACES = {"a": 38, "t": 28, "g": 42, "c": 54, "l": 46, "v": 55}
LAYOUTS = {
    "us": ("a t g c l v", US_PLACES, "q"),
    "de": ("a t g c l v", US_PLACES, "q"),
    # AZERTY: A is where US has Q; US's A key types q.
    "fr": ("a t g c l v", dict(US_PLACES, a=24), "q"),
    "ru": ("Cyrillic_ef Cyrillic_ie Cyrillic_pe Cyrillic_es Cyrillic_de Cyrillic_em", US_PLACES,
           "Cyrillic_a"),  # Cyrillic a is where US has F
    "gr": ("Greek_alpha Greek_tau Greek_gamma Greek_psi Greek_lamda Greek_omega", US_PLACES,
           "Greek_sigma"),
    # Hebrew: Shift gives the Latin capital printed on the key.
    "il": ("hebrew_shin hebrew_aleph hebrew_ayin hebrew_bet hebrew_finalkaph hebrew_he", US_PLACES,
           "hebrew_dalet"),
    # Arabic: Shift on C, L and V gives } / {.
    "ara": ("Arabic_sheen Arabic_feh Arabic_lam Arabic_hamzaonwaw Arabic_meem Arabic_ra",
            US_PLACES, "Arabic_seen"),
    # Dvorak: the letters are elsewhere; where US has A it has a, and o where US has S.
    "dvorak": ("a t g c l v", dict(US_PLACES, t=45, g=30, c=31, l=33, v=60), "o"),
}
# Each layout typed plainly, and with Shift held over every key; and Arabic as the second
# layout after US, switched to with the Caps Lock key as a player would, with Shift held.
SHIFT = ("Shift_L",)
ROWS = {f"{layout}{suffix}": (layout, holding, False)
        for layout in LAYOUTS for suffix, holding in (("", ()), ("_shift", SHIFT))}
ROWS["ara_second_group_shift"] = ("ara", SHIFT, True)
CAPS_LOCK_KEY = 66  # with grp:caps_toggle it switches to the next layout


@contextlib.contextmanager
def keyboard(case, layout, second_group):
    """A server whose keyboard has the layout, alone or switched to after US, and the game in
    it."""
    if not second_group:
        with case.playing(layout=layout) as player:
            yield player
        return
    with xplay.XServer() as server:
        subprocess.run(["setxkbmap", "-display", server.name, "-layout", f"us,{layout}",
                        "-option", "grp:caps_toggle"], check=True)
        server.display.keycode_press(CAPS_LOCK_KEY)
        with case.game_in(server) as player:
            yield player


class Layouts(GameCase):
    def test_answer_keys_on_each_layout(self):
        for name, (layout, holding, second_group) in self.rows(ROWS):
            keysyms, places, wrong = LAYOUTS[layout]
            answers = keysyms.split()
            with self.subTest(row=name), keyboard(self, layout, second_group) as player:
                for keysym, letter in zip(answers, xplay.ANSWERS):
                    self.assertEqual(player.x.keycode(keysym), places[letter],
                                     f"the key of {keysym} ({letter}) on the {layout} layout")
                player.wait_screen("welcome")
                player.to_map()
                player.wait_board(0, fresh=True)
                player.open_riddle()
                player.press(wrong, holding)
                player.wait_screen("map")
                player.wait_board(0, fresh=True)
                for level, keysym in enumerate(answers):
                    player.open_riddle()
                    player.press(keysym, holding)
                    player.wait_screen("map")
                    player.wait_board(level + 1)
