"""Makes, once per test run, what every Windows test copies or reads: a Wine prefix made ready
(wineboot), and the KOI8-R Russian locale under which Wine reads a Cyrillic X layout's keys.

    python3 wine_prefix.py FOLDER     FOLDER/prefix and FOLDER/locales/ru_RU.KOI8-R

Run by CTest as the fixture windows.prefix; the tests find both through $XPLAY_WINE_PREFIX and
$XPLAY_WINE_LOCALES (tests/xplay/xplay.py, WineGame). Anything left from an earlier run is made
afresh, so a run never inherits another's registry.
"""
import os
import shutil
import subprocess
import sys
import time

# As tests/xplay/xplay.py runs Wine: no debug output, no debugger, no menu entries written into
# a home, no offer of Mono or Gecko.
WINE_ENVIRONMENT = {"WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d"}
LOCALE = "ru_RU.KOI8-R"


def run(command, environment, deadline):
    result = subprocess.run(command, env=environment, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=deadline)
    if result.returncode:
        sys.exit(f"{' '.join(command)} ended with {result.returncode}: "
                 f"{result.stderr.decode(errors='replace')[-2000:]}")


def make_prefix(prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    # No display: wineboot needs none, and no window of its may reach the developer's screen.
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # A home of its own: wineboot links the user's Documents, Desktop and the like to it.
    home = os.path.join(os.path.dirname(prefix), "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    environment.update(WINE_ENVIRONMENT, WINEPREFIX=prefix, LC_ALL="C.UTF-8", HOME=home)
    for name in [name for name in environment if name.startswith("XDG_")]:
        del environment[name]
    started = time.monotonic()
    try:
        run(["wine", "wineboot", "--init"], environment, 300)
        # wineboot returns before the prefix's registry is written out: the wineserver writes
        # it as it ends.
        run(["wineserver", "-w"], environment, 120)
    finally:
        subprocess.run(["wineserver", "-k"], env=environment, capture_output=True)
    for needed in ("system.reg", "user.reg", "drive_c/windows/system32/kernel32.dll"):
        if not os.path.isfile(os.path.join(prefix, needed)):
            sys.exit(f"wineboot left no {needed} in {prefix}")
    # Each test's copy gets user folders of its own, not links to one shared home.
    for folder, folders, _ in os.walk(os.path.join(prefix, "drive_c", "users")):
        for name in folders:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                os.unlink(path)
                os.mkdir(path)
    print(f"prefix {prefix}: {time.monotonic() - started:.1f} s")


def make_locale(locales):
    started = time.monotonic()
    shutil.rmtree(locales, ignore_errors=True)
    os.makedirs(locales)
    run(["localedef", "-i", "ru_RU", "-f", "KOI8-R", os.path.join(locales, LOCALE)],
        dict(os.environ), 120)
    check = subprocess.run(["locale", "charmap"], capture_output=True, text=True,
                           env=dict(os.environ, LOCPATH=locales, LC_ALL=LOCALE))
    if check.stdout.strip() != "KOI8-R":
        sys.exit(f"the locale {LOCALE} in {locales} does not load: {check.stderr.strip()}")
    print(f"locale {locales}/{LOCALE}: {time.monotonic() - started:.1f} s")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: wine_prefix.py FOLDER")
    folder = os.path.abspath(sys.argv[1])
    for tool in ("wine", "wineserver", "localedef"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (scripts/install-deps windows installs it)")
    os.makedirs(folder, exist_ok=True)
    make_prefix(os.path.join(folder, "prefix"))
    make_locale(os.path.join(folder, "locales"))


if __name__ == "__main__":
    main()
