"""The Windows game's pictures against the Linux build's, screen by screen: shapes pixel for pixel,
writing by place and colour (tests/pictures/).

Both builds play the same steps at the same density ($XPLAY_WINE_DPI, 96 unless set) in Xvfbs of
their own; the Linux game is $ORMEL_LINUX_GAME, the Windows one $ORMEL_GAME.
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "pictures")

# Writing drawn by GDI (Wine's own hinting) stands up to 5, 8, 9 and 12 pixels from Qt's on the
# longest lines at 96, 120, 144 and 192 dpi (measured over every line of every screen): about 5
# layout pixels at every density. One more is allowed. Shapes stay exact.
WRITING_TOLERANCE = {96: 6, 120: 9, 144: 10, 192: 13}
# Where writing may stand further off than its neighbourhood's usual reach (three pixels a
# picture factor), the neighbourhood reaches as far, or its solid strokes count as shapes.
WRITING_REACH = {120: 9, 192: 13}


class SamePictures(unittest.TestCase):
    def test_every_screen_as_the_linux_build_draws_it(self):
        linux = os.environ.get("ORMEL_LINUX_GAME", "")
        windows = os.environ.get("ORMEL_GAME", "")
        for game in (linux, windows):
            self.assertTrue(os.path.isfile(game), f"no game at {game!r}")
        dpi = int(os.environ.get("XPLAY_WINE_DPI", "96"))
        self.assertIn(dpi, WRITING_TOLERANCE, "no writing tolerance measured at this density")
        with tempfile.TemporaryDirectory(prefix="ormel-pictures-") as folder:
            for name, game in (("linux", linux), ("windows", windows)):
                played = subprocess.run(
                    [sys.executable, "-B", os.path.join(PICTURES, "play_screens.py"),
                     os.path.join(folder, name), "--game", game, "--dpi", str(dpi)],
                    capture_output=True, text=True, timeout=300)
                self.assertEqual(played.returncode, 0,
                                 f"the {name} game's pictures could not be taken:\n"
                                 f"{played.stdout[-2000:]}{played.stderr[-3000:]}")
            compared = subprocess.run(
                ["node", os.path.join(PICTURES, "compare_folders.mjs"), os.path.join(folder, "linux"),
                 os.path.join(folder, "windows"), "--other", "Windows", "--factor", str(dpi / 96),
                 "--tolerance", str(WRITING_TOLERANCE[dpi])]
                + (["--reach", str(WRITING_REACH[dpi])] if dpi in WRITING_REACH else []),
                capture_output=True, text=True, timeout=120)
            self.assertEqual(compared.returncode, 0, "the pictures differ:\n" + compared.stdout + compared.stderr)


if __name__ == "__main__":
    unittest.main()
