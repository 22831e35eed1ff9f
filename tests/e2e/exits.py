"""The ways out of the game from the welcome screen, each ending the program with status 0."""
from game_case import GameCase, xplay


def escape(player):
    player.press("Escape")


def exit_click(player):
    player.move_to(320, 415)
    player.wait_pixel(20, 371, xplay.PINK, "the Exit panel under the pointer")
    player.click_at(320, 415)


def close_request(player):
    player.close_request()


def after_briefing(player):
    """Esc after a visit to the briefing and back."""
    player.press("Return")
    player.wait_screen("briefing")
    player.press("Escape")
    player.wait_screen("welcome")
    player.press("Escape")


WAYS_OUT = {"escape": escape, "exit_click": exit_click, "close_request": close_request,
            "after_briefing": after_briefing}


class Exits(GameCase):
    def test_each_way_out_ends_with_status_0(self):
        for name, way_out in self.rows(WAYS_OUT):
            with self.subTest(way_out=name), self.playing() as player:
                player.wait_screen("welcome")
                way_out(player)
                player.wait_exit(0)
