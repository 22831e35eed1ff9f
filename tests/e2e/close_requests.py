"""The window manager's close request on the game's riddle and finale windows."""
from game_case import GameCase, xplay


class CloseRequests(GameCase):
    def test_riddle_closed_returns_to_map_unsolved(self):
        """Back to the map with nothing solved; the same riddle opens again."""
        with self.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            player.solve(0)
            first = player.open_riddle()
            player.close_request()
            player.wait_screen("map")
            player.wait_board(1)
            self.assertEqual(player.open_riddle(), first,
                             "after a close request the map opened another riddle")
            player.press(xplay.ANSWERS[1])
            player.wait_screen("map")
            player.wait_board(2)

    def test_finale_closed_returns_to_map_and_opens_again(self):
        """Back to the map; the next key opens the finale again, a click on it ends the game."""
        with self.playing() as player:
            player.wait_screen("welcome")
            player.to_map()
            player.solve_all()
            for _ in range(2):
                player.press("space")
                player.wait_screen("finale")
                player.close_request()
                player.wait_screen("map")
                player.wait_board(12)
            player.press("Return")
            player.wait_screen("finale")
            player.expect_finale_writing()
            player.click_at(320, 240)
            player.wait_exit(0)
