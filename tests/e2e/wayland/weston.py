"""Weston's X11 back end in a private X server: the compositor the Wayland cases play in.

The X server, its pixels, keys by physical key code, the pointer and every bounded wait are
xplay's; here is only what is weston's: starting it inside the server, finding its output
window, bringing its pointer to where the X pointer is, and starting Wayland clients of it.

    with Weston(layout="us") as weston:
        game = WaylandClient(binary, weston)
        weston.picture()    # weston's output, 1024x768, whatever is on the X screen around it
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


class Weston:
    """weston --backend=x11-backend.so in a private Xvfb, on a socket of its own in a runtime
    folder of its own. The keyboard layout is set before weston starts, so weston takes it."""

    def __init__(self, layout="us", socket_name=None):
        if not shutil.which("weston"):
            raise xplay.Failure("weston is not installed (scripts/install-deps installs it)")
        self.process = None
        self.server = xplay.XServer(size=(OUTPUT[0] + 64, OUTPUT[1] + 64))
        try:
            self.server.set_layout(layout)
            self.x = self.server.display
            self.scratch = self.server.scratch
            self.runtime = os.path.join(self.scratch, "weston-runtime")
            os.mkdir(self.runtime, 0o700)
            self.socket = socket_name or f"ormel-{os.getpid()}"
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        self.log_path = os.path.join(self.scratch, "weston.log")
        environment = dict(self.server.environment(), XDG_RUNTIME_DIR=self.runtime)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
                 f"--socket={self.socket}", f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}",
                 "--idle-time=0"],
                env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        xplay.poll(self._listening, "weston to listen on its socket", FIRST_WINDOW_DEADLINE,
                   seen=self.said)
        self.output = xplay.poll(self._output_window,
                                 f"weston's output: one visible {OUTPUT[0]}x{OUTPUT[1]} window",
                                 FIRST_WINDOW_DEADLINE, seen=self.x.windows)
        xplay.poll(lambda: self.picture(0, 0, 8, 8).pixel(4, 4) != xplay.BLACK,
                   "weston's desktop to be drawn", FIRST_WINDOW_DEADLINE,
                   seen=lambda: self.picture(0, 0, 8, 8).pixel(4, 4))
        # Weston moves its pointer by the X pointer's steps, not to its place: both meet in the
        # output's top-left corner, where weston stops its pointer. Then the pointer rests in
        # the bottom-right corner, on the desktop, away from where any window opens.
        self.move(OUTPUT[0] - 1, OUTPUT[1] - 1)
        self.move(0, 0)
        self.pointer_to(OUTPUT[0] - 24, OUTPUT[1] - 24)

    def _listening(self):
        if self.process.poll() is not None:
            raise xplay.Failure(f"weston ended with status {self.process.returncode}: "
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

    def stop(self):
        xplay.end_process(self.process)
        self.server.stop()

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()

    # Points are places of weston's output.

    def picture(self, x=0, y=0, width=OUTPUT[0], height=OUTPUT[1]):
        return self.x.picture(self.output.x + x, self.output.y + y, width, height)

    def save_png(self, path):
        """Weston's output as a PNG file, for a look at a failure."""
        with open(path, "wb") as out:
            out.write(self.picture().png())

    def key(self, keycode):
        """The physical key with that X key code (evdev's numbering plus 8), pressed and
        released: what it types is the layout's business."""
        self.x.keycode_press(keycode)

    def move(self, x, y):
        self.x.move_pointer(self.output.x + x, self.output.y + y)

    def pointer_to(self, x, y):
        """Moves the pointer and waits for weston to draw it there."""
        before = self.picture(x, y, 8, 8).rgb
        self.move(x, y)
        xplay.poll(lambda: self.picture(x, y, 8, 8).rgb != before,
                   f"weston to draw its pointer at ({x},{y})")

    def click(self, x, y):
        """A press and a release of the left button at a place of weston's output, once weston
        shows its pointer there."""
        self.pointer_to(x, y)
        self.x.click(self.output.x + x, self.output.y + y)

    def client_environment(self, home):
        """A Wayland client's environment: this weston's socket and runtime folder, Qt's
        Wayland platform, no DISPLAY (it cannot reach the X server at all), a home of its own."""
        environment = dict(self.server.environment(), XDG_RUNTIME_DIR=self.runtime,
                           WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland", HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        del environment["DISPLAY"]
        return environment


class WaylandClient(xplay.Game):
    """A program started as a Wayland client of weston, pinned there as xplay's Game is pinned
    to its X server: its status, output and stopping are Game's."""

    PINNED = ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")

    def __init__(self, binary, weston, arguments=()):
        self.weston = weston
        super().__init__(binary, weston.server, arguments)

    def pin(self, environment, server):
        environment.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.weston.socket,
                           XDG_RUNTIME_DIR=self.weston.runtime)
        environment.pop("DISPLAY", None)
