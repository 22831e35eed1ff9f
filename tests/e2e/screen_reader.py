"""A screen reader's client plays a whole game of Dark Ormel through the accessibility tree
alone: it finds the windows, panels and pictures over AT-SPI, presses the welcome and briefing
panels through their Press action, reads each riddle's Braille top line through the text
interface, transcribes its first cell with its own six-dot table, answers with a real key
press (XTEST), reads the map's words after each result, and ends on the finale. It checks that
the change events and announcements arrived, and, on every screen, that a walk of the whole
tree finds nothing of another screen showing.

The game runs in its own X server (tests/xplay) and talks to this client over a session bus
of their own, started here with a scratch home, runtime and settings folders, so that nothing
of the user's desktop leaks in or out. Needs at-spi2-core, dbus-daemon, python3-gi and
gir1.2-atspi-2.0 (scripts/install-deps).
"""
import os
import select
import shutil
import subprocess
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from game_case import GameCase, xplay  # noqa: E402

# get_text_at_offset and get_action_name are marked deprecated, but their successors are not
# to be had here: the toolkit's side lacks get_string_at_offset, and this AT-SPI has no other
# way to name an action.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def check(ok, what):
    if not ok:
        raise xplay.Failure(what)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition, deadline=None):
    """Polls the condition, pumping the client's events first, until it gives a true value."""
    return xplay.poll(lambda: (pump(), condition())[1], what, deadline)


# --- a session bus of the game's and this client's own ---------------------------------------

class SessionBus:
    """A private session bus for the accessibility bus to start on, in place of the user's.
    The services it starts (the accessibility bus launcher, the registry after it) see the
    server's display and scratch folders. While it runs, this process's DISPLAY and
    DBUS_SESSION_BUS_ADDRESS point at the server and the bus, so that the client's AT-SPI
    connection, made at its first call, is made there."""

    def __init__(self, server):
        if not shutil.which("dbus-daemon"):
            raise xplay.Failure("dbus-daemon is not installed (scripts/install-deps installs it)")
        scratch = os.path.join(server.scratch, "session")
        folders = {name: os.path.join(scratch, name)
                   for name in ("home", "runtime", "config", "cache", "data")}
        for folder in folders.values():
            os.makedirs(folder, mode=0o700)
        environment = dict(server.environment(), HOME=folders["home"],
                           XDG_RUNTIME_DIR=folders["runtime"],
                           XDG_CONFIG_HOME=folders["config"], XDG_CACHE_HOME=folders["cache"],
                           XDG_DATA_HOME=folders["data"], GSETTINGS_BACKEND="memory")
        self.log_path = os.path.join(scratch, "dbus.log")
        read_end, write_end = os.pipe()
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                 f"--address=unix:dir={folders['runtime']}", f"--print-address={write_end}"],
                pass_fds=(write_end,), env=environment, stdin=subprocess.DEVNULL,
                stdout=log, stderr=log)
        os.close(write_end)
        try:
            self.address = self._address(read_end)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.saved = {name: os.environ.get(name)
                      for name in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY")}
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=self.address, DISPLAY=server.name)

    def _address(self, pipe):
        text, end = b"", time.monotonic() + xplay.DEADLINE
        while not text.endswith(b"\n"):
            left = end - time.monotonic()
            if left <= 0 or not select.select([pipe], [], [], left)[0]:
                raise xplay.Failure(f"gave up after {xplay.DEADLINE:g}s waiting for: the session "
                                    f"bus to give its address (seen: {self.log()!r})")
            chunk = os.read(pipe, 256)
            if not chunk:
                raise xplay.Failure(f"dbus-daemon ended before giving its address: {self.log()}")
            text += chunk
        return text.decode().strip()

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-2000:]

    def stop(self):
        for name, value in getattr(self, "saved", {}).items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        xplay.end_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()


# --- the Braille this test reads: the six-dot letters a to z, dots numbered 1 to 6 ----------

LETTER_DOTS = {
    "a": "1", "b": "12", "c": "14", "d": "145", "e": "15", "f": "124", "g": "1245",
    "h": "125", "i": "24", "j": "245", "k": "13", "l": "123", "m": "134", "n": "1345",
    "o": "135", "p": "1234", "q": "12345", "r": "1235", "s": "234", "t": "2345",
    "u": "136", "v": "1236", "w": "2456", "x": "1346", "y": "13456", "z": "1356",
}
# A Unicode Braille cell is U+2800 plus one bit per raised dot, dot n on bit n - 1.
CELL_LETTER = {chr(0x2800 + sum(1 << (int(d) - 1) for d in dots)): letter
               for letter, dots in LETTER_DOTS.items()}


# --- what the client hears ------------------------------------------------------------------

class Events:
    KINDS = ["object:state-changed:showing", "object:state-changed:enabled",
             "object:state-changed:sensitive", "object:text-changed",
             "object:property-change:accessible-name", "object:state-changed:focused"]

    def __init__(self):
        self.heard = []  # (type, role, name, detail1)
        self.listener = Atspi.EventListener.new(self.on_event)
        for kind in self.KINDS:
            self.listener.register(kind)

    def on_event(self, event):
        try:
            role = event.source.get_role()
            name = event.source.get_name()
            if role == Atspi.Role.NOTIFICATION and event.source.get_child_count() == 1:
                # A notification's message is its line, as a Braille display reads it.
                name = event.source.get_child_at_index(0).get_name()
        except GLib.Error:
            role, name = None, ""
        self.heard.append((event.type, role, name, event.detail1))

    def announcements(self):
        return [name for kind, role, name, shown in self.heard
                if kind.startswith("object:state-changed:showing")
                and role == Atspi.Role.NOTIFICATION
                and shown == 1]

    def count(self, prefix, role=None, name=None):
        return sum(1 for kind, r, n, _ in self.heard
                   if kind.startswith(prefix) and (role is None or r == role)
                   and (name is None or n == name))


# --- the tree -----------------------------------------------------------------------------

def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def the_app(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def showing_frame(app, word):
    """The one screen on show, if its description names the screen by that word: a frame of
    the game's window, whose screens are frames inside it, one on show at a time."""
    app.clear_cache()
    windows = [f for f in children(app) if f.get_role() == Atspi.Role.FRAME and showing(f)]
    if len(windows) != 1:
        return None
    screens = [f for f in children(windows[0]) if f.get_role() == Atspi.Role.FRAME and showing(f)]
    if len(screens) == 1 and word in screens[0].get_description():
        return screens[0]
    return None


def seen_off_view(app):
    """Every object of the game that reports itself showing or visible though it belongs to a
    screen not on view: each screen is a frame in the game's window, one on show at a time."""
    app.clear_cache()
    seen = []

    def walk(node, screen):
        for c in children(node):
            if c is None:
                continue
            states = c.get_state_set()
            if states.contains(Atspi.StateType.SHOWING) or states.contains(Atspi.StateType.VISIBLE):
                seen.append(f"{c.get_role_name()} {c.get_name()!r} of the screen {screen!r}")
            walk(c, screen)

    for window in children(app):
        screens = [f for f in children(window) if f.get_role() == Atspi.Role.FRAME]
        on_view = [f for f in screens if showing(f)][:1]
        for screen in screens:
            if screen in on_view:
                continue
            name = screen.get_description()[:40]
            states = screen.get_state_set()
            if states.contains(Atspi.StateType.SHOWING) or states.contains(Atspi.StateType.VISIBLE):
                seen.append(f"the frame of the screen {name!r}")
            walk(screen, name)
    return seen


def only_on_view(app, where):
    """Fails naming what a walk of the whole tree finds showing off the screen on view."""
    seen = seen_off_view(app)
    check(not seen, f"on the {where}, objects of screens not on view report showing: "
          + "; ".join(seen[:8]))


def showing_riddle(app):
    """The one screen on show, if it is a riddle: its picture, a read-only text named Riddle,
    has the focus a screen reader follows."""
    screen = showing_frame(app, "")
    if screen is None:
        return None
    for c in children(screen):
        states = c.get_state_set()
        if (c.get_role() == Atspi.Role.PARAGRAPH and c.get_name() == "Riddle"
                and states.contains(Atspi.StateType.FOCUSED)
                and states.contains(Atspi.StateType.READ_ONLY)):
            return screen
    return None


def child(frame, role, name=None):
    for c in children(frame):
        if c.get_role() == role and (name is None or c.get_name() == name):
            return c
    raise xplay.Failure(f"no {role.value_nick} named {name!r} in the frame "
                        f"{frame.get_description()[:30]!r}")


def text_of(node):
    return node.get_text(0, node.get_character_count())


def lines_of(node):
    """The text read line by line, as a Braille display asks for it."""
    lines, offset, count = [], 0, node.get_character_count()
    while True:
        r = node.get_text_at_offset(offset, Atspi.TextBoundaryType.LINE_START)
        lines.append(r.content.rstrip("\n"))
        if r.end_offset <= offset or r.end_offset >= count:
            return lines
        offset = r.end_offset


def tree(frame):
    out = [f"{frame.get_role_name()} {frame.get_name()!r}: {frame.get_description()}"]
    for c in children(frame):
        if not showing(c) and c.get_role() != Atspi.Role.NOTIFICATION:
            continue
        extra = ""
        if c.get_role() == Atspi.Role.PUSH_BUTTON:
            extra = " [" + ", ".join(c.get_action_name(i) for i in range(c.get_n_actions())) + "]"
            if not c.get_state_set().contains(Atspi.StateType.ENABLED):
                extra += " disabled"
        if c.get_role() == Atspi.Role.IMAGE:
            extra = " text: " + " | ".join(lines_of(c))
        out.append(f"  {c.get_role_name()} {c.get_name()!r}{extra}")
    return "\n".join(out)


def press_panel(frame, caption):
    button = child(frame, Atspi.Role.PUSH_BUTTON, caption)
    names = [button.get_action_name(i) for i in range(button.get_n_actions())]
    check("Press" in names, f"the panel {caption!r} offers Press (it offers {names})")
    button.do_action(names.index("Press"))


def top_margin(frame):
    box = frame.get_extents(Atspi.CoordType.SCREEN)
    return (box.x + box.width // 2, box.y + 4)


def press_key(x, frame, key):
    """The pointer onto the frame's top margin (the keyboard focus follows it without a window
    manager), then one press and one release of the key."""
    x.move_pointer(*top_margin(frame))
    x.key(key)


# --- the game -----------------------------------------------------------------------------

class ScreenReader(GameCase):
    def test_whole_game_through_the_accessibility_tree(self):
        with xplay.XServer() as server, SessionBus(server) as bus:
            events = Events()  # registering the listeners starts the accessibility bus
            environment = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                           "DBUS_SESSION_BUS_ADDRESS": bus.address}
            # In the sanitizer build: Qt's AT-SPI bridge keeps a copy of each key event until
            # the accessibility registry has answered for it, so the key that ends the game
            # can be left in its queue at exit (one key event and its text), as the timing
            # falls. That is Qt's, not the game's; the leaks tier checks the game's own memory.
            if "ASAN_OPTIONS" in os.environ:
                environment["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"
            with self.game_in(server, environment) as player:
                play(player, events)


def play(player, events):
    x, pid = player.x, player.game.process.pid
    app = wait_for("the game to join the accessibility bus", lambda: the_app(pid),
                   xplay.STARTUP_DEADLINE)
    welcome = wait_for("the welcome frame on show", lambda: showing_frame(app, "Welcome"),
                       xplay.STARTUP_DEADLINE)
    print(tree(welcome), flush=True)
    only_on_view(app, "welcome screen")
    check(welcome.get_name() == "Dark Ormel",
          f"the welcome frame is named 'Dark Ormel' ({welcome.get_name()!r})")
    badge = child(welcome, Atspi.Role.IMAGE, "Maker's badge")
    check(lines_of(badge) == ["Kivro", "2024"], f"the badge reads Kivro, 2024 ({lines_of(badge)})")
    check(text_of(child(welcome, Atspi.Role.IMAGE, "Title")) == "Dark Ormel",
          "the title reads Dark Ormel")
    clear = child(welcome, Atspi.Role.PUSH_BUTTON, "Clear (C)")
    check(not clear.get_state_set().contains(Atspi.StateType.ENABLED), "Clear starts disabled")

    # A key on the welcome screen: the caption shows its code, 65 for A, which is announced;
    # the frame keeps its name.
    press_key(x, welcome, "a")
    wait_for("the announcement of the key code 65",
             lambda: "Key code 65" in events.announcements())
    welcome.clear_cache()
    check(welcome.get_name() == "Dark Ormel",
          f"the welcome frame keeps its name ({welcome.get_name()!r})")

    press_panel(welcome, "Continue (Enter)")
    briefing = wait_for("the briefing frame on show", lambda: showing_frame(app, "Briefing"))
    print(tree(briefing), flush=True)
    only_on_view(app, "briefing")
    message = child(briefing, Atspi.Role.IMAGE, "Robot's message")
    check(lines_of(message)[0] == "Restore main power",
          f"the briefing reads the intro ({lines_of(message)})")
    press_panel(briefing, "Tell me more (T)")
    wait_for("the robot's message to read tip 1",
             lambda: lines_of(message)[0] == "Clear the 12 squares")
    wait_for("the announcement of tip 1",
             lambda: any(a.startswith("Tip 1 of 11: Clear the 12 squares")
                         for a in events.announcements()))
    wait_for("a text-changed event for the robot's message",
             lambda: events.count("object:text-changed", Atspi.Role.IMAGE, "Robot's message"))

    press_panel(briefing, "Continue (Enter)")
    the_map = wait_for("the map frame on show", lambda: showing_frame(app, "Map"))
    print(tree(the_map), flush=True)
    only_on_view(app, "map")
    board = child(the_map, Atspi.Role.IMAGE, "Board")
    check(lines_of(board)[0].startswith("0 of 12 squares solved"),
          f"a fresh board ({lines_of(board)[0]})")
    wait_for("the map's announcement",
             lambda: any(a.startswith("0 of 12 squares solved") for a in events.announcements()))

    def focus_events():
        return events.count("object:state-changed:focused", Atspi.Role.PARAGRAPH, "Riddle")

    for level in range(12):
        if level != 11:  # level 10's answer opens level 11 at once
            focused = focus_events()
            press_key(x, the_map, "space")
        puzzle = wait_for(f"riddle {level + 1} on show, its picture focused",
                          lambda: showing_riddle(app))
        if level == 0:
            print(tree(puzzle), flush=True)
        only_on_view(app, f"riddle {level + 1}")
        riddle = child(puzzle, Atspi.Role.PARAGRAPH, "Riddle")
        lines = lines_of(riddle)
        check(len(lines) == 7, f"riddle {level + 1} reads as seven lines ({len(lines)})")
        top = riddle.get_text_at_offset(0, Atspi.TextBoundaryType.LINE_START).content.strip()
        letter = CELL_LETTER.get(top[:1])
        check(letter is not None,
              f"riddle {level + 1}'s top line {top!r} starts with a Braille letter")
        check(letter == xplay.ANSWERS[level],
              f"riddle {level + 1}'s top line reads {letter!r}, the answer is "
              f"{xplay.ANSWERS[level]!r}")
        check(riddle.get_caret_offset() == 0, f"riddle {level + 1} read from its top line")
        # Riddle 12 too, opened straight after riddle 11 on a picture that had the focus.
        wait_for(f"the focus event for riddle {level + 1}'s picture",
                 lambda: focus_events() > focused)
        print(f"riddle {level + 1}: top line {top} -> {letter}", flush=True)
        focused = focus_events()
        press_key(x, puzzle, letter)
        if level == 10:
            continue
        the_map = wait_for(f"the map after riddle {level + 1}", lambda: showing_frame(app, "Map"))
        board = child(the_map, Atspi.Role.IMAGE, "Board")
        summary = wait_for(f"the board's words to count {level + 1} solved",
                           lambda: lines_of(board)[0].startswith(
                               f"{level + 1} of 12 squares solved") and lines_of(board)[0])
        print(f"  map: {summary}", flush=True)
        only_on_view(app, f"map after riddle {level + 1}")
        wait_for(f"the announcement that square {level + 1} is solved",
                 lambda: any(a.startswith(f"Square {level + 1} solved")
                             for a in events.announcements()))
    check("The code reads: Power is restored." in lines_of(board)[0],
          "the whole code read on the map")
    changes = events.count("object:text-changed", Atspi.Role.IMAGE, "Board")
    check(changes >= 11, f"text-changed events for the board after the results ({changes})")

    press_key(x, the_map, "space")
    finale = wait_for("the finale frame", lambda: showing_frame(app, "Finale"))
    print(tree(finale), flush=True)
    only_on_view(app, "finale")
    picture = child(finale, Atspi.Role.IMAGE, "Finale")
    check(lines_of(picture)[0].strip() == "Well done!",
          f"the finale reads Well done! ({lines_of(picture)[0]!r})")
    press_key(x, finale, "space")
    player.wait_exit(0)
    print(f"announcements heard: {len(events.announcements())}", flush=True)
