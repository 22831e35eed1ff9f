"""Without a display the program says so in one sentence and stops, instead of aborting: with
no DISPLAY at all, with a DISPLAY that names no running server, and with a Qt platform asked
for by a name Qt has no plugin for."""
import os
import subprocess
import tempfile

from game_case import GameCase, game_binary

SENTENCE = "Dark Ormel needs a graphical desktop, and no display could be opened."
# name: (DISPLAY, QT_QPA_PLATFORM)
DISPLAYS = {"none": (None, None), "stale": (":4097", None), "unknown_platform": (None, "bogus")}


class NoDisplay(GameCase):
    def test_says_so_and_ends_with_status_1(self):
        for name, (display, platform) in self.rows(DISPLAYS):
            with self.subTest(display=name), tempfile.TemporaryDirectory() as home:
                environment = {key: value for key, value in os.environ.items()
                               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                environment.update(HOME=home, XDG_RUNTIME_DIR=home)
                if display:
                    environment["DISPLAY"] = display
                if platform:
                    environment["QT_QPA_PLATFORM"] = platform
                ended = subprocess.run([game_binary()], env=environment, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                       timeout=30)
                said = ended.stdout.decode(errors="replace").rstrip("\n")
                self.assertEqual((ended.returncode, said), (1, SENTENCE))
