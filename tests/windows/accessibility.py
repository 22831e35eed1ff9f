"""What a Windows screen reader reads of the game under Wine, through Active Accessibility
(access_client.exe, $ORMEL_ACCESS_CLIENT, in the game's prefix): the screen's name and
description on the welcome screen, the briefing, the map and the first riddle, each picture's
lines, every announcement (the key code, the tip, the map's count) as the alert child's name
and as the WinEvents a reader speaks, and the riddle's top line as the focused text."""
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from game_case import GameCase, xplay  # noqa: E402

CLIENT = os.environ.get("ORMEL_ACCESS_CLIENT", "")
ANNOUNCEMENT = 1  # the child that holds the last announcement
ROLE_ALERT, ROLE_TEXT, ROLE_GRAPHIC = 8, 42, 40
STATE_FOCUSED = 0x4
EVENT_SYSTEM_ALERT, EVENT_OBJECT_FOCUS = 0x2, 0x8005
EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED = 0x800C, 0x8019
LISTEN_MS = 6000


class Reading:
    """One read of the window: {field: {child: text}}, the children's count and the focus."""

    def __init__(self, output):
        self.output = output
        self.fields, self.events, self.count, self.focus = {}, [], None, None
        for line in output.splitlines():
            head, _, text = line.partition(": ")
            if head == "children":
                self.count = int(text)
            elif head == "focus":
                self.focus = None if text == "none" else int(text)
            elif head.startswith("event "):
                _, event, child = head.split()
                self.events.append([int(event, 16), int(child), None])
            elif head.startswith("event-name ") and self.events:
                self.events[-1][2] = text.replace("\\n", "\n")
            elif " " in head:
                field, child = head.split()
                self.fields.setdefault(field, {})[int(child)] = text.replace("\\n", "\n")

    def get(self, field, child=0):
        return self.fields.get(field, {}).get(child)

    def picture(self, name):
        """The child id of the picture of that name, or None."""
        for child, text in self.fields.get("name", {}).items():
            if child > ANNOUNCEMENT and text == name:
                return child
        return None


class Accessibility(GameCase):
    def read(self, player, events_ms=None):
        command = ["wine", CLIENT] + (["--events", str(events_ms)] if events_ms else [])
        return subprocess.Popen(command, env=player.game.environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def reading(self, player):
        client = self.read(player)
        out, err = client.communicate(timeout=60)
        self.assertEqual(client.returncode, 0, f"access_client.exe failed: {err.decode()[-500:]}")
        return Reading(out.decode())

    def wait_reading(self, player, what, condition):
        """Reads the window until condition(reading) holds; fails naming what with the last read."""
        last = None
        deadline = time.monotonic() + xplay.DEADLINE * 2
        while time.monotonic() < deadline:
            last = self.reading(player)
            if condition(last):
                return last
            time.sleep(0.2)
        self.fail(f"the reader never read {what}; last read:\n{last.output if last else ''}")

    def listening(self, player):
        """A client hooked to the game's WinEvents, once it says its hook is set."""
        client = self.read(player, LISTEN_MS)
        for line in client.stdout:
            if line.decode().strip() == "listening":
                return client
        self.fail(f"access_client.exe never listened: {client.stderr.read().decode()[-500:]}")

    def heard(self, client):
        out, err = client.communicate(timeout=60)
        self.assertEqual(client.returncode, 0, f"access_client.exe failed: {err.decode()[-500:]}")
        return Reading(out.decode())

    def expect_spoken(self, heard, message):
        """The announcement raised as a live region's change and as an alert, on child 1 named
        as the message."""
        for event in (EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_SYSTEM_ALERT):
            self.assertTrue(
                any(e == event and child == ANNOUNCEMENT and (name or "").startswith(message)
                    for e, child, name in heard.events),
                f"no event 0x{event:x} on the announcement named '{message}...': {heard.events}")

    def test_screens_pictures_and_announcements_as_a_reader_reads_them(self):
        self.assertTrue(os.path.isfile(CLIENT), f"no access_client.exe at {CLIENT!r}")
        with self.playing() as player:
            player.wait_screen("welcome")
            welcome = self.wait_reading(player, "the welcome screen",
                                        lambda r: (r.get("description") or "").startswith("Welcome screen."))
            self.assertEqual(welcome.get("name"), "Dark Ormel")
            self.assertEqual(welcome.get("role", ANNOUNCEMENT), str(ROLE_ALERT))
            badge = welcome.picture("Maker's badge")
            self.assertIsNotNone(badge, f"no picture named Maker's badge:\n{welcome.output}")
            self.assertEqual(welcome.get("value", badge), "Kivro\n2024")
            self.assertEqual(welcome.get("value", welcome.picture("Title")), "Dark Ormel")
            self.assertEqual(welcome.count, max(welcome.fields["role"]), "every child read")

            # A key's code, announced.
            client = self.listening(player)
            player.press("a")
            heard = self.heard(client)
            print(heard.output, flush=True)
            self.expect_spoken(heard, "Key code 65")
            read = self.reading(player)
            self.assertEqual(read.get("name", ANNOUNCEMENT), "Key code 65")
            self.assertEqual(read.get("name"), "Dark Ormel", "the screen keeps its name")

            player.press("Return")
            player.wait_screen("briefing")
            briefing = self.wait_reading(player, "the briefing",
                                         lambda r: (r.get("description") or "").startswith("Briefing."))
            self.assertEqual(briefing.get("name"), "Dark Ormel")
            message = briefing.picture("Robot's message")
            self.assertIsNotNone(message, f"no picture named Robot's message:\n{briefing.output}")
            self.assertTrue(briefing.get("value", message).startswith("Restore main power"),
                            briefing.get("value", message))

            # The first tip: the robot's message and its announcement.
            client = self.listening(player)
            player.press("t")
            heard = self.heard(client)
            print(heard.output, flush=True)
            self.expect_spoken(heard, "Tip 1 of 11: Clear the 12 squares")
            tip = self.reading(player)
            self.assertTrue(tip.get("value", tip.picture("Robot's message")).startswith("Clear the 12 squares"))
            self.assertTrue(tip.get("name", ANNOUNCEMENT).startswith("Tip 1 of 11: Clear the 12 squares"))

            client = self.listening(player)
            player.press("Return")
            player.wait_screen("map")
            heard = self.heard(client)
            self.expect_spoken(heard, "0 of 12 squares solved, 12 remain.")
            the_map = self.wait_reading(player, "the map",
                                        lambda r: (r.get("description") or "").startswith("Map."))
            board = the_map.picture("Board")
            self.assertIsNotNone(board, f"no picture named Board:\n{the_map.output}")
            self.assertTrue(the_map.get("value", board).startswith("0 of 12 squares solved"))
            self.assertEqual(the_map.get("role", board), str(ROLE_GRAPHIC))

            # The first riddle: its picture a read-only text with the focus, the top line first,
            # in Braille cells whose first is the answer's letter, a (dot 1).
            client = self.listening(player)
            player.open_riddle()
            heard = self.heard(client)
            riddle = self.wait_reading(player, "the first riddle", lambda r: r.picture("Riddle") is not None)
            print(riddle.output, flush=True)
            picture = riddle.picture("Riddle")
            self.assertEqual(riddle.get("name"), "Dark Ormel")
            self.assertEqual(riddle.get("role", picture), str(ROLE_TEXT))
            self.assertEqual(riddle.focus, picture, "the riddle's picture has the focus")
            self.assertIn([EVENT_OBJECT_FOCUS, picture, "Riddle"], heard.events,
                          "the focus event a reader follows to the riddle's picture")
            self.assertTrue(int(riddle.get("state", picture), 16) & STATE_FOCUSED)
            top = riddle.get("value", picture).split("\n")[0].strip()
            self.assertTrue(top and all(0x2800 <= ord(c) <= 0x28FF for c in top),
                            f"the top line {top!r} is Braille cells")
            self.assertEqual(top[0], "\u2801", f"the top line {top!r} starts with a")
            self.assertIn("sign of the zodiac", riddle.get("description", picture))


if __name__ == "__main__":
    unittest.main()
