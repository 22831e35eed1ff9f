"""The game's options answer without a display: --help prints the usage and --version the
version, both with status 0; an argument that is neither the game's nor Qt's is named in one
line on standard error, with status 2. Each row runs with no DISPLAY, no WAYLAND_DISPLAY and
an empty runtime folder, so a game that looked for a display would say it found none instead.

help, version, unknown_option, single_dash (-h is no option of the game's), operand (the game
takes no file): as they say.
qt_options_then_version: Qt's options and their values are passed over, and --version after
them still answers.
qt_value_not_ours: --help as the value of Qt's -qwindowtitle is Qt's: the game goes on to
look for a display, finds none and says so.
"""
import os
import re
import subprocess
import tempfile

from game_case import GameCase, game_binary

HERE = os.path.dirname(os.path.abspath(__file__))
NO_DISPLAY = "Dark Ormel needs a graphical desktop, and no display could be opened.\n"


def project_version():
    """The version the top CMakeLists.txt gives the project."""
    with open(os.path.join(HERE, "..", "..", "CMakeLists.txt")) as lists:
        found = re.search(r"project\(\s*DarkOrmel\s+VERSION\s+([0-9.]+)", lists.read())
    if not found:
        raise AssertionError("no project version in the top CMakeLists.txt")
    return found.group(1)


def unknown(argument, kind):
    return f"dark-ormel: {kind} '{argument}' (dark-ormel --help lists the options)\n"


ROWS = {
    "help": (["--help"], 0, None, ""),
    "version": (["--version"], 0, f"dark-ormel {project_version()}\n", ""),
    "unknown_option": (["--bogus"], 2, "", unknown("--bogus", "unknown option")),
    "single_dash": (["-h"], 2, "", unknown("-h", "unknown option")),
    "operand": (["riddles.txt"], 2, "", unknown("riddles.txt", "unexpected argument")),
    "qt_options_then_version": (["-style", "Fusion", "--reverse", "-style=Windows",
                                 "--platformtheme", "--bogus", "--version"], 0,
                                f"dark-ormel {project_version()}\n", ""),
    "qt_value_not_ours": (["-qwindowtitle", "--help"], 1, "", NO_DISPLAY),
}


class CommandLine(GameCase):
    def test_options_answer_without_a_display(self):
        for name, (arguments, status, out, errors) in self.rows(ROWS):
            with self.subTest(row=name), tempfile.TemporaryDirectory() as home:
                environment = {key: value for key, value in os.environ.items()
                               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                              "WAYLAND_SOCKET", "XDG_SESSION_TYPE")}
                environment.update(HOME=home, XDG_RUNTIME_DIR=home)
                ended = subprocess.run([game_binary(), *arguments], env=environment,
                                       stdin=subprocess.DEVNULL, capture_output=True,
                                       timeout=30)
                said, complained = (stream.decode(errors="replace")
                                    for stream in (ended.stdout, ended.stderr))
                self.assertEqual((ended.returncode, complained), (status, errors),
                                 f"standard output: {said!r}")
                if out is None:
                    self.check_usage(said)
                else:
                    self.assertEqual(said, out)

    def check_usage(self, text):
        """A short usage: the program's name, what it is, its two options, Qt's, and where
        the keys are."""
        lines = text.splitlines()
        self.assertTrue(text.endswith("\n"), text)
        self.assertLessEqual(len(lines), 24, f"not short: {text}")
        self.assertTrue(lines[0].startswith("Usage: dark-ormel "), lines[0])
        self.assertIn("puzzle game", lines[1])
        for option in ("--help", "--version"):
            self.assertTrue(any(line.lstrip().startswith(option + " ") for line in lines),
                            f"no line for {option}: {text}")
        for qt_option in ("-platform NAME", "-display NAME", "-style NAME", "-reverse"):
            self.assertIn(qt_option, text)
        self.assertIn("man 6 dark-ormel", text)
