"""A private Xvfb with weston's X11 back end in it: the compositor the Wayland tests play in.

Plain and small on purpose: an X server, weston's output window, its pixels, and a player's
keys and pointer through XTEST (physical key codes, as a keyboard sends them). Every wait polls
a condition up to a deadline and raises Failure naming what it awaited; nothing sleeps blindly.
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

POLL = 0.03
DEADLINE = float(os.environ.get("E2E_DEADLINE", "10"))
OUTPUT_W, OUTPUT_H = 1024, 768


class Failure(Exception):
    pass


# A test ended from outside (CTest's timeout) still takes its servers down on the way out.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))


def poll(what, condition, deadline=None, explain=None):
    """Runs condition until it returns a true value, which is returned, or raises Failure."""
    limit = time.monotonic() + (deadline or DEADLINE)
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > limit:
            seen = f" (seen: {explain()})" if explain else ""
            raise Failure(f"gave up after {deadline or DEADLINE}s waiting for: {what}{seen}")
        time.sleep(POLL)


# --- Xlib and XTEST through ctypes ------------------------------------------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p), ("add_pixel", ctypes.c_void_p)]


_x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.POINTER(XImage)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF


class Picture:
    """A rectangle of the X screen, 24-bit, read once: pixel(x, y) -> (r, g, b)."""

    def __init__(self, display, x, y, w, h):
        image = _x11.XGetImage(display, _x11.XDefaultRootWindow(display), x, y, w, h,
                               ALL_PLANES, ZPIXMAP)
        if not image:
            raise Failure(f"XGetImage of {w}x{h}+{x}+{y} failed")
        img = image.contents
        self.w, self.h, self.stride = w, h, img.bytes_per_line
        self.data = ctypes.string_at(img.data, img.bytes_per_line * h)
        img.destroy_image(ctypes.cast(image, ctypes.c_void_p))

    def pixel(self, x, y):
        i = y * self.stride + x * 4  # 32 bits a pixel, little-endian BGRX
        return (self.data[i + 2], self.data[i + 1], self.data[i])

    def box_of(self, rgb):
        """The smallest rectangle (x, y, w, h) holding every pixel of that colour, or None."""
        if self.stride != self.w * 4:
            raise Failure(f"unexpected row stride {self.stride} for width {self.w}")
        masks = []
        for offset, value in ((2, rgb[0]), (1, rgb[1]), (0, rgb[2])):
            table = bytes(1 if i == value else 0 for i in range(256))
            masks.append(int.from_bytes(self.data[offset::4].translate(table), "big"))
        hits = masks[0] & masks[1] & masks[2]
        if not hits:
            return None
        flags = hits.to_bytes(self.w * self.h, "big")
        first, last = flags.find(1), flags.rfind(1)
        x0, y0, x1, y1 = first % self.w, first // self.w, last % self.w, last // self.w
        return (x0, y0, x1 - x0 + 1, y1 - y0 + 1)

    def rows(self, x0, y0, x1, y1):
        """The raw bytes of a sub-rectangle, for exact comparison."""
        return b"".join(self.data[y * self.stride + x0 * 4: y * self.stride + x1 * 4]
                        for y in range(y0, y1))


class Session:
    """Xvfb, weston inside it, and the game started in weston."""

    def __init__(self, layout="us", socket_name=None):
        for tool in ("Xvfb", "weston", "setxkbmap"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (scripts/install-deps installs it)")
        self.tmp = tempfile.mkdtemp(prefix="ormel-wayland.")
        self.runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.processes = []
        self.display = None
        self.socket = socket_name or f"ormel-{os.getpid()}"
        self._start_x()
        subprocess.run(["setxkbmap", "-display", self.x_name, "-layout", layout], check=True)
        self._start_weston()

    # --- servers ---

    def _start_x(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.tmp, "xvfb.log"), "w")
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 f"{OUTPUT_W + 64}x{OUTPUT_H + 64}x24", "-dpi", "96",
                                 "-noreset", "-nolisten", "tcp"],
                                pass_fds=(write_end,), stdout=log, stderr=log)
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number.isdigit():
            raise Failure(f"Xvfb reported no display: {open(log.name).read()}")
        self.x_name = f":{number.decode()}"
        self.display = poll(f"Xvfb on {self.x_name} to accept clients",
                            lambda: _x11.XOpenDisplay(self.x_name.encode()))

    def _start_weston(self):
        env = dict(os.environ, DISPLAY=self.x_name, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        log = open(os.path.join(self.tmp, "weston.log"), "w")
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
             f"--socket={self.socket}", f"--width={OUTPUT_W}", f"--height={OUTPUT_H}",
             "--idle-time=0"], env=env, stdout=log, stderr=log)
        self.processes.append(self.weston)
        path = os.path.join(self.runtime, self.socket)

        def answers():
            if self.weston.poll() is not None:
                raise Failure(f"weston ended: {open(log.name).read()[-2000:]}")
            try:
                with socket.socket(socket.AF_UNIX) as s:
                    s.connect(path)
                return True
            except OSError:
                return False
        poll("weston to listen on its socket", answers, deadline=30)
        poll("weston's desktop to be drawn", lambda: self.picture(0, 0, 8, 8).pixel(4, 4) != (0, 0, 0),
             deadline=30)
        # Weston's output window sits at the X screen's origin, and weston moves its pointer by
        # the X pointer's steps, not to its place: both meet in the top-left corner, where
        # weston stops its pointer. Then the pointer rests in the bottom-right corner, on the
        # desktop, away from where any window opens.
        self.move(OUTPUT_W - 1, OUTPUT_H - 1)
        self.move(0, 0)
        self.pointer_to(OUTPUT_W - 24, OUTPUT_H - 24)

    def close(self):
        if self.display:
            _x11.XCloseDisplay(self.display)
            self.display = None
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- clients ---

    def client_env(self, **extra):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                   QT_QPA_PLATFORM="wayland", HOME=os.path.join(self.tmp, "home"),
                   XDG_CONFIG_HOME=os.path.join(self.tmp, "home", ".config"))
        env.pop("DISPLAY", None)  # a Wayland client only: it cannot reach the X server at all
        env.update(extra)
        return env

    def start(self, argv, name, **extra):
        err = open(os.path.join(self.tmp, f"{name}.err"), "w")
        process = subprocess.Popen(argv, env=self.client_env(**extra), stdout=err, stderr=err)
        process.log = err.name
        self.processes.append(process)
        return process

    # --- eyes and hands ---

    def picture(self, x=0, y=0, w=OUTPUT_W, h=OUTPUT_H):
        return Picture(self.display, x, y, w, h)

    def save_png(self, path):
        """Weston's output as a PNG file, for a look at a failure."""
        subprocess.run(["import", "-display", self.x_name, "-window", "root", "-crop",
                        f"{OUTPUT_W}x{OUTPUT_H}+0+0", path], check=False)

    def key(self, keycode):
        """One physical key: pressed, then released."""
        for down in (True, False):
            _xtst.XTestFakeKeyEvent(self.display, keycode, down, 0)
        _x11.XSync(self.display, 0)

    def move(self, x, y):
        _xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        _x11.XSync(self.display, 0)

    def pointer_to(self, x, y):
        """Moves the pointer and waits for weston to draw it there."""
        before = self.picture(x, y, 8, 8).data
        self.move(x, y)
        poll(f"weston to draw its pointer at ({x},{y})", lambda: self.picture(x, y, 8, 8).data != before)

    def click(self, x, y):
        """A press and a release of the left button at a place of weston's output."""
        self.pointer_to(x, y)
        for down in (True, False):
            _xtst.XTestFakeButtonEvent(self.display, 1, down, 0)
        _x11.XSync(self.display, 0)
