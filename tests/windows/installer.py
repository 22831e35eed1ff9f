"""The installer as a player runs it, silently: it puts the game, its texts and an uninstaller
in the player's own programs folder, a Start-menu shortcut and an entry in Settings > Apps; the
installed game plays; the uninstaller, run as Settings runs it quietly, leaves nothing behind.
The zip holds the same program and texts. All in a fresh Wine prefix of its own.

$ORMEL_WINDOWS_SETUP and $ORMEL_WINDOWS_ZIP are the packages under test, $ORMEL_VERSION the
version they carry; the prefix comes from the run's template ($XPLAY_WINE_PREFIX).
"""
import os
import signal
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "xplay"))

import xplay  # noqa: E402

# Ended from outside (CTest's timeout), the test still takes its server and wineserver down.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\DarkOrmel"
TEXTS = {"README-windows.txt", "LICENSE.txt", "Nimbus-Mono-PS-LICENSE.txt"}
WINE = {"WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": "winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d",
        "LC_ALL": "C.UTF-8"}


class Installer(unittest.TestCase):
    def setUp(self):
        self.setup = os.environ.get("ORMEL_WINDOWS_SETUP", "")
        self.zip = os.environ.get("ORMEL_WINDOWS_ZIP", "")
        self.version = os.environ.get("ORMEL_VERSION", "")
        for path in (self.setup, self.zip):
            self.assertTrue(os.path.isfile(path), f"no package at {path!r}: build the windows preset")

    def wine(self, *command, deadline=120):
        result = subprocess.run(["wine", *command], env=self.environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=deadline)
        return result.returncode, result.stdout.decode(errors="replace")

    def wait_for_wine(self):
        """Until every program in the prefix has ended (the uninstaller runs from a copy of
        itself, after the one started has returned)."""
        subprocess.run(["wineserver", "-w"], env=self.environment, timeout=120)

    def registry(self):
        """The uninstall entry's values, {name: text}, or None when the key is not there."""
        status, output = self.wine("reg", "query", UNINSTALL_KEY)
        if status:
            return None
        values = {}
        for line in output.splitlines():
            fields = line.strip().split(None, 2)
            if len(fields) >= 2 and fields[1].startswith("REG_"):
                values[fields[0]] = fields[2] if len(fields) == 3 else ""
        return values

    def test_installs_plays_and_uninstalls_without_a_trace(self):
        with xplay.XServer() as server:
            home = tempfile.mkdtemp(prefix="installer.", dir=server.scratch)
            prefix = os.path.join(home, "prefix")
            xplay.copy_wine_prefix(os.environ.get(xplay.WINE_TEMPLATE, ""), prefix)
            self.environment = dict(server.environment(), HOME=home, WINEPREFIX=prefix,
                                    XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                    XDG_DATA_HOME=os.path.join(home, ".local", "share"), **WINE)
            try:
                self.play_the_installed_game(server, prefix)
            finally:
                subprocess.run(["wineserver", "-k"], env=self.environment)
                subprocess.run(["wineserver", "-w"], env=self.environment, timeout=30)

    def play_the_installed_game(self, server, prefix):
        users = [name for name in os.listdir(os.path.join(prefix, "drive_c", "users"))
                 if name != "Public"]
        self.assertEqual(len(users), 1, f"one user in the prefix: {users}")
        user_folder = os.path.join(prefix, "drive_c", "users", users[0])
        installed = os.path.join(user_folder, "AppData", "Local", "Programs", "Dark Ormel")
        shortcut = os.path.join(user_folder, "AppData", "Roaming", "Microsoft", "Windows",
                                "Start Menu", "Programs", "Dark Ormel.lnk")
        windows_folder = rf"C:\users\{users[0]}\AppData\Local\Programs\Dark Ormel"
        self.assertIsNone(self.registry(), "an uninstall entry before the installer ran")

        status, _ = self.wine(self.setup, "/S")
        self.assertEqual(status, 0, "the installer's exit status")
        self.wait_for_wine()

        self.assertEqual(set(os.listdir(installed)), {"dark-ormel.exe", "Uninstall.exe"} | TEXTS)
        with zipfile.ZipFile(self.zip) as packed:
            self.assertEqual(set(packed.namelist()), {"dark-ormel.exe"} | TEXTS, "the zip's files")
            for name in packed.namelist():
                with open(os.path.join(installed, name), "rb") as file:
                    self.assertEqual(file.read(), packed.read(name),
                                     f"{name}: the installed copy differs from the zip's")
        with open(shortcut, "rb") as file:
            link = file.read()
        self.assertEqual(link[:4], b"\x4c\x00\x00\x00", "the shortcut is a shell link")
        target = windows_folder + r"\dark-ormel.exe"
        self.assertTrue(target.encode("utf-16-le") in link or target.encode() in link,
                        f"the shortcut does not lead to {target}")

        values = self.registry()
        self.assertIsNotNone(values, "no uninstall entry after the installer ran")
        size = values.pop("EstimatedSize", "0x0")
        self.assertGreater(int(size, 16), 0, "the entry's EstimatedSize, in KiB")
        self.assertEqual(values, {
            "DisplayName": "Dark Ormel",
            "DisplayVersion": self.version,
            "Publisher": "Kivro",
            "URLInfoAbout": "https://github.com/darkormel/dark-ormel",
            "DisplayIcon": windows_folder + r"\dark-ormel.exe,0",
            "InstallLocation": windows_folder,
            "UninstallString": f'"{windows_folder}\\Uninstall.exe"',
            "QuietUninstallString": f'"{windows_folder}\\Uninstall.exe" /S',
            "NoModify": "0x1",
            "NoRepair": "0x1",
        })

        # The installed game, from the briefing back out.
        game = xplay.Game(os.path.join(installed, "dark-ormel.exe"), server,
                          environment={"WINEPREFIX": prefix})
        try:
            player = xplay.Player(server, game)
            player.wait_screen("welcome")
            player.press("Return")
            player.wait_screen("briefing")
            player.press("Escape")
            player.wait_screen("welcome")
            player.press("Escape")
            player.wait_exit(0)
        finally:
            game.stop()

        # As Settings > Apps runs it when asked to remove quietly.
        status, _ = self.wine(os.path.join(installed, "Uninstall.exe"), "/S")
        self.assertEqual(status, 0, "the uninstaller's exit status")
        self.wait_for_wine()
        self.assertFalse(os.path.exists(installed), f"left behind: {installed} "
                         f"{os.listdir(installed) if os.path.isdir(installed) else ''}")
        self.assertFalse(os.path.exists(shortcut), "the Start-menu shortcut is left behind")
        self.assertIsNone(self.registry(), "the uninstall entry is left behind")


if __name__ == "__main__":
    unittest.main()
