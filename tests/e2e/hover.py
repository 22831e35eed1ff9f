"""Menu panels turn pink under the pointer and white again when it leaves, on the welcome
screen and on the briefing."""
from game_case import GameCase, xplay


def to_welcome_with_clear(player):
    # The Clear panel works once the player has come back from the briefing.
    player.press("Return")
    player.wait_screen("briefing")
    player.press("Escape")
    player.wait_screen("welcome")


def to_briefing(player):
    player.press("Return")
    player.wait_screen("briefing")


# Per screen: the way there, then per panel a point inside it and a point off it.
SCREENS = {
    "welcome": (to_welcome_with_clear, {"Continue": ((20, 137), (320, 240)),
                                        "Exit": ((620, 459), (320, 356)),
                                        "Clear": ((20, 254), (320, 240))}),
    "briefing": (to_briefing, {"Continue": ((20, 272), (320, 330)),
                               "Tell me more": ((620, 387), (320, 400)),
                               "Close": ((20, 416), (320, 474))}),
}


class Hover(GameCase):
    def test_panels_turn_pink_under_the_pointer(self):
        for screen, (way_there, panels) in self.rows(SCREENS):
            with self.subTest(screen=screen), self.playing() as player:
                player.wait_screen("welcome")
                way_there(player)
                for panel, (inside, off) in panels.items():
                    with self.subTest(panel=panel):
                        player.expect_pixel(*inside, xplay.WHITE, f"the {panel} panel at rest")
                        player.move_to(*inside)
                        player.wait_pixel(*inside, xplay.PINK,
                                          f"the {panel} panel under the pointer")
                        player.move_to(*off)
                        player.wait_pixel(*inside, xplay.WHITE,
                                          f"the {panel} panel after the pointer left")
