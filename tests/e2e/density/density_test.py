#!/usr/bin/python3
"""The real game at one display density, read from the screen's device pixels.

    density_test.py <dark-ormel> <case>        one row of CASES
    density_test.py <dark-ormel> --screenshot <case> <png>   the map of that row, saved

Each run starts a private Xvfb, sets Xft.dpi with `xrdb -merge` and starts the game twice:
first at 96 pixels per inch with no scaling setting (the reference the texts are compared
with), then with the row's density and Qt setting. It plays welcome -> briefing -> map ->
puzzle -> map with real keys and clicks (xdotool) and checks, on the pixels XGetImage reads:
window size, every picture inside its window with equal margins, every one-pixel line of a
picture one and the same whole number of device pixels wide, the badge's bars and the map's
grid evenly spaced, and each text filling the same share of its picture as at 96.
Standard library only: libX11 through ctypes, xdotool and xrdb as programs.
"""

import ctypes
import ctypes.util
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CYAN = (128, 255, 255)
PINK = (255, 128, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DEADLINE = 20.0
STARTUP_DEADLINE = 40.0

# name: (Xft.dpi, environment, device pixels per inch the game should end up at)
CASES = {
    "xft72": (72, {}, 72),
    "xft96": (96, {}, 96),
    "xft120": (120, {}, 120),
    "xft144": (144, {}, 144),
    "xft192": (192, {}, 192),
    "scale1_25": (96, {"QT_SCALE_FACTOR": "1.25"}, 120),
    "scale1_5": (96, {"QT_SCALE_FACTOR": "1.5"}, 144),
    "scale1_75": (96, {"QT_SCALE_FACTOR": "1.75"}, 168),
    "scale2": (96, {"QT_SCALE_FACTOR": "2"}, 192),
    "noscale120": (120, {"QT_ENABLE_HIGHDPI_SCALING": "0"}, 120),
    "noscale144": (144, {"QT_ENABLE_HIGHDPI_SCALING": "0"}, 144),
}
QT_SETTINGS = ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
               "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_QPA_PLATFORM")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- what the game should show at a density --------------------------------------------

class Expected:
    """Window size, picture factor and margin in device pixels at a device density."""

    def __init__(self, device_ppi):
        self.factor = max(1, math.floor(device_ppi / 96 + 1e-6))   # device pixels per drawn pixel
        layout_ppi = max(96, device_ppi) / self.factor
        unit = math.floor(layout_ppi / 24)
        self.width = round(640 * max(96, device_ppi) / 96)
        self.height = round(480 * max(96, device_ppi) / 96)
        self.margin = 3 * unit * self.factor


# --- the X display, through libX11 -----------------------------------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Picture:
    """A grabbed window: rows of (r, g, b)."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def at(self, x, y):
        return self.rows[y][x]

    def row(self, y, x0=0, x1=None):
        return self.rows[y][x0:self.width if x1 is None else x1]

    def column(self, x, y0=0, y1=None):
        return [self.rows[y][x] for y in range(y0, self.height if y1 is None else y1)]

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in self.rows)
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))


class Display:
    def __init__(self, name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
        self.x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(name.encode())
        check(self.dpy, f"cannot open display {name}")

    def close(self):
        self.x.XCloseDisplay(self.dpy)

    def size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        ok = self.x.XGetGeometry(self.dpy, window, *(ctypes.byref(v) for v in
                                                       (root, x, y, w, h, border, depth)))
        return (w.value, h.value) if ok else None

    def grab(self, window):
        size = self.size(window)
        check(size, f"window {window:#x} is gone")
        w, h = size
        image = self.x.XGetImage(self.dpy, window, 0, 0, w, h, 0xFFFFFFFF, 2)
        check(image, f"XGetImage failed on window {window:#x}")
        im = image.contents
        check(im.bits_per_pixel == 32, "expected a 32-bit visual")
        data = ctypes.string_at(im.data, im.bytes_per_line * h)
        rows = []
        for y in range(h):
            line = data[y * im.bytes_per_line:y * im.bytes_per_line + 4 * w]
            rows.append(list(zip(line[2::4], line[1::4], line[0::4])))
        # XDestroyImage is a macro: free the pixels and the structure as it would.
        self.x.XFree(ctypes.c_void_p(im.data))
        self.x.XFree(image)
        return Picture(w, h, rows)


def poll(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.03)


# --- measuring ---------------------------------------------------------------------------

def runs(pixels):
    """[(colour, start, length)] of equal neighbours."""
    out = []
    for i, p in enumerate(pixels):
        if out and out[-1][0] == p:
            out[-1][2] += 1
        else:
            out.append([p, i, 1])
    return out


def picture_bounds(pic, background):
    """The box of everything that is not the window's background colour, scanned along the
    middle row and column: (left, top, right, bottom), right and bottom exclusive."""
    mid_row, mid_col = pic.row(pic.height // 2), pic.column(pic.width // 2)
    xs = [x for x, p in enumerate(mid_row) if p != background]
    ys = [y for y, p in enumerate(mid_col) if p != background]
    check(xs and ys, "no picture found")
    return xs[0], ys[0], xs[-1] + 1, ys[-1] + 1


def black_lines(pixels, longest):
    """The black runs no longer than longest (lines, not filled squares): [(start, width)]."""
    return [(s, n) for colour, s, n in runs(pixels) if colour == BLACK and n <= longest]


def ink_box(pic, left, top, right, bottom, inset, ink):
    """The box of the pixels inside a picture's frame that match ink()."""
    xs, ys = [], []
    for y in range(top + inset, bottom - inset):
        row = pic.rows[y]
        for x in range(left + inset, right - inset):
            if ink(row[x]):
                xs.append(x)
                ys.append(y)
    check(xs, "no text found in the picture")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def dark(p):
    return sum(p) < 384


def light(p):
    return sum(p) > 384


# --- the game ----------------------------------------------------------------------------

class Game:
    def __init__(self, binary, display, env):
        self.display = display
        environment = {k: v for k, v in os.environ.items() if k not in QT_SETTINGS}
        environment.update(env)
        environment["DISPLAY"] = display.name
        self.env = environment
        self.process = subprocess.Popen([binary], env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        return result.stdout.split()

    def visible(self):
        return [int(w) for w in self.xdotool("search", "--onlyvisible", "--name", "^Dark Ormel$")]

    def wait_window(self, what, other_than=(), deadline=DEADLINE):
        """The one visible game window that is none of other_than, once it is painted."""
        def found():
            windows = [w for w in self.visible() if w not in other_than]
            if len(windows) != 1:
                return None
            pic = self.display.x11.grab(windows[0])
            return (windows[0], pic) if pic.at(1, 1) in (CYAN, PINK) else None
        return poll(what, found, deadline)

    def key(self, window, name):
        # As a keyboard does: to the window that has the input focus, once it has it.
        poll(f"the focus on window {window:#x}",
             lambda: self.xdotool("getwindowfocus") == [str(window)])
        self.xdotool("key", name)

    def click(self, window, x, y):
        self.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def move(self, window, x, y):
        self.xdotool("mousemove", "--window", str(window), str(x), str(y))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class Server:
    def __init__(self, dpi):
        self.tmp = tempfile.mkdtemp(prefix="ormel-density.")
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "2560x1600x24", "-dpi", str(dpi),
             "-noreset", "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not start")
        self.name = ":" + number
        self.x11 = Display(self.name)

    def set_xft_dpi(self, dpi):
        # -noreset keeps the resource alive when xrdb disconnects.
        subprocess.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi: {dpi}\n", text=True,
                       env={**os.environ, "DISPLAY": self.name}, check=True)

    def stop(self):
        self.x11.close()
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


# --- one visit of the four screens -------------------------------------------------------

def visit(binary, server, env, expected, screenshot=None):
    """Plays welcome -> briefing -> map -> puzzle -> map and returns what was measured."""
    game = Game(binary, server, env)
    m = {}
    try:
        e = expected
        welcome, pic = game.wait_window("the welcome window", deadline=STARTUP_DEADLINE)
        check((pic.width, pic.height) == (e.width, e.height),
              f"welcome window is {pic.width}x{pic.height}, expected {e.width}x{e.height}")
        m["welcome"] = measure_welcome(pic, e)

        # Hover and click land on the panel under the pointer: Continue turns pink.
        px, py = m["welcome"]["continue_centre"]
        game.move(welcome, px, py)
        poll("the Continue panel to turn pink under the pointer",
             lambda: server.x11.grab(welcome).at(px, py) == PINK)
        game.click(welcome, px, py)
        briefing, pic = game.wait_window("the briefing window", other_than=(welcome,))
        check((pic.width, pic.height) == (e.width, e.height), "briefing window size")
        m["briefing"] = measure_briefing(pic, e)

        game.key(briefing, "Return")
        board, pic = game.wait_window("the map window", other_than=(welcome, briefing))
        check((pic.width, pic.height) == (e.width, e.height), "map window size")
        m["map"] = measure_map(pic, e)

        # A click in the middle of the picture opens the first riddle.
        game.click(board, pic.width // 2, pic.height // 2)
        puzzle, pic = game.wait_window("the puzzle window", other_than=(welcome, briefing, board))
        check((pic.width, pic.height) == (e.width, e.height), "puzzle window size")
        m["puzzle"] = measure_puzzle(pic, e)

        game.key(puzzle, "a")  # level 0's answer: the first square turns white with "Po"
        sx, sy = m["map"]["first_square_centre"]
        def solved():
            if board not in game.visible():
                return None
            grabbed = server.x11.grab(board)
            return grabbed if grabbed.at(sx, m["map"]["top"] + 3 * e.factor + 4) == WHITE else None
        pic = poll("the map with its first square solved", solved)
        m["fragment"] = measure_fragment(pic, e, m["map"])
        if screenshot:
            pic.save_png(screenshot)
    except Failure:
        err = game.process.stderr.read1(4000) if game.process.poll() is not None else b""
        if err:
            print(err.decode(errors="replace"), file=sys.stderr)
        raise
    finally:
        game.stop()
    return m


def check_inside(name, pic, e, bounds, background):
    left, top, right, bottom = bounds
    check(0 < left and 0 < top and right < pic.width and bottom < pic.height,
          f"{name} picture {bounds} is not inside its {pic.width}x{pic.height} window")
    check(abs(left - e.margin) <= 1 and abs(top - e.margin) <= 1,
          f"{name} picture starts at {left},{top}, expected the margin {e.margin}")
    check(abs((pic.width - right) - e.margin) <= 1,
          f"{name} picture's right margin is {pic.width - right}, expected {e.margin}")


def check_frame(name, pic, e, bounds):
    """The picture's one-pixel frame is factor device pixels wide on all four sides."""
    left, top, right, bottom = bounds
    # Three sevenths of the way: clear of the map's grid lines, which halve and third it.
    midy, midx = top + 3 * (bottom - top) // 7, left + 3 * (right - left) // 7
    for side, pixels in (("left", pic.row(midy, left, right)),
                         ("right", pic.row(midy, left, right)[::-1]),
                         ("top", pic.column(midx, top, bottom)),
                         ("bottom", pic.column(midx, top, bottom)[::-1])):
        first = runs(pixels)[0]
        check(first[0] == BLACK and first[2] == e.factor,
              f"{name} frame, {side}: {first[2]} device pixels of {first[0]}, expected {e.factor} black")


def measure_welcome(pic, e):
    m = {}
    # The badge: its frame starts one margin in. Its middle band lies between its two lines.
    x0 = e.margin
    column = pic.column(x0 + e.factor, e.margin)  # column 1: bars stand from column 2 on
    check(column[0] == BLACK, "the badge's frame is not where the margin says")
    lines = black_lines(column, 4 * e.factor)
    check(len(lines) >= 3, f"badge: expected frame and two band lines, found {lines}")
    check(all(w == e.factor for _, w in lines[:3]),
          f"badge's horizontal lines are {lines[:3]} wide, expected {e.factor}")
    y1, y2 = e.margin + lines[1][0], e.margin + lines[2][0]
    side = runs(pic.row(y1 + (y2 - y1) // 2, x0))
    badge_right = x0 + [s for c, s, n in side if c == CYAN][0]
    check(badge_right < pic.width, "badge runs out of the window")
    bars = black_lines(pic.row((y1 + y2) // 2, x0, badge_right), 4 * e.factor)
    widths = {w for _, w in bars}
    check(widths == {e.factor}, f"badge's bars and frame are {sorted(widths)} wide, expected {e.factor}")
    gaps = [b[0] - a[0] for a, b in zip(bars, bars[1:])]
    common = max(set(gaps), key=gaps.count)
    odd = [g for g in gaps if g != common]
    # Even comb: one spacing, but for the wider gap between the groups and the frames' own.
    check(len(odd) <= 3, f"badge's bars are not evenly spaced: {gaps}")
    m["bar_spacing"] = common
    m["bar_width"] = e.factor

    # The title: to the right of the badge, a white picture in a black frame.
    row = pic.row(e.margin + 2 * e.factor)
    title_left = [s for c, s, n in runs(row) if c == BLACK and s > badge_right][0]
    title_right = max(x for x, p in enumerate(row) if p == BLACK) + 1
    col = pic.column(title_left + 5 * e.factor, e.margin)
    title_bottom = e.margin + [s for c, s, n in runs(col) if c == CYAN][0]
    bounds = (title_left, e.margin, title_right, title_bottom)
    check(abs(pic.width - title_right - e.margin) <= 1,
          f"title ends {pic.width - title_right} from the right edge, expected {e.margin}")
    check_frame("title", pic, e, bounds)
    ink = ink_box(pic, *bounds, 2 * e.factor, dark)
    m["title_share"] = (ink[2] - ink[0]) / (title_right - title_left)

    # The Continue panel lies below the title, with the window's colour between them.
    below = runs(pic.column(pic.width // 2, title_bottom))
    check(below[0][0] == CYAN, "the first panel touches the title")
    panel_top = title_bottom + below[0][2]
    m["continue_centre"] = (pic.width // 2, panel_top + (title_bottom - e.margin) // 2)
    return m


def measure_briefing(pic, e):
    # Down the middle: the window's colour, then the text area until the colour comes back.
    column = runs(pic.column(pic.width // 2))
    top = column[1][1]
    bottom = next(s for c, s, n in column[1:] if c == CYAN)
    left, _, right, _ = picture_bounds(Picture(pic.width, 1, [pic.row(top + 3 * e.factor)]), CYAN)
    bounds = (left, top, right, bottom)
    check_inside("briefing", pic, e, bounds, CYAN)
    check_frame("briefing", pic, e, bounds)
    ink = ink_box(pic, *bounds, 2 * e.factor, dark)
    return {"text_width_share": (ink[2] - ink[0]) / (right - left),
            "text_height_share": (ink[3] - ink[1]) / (bottom - top)}


def measure_map(pic, e):
    bounds = picture_bounds(pic, CYAN)
    check_inside("map", pic, e, bounds, CYAN)
    check_frame("map", pic, e, bounds)
    left, top, right, bottom = bounds
    m = {"left": left, "top": top}
    grid = {}
    for axis, pixels, start in (("x", pic.row(top + (bottom - top) // 6, left, right), left),
                                ("y", pic.column(left + (right - left) // 8, top, bottom), top)):
        lines = black_lines(pixels, 4 * e.factor)
        widths = {w for _, w in lines}
        check(widths == {e.factor}, f"map lines across {axis} are {sorted(widths)} wide, expected {e.factor}")
        # Grid lines stand in the white gaps between squares: white on both sides.
        runs_ = runs(pixels)
        starts = [s for (c0, _, _), (c, s, n), (c1, _, _) in zip(runs_, runs_[1:], runs_[2:])
                  if c == BLACK and n <= 4 * e.factor and c0 == WHITE and c1 == WHITE]
        cells = [0] + starts
        steps = {b - a for a, b in zip(cells, cells[1:])}
        check(len(starts) == (3 if axis == "x" else 2) and len(steps) == 1,
              f"map grid across {axis} at {starts}: not evenly spaced ({sorted(steps)})")
        grid[axis] = steps.pop()
    m["grid"] = (grid["x"], grid["y"])
    m["first_square_centre"] = (left + grid["x"] // 2, top + grid["y"] // 2)
    check(pic.at(*m["first_square_centre"]) == PINK, "the first square is not pink")
    return m


def measure_puzzle(pic, e):
    bounds = picture_bounds(pic, PINK)
    check_inside("puzzle", pic, e, bounds, PINK)
    ink = ink_box(pic, *bounds, 2 * e.factor, light)
    left, top, right, bottom = bounds
    return {"text_width_share": (ink[2] - ink[0]) / (right - left),
            "text_height_share": (ink[3] - ink[1]) / (bottom - top)}


def measure_fragment(pic, e, board):
    gx, gy = board["grid"]
    left, top = board["left"], board["top"]
    ink = ink_box(pic, left, top, left + gx, top + gy, 3 * e.margin // 2, dark)
    return {"width_share": (ink[2] - ink[0]) / gx, "height_share": (ink[3] - ink[1]) / gy}


SHARES = [("welcome", "title_share"), ("briefing", "text_width_share"),
          ("briefing", "text_height_share"), ("puzzle", "text_width_share"),
          ("puzzle", "text_height_share"), ("fragment", "width_share"),
          ("fragment", "height_share")]


def run_case(binary, name, screenshot=None):
    xft, env, device_ppi = CASES[name]
    server = Server(xft)
    try:
        server.set_xft_dpi(96)
        reference = visit(binary, server, {}, Expected(96))
        server.set_xft_dpi(xft)
        expected = Expected(device_ppi)
        seen = visit(binary, server, env, expected, screenshot)
    finally:
        server.stop()
    for screen, key in SHARES:
        ratio = seen[screen][key] / reference[screen][key]
        check(abs(ratio - 1) <= 0.05, f"{screen} {key}: {seen[screen][key]:.3f} against "
              f"{reference[screen][key]:.3f} at 96 ({ratio:.3f})")
    print(f"{name}: window {expected.width}x{expected.height}, line width {expected.factor}, "
          f"badge bar spacing {seen['welcome']['bar_spacing']}, map grid {seen['map']['grid']}, "
          "text shares " + ", ".join(f"{seen[s][k] / reference[s][k]:.3f}" for s, k in SHARES))


def main(argv):
    if len(argv) >= 4 and argv[2] == "--screenshot":
        run_case(argv[1], argv[3], argv[4])
        return 0
    if len(argv) != 3 or argv[2] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run_case(argv[1], argv[2])
    except Failure as failure:
        print(f"FAIL {argv[2]}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
