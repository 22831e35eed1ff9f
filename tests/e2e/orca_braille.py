"""A blind player plays a whole game of Dark Ormel with the real Orca, hearing it through
speech-dispatcher and reading it on a 40-cell Braille display served by BRLTTY
(tests/e2e/orca_stack.py). Keys are real key presses (XTEST); at each step the case waits for
what Orca speaks and what reaches the display, and checks both: each screen as it opens, the
key code on the welcome screen, a tip, every riddle's top line as cells on the display, the
riddle read line by line with Orca's flat review (whose keys must not reach the game), the
results, where-am-I, the finale, and the game's exit status 0; and that Orca recorded no error
over the game and the game printed none of the accessibility bridge's.

The transcript of the game, step by step, is printed as it goes: what was spoken, and each
line of cells that reached the display.
"""
import os
import re
import shutil
import time

from game_case import GameCase, xplay
import orca_stack  # noqa: E402  (after game_case, which finds xplay)
from screen_reader import SessionBus

# --- the display's cells for a text: BRLTTY's North American computer Braille -------------

def _text_table():
    table = {}
    with open("/etc/brltty/Text/en-nabcc.ttb") as file:
        for line in file:
            found = re.match(r"char \\X([0-9A-Fa-f]+) \(([ 1-8]{8})\)", line)
            if found:
                dots = [int(d) for d in found.group(2) if d.isdigit()]
                table[chr(int(found.group(1), 16))] = chr(0x2800 + sum(1 << (d - 1) for d in dots))
    return table


TEXT_TABLE = _text_table()


def cells(text):
    """The cells BRLTTY shows for the text: Braille cells as they are, the rest by its table."""
    out = []
    for char in text:
        if 0x2800 <= ord(char) <= 0x28FF:
            out.append(char)
        elif char in TEXT_TABLE:
            out.append(TEXT_TABLE[char])
        else:
            raise ValueError(f"no cell for {char!r} in the test's table")
    return "".join(out)


READ_BACK = {cell: char for char, cell in TEXT_TABLE.items() if " " <= char <= "~"}


def readable(line):
    """A line of cells as the text it reads, for the transcript: Braille cells that stand for
    no printable character (as the riddles' dots do not) kept as cells."""
    return "".join(READ_BACK.get(cell, cell) for cell in line)


# --- what the player hears and reads ------------------------------------------------------

class BlindPlayer:
    """The game's player with Orca: presses keys, and keeps what each step made Orca speak
    (speech-dispatcher's file) and show (BRLTTY's display), with Orca's own records."""

    def __init__(self, player, speech, braille, orca):
        self.player, self.speech, self.braille, self.orca = player, speech, braille, orca

    def mark(self):
        return len(self.speech.lines()), len(self.braille.seen()), len(self.orca.debug())

    def since(self, mark):
        return (self.speech.lines()[mark[0]:], [c for _, c in self.braille.seen()[mark[1]:]],
                self.orca.debug()[mark[2]:])

    def step(self, what, act, spoken=(), shown=(), settle=0.8):
        """Acts, then waits until every text in `spoken` has been spoken and every text in
        `shown` has reached the display (its first 40 cells, or all of it), and until Orca has
        been quiet for `settle` seconds. Returns what was spoken and shown."""
        mark = self.mark()
        act()

        def heard():
            said, lines, _ = self.since(mark)
            text = spoken_text(said)
            missing = [s for s in spoken if " ".join(s.split()) not in text]
            missing += [s for s in shown if not shown_on(lines, s)]
            return not missing

        def account():
            said, lines, _ = self.since(mark)
            return (f"\n  spoken: {said}\n  shown: {[readable(l) for l in lines]}"
                    f"\n  waiting for speech {list(spoken)} and display {list(shown)}")
        xplay.poll(heard, f"Orca after {what}", seen=account)
        self.settle(settle)
        said, lines, debug = self.since(mark)
        print(f"== {what}", flush=True)
        for line in said:
            print(f"   speech:  {line}", flush=True)
        for line in lines:
            print(f"   display: {line}  ({readable(line)})", flush=True)
        return said, lines, debug

    def settle(self, quiet):
        last, since = self.mark()[:2], time.monotonic()
        end = since + 8
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.mark()[:2]
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return


# --- the game ------------------------------------------------------------------------------

class OrcaGame(GameCase):
    def test_whole_game_heard_and_on_the_braille_display(self):
        with xplay.XServer() as server:
            server.start_window_manager()
            with SessionBus(server) as bus:
                session = os.path.join(server.scratch, "session")
                environment = dict(server.environment(), DBUS_SESSION_BUS_ADDRESS=bus.address,
                                   HOME=os.path.join(session, "home"),
                                   XDG_RUNTIME_DIR=os.path.join(session, "runtime"),
                                   XDG_CONFIG_HOME=os.path.join(session, "config"),
                                   XDG_CACHE_HOME=os.path.join(session, "cache"),
                                   XDG_DATA_HOME=os.path.join(session, "data"),
                                   GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
                speech, braille, orca = orca_stack.start_stack(server.scratch, environment)
                try:
                    game_environment = {"DBUS_SESSION_BUS_ADDRESS": bus.address}
                    if "ASAN_OPTIONS" in os.environ:
                        game_environment["ASAN_OPTIONS"] = (os.environ["ASAN_OPTIONS"]
                                                            + ":detect_leaks=0")
                    with self.game_in(server, game_environment) as player:
                        try:
                            play(BlindPlayer(player, speech, braille, orca))
                        except xplay.Failure as failure:
                            raise xplay.Failure(f"{failure}\n{player.report()}") from None
                finally:
                    orca.stop()
                    braille.stop()
                    speech.stop()
                    problems = orca_errors(orca.debug())
                    # Orca's own record of the game, kept where asked ($ORMEL_ORCA_DEBUG).
                    if os.environ.get("ORMEL_ORCA_DEBUG"):
                        shutil.copy(orca.debug_path, os.environ["ORMEL_ORCA_DEBUG"])
                self.assertEqual(problems, [], "Orca's errors over the game")


def orca_errors(debug):
    """What Orca records as an error, or as content it could not process, from the moment the
    game joined the accessibility bus on. (At its own start, before any program has joined,
    Orca 43 always records that it found no active window among no programs.)"""
    lines = debug.splitlines()
    joined = next((n for n, line in enumerate(lines) if "[application | Ormel2024]" in line),
                  len(lines))
    return [line for line in lines[joined:]
            if " - ERROR: " in line or "bad content sent to speak" in line
            or "Could not process object:property-change" in line]


def spoken_text(said):
    """What was spoken, as one text: speech-dispatcher's file cuts some utterances in pieces."""
    return " ".join(" ".join(said).split())


def check(ok, what):
    if not ok:
        raise xplay.Failure(what)


def shown_on(lines, text):
    """Whether a line of cells on the display began with the text's cells (as many as fit)."""
    return any(same_cells(line[:orca_stack.CELLS], cells(text)[:orca_stack.CELLS]) for line in lines)


def shown_after(lines, first, then):
    """Whether a line beginning with `then` came after one beginning with `first`."""
    firsts = [i for i, line in enumerate(lines) if shown_on([line], first)]
    return any(shown_on([line], then) for line in lines[firsts[0] + 1:]) if firsts else False


def same_cells(line, wanted):
    # Dots 7 and 8 left out: BRLTTY marks Orca's cursor with them, and the text table marks
    # capitals with dot 7.
    if len(line) < len(wanted):
        return False
    return all((ord(a) - 0x2800) & 0x3F == (ord(b) - 0x2800) & 0x3F
               for a, b in zip(line, wanted))


# The screens' descriptions as spoken (speech-dispatcher says the punctuation): in full on a
# screen's first showing, a reminder when the player comes back to it.
MAP_RULES = "The code is a board of twelve squares"
MAP_REMINDER = "Map. Any key but Escape or a modifier opens the next square's riddle semi; Escape goes back"
RIDDLE_RULES = "Seven lines in the picture"
RIDDLE_REMINDER = "The top line names a sign of the zodiac semi; press the key"
# A riddle's picture, where Orca is put as the riddle opens: its name and the top line, spoken
# (as Braille cells) and shown, with the rules after them.
RIDDLE_PICTURE = re.compile(r"Riddle read only ([\u2800-\u28ff]+)")
# Orca's flash messages (an announcement on the display) last 5 seconds with its defaults.
FLASH_SECONDS = 5


def play(p):
    x = p.player
    said, lines, _ = p.step("the welcome screen opens",
                            lambda: x.wait_screen("welcome", xplay.STARTUP_DEADLINE),
                            spoken=["Dark Ormel frame", "Welcome screen."])
    check(shown_on(lines, "Dark Ormel frame"), "the welcome frame on the display")

    # The title shows the key code; the screen reader hears it, the frame keeps its name.
    p.step("A on the welcome screen", lambda: x.press("a"), spoken=["Key code 65"],
           shown=["Key code 65"])
    check(x.title() == "65", f"the title shows 65 ({x.title()!r})")

    p.step("Enter: the briefing", lambda: (x.press("Return"), x.wait_screen("briefing")),
           spoken=["Dark Ormel frame", "Briefing."])
    p.step("T: tip 1", lambda: x.press("t"),
           spoken=["Tip 1 of 11 colon: Clear the 12 squares one at a time."],
           shown=["Tip 1 of 11: Clear the 12 squares one at a time."])
    p.step("Enter: the map", lambda: (x.press("Return"), x.wait_screen("map")),
           spoken=["Dark Ormel frame", "Map.", MAP_RULES, "0 of 12 squares solved, 12 remain."],
           shown=["0 of 12 squares solved, 12 remain. Next: square 1"])

    tops = {}
    for level in range(12):
        rules = RIDDLE_RULES if level == 0 else RIDDLE_REMINDER
        # How the riddle opens: Space on the map for the first three; for riddles 4 to 11 the
        # answer to the one before and Space typed together, the map passed by unwaited for;
        # riddle 12 straight after riddle 11's answer.
        if level <= 2:
            what, keys = f"Space: riddle {level + 1}", ["space"]
        elif level <= 10:
            what, keys = f"{xplay.ANSWERS[level - 1].upper()} and Space typed ahead: riddle {level + 1}", [xplay.ANSWERS[level - 1], "space"]
        else:
            what, keys = f"{xplay.ANSWERS[10].upper()}: riddle 12, straight after riddle 11", [xplay.ANSWERS[10]]
        # Orca is put on the riddle's picture every time: its top line, spoken as cells and
        # left on the display as the same cells, with the rules after it. Riddle 12 comes once
        # square 11's result has been told, as every result is, and has stayed on the display.
        told = ["Square 11 solved"] if level == 11 else []
        mark = p.mark()
        said, lines, _ = p.step(what, lambda: [x.press(k) for k in keys],
                                spoken=told + ["Riddle read only", rules], shown=told)
        if told:
            result_told_before_riddle_12(p, mark, said)
        found = RIDDLE_PICTURE.search(spoken_text(said))
        check(found, f"riddle {level + 1}'s top line spoken as cells: {spoken_text(said)!r}")
        top = tops[level] = found.group(1)
        check(level == 0 or top != tops[level - 1], f"riddle {level + 1}, not the one before: {top}")
        check(lines and shown_on(lines[-1:], f"Riddle {top}"),
              f"riddle {level + 1}'s top line {top} left on the display: "
              f"{[readable(l) for l in lines]}")
        check(x.showing("riddle"), f"riddle {level + 1} on show")
        if level > 0:
            check(RIDDLE_RULES not in spoken_text(said),
                  f"riddle {level + 1} reminds of the rules, not all of them again")
        if level in (0, 11):
            hold_top_line(p, level, tops[level])
        if level == 0:
            review_riddle(p, tops[0])
        if level == 11:
            # Opened straight after riddle 11: the screen reader knows where it is, and its
            # review keys stay its own.
            for key in ("KP_8", "KP_Enter", "KP_7", "KP_9"):
                p.step(f"{key} on riddle 12", lambda: x.press(key))
                check(x.showing("riddle"), f"riddle 12 still open after {key}")
            said, _, _ = p.step("where-am-I on riddle 12", lambda: x.press("KP_Enter"),
                                spoken=["read only", tops[11], RIDDLE_REMINDER])
            check("Could not find current location" not in spoken_text(said),
                  "Orca knows the active window on riddle 12")
        if level in (0, 1, 11):
            answer = xplay.ANSWERS[level]
            result = f"Square {level + 1} solved"
            said, _, _ = p.step(f"{answer.upper()}: the map",
                                lambda: (x.press(answer), x.wait_screen("map")),
                                spoken=["Dark Ormel frame", MAP_REMINDER, result], shown=[result])
            # Back from a riddle: the result and the next square, not the map's whole
            # description.
            check(MAP_RULES not in spoken_text(said),
                  f"the map's description not spoken again after riddle {level + 1}")
    p.step("Space: the finale", lambda: (x.press("space"), x.wait_screen("finale")),
           spoken=["Dark Ormel frame", "Finale", "Well done! Power and colors successfully restored."],
           shown=["Well done! Power and colors successfully restored."])
    said, _, _ = p.step("KP_8 on the finale", lambda: x.press("KP_8"), spoken=["Well done!"])
    check(x.showing("finale"), "the finale still on show after Orca's review key")
    x.press("space")
    x.wait_exit(0)
    # Qt's bridge asks the accessibility registry about each key and waits 100 ms for the
    # screen reader's answer; a key typed while Orca presents a riddle waits longer in Orca's
    # queue, and Qt says so ("keyEventError ... NoReply") and hands the key to the game, as it
    # should. That is the bridge's timing against Orca's, not an error of the game's.
    printed = [line for line in x.game.said(100000).splitlines()
               if ("spi" in line.lower() or "accessib" in line.lower())
               and not ("keyEventError" in line and "NoReply" in line)]
    check(not printed, f"the game printed no accessibility error: {printed}")


def result_told_before_riddle_12(p, mark, said):
    """Square 11's result spoken before riddle 12, and on the display for at least 2 seconds
    before anything takes its place."""
    result = "Square 11 solved"
    text = spoken_text(said)
    check(text.index(result) < text.index("Riddle read only"),
          f"square 11's result spoken before riddle 12: {text!r}")
    timed = p.braille.seen()[mark[1]:]
    shown_at = next(t for t, line in timed if shown_on([line], result))
    replaced_at = next((t for t, line in timed if t > shown_at and not shown_on([line], result)),
                       None)
    check(replaced_at is not None, "riddle 12 came to the display after the result")
    check(replaced_at - shown_at >= 2.0,
          f"square 11's result stayed {replaced_at - shown_at:.2f} s on the display")
    print(f"   square 11's result on the display for {replaced_at - shown_at:.2f} s", flush=True)


def hold_top_line(p, level, top):
    """The top line stays on the display while the player thinks, past the time Orca gives a
    flash message (an announcement shown goes back to it), and nothing else takes its place."""
    mark = p.mark()
    time.sleep(FLASH_SECONDS + 1.5)
    _, lines, _ = p.since(mark)
    check(all(shown_on([line], f"Riddle {top}") for line in lines),
          f"riddle {level + 1}: only its top line came to the display while the player thought: "
          f"{[readable(l) for l in lines]}")
    last = [c for _, c in p.braille.seen()][-1]
    check(shown_on([last], f"Riddle {top}"),
          f"riddle {level + 1}'s top line still on the display: {readable(last)}")


def review_riddle(p, top):
    """Orca's flat review reads the riddle's lines one by one (KP_8 this line, KP_9 the next,
    KP_7 the one before), and none of its keys reaches the game."""
    x = p.player
    said, _, _ = p.step("KP_8 on riddle 1", lambda: x.press("KP_8"), spoken=[top])
    heard = []
    for key in ("KP_9", "KP_9", "KP_7"):
        said, _, _ = p.step(f"{key} on riddle 1", lambda: x.press(key))
        check(spoken_text(said), f"flat review's {key} spoke a line")
        heard.append(spoken_text(said))
    check(heard[0] != heard[1] and heard[2] == heard[0],
          f"KP_9 twice reads two lines and KP_7 the first of them again: {heard}")
    p.step("where-am-I on riddle 1", lambda: x.press("KP_Enter"),
           spoken=["read only", top, RIDDLE_RULES])
    check(x.showing("riddle"), "riddle 1 still open after Orca's review keys")
