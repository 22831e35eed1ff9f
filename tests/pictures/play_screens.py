#!/usr/bin/python3
"""A build's pictures of every screen, as PNG files of its window's client area.

    tests/pictures/play_screens.py OUTDIR [--game PATH] [--scale S] [--dpi D]

Plays the game (PATH, else $ORMEL_LINUX_GAME, else build/dark-ormel; a Windows .exe runs under
Wine) in a private Xvfb with real key presses (tests/xplay) and writes OUTDIR/<screen>.png for
each screen in SCREENS, in that order: at S device pixels to the design pixel (1 or 2, by Qt's
scale factor), or at a display of D dots per inch (Xft.dpi, or Windows' own under Wine). The
browser's pictures (tests/web/pictures.test.mjs) and the Windows game's (tests/windows/
same_pictures.py) are compared with the Linux build's taken here; the steps are the same.
"""

import argparse
import os
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
sys.path.insert(0, str(REPO / "tests" / "xplay"))

import xplay  # noqa: E402

# The screens in the order they are played to; pictures.test.mjs reads this same list.
SCREENS = ("welcome", "briefing", "tip", "map", "riddle", "solved", "cleared", "finale")

# Xft.dpi 96 and Qt's own scale factor: at 2 a 1280 x 960 window at picture factor 2, with
# texts laid out at 96 dpi, as the browser at two device pixels to the CSS pixel has it; at 1.5
# a 960 x 720 window at picture factor 1, laid out at 144 dpi, as the browser at 1.5 has it.
# (Xft.dpi 192 gives the same pixels; bench/same-pictures and tests/e2e/density.py try both.)
DENSITIES = {1: {}, 1.5: {"QT_SCALE_FACTOR": "1.5"}, 2: {"QT_SCALE_FACTOR": "2"}}
SCREEN_SIZE = (1600, 1200)
STILL = 0.4   # seconds a window's pixels stay the same before its picture is taken


def still_picture(player, what):
    """The current window's client area once it has not changed for STILL seconds."""
    seen = {"picture": None, "since": 0.0}

    def settled():
        now = player.client_area()
        if seen["picture"] is None or seen["picture"].rgb != now.rgb:
            seen["picture"], seen["since"] = now, time.monotonic()
            return None
        return now if time.monotonic() - seen["since"] >= STILL else None
    return player.poll(settled, f"{what} to stay still for {STILL}s")


def play(binary, scale, keep, dpi=96):
    """Plays the steps, calling keep(screen, picture) at each screen of SCREENS."""
    environment = dict(DENSITIES[scale])
    if binary.endswith(".exe"):
        # Windows reads its density from its own settings, which the harness writes from this.
        os.environ[xplay.WINE_DPI] = str(dpi)
    with xplay.XServer(size=SCREEN_SIZE) as server:
        server.set_xft_dpi(dpi)
        # The pointer rests off the window: at the screen's middle it would light a panel up
        # at some densities, which the browser's pictures, taken with no pointer, never show.
        server.display.move_pointer(SCREEN_SIZE[0] - 1, SCREEN_SIZE[1] - 1)
        game = xplay.Game(binary, server, environment=environment)
        try:
            player = xplay.Player(server, game, scale=scale * dpi / 96)
            player.wait_screen("welcome")
            keep("welcome", still_picture(player, "the welcome screen"))

            player.press("Return")
            player.wait_screen("briefing")
            briefing = still_picture(player, "the briefing")
            keep("briefing", briefing)

            player.press("t")
            player.poll(lambda: player.client_area().rgb != briefing.rgb, "the first tip")
            keep("tip", still_picture(player, "the briefing with its first tip"))

            player.press("Return")
            player.wait_board(0, fresh=True)
            keep("map", still_picture(player, "the fresh map"))

            player.open_riddle()
            keep("riddle", still_picture(player, "the first riddle"))

            player.press(xplay.ANSWERS[0])
            player.wait_board(1)
            keep("solved", still_picture(player, "the map with the first riddle solved"))

            for level in range(1, 10):
                player.solve(level)
            player.answer_level_10(player.open_riddle())
            player.press(xplay.ANSWERS[11])
            player.wait_board(12)
            keep("cleared", still_picture(player, "the map with every square cleared"))

            player.press("space")
            player.wait_screen("finale")
            player.expect_finale_writing()
            keep("finale", still_picture(player, "the finale"))
        finally:
            game.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir", type=Path)
    parser.add_argument("--game", default=os.environ.get("ORMEL_LINUX_GAME") or str(REPO / "build" / "dark-ormel"))
    parser.add_argument("--scale", type=float, choices=sorted(DENSITIES), default=1)
    parser.add_argument("--dpi", type=int, default=96)
    arguments = parser.parse_args()
    binary = arguments.game
    if not os.path.isfile(binary) or not (binary.endswith(".exe") or os.access(binary, os.X_OK)):
        sys.exit(f"no game at {binary}: build it (cmake --preset ci && cmake --build build, or the windows preset)")
    arguments.outdir.mkdir(parents=True, exist_ok=True)
    enlarged = arguments.scale * arguments.dpi / 96
    size = (round(640 * enlarged), round(480 * enlarged))

    def keep(screen, picture):
        if (picture.width, picture.height) != size:
            raise xplay.Failure(f"the {screen} window is {picture.width}x{picture.height}, "
                                f"not {size[0]}x{size[1]}")
        (arguments.outdir / f"{screen}.png").write_bytes(picture.png())
        print(f"{screen}: {picture.width}x{picture.height}", flush=True)

    play(binary, arguments.scale, keep, arguments.dpi)


if __name__ == "__main__":
    main()
