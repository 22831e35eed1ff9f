"""The real game at each display density, read from the screen's device pixels.

Each row starts a private X server, sets Xft.dpi in its resources and starts the game twice:
first at 96 pixels per inch with no scaling setting (the reference the texts are compared
with), then with the row's density and Qt setting. It plays welcome -> briefing -> map ->
puzzle -> map with real keys and clicks and checks, on the pixels read from the screen:
window size, every picture inside its window with equal margins, every one-pixel line of a
picture one and the same whole number of device pixels wide, the badge's bars and the map's
grid evenly spaced, and each text filling the same share of its picture as at 96.
"""
import math

from game_case import GameCase, xplay

CYAN, PINK, WHITE, BLACK = xplay.AQUA, xplay.PINK, xplay.WHITE, xplay.BLACK
SCREEN = (2560, 1600)   # room for the largest window, 1280x960

# name: (Xft.dpi, what the game is started with, device pixels per inch it should end up at)
ROWS = {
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
    "screens1_5": (96, {"QT_SCREEN_SCALE_FACTORS": "1.5"}, 144),
    "fontdpi144": (96, {"QT_FONT_DPI": "144"}, 144),
    "round120": (120, {"QT_SCALE_FACTOR_ROUNDING_POLICY": "Round"}, 120),
    "floor144": (144, {"QT_SCALE_FACTOR_ROUNDING_POLICY": "Floor"}, 144),
}


def check(condition, message):
    if not condition:
        raise xplay.Failure(message)


class Expected:
    """Window size, picture factor and margin in device pixels at a device density."""

    def __init__(self, device_ppi):
        self.factor = max(1, math.floor(device_ppi / 96 + 1e-6))   # device pixels per drawn pixel
        layout_ppi = max(96, device_ppi) / self.factor
        unit = math.floor(layout_ppi / 24)
        self.width = round(640 * max(96, device_ppi) / 96)
        self.height = round(480 * max(96, device_ppi) / 96)
        self.margin = 3 * unit * self.factor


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


def span(pixels, background):
    """The first and one past the last of the pixels that are not the background colour."""
    found = [i for i, p in enumerate(pixels) if p != background]
    check(found, "no picture found")
    return found[0], found[-1] + 1


def picture_bounds(pic, background):
    """The box of everything that is not the window's background colour, scanned along the
    middle row and column: (left, top, right, bottom), right and bottom exclusive."""
    left, right = span(pic.row(pic.height // 2), background)
    top, bottom = span(pic.column(pic.width // 2), background)
    return left, top, right, bottom


def black_lines(pixels, longest):
    """The black runs no longer than longest (lines, not filled squares): [(start, width)]."""
    return [(s, n) for colour, s, n in runs(pixels) if colour == BLACK and n <= longest]


def ink_box(pic, left, top, right, bottom, inset, ink):
    """The box of the pixels inside a picture's frame that match ink()."""
    xs, ys = [], []
    for y in range(top + inset, bottom - inset):
        for x, p in enumerate(pic.row(y, left + inset, right - inset), left + inset):
            if ink(p):
                xs.append(x)
                ys.append(y)
    check(xs, "no text found in the picture")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def dark(p):
    return sum(p) < 384


def light(p):
    return sum(p) > 384


# --- one visit of the four screens -------------------------------------------------------

def grab(player, window):
    """The whole inside of a window."""
    return player.x.picture(window.x, window.y, window.width, window.height)


def window_picture(player, name, e):
    """The picture of the window just found, once its size is checked."""
    w = player.window
    check((w.width, w.height) == (e.width, e.height),
          f"{name} window is {w.width}x{w.height}, expected {e.width}x{e.height}")
    return grab(player, w)


def visit(player, e):
    """Plays welcome -> briefing -> map -> puzzle -> map and returns what was measured."""
    m = {}
    player.wait_window("the welcome window")
    shown = window_picture(player, "welcome", e)
    m["welcome"] = measure_welcome(shown, e)

    # Hover and click land on the panel under the pointer: Continue turns pink.
    px, py = m["welcome"]["continue_centre"]
    player.move_to(px, py)
    player.wait_pixel(px, py, PINK, "the Continue panel to turn pink under the pointer")
    player.click_at(px, py)
    player.wait_window("the briefing window", unlike=shown)
    shown = window_picture(player, "briefing", e)
    m["briefing"] = measure_briefing(shown, e)

    # As a keyboard does: to the window that has the input focus, once it has it.
    player.wait_focus()
    player.press("Return")
    board = player.wait_window("the map window", unlike=shown)
    shown = window_picture(player, "map", e)
    m["map"] = measure_map(shown, e)

    # A click in the middle of the picture opens the first riddle.
    player.click_at(board.width // 2, board.height // 2)
    player.wait_window("the puzzle window", unlike=shown)
    m["puzzle"] = measure_puzzle(window_picture(player, "puzzle", e), e)

    # Level 0's answer: the first square turns white with "Po".
    player.wait_focus()
    player.press(xplay.ANSWERS[0])
    sx, sy = m["map"]["first_square_centre"]
    probe = (sx, m["map"]["top"] + 3 * e.factor + 4)
    player.poll(lambda: (board.id in [w.id for w in player.game_windows()]
                         and player.pixel(1, 1, board) == xplay.AQUA
                         and player.pixel(*probe, board) == WHITE),
                f"the map with its first square solved: pixel {probe} white",
                seen=lambda: f"{player.game_windows()}, {player.pixel(*probe, board)} at {probe}")
    m["fragment"] = measure_fragment(grab(player, board), e, m["map"])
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
              f"{name} frame, {side}: {first[2]} device pixels of {first[0]}, "
              f"expected {e.factor} black")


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
    check(widths == {e.factor},
          f"badge's bars and frame are {sorted(widths)} wide, expected {e.factor}")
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
    left, right = span(pic.row(top + 3 * e.factor), CYAN)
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
        check(widths == {e.factor},
              f"map lines across {axis} are {sorted(widths)} wide, expected {e.factor}")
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
    check(pic.pixel(*m["first_square_centre"]) == PINK, "the first square is not pink")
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


class Density(GameCase):
    def test_design_enlarged_whole_at_each_density(self):
        for name, (xft, environment, device_ppi) in self.rows(ROWS):
            with self.subTest(row=name), xplay.XServer(size=SCREEN, dpi=xft) as server:
                server.set_xft_dpi(96)
                with self.game_in(server) as player:
                    reference = visit(player, Expected(96))
                server.set_xft_dpi(xft)
                e = Expected(device_ppi)
                with self.game_in(server, environment) as player:
                    seen = visit(player, e)
                for screen, key in SHARES:
                    ratio = seen[screen][key] / reference[screen][key]
                    self.assertLessEqual(abs(ratio - 1), 0.05,
                                         f"{screen} {key}: {seen[screen][key]:.3f} against "
                                         f"{reference[screen][key]:.3f} at 96 ({ratio:.3f})")
                print(f"{name}: window {e.width}x{e.height}, line width {e.factor}, badge bar "
                      f"spacing {seen['welcome']['bar_spacing']}, map grid {seen['map']['grid']}, "
                      "text shares " + ", ".join(f"{seen[s][k] / reference[s][k]:.3f}"
                                                 for s, k in SHARES))
