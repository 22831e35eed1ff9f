"""The X11 window managers the game is played under, each started in the test's private X server
in a session of its own: a session bus (dbus-run-session) for whatever the manager starts on it,
and a home, configuration, data, cache and runtime folder that are the test's, so that nothing
of the developer's desktop is read or changed. Each runs on its defaults.

- openbox: as the other cases have it.
- xfwm4 (Xfce): its settings come from xfconfd, which the session bus starts for it; with an
  empty configuration folder that is xfwm4's defaults, its compositor included.
- kwin (KDE Plasma's kwin_x11): kglobalaccel comes up on the session bus; it composites with
  OpenGL, here on Mesa's software renderer.
- i3: a tiling manager, whose windows of one fixed size float. It reads the test's own
  configuration (i3.conf beside this file): without one it would look in the home and start
  its configuration wizard. It has no minimising: its scratchpad hides a window instead,
  asked for through i3's IPC, as its bar and scripts do.
- mutter (GNOME's, without the shell): an X11 window and compositing manager (--x11), which
  keeps a minimised window mapped and only stops drawing it; its settings from GSettings'
  memory backend, so nothing reaches the developer's dconf.
"""
import os
import shutil
import subprocess

import xplay

HERE = os.path.dirname(os.path.abspath(__file__))

# The developer's desktop, as its environment tells programs: none of it is the test's.
DESKTOP_VARIABLES = ("GTK_", "GDK_", "KDE_", "KWIN_", "GNOME_", "MUTTER_", "GSETTINGS_",
                     "DCONF_", "XCURSOR_", "I3SOCK", "SWAYSOCK", "XMODIFIERS")


class SessionProcess(subprocess.Popen):
    """A process leading a process group of its own: a signal to it goes to the whole group,
    so the session bus and what was started on it end with the manager."""

    def __init__(self, command, **options):
        super().__init__(command, start_new_session=True, **options)

    def send_signal(self, sig):
        if self.returncode is None:
            try:
                os.killpg(self.pid, sig)
            except ProcessLookupError:
                pass


class Manager:
    """A window manager: how it is started, and how it treats the game's window. `allowed`:
    it publishes _NET_WM_ALLOWED_ACTIONS (i3 publishes none); `hides` is how it takes a window
    off the screen and gives it back: "iconify" (ICCCM's and EWMH's minimising, as a task bar
    asks for it) or "scratchpad" (i3's)."""

    def __init__(self, name, command, allowed=True, hides="iconify", environment=None):
        self.name, self.command = name, command
        self.allowed, self.hides = allowed, hides
        self.environment = environment or {}

    def start(self, server):
        """Starts the manager on the server; returns once it manages the screen
        (_NET_SUPPORTING_WM_CHECK on the root window). XServer.stop ends it."""
        if not shutil.which(self.command[0]):
            raise xplay.Failure(f"{self.command[0]} is not installed "
                                "(scripts/install-deps installs it)")
        home = os.path.join(server.scratch, f"{self.name}-home")
        runtime = os.path.join(server.scratch, f"{self.name}-runtime")
        os.makedirs(home)
        os.makedirs(runtime, 0o700)
        environment = {name: value for name, value in server.environment().items()
                       if not name.startswith(DESKTOP_VARIABLES)}
        # dbus-run-session gives the manager its bus: the address must not point elsewhere.
        del environment["DBUS_SESSION_BUS_ADDRESS"]
        environment.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                           **self.environment)
        server.wm_log = os.path.join(server.scratch, f"{self.name}.log")
        with open(server.wm_log, "wb") as log:
            server.window_manager = SessionProcess(
                ["dbus-run-session", "--", *self.command], env=environment,
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, cwd=home)
        process = server.window_manager

        def running():
            if process.poll() is not None:
                raise xplay.Failure(f"{self.name} ended with status {process.returncode}: "
                                    f"{said(server)}")
            _, check = server.display.property(server.display.root, "_NET_SUPPORTING_WM_CHECK")
            return bool(check)
        xplay.poll(running, f"{self.name} to manage the screen")
        # The check goes up early in a manager's start-up, and a window mapped before the
        # start-up is over may be left unmapped for good (openbox does that now and then). A
        # window of the test's own, mapped and managed, shows that windows are taken now; one
        # left unmanaged for a second is given up and another mapped.
        def probe():
            running()
            window = server.display.create_window(0, 0, 64, 64)
            try:
                return poll_quietly(lambda: server.display.wm_state(window) is not None, 1.0)
            finally:
                server.display.destroy_window(window)
        xplay.poll(probe, f"{self.name} to manage a window of the test's")
        # xfwm4 and kwin fade a closed window out: the game's is to be the only one there.
        view = DesktopView(server)
        xplay.poll(lambda: not view.windows(), f"{self.name}'s screen to show no window",
                   seen=view.windows)

    def hide(self, server, window):
        """Takes the window off the screen the manager's way."""
        if self.hides == "scratchpad":
            i3_command(server, f"[id={window.id}] move scratchpad")
        else:
            server.display.minimise(window.id)

    def show(self, server, window):
        """Gives the hidden window back, as picked from a task bar."""
        if self.hides == "scratchpad":
            i3_command(server, f"[id={window.id}] scratchpad show")
        else:
            server.display.activate(window.id)


def poll_quietly(condition, seconds):
    """Whether the condition came true within that many seconds."""
    try:
        return xplay.poll(condition, "", seconds)
    except xplay.Failure:
        return False


def said(server):
    with open(server.wm_log, errors="replace") as log:
        return log.read()[-1500:]


def i3_command(server, command):
    """A command to i3 through its IPC socket, which i3-msg finds on the root window."""
    result = subprocess.run(["i3-msg", command], env=server.environment(), capture_output=True,
                            text=True, timeout=10)
    if result.returncode or '"success":true' not in result.stdout:
        raise xplay.Failure(f"i3-msg '{command}' failed: {result.stdout} {result.stderr}")


MANAGERS = {
    "openbox": Manager("openbox", ["openbox", "--sm-disable"]),
    "xfwm4": Manager("xfwm4", ["xfwm4", "--sm-client-disable"]),
    "kwin": Manager("kwin", ["kwin_x11"]),
    "i3": Manager("i3", ["i3", "-c", os.path.join(HERE, "i3.conf")], allowed=None,
                  hides="scratchpad"),
    "mutter": Manager("mutter", ["mutter", "--x11", "--sm-disable"],
                      environment={"GSETTINGS_BACKEND": "memory"}),
}


class DesktopView(xplay.XView):
    """The windows a player sees whole: not those a manager keeps mapped off the screen for
    itself (mutter's 1x1 windows at -100,-100 and -200,-200), nor one on its way out of the
    screen (openbox moves a window it minimises down off the screen first)."""

    def windows(self):
        screen = self.x._attributes(self.x.root)
        return [w for w in self.x.windows() if w.x >= 0 and w.y >= 0
                and w.x + w.width <= screen.width and w.y + w.height <= screen.height]
