"""Plays Dark Ormel in a private X server, as a player would, and watches what the screen shows.

Used by the end-to-end tests, scripts/take-screenshots and bench/run-bench. Standard library
only: the screen is read, and keys and the pointer are worked, through libX11 and libXtst (XTEST).

    with XServer(dpi=96) as server:
        game = Game(binary, server)
        player = Player(server, game)
        player.wait_screen("welcome")
        player.press("Return")

A binary named *.exe is the Windows game: Game starts it under Wine (WineGame, at the end).

Every wait polls its condition up to a deadline, then raises Failure naming what it awaited
and what it saw. Nothing here sleeps blindly.
"""

import array
import ctypes
import ctypes.util
import math
import os
import select
import shutil
import subprocess
import tempfile
import time
import zlib

# --- what the game shows ---------------------------------------------------------------------

AQUA = (128, 255, 255)
PINK = (255, 128, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FINALE_INKS = {"blue": (0, 0, 255), "green": (0, 128, 0), "red": (255, 0, 0)}

TITLE = "Dark Ormel"
WINDOW_SIZE = (640, 480)
PICTURE = (12, 12, 616, 456)   # x, y, width, height of the map's and the puzzle's picture

# The key that solves each level, as keysyms on a US layout. The answer to level 10 opens
# level 11's riddle at once, with no key pressed on the map.
ANSWERS = ("a", "t", "g", "c", "l", "v", "l", "s", "s", "c", "a", "p")

# The screen a window shows, told by the colours at a few points (window coordinates):
#   welcome  aqua background; aqua at (320,240), between its Continue and Clear panels
#   briefing aqua background; aqua at (320,258) and (320,330), between text area and panels
#   map      aqua margin around a picture covering (320,240), (320,258), (320,330)
#   riddle   pink margin around a black picture
#   finale   pink margin around a white picture
SIGNATURE = ((6, 240), (6, 6), (320, 240), (320, 258), (320, 330),
             (634, 240), (16, 16), (624, 16), (16, 464), (624, 464))
SCREENS = ("welcome", "briefing", "map", "riddle", "finale")


def screen_is(want, c):
    """Whether the colours c at the SIGNATURE points are those of screen want."""
    if want not in SCREENS:
        raise ValueError(f"no such screen: {want}")
    if len(c) != len(SIGNATURE):
        return False
    if want == "welcome":
        return c[0] == AQUA and c[1] == AQUA and c[2] == AQUA and c[3] != AQUA
    if want == "briefing":
        return (c[0] == AQUA and c[1] == AQUA and c[2] != AQUA and c[3] == AQUA
                and c[4] == AQUA)
    if want == "map":
        return (c[0] == AQUA and c[1] == AQUA and c[2] != AQUA and c[3] != AQUA
                and c[4] != AQUA)
    inside = BLACK if want == "riddle" else WHITE
    return c[0] == PINK and c[5] == PINK and all(colour == inside for colour in c[6:10])


def screen_of(colours):
    """The screen those SIGNATURE colours show, or None."""
    return next((name for name in SCREENS if screen_is(name, colours)), None)


# The map's squares, in reading order: two points inside each, away from the writing a
# cleared square carries.
SQUARE_POINTS = tuple(((12 + 154 * (n % 4) + 20, 12 + 152 * (n // 4) + 20),
                       (12 + 154 * (n % 4) + 130, 12 + 152 * (n // 4) + 128)) for n in range(12))
SQUARE_STATES = {PINK: "open", BLACK: "locked", WHITE: "cleared"}


def square_state(first, second):
    """A square's state from its two points: open, locked, cleared, '?' or the odd colour."""
    if first != second:
        return "?"
    return SQUARE_STATES.get(first, "%d,%d,%d" % first)


def board_is(states, solved, fresh=False):
    """The board after `solved` levels: those squares cleared, the next one open, none of the
    others cleared; on a fresh board all after the first open one locked."""
    for n, state in enumerate(states):
        if n < solved:
            ok = state == "cleared"
        elif n == solved:
            ok = state == "open"
        elif fresh:
            ok = state == "locked"
        else:
            ok = state in ("open", "locked")
        if not ok:
            return False
    return len(states) == 12


# --- bounded waits -----------------------------------------------------------------------------

DEADLINE = float(os.environ.get("XPLAY_DEADLINE", "10"))   # seconds for any one wait
STARTUP_DEADLINE = 30.0   # for the game's first window: Qt starting on a busy machine
POLL = 0.03
SETTLED = 0.15  # seconds a new screen's pixels stay the same before it counts as drawn


def end_process(process):
    """Asks a helper process to end, and makes sure it has within ten seconds."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Failure(AssertionError):
    """What was awaited did not happen, or what happened was wrong."""


def poll(condition, what, deadline=None, seen=None, every=POLL):
    """Calls condition until it returns something true, and returns that; after deadline
    seconds raises Failure naming what, with seen()'s account of the screen at that moment."""
    limit = DEADLINE if deadline is None else deadline
    end = time.monotonic() + limit
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            account = ""
            if seen is not None:
                try:
                    account = f" (seen: {seen()})"
                except Failure as failure:
                    account = f" (seen: {failure})"
            raise Failure(f"gave up after {limit:g}s waiting for: {what}{account}")
        time.sleep(every)


# --- the X display, through libX11 and libXtst -----------------------------------------------

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XKeyboardState(ctypes.Structure):
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_uint), ("bell_duration", ctypes.c_uint),
                ("led_mask", ctypes.c_ulong), ("global_auto_repeat", ctypes.c_int),
                ("auto_repeats", ctypes.c_ubyte * 32)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _XClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Errors such as BadWindow for a window that went away between two requests are expected
# while windows come and go: nothing is reported, the caller looks again.
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)

IS_VIEWABLE = 2
INPUT_OUTPUT = 1
MAP_NOTIFY, UNMAP_NOTIFY, CLIENT_MESSAGE = 19, 18, 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
ICONIC_STATE = 3   # WM_STATE and WM_CHANGE_STATE's iconic (minimised) state
MODIFIER_MASKS = {"Shift": 1 << 0, "Lock": 1 << 1, "Control": 1 << 2, "Mod1": 1 << 3,
                  "Mod2": 1 << 4, "Mod3": 1 << 5, "Mod4": 1 << 6, "Mod5": 1 << 7}


def _library(name, soname):
    try:
        return ctypes.CDLL(ctypes.util.find_library(name) or soname)
    except OSError as error:
        raise Failure(f"cannot load {soname} ({error}); scripts/install-deps installs it") \
            from error


def _bind(library, name, restype, *argtypes):
    function = getattr(library, name)
    function.restype = restype
    function.argtypes = list(argtypes)


_x11 = None
_xtst = None


def _libraries():
    global _x11, _xtst
    if _x11 is None:
        x11 = _library("X11", "libX11.so.6")
        xtst = _library("Xtst", "libXtst.so.6")
        vp, ul, i, ui, cp = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, \
            ctypes.c_char_p
        pi, pul = ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)
        _bind(x11, "XOpenDisplay", vp, cp)
        _bind(x11, "XCloseDisplay", i, vp)
        _bind(x11, "XSetErrorHandler", vp, _ERROR_HANDLER)
        _bind(x11, "XDefaultRootWindow", ul, vp)
        _bind(x11, "XQueryTree", i, vp, ul, pul, pul, ctypes.POINTER(ctypes.POINTER(ul)),
              ctypes.POINTER(ui))
        _bind(x11, "XGetWindowAttributes", i, vp, ul, ctypes.POINTER(_XWindowAttributes))
        _bind(x11, "XTranslateCoordinates", i, vp, ul, ul, i, i, pi, pi, pul)
        _bind(x11, "XInternAtom", ul, vp, cp, i)
        _bind(x11, "XGetAtomName", ctypes.c_void_p, vp, ul)
        _bind(x11, "XGetWindowProperty", i, vp, ul, ul, ctypes.c_long, ctypes.c_long, i, ul,
              pul, pi, pul, pul, ctypes.POINTER(ctypes.c_void_p))
        _bind(x11, "XChangeProperty", i, vp, ul, ul, ul, i, i, cp, i)
        _bind(x11, "XFree", i, vp)
        _bind(x11, "XGetImage", ctypes.POINTER(_XImage), vp, ul, i, i, ui, ui, ul, i)
        _bind(x11, "XDestroyImage", i, ctypes.POINTER(_XImage))
        _bind(x11, "XDisplayKeycodes", i, vp, pi, pi)
        _bind(x11, "XGetKeyboardMapping", ctypes.POINTER(ul), vp, ctypes.c_ubyte, i, pi)
        _bind(x11, "XStringToKeysym", ul, cp)
        _bind(x11, "XSendEvent", i, vp, ul, i, ctypes.c_long, ctypes.POINTER(_XEvent))
        _bind(x11, "XGetInputFocus", i, vp, pul, pi)
        _bind(x11, "XGetKeyboardControl", i, vp, ctypes.POINTER(_XKeyboardState))
        _bind(x11, "XQueryPointer", i, vp, ul, pul, pul, pi, pi, pi, pi, ctypes.POINTER(ui))
        _bind(x11, "XSelectInput", i, vp, ul, ctypes.c_long)
        _bind(x11, "XPending", i, vp)
        _bind(x11, "XNextEvent", i, vp, ctypes.POINTER(_XEvent))
        _bind(x11, "XSync", i, vp, i)
        _bind(x11, "XFlush", i, vp)
        _bind(x11, "XCreateSimpleWindow", ul, vp, ul, i, i, ui, ui, ui, ul, ul)
        _bind(x11, "XMapWindow", i, vp, ul)
        _bind(x11, "XDestroyWindow", i, vp, ul)
        _bind(xtst, "XTestFakeKeyEvent", i, vp, ui, i, ul)
        _bind(xtst, "XTestFakeButtonEvent", i, vp, ui, i, ul)
        _bind(xtst, "XTestFakeMotionEvent", i, vp, i, i, i, ul)
        x11.XSetErrorHandler(_ignore_errors)
        _x11, _xtst = x11, xtst
    return _x11, _xtst


class Window:
    """A visible top-level window: its id, its client area on the screen and its title. Under
    a window manager the id is that of the client window inside the manager's frame, and
    frame the id of the frame."""

    def __init__(self, id, x, y, width, height, title, frame):
        self.id, self.x, self.y, self.width, self.height = id, x, y, width, height
        self.title, self.frame = title, frame

    def __repr__(self):
        return f"0x{self.id:x} {self.width}x{self.height}+{self.x}+{self.y} '{self.title}'"


class Picture:
    """A rectangle of the screen, as R G B bytes row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def row(self, y, x0=0, x1=None):
        """The colours of row y from column x0 up to, not including, x1."""
        x1 = self.width if x1 is None else x1
        line = self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
        return list(zip(line[0::3], line[1::3], line[2::3]))

    def column(self, x, y0=0, y1=None):
        """The colours of column x from row y0 up to, not including, y1."""
        y1 = self.height if y1 is None else y1
        return [self.pixel(x, y) for y in range(y0, y1)]

    def count(self, colour):
        """How many pixels have exactly that colour."""
        words = bytearray(len(self.rgb) // 3 * 4)
        for channel in range(3):
            words[channel::4] = self.rgb[channel::3]
        return array.array("I", words).count(colour[0] | colour[1] << 8 | colour[2] << 16)

    def crop(self, x, y, width, height):
        """The part of the picture at x, y of that size, as a picture of its own."""
        stride = self.width * 3
        return Picture(width, height, b"".join(
            self.rgb[row * stride + x * 3:row * stride + (x + width) * 3]
            for row in range(y, y + height)))

    def box_of(self, colour):
        """The smallest box (x, y, width, height) holding every pixel of exactly that colour,
        or None where there is none."""
        hits = -1
        for channel in range(3):
            table = bytes(1 if value == colour[channel] else 0 for value in range(256))
            hits &= int.from_bytes(self.rgb[channel::3].translate(table), "big")
        if not hits:
            return None
        flags = hits.to_bytes(self.width * self.height, "big")
        y0, y1 = flags.find(1) // self.width, flags.rfind(1) // self.width
        rows = [flags[row * self.width:(row + 1) * self.width] for row in range(y0, y1 + 1)]
        x0 = min(row.find(1) for row in rows if 1 in row)
        x1 = max(row.rfind(1) for row in rows)
        return x0, y0, x1 - x0 + 1, y1 - y0 + 1

    def checksum(self):
        return zlib.crc32(self.rgb)

    def png(self):
        """The picture as a PNG file: 8-bit RGB, every row unfiltered."""
        def chunk(kind, body):
            return (len(body).to_bytes(4, "big") + kind + body
                    + zlib.crc32(kind + body).to_bytes(4, "big"))
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[row * stride:(row + 1) * stride]
                       for row in range(self.height))
        header = (self.width.to_bytes(4, "big") + self.height.to_bytes(4, "big")
                  + bytes((8, 2, 0, 0, 0)))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Display:
    """One connection to an X server: windows, pixels, keys, pointer, client messages."""

    def __init__(self, name):
        self.x11, self.xtst = _libraries()
        self.name = name
        self.dpy = self.x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise Failure(f"cannot open display {name}")
        self.root = self.x11.XDefaultRootWindow(self.dpy)
        self._atoms = {}

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None

    def sync(self):
        self.x11.XSync(self.dpy, 0)

    # Properties.

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x11.XInternAtom(self.dpy, name.encode(), 0)
        return self._atoms[name]

    def atom_name(self, atom):
        pointer = self.x11.XGetAtomName(self.dpy, atom)
        if not pointer:
            return f"atom {atom}"
        try:
            return ctypes.string_at(pointer).decode(errors="replace")
        finally:
            self.x11.XFree(pointer)

    def property(self, window, name):
        """A window property as (type name, values): bytes for format 8, else a list of
        numbers; (None, None) when the window has no such property."""
        kind, form = ctypes.c_ulong(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x11.XGetWindowProperty(self.dpy, window, self.atom(name), 0, 65536, 0, 0,
                                             ctypes.byref(kind), ctypes.byref(form),
                                             ctypes.byref(count), ctypes.byref(after),
                                             ctypes.byref(data))
        if status != 0 or not kind.value:
            if data.value:
                self.x11.XFree(data)
            return None, None
        try:
            if form.value == 8:
                values = ctypes.string_at(data, count.value)
            elif form.value == 16:
                values = list((ctypes.c_short * count.value).from_address(data.value))
            else:  # format 32 comes as C longs
                values = list((ctypes.c_ulong * count.value).from_address(data.value))
        finally:
            if data.value:
                self.x11.XFree(data)
        return self.atom_name(kind.value), values

    def set_text_property(self, window, name, text):
        """Replaces a window property with text, of type STRING."""
        data = text.encode("latin-1")
        self.x11.XChangeProperty(self.dpy, window, self.atom(name), self.atom("STRING"), 8,
                                 0, data, len(data))   # 0: PropModeReplace
        self.sync()

    def title(self, window):
        """_NET_WM_NAME, or WM_NAME where the window has none."""
        kind, value = self.property(window, "_NET_WM_NAME")
        if kind == "UTF8_STRING":
            return value.decode(errors="replace")
        kind, value = self.property(window, "WM_NAME")
        return value.decode("latin-1") if isinstance(value, bytes) else ""

    # Windows.

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        try:
            return [children[i] for i in range(count.value)]
        finally:
            if children:
                self.x11.XFree(children)

    def _attributes(self, window):
        attributes = _XWindowAttributes()
        if not self.x11.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
            return None
        return attributes

    def _client(self, window, depth=3):
        """The client inside a window manager's frame: the window carrying WM_STATE."""
        if self.property(window, "WM_STATE")[0] is not None:
            return window
        if depth:
            for child in self.children(window):
                found = self._client(child, depth - 1)
                if found:
                    return found
        return None

    def origin(self, window):
        """Where the inside of a window is on the screen."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.dpy, window, self.root, 0, 0, ctypes.byref(x),
                                       ctypes.byref(y), ctypes.byref(child))
        return x.value, y.value

    def windows(self):
        """The viewable top-level windows, bottom to top; not a window manager's own window
        that tells it runs, mapped off the screen."""
        found = []
        _, manager = self.property(self.root, "_NET_SUPPORTING_WM_CHECK")
        for top in self.children(self.root):
            if manager and top in manager:
                continue
            attributes = self._attributes(top)
            if (attributes is None or attributes.map_state != IS_VIEWABLE
                    or attributes.c_class != INPUT_OUTPUT):
                continue
            client = self._client(top) or top
            inside = self._attributes(client) if client != top else attributes
            if inside is None:
                continue
            x, y = self.origin(client)
            found.append(Window(client, x, y, inside.width, inside.height, self.title(client),
                                top))
        return found

    def titled(self, title, window=None):
        """Every window, mapped or not, anywhere under window (the root), titled so."""
        found = []
        for child in self.children(self.root if window is None else window):
            if self.title(child) == title:
                found.append(child)
            found.extend(self.titled(title, child))
        return found

    def size_hints(self, window):
        """WM_NORMAL_HINTS' minimum and maximum size, each (w, h) or None where not given."""
        _, values = self.property(window, "WM_NORMAL_HINTS")
        if not values or len(values) < 9:
            return None, None
        flags = values[0]
        smallest = (values[5], values[6]) if flags & (1 << 4) else None
        largest = (values[7], values[8]) if flags & (1 << 5) else None
        return smallest, largest

    def input_focus(self):
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x11.XGetInputFocus(self.dpy, ctypes.byref(focus), ctypes.byref(revert))
        return focus.value

    def repeats(self, keycode):
        """Whether the server repeats that key while it is held down."""
        state = _XKeyboardState()
        self.x11.XGetKeyboardControl(self.dpy, ctypes.byref(state))
        return bool(state.global_auto_repeat) and bool(
            state.auto_repeats[keycode // 8] & (1 << (keycode % 8)))

    def modifiers(self):
        """The names of the modifiers now in effect (Shift, Lock, Control, Mod1..Mod5)."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        a, b, c, d = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        self.x11.XQueryPointer(self.dpy, self.root, ctypes.byref(root), ctypes.byref(child),
                               ctypes.byref(a), ctypes.byref(b), ctypes.byref(c),
                               ctypes.byref(d), ctypes.byref(mask))
        return {name for name, bit in MODIFIER_MASKS.items() if mask.value & bit}

    # Pixels.

    def picture(self, x, y, width, height):
        image = self.x11.XGetImage(self.dpy, self.root, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            raise Failure(f"cannot read the screen at {width}x{height}+{x}+{y}")
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or (im.red_mask, im.green_mask, im.blue_mask) != \
                    (0xFF0000, 0xFF00, 0xFF) or im.byte_order != 0:
                raise Failure("the screen is not 24-bit colour in 32-bit pixels")
            data = ctypes.string_at(im.data, im.bytes_per_line * height)
        finally:
            self.x11.XDestroyImage(image)
        if im.bytes_per_line != width * 4:
            data = b"".join(data[row * im.bytes_per_line:row * im.bytes_per_line + width * 4]
                            for row in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return Picture(width, height, rgb)

    def pixel(self, x, y):
        return self.picture(x, y, 1, 1).pixel(0, 0)

    # Keys, pointer, client messages.

    def keycode(self, keysym_name):
        """The key carrying that keysym in the keyboard's current layout, looked for column by
        column as XKeysymToKeycode does, but on the mapping as it is now."""
        keysym = self.x11.XStringToKeysym(keysym_name.encode())
        if not keysym:
            raise Failure(f"no such keysym: {keysym_name}")
        lowest, highest, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        self.x11.XDisplayKeycodes(self.dpy, ctypes.byref(lowest), ctypes.byref(highest))
        count = highest.value - lowest.value + 1
        table = self.x11.XGetKeyboardMapping(self.dpy, lowest.value, count, ctypes.byref(per))
        try:
            for column in range(per.value):
                for index in range(count):
                    if table[index * per.value + column] == keysym:
                        return lowest.value + index
        finally:
            self.x11.XFree(table)
        raise Failure(f"no key carries {keysym_name} in the current layout")

    def keycode_event(self, keycode, down):
        """One half of a press of the physical key with that X key code, whatever the layout
        prints on it."""
        self.xtst.XTestFakeKeyEvent(self.dpy, keycode, 1 if down else 0, 0)
        self.sync()

    def keycode_press(self, keycode):
        """The physical key with that X key code, pressed and released."""
        self.keycode_event(keycode, True)
        self.keycode_event(keycode, False)

    def key_event(self, keysym_name, down):
        self.keycode_event(self.keycode(keysym_name), down)

    def key(self, keysym_name, holding=()):
        """A key press and release; each modifier held is a key pressed before it, in order,
        and released after it, in reverse order."""
        for modifier in holding:
            self.key_event(modifier, True)
        self.key_event(keysym_name, True)
        self.key_event(keysym_name, False)
        for modifier in reversed(holding):
            self.key_event(modifier, False)

    def move_pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.sync()

    def button_event(self, down, button=1):
        """One half of a click where the pointer is."""
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 1 if down else 0, 0)
        self.sync()

    def click(self, x, y, button=1):
        """A press and a release of a button at a place of the screen."""
        self.move_pointer(x, y)
        self.button_event(True, button)
        self.button_event(False, button)

    def close_request(self, window):
        """Asks a window to close, as a window manager's close button does: a WM_PROTOCOLS
        client message carrying WM_DELETE_WINDOW."""
        _, protocols = self.property(window, "WM_PROTOCOLS")
        if not protocols or self.atom("WM_DELETE_WINDOW") not in protocols:
            raise Failure(f"window 0x{window:x} takes no WM_DELETE_WINDOW close requests")
        event = _XEvent()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = self.atom("WM_PROTOCOLS")
        event.client.format = 32
        event.client.data[0] = self.atom("WM_DELETE_WINDOW")
        event.client.data[1] = 0  # CurrentTime
        if not self.x11.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(event)):
            raise Failure("cannot send the close request")
        self.sync()


    # Requests to the window manager, as a pager or a task bar sends them: client messages to
    # the root window, which only the window manager acts on.

    def manager_request(self, window, name, *data):
        """A client message of type `name` about a window, sent to the root window."""
        event = _XEvent()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = self.atom(name)
        event.client.format = 32
        for at, value in enumerate(data):
            event.client.data[at] = value
        if not self.x11.XSendEvent(self.dpy, self.root, 0,
                                   SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK,
                                   ctypes.byref(event)):
            raise Failure(f"cannot send {name} to the root window")
        self.sync()

    def minimise(self, window):
        """Asks the window manager to minimise a window (ICCCM's WM_CHANGE_STATE, iconic)."""
        self.manager_request(window, "WM_CHANGE_STATE", ICONIC_STATE)

    def activate(self, window):
        """Asks the window manager to show a window and give it the focus, as a pager does
        when the window is picked from it (_NET_ACTIVE_WINDOW, source 2: a pager)."""
        self.manager_request(window, "_NET_ACTIVE_WINDOW", 2, 0, 0)

    def manager_close(self, window):
        """Asks the window manager to close a window (_NET_CLOSE_WINDOW, source 2): the manager
        then sends the window its WM_DELETE_WINDOW, as its close button does."""
        self.manager_request(window, "_NET_CLOSE_WINDOW", 0, 2)

    def net_state(self, window):
        """The names in a window's _NET_WM_STATE."""
        _, atoms = self.property(window, "_NET_WM_STATE")
        return {self.atom_name(atom) for atom in atoms or ()}

    def wm_state(self, window):
        """The state in a window's WM_STATE (1 normal, 3 iconic), or None."""
        _, values = self.property(window, "WM_STATE")
        return values[0] if values else None

    def create_window(self, x, y, width, height, colour=0xFFFFFF):
        """A plain top-level window of this connection's, mapped: another program's window,
        as far as any other client can tell."""
        window = self.x11.XCreateSimpleWindow(self.dpy, self.root, x, y, width, height, 0, 0,
                                              colour)
        self.x11.XMapWindow(self.dpy, window)
        self.sync()
        return window

    def destroy_window(self, window):
        self.x11.XDestroyWindow(self.dpy, window)
        self.sync()


class WindowLog:
    """The history of top-level windows mapped and unmapped, for failure reports. Its own
    connection listens on the root window; read() takes what has come since."""

    def __init__(self, name):
        self.display = Display(name)
        self.lines = []
        x11 = self.display.x11
        x11.XSelectInput(self.display.dpy, self.display.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.display.sync()

    def read(self):
        x11, dpy = self.display.x11, self.display.dpy
        event = _XEvent()
        while x11.XPending(dpy):
            x11.XNextEvent(dpy, ctypes.byref(event))
            # XMapEvent and XUnmapEvent: type, serial, send_event, display, event, window.
            # The synthetic UnmapNotify a client sends when it withdraws a window is skipped.
            words = event.pad
            if (event.type in (MAP_NOTIFY, UNMAP_NOTIFY) and words[4] == self.display.root
                    and not words[2] & 0xFFFFFFFF):
                verb = "map" if event.type == MAP_NOTIFY else "unmap"
                self.lines.append(f"{verb} 0x{words[5]:x}")
        return self.lines

    def close(self):
        self.display.close()


class RootMessages:
    """The client messages of one type sent to the root window, as the window manager gets
    them: its own connection listens on the root window; read() takes what has come since,
    as the windows each message names."""

    def __init__(self, name, message_type):
        self.display = Display(name)
        self.type = self.display.atom(message_type)
        self.windows = []
        # Programs send to the root with either mask: Qt's with StructureNotify, pagers' with
        # SubstructureNotify.
        self.display.x11.XSelectInput(self.display.dpy, self.display.root,
                                      STRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_NOTIFY_MASK)
        self.display.sync()

    def read(self):
        x11, dpy = self.display.x11, self.display.dpy
        self.display.sync()
        event = _XEvent()
        while x11.XPending(dpy):
            x11.XNextEvent(dpy, ctypes.byref(event))
            if event.type == CLIENT_MESSAGE and event.client.message_type == self.type:
                self.windows.append(event.client.window)
        return self.windows

    def close(self):
        self.display.close()


# --- the X server and the game ---------------------------------------------------------------

class XServer:
    """A private Xvfb: it picks its own display number (-displayfd) and keeps its state when
    its last client leaves (-noreset). A context manager; one connection to it is .display."""

    def __init__(self, size=None, dpi=96, black_root=False, deadline=None):
        if size is None:
            # $XPLAY_SCREEN (e.g. 1920x1080) where a run needs room for larger windows
            size = tuple(int(side) for side in os.environ.get("XPLAY_SCREEN", "1024x768").split("x"))
        if not shutil.which("Xvfb"):
            raise Failure("Xvfb is not installed (scripts/install-deps installs it)")
        self.scratch = tempfile.mkdtemp(prefix="xplay.")
        self.log_path = os.path.join(self.scratch, "xvfb.log")
        self.window_manager = None
        self.display = self.log = None
        read_end, write_end = os.pipe()
        command = ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                   f"{size[0]}x{size[1]}x24", "-dpi", str(dpi), "-noreset", "-nolisten", "tcp"]
        if black_root:
            command.append("-br")  # so no stray pixel is there before a window is
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(command, pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                            stdout=log, stderr=log)
        os.close(write_end)
        try:
            number = self._display_number(read_end, DEADLINE if deadline is None else deadline)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.name = f":{number}"
        try:
            self.display = poll(self._connect, f"Xvfb on {self.name} to accept clients",
                                deadline)
            self.log = WindowLog(self.name)
        except BaseException:
            self.stop()
            raise

    def _display_number(self, pipe, deadline):
        text = b""
        end = time.monotonic() + deadline
        while not text.endswith(b"\n"):
            left = end - time.monotonic()
            if left <= 0 or not select.select([pipe], [], [], left)[0]:
                raise Failure(f"gave up after {deadline:g}s waiting for: Xvfb to report its "
                              f"display number (seen: {self.server_log()!r})")
            chunk = os.read(pipe, 16)
            if not chunk:
                raise Failure(f"Xvfb ended before reporting its display: {self.server_log()}")
            text += chunk
        return int(text)

    def _connect(self):
        try:
            return Display(self.name)
        except Failure:
            return None

    def server_log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()[-2000:]

    def environment(self):
        """This server's DISPLAY in an environment cleared of anything that would send a
        program elsewhere: Wayland, another display, another session or accessibility bus,
        Qt's and the desktop's own settings."""
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith(("QT_", "XDG_", "WAYLAND_", "DBUS_", "AT_SPI_"))
                       and name not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER",
                                        "DESKTOP_SESSION", "GDK_BACKEND")}
        environment["DISPLAY"] = self.name
        # No session bus but one a case starts itself: left unset, D-Bus would launch one on
        # this display (dbus-launch, where dbus-x11 is installed) or reach the desktop's.
        environment["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.scratch}/no-session-bus"
        return environment

    def set_xft_dpi(self, dpi):
        """Xft.dpi in the server's resources, as `xrdb -merge` sets it: the density a Qt
        program started from now on takes for its screen. The other resources stay."""
        _, old = self.display.property(self.display.root, "RESOURCE_MANAGER")
        kept = [line for line in (old or b"").decode("latin-1").splitlines()
                if line and not line.startswith("Xft.dpi:")]
        self.display.set_text_property(self.display.root, "RESOURCE_MANAGER",
                                       "".join(f"{line}\n" for line in kept)
                                       + f"Xft.dpi:\t{dpi}\n")
        _, now = self.display.property(self.display.root, "RESOURCE_MANAGER")
        if f"Xft.dpi:\t{dpi}\n".encode() not in (now or b""):
            raise Failure(f"Xft.dpi {dpi} did not reach the server's resources: {now!r}")

    def set_layout(self, layout):
        result = subprocess.run(["setxkbmap", "-display", self.name, "-layout", layout],
                                capture_output=True, text=True)
        if result.returncode:
            raise Failure(f"setxkbmap -layout {layout} failed: {result.stderr.strip()}")

    def start_window_manager(self):
        """Openbox on this display, once it has taken the screen over (_NET_SUPPORTING_WM_CHECK
        on the root window)."""
        if not shutil.which("openbox"):
            raise Failure("openbox is not installed (scripts/install-deps installs it)")
        home = os.path.join(self.scratch, "openbox-home")
        os.makedirs(home, exist_ok=True)
        environment = dict(self.environment(), HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.wm_log = os.path.join(self.scratch, "openbox.log")
        with open(self.wm_log, "wb") as log:
            self.window_manager = subprocess.Popen(
                ["openbox", "--sm-disable"], env=environment, stdin=subprocess.DEVNULL,
                stdout=log, stderr=log)

        def running():
            if self.window_manager.poll() is not None:
                raise Failure(f"openbox ended with status {self.window_manager.returncode}")
            _, check = self.display.property(self.display.root, "_NET_SUPPORTING_WM_CHECK")
            return bool(check)
        poll(running, "openbox to manage the screen")

    def stop(self):
        for connection in (self.log, self.display):
            if connection is not None:
                connection.close()
        self.log = self.display = None
        for process in (self.window_manager, self.process):
            end_process(process)
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.stop()


class Game:
    """The game's process on a server, started with a pinned environment: the X11 platform,
    that server's display, and a home, runtime and configuration directory of its own.
    A case adds what it tries the game with in `environment` (Qt's scaling settings, the
    accessibility switch, a session bus address); the platform and the display stay."""

    PINNED = ("QT_QPA_PLATFORM", "DISPLAY")
    scale = 1   # device pixels per design pixel of its windows, unless the case says otherwise

    def __new__(cls, binary, *arguments, **named):
        if cls is Game and str(binary).lower().endswith(".exe"):
            cls = WineGame
        return super().__new__(cls)

    def __init__(self, binary, server, arguments=(), environment=None):
        if not self.found(binary):
            raise Failure(f"no game at {binary}")
        added = dict(environment or {})
        pinned = [name for name in self.PINNED if name in added]
        if pinned:
            raise ValueError(f"{', '.join(pinned)} stay pinned to the server")
        self.binary = binary
        home = tempfile.mkdtemp(prefix="game.", dir=server.scratch)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        self.environment = dict(server.environment(), HOME=home, XDG_RUNTIME_DIR=runtime,
                                XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.environment.update(added)
        self.pin(self.environment, server)
        self.output = open(os.path.join(home, "output.log"), "w+b")
        self.started = time.perf_counter()
        self.process = subprocess.Popen(self.command(binary, arguments), env=self.environment,
                                        stdin=subprocess.DEVNULL, stdout=self.output,
                                        stderr=self.output)
        self.status = None   # the exit status, once the game has ended
        self.usage = None    # its resource usage (ru_maxrss: peak memory in KiB)

    def pin(self, environment, server):
        """Sets what stays pinned: here the X11 platform on that server's display. A game on
        another platform's server pins that platform instead, in a class of its own."""
        environment.update(QT_QPA_PLATFORM="xcb", DISPLAY=server.name)

    def found(self, binary):
        return os.path.isfile(binary) and os.access(binary, os.X_OK)

    def view(self, server):
        """How a player sees this game's windows on that server."""
        return XView(server)

    def command(self, binary, arguments):
        return [binary, *arguments]

    def ended(self):
        """Whether the game has ended; reaps it and keeps its status and usage."""
        if self.status is None:
            pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
            if pid == 0:
                return False
            self.status, self.usage = os.waitstatus_to_exitcode(status), usage
            self.process.returncode = self.status
        return True

    def wait_exit(self, deadline=None):
        """Waits for the game to end by itself; returns its exit status."""
        poll(self.ended, "the game to end", deadline,
             seen=lambda: f"still running; it said: {self.said()!r}")
        return self.status

    def said(self, last=2000):
        """The end of what the game wrote on its standard output and error."""
        self.output.flush()
        self.output.seek(0)
        return self.output.read().decode(errors="replace")[-last:]

    def stop(self):
        if not self.ended():
            self.process.kill()
            poll(self.ended, "the killed game to end", 10)
        self.output.close()


# --- a player -----------------------------------------------------------------------------

class XView:
    """The game's windows as the X server has them: its top-level windows, their titles and
    the keyboard focus, and the screen's pixels."""

    focus_by_hand = True  # the focus follows the pointer, or a window manager's clicks

    def __init__(self, server):
        self.x = server.display

    def windows(self):
        return self.x.windows()

    def picture(self, x, y, width, height):
        return self.x.picture(x, y, width, height)

    def title(self, window):
        return self.x.title(window.id)

    def has_focus(self, window):
        focus = self.x.input_focus()
        return focus == window.id or focus in self.x.children(window.id)


class Player:
    """Plays the game on its server: finds the game's window, tells the screens apart, reads
    the map, and presses keys, moves and clicks where a player would.

    Points are given in the 640x480 design's pixels; at a density of `scale` times 96 dpi
    the windows are that much larger, and each point is taken that much further in. The
    windows are the X server's, or those another `view` finds (a compositor's output: see
    tests/e2e/wayland/compositors.py); keys and the pointer are always the X server's.
    Without a scale the game's own is taken (a Wine game's: its dpi over 96)."""

    def __init__(self, server, game, scale=None, view=None):
        self.server, self.game = server, game
        self.x = server.display
        self.view = view or game.view(server)
        self.scale = game.scale if scale is None else scale
        self.window_size = self.at(*WINDOW_SIZE)
        self.window = None      # the one visible game window, as found by the last wait
        self.seen_a_screen = False

    # Accounts for failures.

    def report(self):
        lines = [f"visible windows: {self.view.windows()}"]
        said = self.game.said(1200).strip()
        if said:
            lines.append("the game said: " + said.replace("\n", "\n    "))
        events = self.server.log.read()[-12:]
        if events:
            lines.append("last window events: " + ", ".join(events))
        return "\n".join(lines)

    def fail(self, message):
        raise Failure(f"{message}\n{self.report()}")

    def poll(self, condition, what, deadline=None, seen=None):
        try:
            return poll(condition, what, deadline, seen)
        except Failure as failure:
            if "\nvisible windows:" in str(failure):
                raise
            message = str(failure)
        self.fail(message)

    # What the screen shows.

    def at(self, x, y):
        """A point of the design in the window's device pixels."""
        return int(x * self.scale), int(y * self.scale)

    def look(self):
        """The visible windows and, when there is exactly one, the colours at its
        SIGNATURE points."""
        self.server.log.read()
        windows = self.view.windows()
        if len(windows) != 1:
            return windows, None
        return windows, [self.pixel(px, py, windows[0]) for px, py in SIGNATURE]

    def showing(self, screen):
        """Whether the one visible window shows that screen now."""
        if self.game.ended():
            self.fail(f"the game ended with status {self.game.status} while the {screen} "
                      "screen was awaited")
        windows, colours = self.look()
        if colours is None or (windows[0].width, windows[0].height) != self.window_size:
            return False
        if not screen_is(screen, colours):
            return False
        # Without a window manager the next screen opens exactly over the last one, which may
        # not have gone yet: the pixels are already the new screen's while the one window
        # listed is still the old one. The title tells them apart.
        if screen != "welcome" and windows[0].title != TITLE:
            return False
        self.window = windows[0]
        return True

    def _glance(self):
        windows, colours = self.look()
        if colours is None:
            return f"{len(windows)} windows: {windows}"
        return f"{windows[0]} showing {screen_of(colours) or 'no known screen'}: {colours}"

    def _await(self, condition, what, deadline, seen):
        """A wait for a game window: the first one may take Qt's start-up."""
        if deadline is None and not self.seen_a_screen:
            deadline = STARTUP_DEADLINE
        result = self.poll(condition, what, deadline, seen)
        self.seen_a_screen = True
        return result

    def wait_screen(self, screen, deadline=None):
        """Waits until exactly one game window is visible, 640x480 (times the scale), showing
        that screen; every window but the welcome one is titled Dark Ormel."""
        size = "x".join(map(str, self.window_size))
        titled = "" if screen == "welcome" else f", titled '{TITLE}'"
        self._await(lambda: self.showing(screen),
                    f"exactly one visible {size} game window showing the {screen} screen{titled}",
                    deadline, self._glance)
        return self.window

    def game_windows(self):
        """The visible windows titled Dark Ormel."""
        return [w for w in self.view.windows() if w.title == TITLE]

    def _painted(self, unlike):
        if self.game.ended():
            self.fail(f"the game ended with status {self.game.status}")
        windows = self.game_windows()
        if len(windows) != 1 or self.pixel(1, 1, windows[0]) not in (AQUA, PINK):
            return None
        window = windows[0]
        if unlike is not None:
            # The screens share one window: the next one is there once its pixels are new and
            # have stayed the same for a while (a slow build draws a screen in several goes).
            now = self.view.picture(window.x, window.y, window.width, window.height).rgb
            if now == unlike.rgb:
                return None
            if self._settling is None or self._settling[0] != now:
                self._settling = (now, time.monotonic())
                return None
            if time.monotonic() - self._settling[1] < SETTLED:
                return None
        self.window = window
        return window

    def wait_window(self, what, unlike=None, deadline=None):
        """Waits until exactly one visible window titled Dark Ormel, of any size, is painted:
        its corner in a screen's colour; and, given the picture of the screen before, shows
        another picture than that one."""
        self._settling = None  # the new pixels, and since when they have been the same
        return self._await(lambda: self._painted(unlike),
                           f"{what}: one visible window titled '{TITLE}', painted aqua or pink"
                           + (", showing a new picture" if unlike is not None else ""),
                           deadline, lambda: self.game_windows())

    def title(self, window=None):
        return self.view.title(window or self.window)

    def wait_title(self, window, title):
        def titled():
            if self.game.ended():
                self.fail(f"the game ended with status {self.game.status} while the title "
                          f"'{title}' was awaited")
            return self.view.title(window) == title
        self.poll(titled,
                  f"window 0x{window.id:x} to be titled '{title}'",
                  seen=lambda: repr(self.view.title(window)))

    def pixel(self, x, y, window=None):
        """The colour at a point of the current window (or of that window)."""
        w = window or self.window
        x, y = self.at(x, y)
        return self.view.picture(w.x + x, w.y + y, 1, 1).pixel(0, 0)

    def region(self, x, y, width, height):
        (x, y), (width, height) = self.at(x, y), self.at(width, height)
        return self.view.picture(self.window.x + x, self.window.y + y, width, height)

    def client_area(self):
        """The whole inside of the current window, at whatever size it is."""
        return self.view.picture(self.window.x, self.window.y, self.window.width,
                                 self.window.height)

    def picture_sum(self):
        """A checksum of the map's or puzzle's picture: riddles of different levels differ."""
        return self.region(*PICTURE).checksum()

    def wait_pixel(self, x, y, colour, what):
        self.poll(lambda: self.pixel(x, y) == colour,
                  f"{what}: pixel ({x},{y}) of the window to be {colour}",
                  seen=lambda: self.pixel(x, y))

    def expect_pixel(self, x, y, colour, what):
        seen = self.pixel(x, y)
        if seen != colour:
            self.fail(f"{what}: pixel ({x},{y}) is {seen}, not {colour}")

    def squares(self):
        """The states of the twelve squares of the map, in reading order."""
        return [square_state(self.pixel(*a), self.pixel(*b)) for a, b in SQUARE_POINTS]

    def wait_board(self, solved, fresh=False, deadline=None):
        self.poll(lambda: self.showing("map") and board_is(self.squares(), solved, fresh),
                  f"the map to show {solved} level(s) solved"
                  + (", on a fresh board" if fresh else ""),
                  deadline, seen=lambda: " ".join(self.squares()))

    # The player's hands.

    def focus(self):
        """Gives the current window the keyboard focus. Without a window manager the focus
        follows the pointer, which rests on the window's top margin, where nothing reacts to
        it; under one, a click on the title bar asks the manager for it. A compositor gives
        it by itself."""
        w = self.window
        if not self.view.focus_by_hand:
            return
        if self.server.window_manager is None:
            self.move_to(320, 4)
            return
        if self.view.has_focus(w):
            return
        frame_top = self.x.origin(w.frame)[1]
        if frame_top >= w.y:
            self.fail(f"window {w} has no title bar to click")
        self.x.click(w.x + w.width // 2, (frame_top + w.y) // 2)
        self.poll(lambda: self.view.has_focus(w), f"window {w} to take the keyboard focus",
                  seen=lambda: f"focus on 0x{self.x.input_focus():x}")

    def wait_focus(self):
        """Waits until the current window has the keyboard focus, as the game gives it to a
        window it shows."""
        w = self.window
        self.poll(lambda: self.view.has_focus(w), f"window {w} to have the keyboard focus",
                  seen=lambda: f"focus on 0x{self.x.input_focus():x}")

    def press(self, key, holding=()):
        """A key on the current window, with modifiers held as keys of their own."""
        self.focus()
        self.x.key(key, holding)

    def key_event(self, key, down):
        """One half of a key press, for modifiers pressed or released on their own."""
        self.focus()
        self.x.key_event(key, down)

    def move_to(self, x, y):
        x, y = self.at(x, y)
        self.x.move_pointer(self.window.x + x, self.window.y + y)

    def click_at(self, x, y):
        x, y = self.at(x, y)
        self.x.click(self.window.x + x, self.window.y + y)

    def close_request(self):
        self.x.close_request(self.window.id)

    def wait_exit(self, status):
        seen = self.game.wait_exit()
        if seen != status:
            self.fail(f"the game ended with status {seen}, not {status}")

    # The way through the game.

    def to_map(self):
        """From the welcome screen, through the briefing, to the map."""
        self.press("Return")
        self.wait_screen("briefing")
        self.press("Return")
        self.wait_screen("map")

    def open_riddle(self, key="space", holding=()):
        """On the map, a key opens the cursor square's riddle: a black picture with white
        writing. Returns the picture's checksum."""
        self.press(key, holding)
        self.wait_screen("riddle")
        riddle = self.region(*PICTURE)
        writing = riddle.count(WHITE)
        if writing <= 100:
            self.fail(f"the riddle's picture has no white writing ({writing} white pixels)")
        return riddle.checksum()

    def solve(self, level):
        """Opens the cursor square's riddle, answers it, and sees the square cleared."""
        riddle = self.open_riddle()
        self.press(ANSWERS[level])
        self.wait_screen("map")
        self.wait_board(level + 1)
        return riddle

    def answer_level_10(self, level10):
        """Answers level 10, whose riddle shows: level 11's opens at once, no key pressed on
        the map. Returns its checksum."""
        self.press(ANSWERS[10])
        return self.poll(lambda: self.showing("riddle") and self.picture_sum() != level10
                         and self.picture_sum(),
                         "level 11's riddle to replace level 10's, with no key pressed",
                         seen=self._glance)

    def solve_all(self):
        """From the map on a fresh board, every level, up to the map with all squares
        cleared."""
        for level in range(10):
            self.solve(level)
        self.answer_level_10(self.open_riddle())
        self.press(ANSWERS[11])
        self.wait_screen("map")
        self.wait_board(12)

    def expect_finale_writing(self):
        """The finale: a white picture with writing in blue, green and red."""
        picture = self.region(*PICTURE)
        for name, colour in FINALE_INKS.items():
            count = picture.count(colour)
            if count <= 100:
                self.fail(f"the finale has no writing in {name} {colour} ({count} pixels)")


# --- the Windows game under Wine ---------------------------------------------------------------

# Set by the tests' CTest fixture (tests/windows/wine_prefix.py), once per run: a Wine prefix
# made ready, which each game gets a copy of, and the folder of the KOI8-R locale.
WINE_TEMPLATE = "XPLAY_WINE_PREFIX"
WINE_LOCALES = "XPLAY_WINE_LOCALES"
WINE_DPI = "XPLAY_WINE_DPI"          # the screen's dots per inch as Windows reports them
WINE_PLACES = "XPLAY_WINE_PLACES"    # tests/windows/window_places.c, built for Windows
WINE_LOCALE = "ru_RU.KOI8-R"
# Files Wine only ever reads, hard-linked into each game's prefix from the template; the rest
# (the registry, the user's folders) is copied. 0.7 GB copied took 1.7 s; linked, 0.02 s.
WINE_SHARED = (".dll", ".exe", ".drv", ".sys", ".ocx", ".cpl", ".acm", ".ax", ".tlb", ".ds",
               ".nls", ".ttf", ".ttc", ".otf", ".fon", ".mui")


def copy_wine_prefix(template, prefix):
    """A prefix of its own from the template: a game's registry and files stay its own, and
    so does its wineserver, which Wine keys on the prefix."""
    for folder, folders, files in os.walk(template):
        into = os.path.join(prefix, os.path.relpath(folder, template))
        os.makedirs(into, exist_ok=True)
        for name in folders + files:
            source, target = os.path.join(folder, name), os.path.join(into, name)
            if os.path.islink(source):
                os.symlink(os.readlink(source), target)
            elif name in files:
                if name.lower().endswith(WINE_SHARED):
                    os.link(source, target)
                else:
                    shutil.copy2(source, target)
        folders[:] = [name for name in folders
                      if not os.path.islink(os.path.join(folder, name))]


def layout_names(server):
    """The layouts setxkbmap last gave the server's keyboard (_XKB_RULES_NAMES), e.g. ['ru']."""
    _, names = server.display.property(server.display.root, "_XKB_RULES_NAMES")
    fields = (names or b"").split(b"\0")
    return fields[2].decode().split(",") if len(fields) > 2 and fields[2] else ["us"]


class WineGame(Game):
    """The Windows game (a *.exe) under Wine on a server, in a prefix of its own, copied from
    the run's template unless the case gives one (WINEPREFIX in `environment`, as the
    installer's test does); its wineserver is ended with it.

    Pinned besides DISPLAY: no debug output, no debugger (a crash ends the program with a
    status), the screen's dpi from $XPLAY_WINE_DPI in the prefix's registry, no waits for a
    window manager that is not there, and the locale: Wine matches the X keyboard to a Windows
    layout by its characters in the locale's charset, and finds a Cyrillic one only in KOI8-R."""

    PINNED = ("DISPLAY", "WINEDEBUG", "WINEDLLOVERRIDES", "LC_ALL", "LANG", "LOCPATH")

    def __init__(self, binary, server, arguments=(), environment=None):
        self.dpi = int(os.environ.get(WINE_DPI, "96"))
        self.scale = self.dpi / 96
        self.prefix = None
        super().__init__(binary, server, arguments, environment)

    def found(self, binary):
        return os.path.isfile(binary)

    def view(self, server):
        return WineView(server, self)

    def command(self, binary, arguments):
        return [shutil.which("wine") or "wine", binary, *arguments]

    def pin(self, environment, server):
        if not shutil.which("wine"):
            raise Failure("Wine is not installed (scripts/install-deps windows installs it)")
        environment.update(DISPLAY=server.name, WINEDEBUG="-all",
                           # winedbg off: a crash ends with a status; no menu entries in
                           # the home; Mono and Gecko never offered
                           WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d")
        if "ru" in layout_names(server)[:1]:
            locales = os.environ.get(WINE_LOCALES, "")
            if not os.path.isdir(os.path.join(locales, WINE_LOCALE)):
                raise Failure(f"no {WINE_LOCALE} locale in ${WINE_LOCALES} ({locales!r}); "
                              "tests/windows/wine_prefix.py makes it")
            environment.update(LOCPATH=locales, LC_ALL=WINE_LOCALE, LANG=WINE_LOCALE)
        else:
            environment.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
            environment.pop("LOCPATH", None)
        if "WINEPREFIX" not in environment:
            template = os.environ.get(WINE_TEMPLATE, "")
            if not os.path.isfile(os.path.join(template, "system.reg")):
                raise Failure(f"no Wine prefix at ${WINE_TEMPLATE} ({template!r}); "
                              "tests/windows/wine_prefix.py makes one")
            environment["WINEPREFIX"] = os.path.join(environment["HOME"], "prefix")
            copy_wine_prefix(template, environment["WINEPREFIX"])
        self.prefix = environment["WINEPREFIX"]
        managed = "N" if server.window_manager is None else "Y"
        try:
            self.registry(environment, {
                # Without a window manager Wine waits about 2 s at every hide of a window.
                r"HKEY_CURRENT_USER\Software\Wine\X11 Driver": {"Managed": managed},
                r"HKEY_CURRENT_USER\Control Panel\Desktop": {"LogPixels": self.dpi},
                # Windows' own Courier New, which a prefix lacks, as Debian has its metrics: Liberation
                # Mono (otherwise Wine gave a sans face for it). The Linux build draws in the same.
                r"HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements": {"Courier New": "Liberation Mono"},
                (r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current"
                 r"\Software\Fonts"): {"LogPixels": self.dpi},
            })
        except BaseException:
            self.end_wineserver(environment)
            raise

    def registry(self, environment, keys):
        """Imports values (str: REG_SZ, int: REG_DWORD) into the prefix's registry, and starts
        the prefix's wineserver, kept running until stop() so that the game starts warm."""
        lines = ["REGEDIT4", ""]
        for key, values in keys.items():
            lines.append(f"[{key}]")
            for name, value in values.items():
                shown = f"dword:{value:08x}" if isinstance(value, int) else f'"{value}"'
                lines.append(f'"{name}"={shown}')
            lines.append("")
        path = os.path.join(environment["HOME"], "settings.reg")
        with open(path, "w") as file:
            file.write("\r\n".join(lines))
        # Kept running (-p); one still running from a program before (an installer) is kept
        # too, which -p leaves as it is, with status 2.
        subprocess.run(["wineserver", "-p"], env=environment, stderr=subprocess.DEVNULL)
        # Output to a file, not a pipe: the services reg starts outlive it, holding the pipe.
        log = os.path.join(environment["HOME"], "settings.log")
        # Wine 8 once failed to start reg itself in a fresh prefix ("Application could not be
        # started ... ShellExecuteEx failed: Internal error", status 1; once in some 400 starts,
        # windows.same_pictures.144dpi): before the game runs, so it is tried once more with a
        # fresh wineserver. A second failure fails the case.
        for attempt in (1, 2):
            with open(log, "w+b") as output:
                status = subprocess.run(["wine", "reg", "import", path], env=environment,
                                        stdin=subprocess.DEVNULL, stdout=output, stderr=output,
                                        timeout=60).returncode
                output.seek(0)
                said = output.read().decode(errors="replace")
            if status == 0:
                return
            if attempt == 1 and "ShellExecuteEx failed" in said:
                self.end_wineserver(environment)
                subprocess.run(["wineserver", "-p"], env=environment, stderr=subprocess.DEVNULL)
                continue
            raise Failure(f"wine reg import {path} ended with {status}: {said[-1000:]}")

    def end_wineserver(self, environment):
        """Ends the prefix's wineserver and every program still running in the prefix."""
        subprocess.run(["wineserver", "-k"], env=environment, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=environment, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def stop(self):
        super().stop()
        if self.prefix:
            self.end_wineserver(dict(self.environment, WINEPREFIX=self.prefix))


class WineView(XView):
    """The Windows game's windows, each as its client area: without a window manager Wine
    draws the title bar and borders inside the X window. Where the client area lies is asked
    of Windows (window_places.exe, in the game's prefix) once per window and geometry."""

    def __init__(self, server, game):
        super().__init__(server)
        self.game = game
        self.places = {}   # (X window, x, y, width, height) -> client (x, y, width, height)
        self.asked = {}    # the same keys -> when Windows was last asked about them
        self.helper = os.environ.get(WINE_PLACES, "")
        if not os.path.isfile(self.helper):
            raise Failure(f"no window_places.exe at ${WINE_PLACES} ({self.helper!r})")

    def ask_windows(self):
        """{X window: client area} of every visible Windows window, as Windows has them."""
        result = subprocess.run(["wine", self.helper], env=self.game.environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=30)
        if result.returncode:
            raise Failure(f"window_places.exe ended with {result.returncode}")
        places = {}
        for line in result.stdout.decode().splitlines():
            id, *area = line.split()
            places[int(id, 16)] = tuple(int(number) for number in area)
        return places

    def windows(self):
        found = []
        for window in self.x.windows():
            key = (window.frame, window.x, window.y, window.width, window.height)
            # Asked again at most once a second about a window Windows did not place: one
            # that moved in between, or one that is not Windows'.
            if key not in self.places and time.monotonic() - self.asked.get(key, -math.inf) > 1:
                self.asked[key] = time.monotonic()
                places = self.ask_windows()
                area = places.get(window.frame) or places.get(window.id)
                # Only an area inside the X window as X has it now.
                if area and (window.x <= area[0] and window.y <= area[1]
                             and area[0] + area[2] <= window.x + window.width
                             and area[1] + area[3] <= window.y + window.height):
                    self.places[key] = area
            if key in self.places:
                window = Window(window.id, *self.places[key], window.title, window.frame)
            found.append(window)
        return found
