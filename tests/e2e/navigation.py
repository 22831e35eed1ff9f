"""Moving between the welcome screen, the briefing and the map, and starting afresh."""
from game_case import GameCase, xplay


def text_sum(player):
    """A checksum of the briefing's text area."""
    return player.region(12, 12, 616, 240).checksum()


def back_to_welcome(player):
    player.press("Escape")
    player.wait_screen("briefing")
    player.press("Escape")
    player.wait_screen("welcome")


# Ways back from the map to the welcome screen, one step at a time.
BACK = {"keys": lambda player: player.press("Escape"),
        "requests": lambda player: player.close_request()}


def clear_key(player, welcome):
    player.press("c")
    player.wait_title(welcome, "67")


def clear_click(player, welcome):
    player.click_at(320, 298)


CLEAR = {"key": clear_key, "click": clear_click}


class Navigation(GameCase):
    def test_back_from_map_to_welcome(self):
        """Esc (or a close request) on the map goes to the briefing, there to the welcome
        window, the same window as before, whose title still shows the Enter (13) pressed on
        it; and in again, the way is open as before."""
        for name, back in self.rows(BACK):
            with self.subTest(back=name), self.playing() as player:
                welcome = player.wait_screen("welcome")
                player.to_map()
                player.wait_board(0, fresh=True)
                back(player)
                player.wait_screen("briefing")
                back(player)
                self.assertEqual(player.wait_screen("welcome").id, welcome.id,
                                 "another window shows the welcome screen")
                player.wait_title(welcome, "13")
                player.to_map()
                player.wait_board(0, fresh=True)

    def test_briefing_panels(self):
        """Tell me more (click or T) shows another tip; Continue and Close work by click."""
        with self.playing() as player:
            player.wait_screen("welcome")
            player.press("Return")
            player.wait_screen("briefing")
            for what, ask in (("a click on Tell me more", lambda: player.click_at(320, 365)),
                              ("T", lambda: player.press("t"))):
                tip = text_sum(player)
                ask()
                player.poll(lambda: player.showing("briefing") and text_sum(player) != tip,
                            f"another tip after {what}")
            player.click_at(320, 293)
            player.wait_screen("map")
            player.wait_board(0, fresh=True)
            player.press("Escape")
            player.wait_screen("briefing")
            player.click_at(320, 437)
            player.wait_screen("welcome")

    def test_board_kept_between_visits(self):
        """Back to the welcome screen and in again: the board is as it was left."""
        with self.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            player.solve(0)
            player.solve(1)
            back_to_welcome(player)
            player.to_map()
            player.wait_board(2)

    def test_clear_starts_a_fresh_board(self):
        """C, or a click on the Clear panel, on the welcome screen: the next map is a fresh
        board, which plays from its first level again."""
        for name, clear in self.rows(CLEAR):
            with self.subTest(clear=name), self.playing() as player:
                welcome = player.wait_screen("welcome")
                player.to_map()
                player.solve(0)
                back_to_welcome(player)
                clear(player, welcome)
                player.to_map()
                player.wait_board(0, fresh=True)
                player.solve(0)
