"""A whole game as a player plays it: from the welcome screen, through the briefing, every
riddle of the map, the finale, and out with exit status 0. Wrong keys and Esc on a riddle solve
nothing and leave the cursor where it was; a click on the map opens the cursor square."""
from game_case import GameCase, xplay


class WholeGame(GameCase):
    def test_whole_game_from_welcome_to_exit(self):
        with self.playing() as player:
            welcome = player.wait_screen("welcome")
            self.assertEqual(welcome.title, "Dark Ormel", "the welcome window's first title")

            player.press("x")
            player.wait_title(welcome, "88")
            player.press("Return")
            player.wait_screen("briefing")
            # Every screen shows in the welcome screen's window, titled as that screen is.
            player.wait_title(welcome, "Dark Ormel")
            player.press("Return")
            player.wait_screen("map")
            player.wait_board(0, fresh=True)

            # Level 0: a wrong key, then Esc, each back to the map with nothing solved; the
            # same riddle opens again each time, and its own answer clears it.
            first = player.open_riddle()
            for key in ("b", "Escape"):
                player.press(key)
                player.wait_screen("map")
                player.wait_board(0, fresh=True)
                self.assertEqual(player.open_riddle(), first,
                                 f"after '{key}' on level 0's riddle the map opened another riddle")
            player.press(xplay.ANSWERS[0])
            player.wait_screen("map")
            player.wait_board(1)

            # Every level's riddle is a picture of its own.
            seen = {first: 0}
            for level in range(1, 10):
                if level == 5:
                    # A click anywhere on the picture, here on a locked square, opens the
                    # cursor square.
                    player.click_at(550, 400)
                    player.wait_screen("riddle")
                    riddle = player.picture_sum()
                else:
                    riddle = player.open_riddle()
                self.assertNotIn(riddle, seen, f"level {level}'s riddle looks like level "
                                               f"{seen.get(riddle)}'s")
                seen[riddle] = level
                player.press(xplay.ANSWERS[level])
                player.wait_screen("map")
                player.wait_board(level + 1)

            # Level 10's answer opens level 11 without a key on the map; level 11's answer
            # shows the map with every square cleared.
            level11 = player.answer_level_10(player.open_riddle())
            self.assertNotIn(level11, seen, f"the riddle after level 10 looks like level "
                                            f"{seen.get(level11)}'s")
            player.press(xplay.ANSWERS[11])
            player.wait_screen("map")
            player.wait_board(12)

            player.press("space")
            player.wait_screen("finale")
            player.expect_finale_writing()
            player.press("space")
            player.wait_exit(0)
