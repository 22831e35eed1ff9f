"""Wayland compositors in a private X server, the desktops the game is played on: weston, mutter
(GNOME), kwin (KDE Plasma) and sway, each on its X11 or nested back end, in a session of its own
(runtime folder, home, session bus), its output one window of the X server.

The X server, its pixels, keys by physical key code, the pointer and every bounded wait are
xplay's; here is what is each compositor's: starting it, finding its output window, moving
its pointer, and starting Wayland clients of it; and `CompositorView`, the game's windows as
xplay's Player sees them in the output's pixels.

    with Weston(layout="us") as weston:
        game = WaylandClient(binary, weston)
        weston.picture()    # the output, 1024x768, whatever is on the X screen around it
        weston.key(36)      # the physical Return key
"""
import os
import shutil
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from game_case import xplay  # noqa: E402

OUTPUT = (1024, 768)
FIRST_WINDOW_DEADLINE = xplay.STARTUP_DEADLINE
SHIFTS = (-2, -1, 0, 1, 2)  # pixels a title may sit off its reference drawing
CARD_COLOURS = ((0, 0, 255), (0, 0, 128), (0, 255, 0), (0, 128, 0))  # the title card's stages


class Compositor:
    """A compositor started inside a private Xvfb, on a socket of its own in a runtime folder
    of its own. The keyboard layout is set before it starts, so it takes it. Subclasses give
    the command, and where the title bar and its buttons are (`TITLE_STRIP`, `CLOSE`,
    `MAXIMISE`: from the client area's top-left; None where there is none)."""

    NAME = "compositor"
    PROGRAM = None
    TITLE_STRIP = CLOSE = MAXIMISE = None
    OWNER = None  # the user it runs as, where it refuses root

    def __init__(self, layout="us", socket_name=None):
        if not shutil.which(self.PROGRAM):
            raise xplay.Failure(f"{self.PROGRAM} is not installed "
                                "(scripts/install-deps installs it)")
        self.process = None
        self.server = xplay.XServer(size=(OUTPUT[0] + 64, OUTPUT[1] + 64))
        try:
            self.server.set_layout(layout)
            self.x = self.server.display
            self.scratch = self.server.scratch
            os.chmod(self.scratch, 0o755)
            self.runtime = os.path.join(self.scratch, f"{self.NAME}-runtime")
            self.home = os.path.join(self.scratch, f"{self.NAME}-home")
            for folder in (self.runtime, self.home):
                os.mkdir(folder, 0o700)
                if self.OWNER is not None:
                    os.chown(folder, self.OWNER, self.OWNER)
            self.socket = socket_name or f"ormel-{os.getpid()}"
            self.log_path = os.path.join(self.scratch, f"{self.NAME}.log")
            self._start()
        except BaseException:
            self.stop()
            raise

    def command(self):
        raise NotImplementedError

    def environment(self):
        """The X server's environment, with this compositor's own runtime folder and home."""
        return dict(self.server.environment(), XDG_RUNTIME_DIR=self.runtime, HOME=self.home,
                    XDG_CONFIG_HOME=os.path.join(self.home, ".config"))

    def in_session(self, command):
        """A command with a session bus of its own, as a desktop session has."""
        environment = self.environment()
        del environment["DBUS_SESSION_BUS_ADDRESS"]
        return ["dbus-run-session", "--", *command], environment

    def _start(self):
        command, environment = self.command()
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log, start_new_session=True)
        xplay.poll(self._listening, f"{self.NAME} to listen on its socket",
                   FIRST_WINDOW_DEADLINE, seen=self.said)
        self.output = xplay.poll(self._output_window,
                                 f"{self.NAME}'s output: one visible {OUTPUT[0]}x{OUTPUT[1]} "
                                 "window", FIRST_WINDOW_DEADLINE, seen=self.x.windows)
        self._ready()

    def _ready(self):
        """The pointer rests in the output's bottom-right corner, on the desktop, away from
        where any window opens."""
        self.move(OUTPUT[0] - 24, OUTPUT[1] - 24)

    def _listening(self):
        if self.process.poll() is not None:
            raise xplay.Failure(f"{self.NAME} ended with status {self.process.returncode}: "
                                f"{self.said()}")
        try:
            with socket.socket(socket.AF_UNIX) as probe:
                probe.connect(os.path.join(self.runtime, self.socket))
            return True
        except OSError:
            return False

    def _output_window(self):
        windows = [w for w in self.x.windows() if (w.width, w.height) == OUTPUT]
        return windows[0] if len(windows) == 1 else None

    def said(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-2000:]

    def running(self):
        if self.process.poll() is not None:
            raise xplay.Failure(f"{self.NAME} ended with status {self.process.returncode}: "
                                f"{self.said()}")

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            # The session bus and whatever the compositor started go with it.
            try:
                os.killpg(self.process.pid, 15)
            except ProcessLookupError:
                pass
        xplay.end_process(self.process)
        self.server.stop()

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()

    # Points are places of the output.

    def picture(self, x=0, y=0, width=OUTPUT[0], height=OUTPUT[1]):
        return self.x.picture(self.output.x + x, self.output.y + y, width, height)

    def save_png(self, path):
        """The output as a PNG file, for a look at a failure."""
        with open(path, "wb") as out:
            out.write(self.picture().png())

    def key(self, keycode):
        """The physical key with that X key code (evdev's numbering plus 8), pressed and
        released: what it types is the layout's business."""
        self.x.keycode_press(keycode)

    def move(self, x, y):
        self.x.move_pointer(self.output.x + x, self.output.y + y)

    def click(self, x, y, times=1):
        """Presses and releases of the left button at a place of the output."""
        self.move(x, y)
        for _ in range(times):
            self.x.click(self.output.x + x, self.output.y + y)

    def close(self, window):
        """The title bar's close button of a game window (an xplay Window)."""
        self.click(window.x - self.output.x + self.CLOSE[0],
                   window.y - self.output.y + self.CLOSE[1])

    def maximise(self, window):
        """The title bar's maximise button of a game window."""
        self.click(window.x - self.output.x + self.MAXIMISE[0],
                   window.y - self.output.y + self.MAXIMISE[1])

    def client_environment(self, home):
        """A Wayland client's environment: this compositor's socket and runtime folder, Qt's
        Wayland platform, no DISPLAY (it cannot reach the X server at all), a home of its own."""
        environment = dict(self.server.environment(), XDG_RUNTIME_DIR=self.runtime,
                           WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland", HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        del environment["DISPLAY"]
        return environment


QT_TITLE_BAR = dict(TITLE_STRIP=(100, -26, 440, 22), CLOSE=(640 - 14, -15),
                    MAXIMISE=(640 - 37, -15))


class Weston(Compositor):
    """weston 10 with its X11 back end. `desktop`: its desktop shell as configured by default,
    with its panel, instead of none (--no-config)."""

    NAME = PROGRAM = "weston"
    TITLE_STRIP, CLOSE, MAXIMISE = (QT_TITLE_BAR[k] for k in ("TITLE_STRIP", "CLOSE", "MAXIMISE"))

    def __init__(self, layout="us", desktop=False, socket_name=None):
        self.desktop = desktop
        super().__init__(layout, socket_name)

    def command(self):
        return (["weston", "--backend=x11-backend.so", "--use-pixman",
                 *([] if self.desktop else ["--no-config"]), f"--socket={self.socket}",
                 f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--idle-time=0"],
                self.environment())

    def _ready(self):
        xplay.poll(lambda: self.picture(0, 0, 8, 8).pixel(4, 4) != xplay.BLACK,
                   "weston's desktop to be drawn", FIRST_WINDOW_DEADLINE,
                   seen=lambda: self.picture(0, 0, 8, 8).pixel(4, 4))
        # Weston moves its pointer by the X pointer's steps, not to its place: both meet in the
        # output's top-left corner, where weston stops its pointer.
        self.move(OUTPUT[0] - 1, OUTPUT[1] - 1)
        self.move(0, 0)
        self.pointer_to(OUTPUT[0] - 24, OUTPUT[1] - 24)

    def pointer_to(self, x, y):
        """Moves the pointer and waits for weston to draw it there."""
        if getattr(self, "pointer", None) == (x, y):
            return
        self.pointer = (x, y)
        before = self.picture(x, y, 8, 8).rgb
        self.move(x, y)
        xplay.poll(lambda: self.picture(x, y, 8, 8).rgb != before,
                   f"weston to draw its pointer at ({x},{y})")

    def click(self, x, y, times=1):
        """Once weston shows its pointer there."""
        self.pointer_to(x, y)
        for _ in range(times):
            self.x.click(self.output.x + x, self.output.y + y)


class Mutter(Compositor):
    """mutter 43 nested (GNOME's compositor, without the shell), Wayland only: with Xwayland
    it would take display numbers of the machine's. Qt draws the title bar."""

    NAME = PROGRAM = "mutter"
    TITLE_STRIP, CLOSE, MAXIMISE = (QT_TITLE_BAR[k] for k in ("TITLE_STRIP", "CLOSE", "MAXIMISE"))

    def command(self):
        command, environment = self.in_session(
            ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", self.socket])
        environment["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{OUTPUT[0]}x{OUTPUT[1]}"
        return command, environment


class KWin(Compositor):
    """kwin_wayland 5.27 (KDE Plasma's compositor) on its X11 back end, drawing with QPainter.
    Debian's binary carries a file capability an unprivileged container cannot grant (exec
    fails); a copy without it runs. kwin draws the title bar."""

    NAME, PROGRAM = "kwin", "kwin_wayland"
    TITLE_STRIP, CLOSE = (100, -30, 440, 24), (621, -19)

    def maximise(self, window):
        """A double click on the title bar, kwin's way to maximise (Breeze shows no button
        on a window of one size)."""
        self.click(window.x - self.output.x + 320, window.y - self.output.y - 19, times=2)

    def command(self):
        binary = os.path.join(self.scratch, "kwin_wayland")
        shutil.copy(shutil.which(self.PROGRAM), binary)  # the file's contents, not its xattrs
        command, environment = self.in_session(
            [binary, "--x11-display", self.server.name, "--socket", self.socket,
             "--width", str(OUTPUT[0]), "--height", str(OUTPUT[1])])
        environment["KWIN_COMPOSE"] = "Q"
        return command, environment


class Sway(Compositor):
    """sway 1.7 (wlroots) on its X11 back end, drawing with pixman, as user nobody: it refuses
    to run as root. No Xwayland (it would take display numbers of the machine's). sway draws
    the title bar; a window whose smallest and largest sizes are one floats."""

    NAME = PROGRAM = "sway"
    OWNER = 65534
    TITLE_STRIP = (0, -24, 400, 20)
    CONFIG = "xwayland disable\noutput * bg #404040 solid_color\n"

    def command(self):
        config = os.path.join(self.home, "config")
        with open(config, "w") as out:
            out.write(self.CONFIG)
        environment = dict(self.environment(), WLR_BACKENDS="x11", WLR_RENDERER="pixman",
                           WLR_X11_OUTPUTS="1", WAYLAND_DISPLAY=self.socket)
        return ["setpriv", f"--reuid={self.OWNER}", f"--regid={self.OWNER}", "--clear-groups",
                "sway", "-c", config], environment

    def _listening(self):
        # sway names its socket itself (wayland-N): the one in its runtime folder is ours.
        if self.process.poll() is not None:
            raise xplay.Failure(f"sway ended with status {self.process.returncode}: "
                                f"{self.said()}")
        sockets = [name for name in os.listdir(self.runtime)
                   if name.startswith("wayland-") and not name.endswith(".lock")]
        if len(sockets) != 1:
            return False
        self.socket = sockets[0]
        return super()._listening()


    def ask(self, command):
        """A command over sway's IPC socket, as its key bindings would give it."""
        sockets = [name for name in os.listdir(self.runtime) if name.startswith("sway-ipc.")]
        if len(sockets) != 1:
            raise xplay.Failure(f"no one IPC socket of sway's in its runtime folder: {sockets}")
        result = subprocess.run(["swaymsg", "-s", os.path.join(self.runtime, sockets[0]),
                                 command], capture_output=True, text=True, timeout=10)
        if result.returncode:
            raise xplay.Failure(f"swaymsg {command}: {result.stdout} {result.stderr}")

    def close(self, window):
        """sway has no buttons: it closes the focused window on its close command."""
        self.ask("kill")

    def maximise(self, window):
        """sway does not maximise: it makes the focused window full-screen."""
        self.ask("fullscreen enable")


class CompositorView:
    """The game's windows as xplay's Player sees them in a compositor's output: a client area
    of a screen's background colour, aqua or pink, of exactly the window's size, with the other
    colour inside it or nowhere (else two windows show). Its title is read from the title
    bar's pixels: each title a case expects is first shown by title_card, a bare window in the
    same compositor, and its title bar is the reference (learn_titles). The keyboard focus is
    the compositor's to give: a player clicks nothing for it."""

    focus_by_hand = False

    def __init__(self, compositor):
        self.compositor = compositor
        self.titles = {}  # title: the pixels of its title bar, as drawn first and later

    def windows(self):
        self.compositor.running()
        picture = self.compositor.picture()
        boxes = [picture.box_of(colour) for colour in (xplay.AQUA, xplay.PINK)]
        whole = [box for box in boxes if box and box[2:] == xplay.WINDOW_SIZE]
        if not whole:
            return []
        x, y, width, height = whole[0]
        shown = [whole[0]] + [box for box in boxes if box and not (
            x <= box[0] and box[0] + box[2] <= x + width and
            y <= box[1] and box[1] + box[3] <= y + height)]
        ox, oy = self.compositor.output.x, self.compositor.output.y
        return [xplay.Window(0, ox + bx, oy + by, bw, bh, self._title(picture, (bx, by)), None)
                for bx, by, bw, bh in shown]

    def picture(self, x, y, width, height):
        return self.compositor.x.picture(x, y, width, height)

    def title(self, window):
        picture = self.compositor.picture()
        return self._title(picture, (window.x - self.compositor.output.x,
                                     window.y - self.compositor.output.y))

    def _title(self, picture, origin):
        # Qt draws a title a pixel or two off from one drawing to the next (it measures the
        # text with one font and draws it with another), and a compositor may have it drawn
        # again before the card's is taken: the title may sit that much off the reference.
        strips = [self._strip(picture, (origin[0] + dx, origin[1] + dy))
                  for dx in SHIFTS for dy in SHIFTS]
        for title, drawings in self.titles.items():
            if any(strip in drawings for strip in strips):
                return title
        return ""

    def _strip(self, picture, origin):
        x, y, width, height = self.compositor.TITLE_STRIP
        if origin[1] + y < 0:
            return None
        return picture.crop(origin[0] + x, origin[1] + y, width, height).rgb

    def learn_titles(self, card_binary, titles):
        """Shows each title on a title card and keeps its title bar's pixels. The card turns
        navy once the compositor has made it active; a key then has it show the title, drawn
        for the first time, in green at 640x480; another key, drawn again (Qt draws it a pixel
        or two off then), in dark green at 640x478. The title changes only once the card is
        active and mapped, so no drawing of the compositor's making comes in between."""
        for title in titles:
            card = WaylandClient(card_binary, self.compositor, [title])
            try:
                xplay.poll(lambda: self._box((0, 0, 128), (640, 480)),
                           f"the title card '{title}' to be active", FIRST_WINDOW_DEADLINE,
                           seen=card.said)
                drawings = []
                for colour, size in (((0, 255, 0), (640, 480)), ((0, 128, 0), (640, 478))):
                    self.compositor.key(65)  # space: on to the next drawing
                    box = xplay.poll(lambda: self._box(colour, size),
                                     f"the title card '{title}' to show {colour}",
                                     seen=card.said)
                    drawings.append(self._strip(self.compositor.picture(), box[:2]))
            finally:
                card.stop()
            xplay.poll(lambda: not any(self._box(colour) for colour in CARD_COLOURS),
                       f"the title card '{title}' to go")
            self.titles[title] = drawings
        for a in titles:
            for b in titles:
                if a != b and any(d in self.titles[b] for d in self.titles[a]):
                    raise xplay.Failure(f"the titles '{a}' and '{b}' look alike in the title bar")
        for title in titles:
            if self.titles[title][0] == self._strip(self.compositor.picture(), (0, 100)):
                raise xplay.Failure(f"the title '{title}' left no mark in the title bar")

    def _box(self, colour, size=None):
        box = self.compositor.picture().box_of(colour)
        return box if box and (size is None or box[2:] == size) else None


class WaylandClient(xplay.Game):
    """A program started as a Wayland client of a compositor, pinned there as xplay's Game is
    pinned to its X server: its status, output and stopping are Game's."""

    PINNED = ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")

    def __init__(self, binary, compositor, arguments=()):
        self.compositor = compositor
        super().__init__(binary, compositor.server, arguments)

    def pin(self, environment, server):
        environment.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.compositor.socket,
                           XDG_RUNTIME_DIR=self.compositor.runtime)
        environment.pop("DISPLAY", None)
