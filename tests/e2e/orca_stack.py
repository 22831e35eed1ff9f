"""A blind player's desktop in a box: the real Orca, speech-dispatcher and BRLTTY, each run in
the private X server and on the private session bus of a test, with scratch home, settings,
data and runtime folders, so that nothing of the user's own session is seen or touched.

- Speech: speech-dispatcher with one output module, the generic one, whose "synthesiser" is a
  shell command appending each text it would speak to a file. No audio device is opened.
- Braille: BRLTTY with its virtual display driver (vr) serving a Unix socket. This module plays
  the display on that socket: a 40-cell line, each "Braille" line of dots BRLTTY writes is kept
  with the time it came. Orca reaches BRLTTY through BrlAPI on a loopback port of its own.
- Orca: /usr/bin/orca's own start-up, run through a launcher that neither looks for other Orcas
  (Orca refuses to start while any other process named orca of the same user runs) nor takes
  that name itself, with --debug-file, whose "SPEECH OUTPUT" and "BRAILLE LINE" records are
  what Orca decided to say and show.

Needs orca, brltty, speech-dispatcher, python3-brlapi and python3-speechd
(scripts/install-deps).
"""
import os
import shutil
import socket
import subprocess
import threading
import time

import xplay

HERE = os.path.dirname(os.path.abspath(__file__))
CELLS = 40


def need(program):
    if not shutil.which(program):
        raise xplay.Failure(f"{program} is not installed (scripts/install-deps installs it)")


def start(command, log_path, environment):
    with open(log_path, "wb") as log:
        return subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=log)


def tail(path, last=1500):
    try:
        with open(path, errors="replace") as file:
            return file.read()[-last:]
    except OSError:
        return ""


def still_running(process, name, log):
    """True while a helper process runs; its end fails the case with the end of its log."""
    if process.poll() is not None:
        raise xplay.Failure(f"{name} ended with status {process.returncode}: {tail(log)}")
    return True


# --- speech --------------------------------------------------------------------------------

class Speech:
    """speech-dispatcher on a socket in the scratch runtime folder; what it speaks goes, one
    utterance a line, to `spoken`."""

    def __init__(self, scratch, environment):
        need("speech-dispatcher")
        self.folder = os.path.join(scratch, "speechd")
        os.makedirs(os.path.join(self.folder, "modules"))
        self.spoken = os.path.join(self.folder, "spoken.txt")
        open(self.spoken, "w").close()
        self.socket = os.path.join(self.folder, "speechd.sock")
        with open(os.path.join(self.folder, "speechd.conf"), "w") as conf:
            # The generic module opens an audio output before its first word, though it plays
            # none: libao's null driver (set in the scratch home's .libao) takes it.
            conf.write(f'LogLevel 3\nLogDir "{self.folder}"\nDefaultLanguage "en"\n'
                       'AudioOutputMethod "libao"\n'
                       f'AddModule "file" "sd_generic" "file.conf"\nDefaultModule "file"\n'
                       # The dictionaries speech-dispatcher reads symbols with, as installed.
                       'SymbolsPreproc "char"\n'
                       'SymbolsPreprocFile "symbols.dic"\nSymbolsPreprocFile "orca.dic"\n'
                       'SymbolsPreprocFile "orca-chars.dic"\n')
        with open(os.path.join(self.folder, "modules", "file.conf"), "w") as conf:
            # Whole utterances, not cut at punctuation; one line each in the file.
            conf.write('GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> '
                       f'{self.spoken}"\n'
                       'GenericDelimiters "\\x01"\nGenericMaxChunkLength 100000\n'
                       'GenericLanguage "en" "en" "UTF-8"\nAddVoice "en" "MALE1" "file"\n')
        with open(os.path.join(environment["HOME"], ".libao"), "w") as conf:
            conf.write("default_driver=null\n")
        self.process = start(["speech-dispatcher", "--run-single", "--timeout", "0",
                              "--communication-method", "unix_socket", "--socket-path",
                              self.socket, "--config-dir", self.folder, "--log-dir", self.folder,
                              "--pid-file", os.path.join(self.folder, "pid")],
                             os.path.join(self.folder, "daemon.log"), environment)
        xplay.poll(lambda: self._running() and os.path.exists(self.socket),
                   "speech-dispatcher to open its socket",
                   seen=lambda: tail(os.path.join(self.folder, "daemon.log")))
        self.address = f"unix_socket:{self.socket}"

    def _running(self):
        return still_running(self.process, "speech-dispatcher",
                             os.path.join(self.folder, "daemon.log"))

    def lines(self):
        with open(self.spoken, errors="replace") as file:
            return [line.rstrip("\n") for line in file]

    def stop(self):
        xplay.end_process(self.process)


# --- Braille -------------------------------------------------------------------------------

def dots_to_cells(dots):
    """BRLTTY's "1|12|..." dots as Unicode Braille cells (dot n on bit n - 1)."""
    return "".join(chr(0x2800 + sum(1 << (int(d) - 1) for d in cell.strip() if d.isdigit()))
                   for cell in dots.split("|"))


class BrailleDisplay:
    """BRLTTY with the virtual driver, and this test as the 40-cell display on its socket:
    `lines` are (seconds since start, cells) for every line of cells BRLTTY wrote, trailing
    blank cells dropped."""

    def __init__(self, scratch, environment):
        need("brltty")
        self.folder = os.path.join(scratch, "brltty")
        os.makedirs(self.folder)
        self.socket_path = os.path.join(self.folder, "vr.sock")
        self.api_port, self.api_host = self._free_api_port()
        self.lines = []
        self.started = time.monotonic()
        self.lock = threading.Lock()
        self.connection = None
        self.log_path = os.path.join(self.folder, "brltty.log")
        self.process = start(
            ["brltty", "--no-daemon", "--standard-error", "--braille-driver=vr",
             f"--braille-device=server:{self.socket_path}", "--screen-driver=no",
             "--speech-driver=no", "--configuration-file=/dev/null",
             "--preferences-file=" + os.path.join(self.folder, "brltty.prefs"),
             # Computer Braille as in North America: one cell per character.
             "--text-table=en-nabcc", f"--writable-directory={self.folder}",
             f"--updatable-directory={self.folder}", f"--pid-file={self.folder}/pid",
             f"--api-parameters=auth=none,host={self.api_host}",
             # As root it would switch to a user of its own and lock its devices: it needs
             # nothing of the kind for a socket in a scratch folder.
             "--stay-privileged", "--log-level=notice"],
            self.log_path, environment)
        xplay.poll(lambda: self._running() and os.path.exists(self.socket_path),
                   "BRLTTY's virtual driver to open its socket", seen=lambda: tail(self.log_path))
        self.connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.connection.connect(self.socket_path)
        self.connection.sendall(f"cells {CELLS}\n".encode())
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        xplay.poll(self._api_open, "BRLTTY to take BrlAPI clients", seen=lambda: tail(self.log_path))

    @staticmethod
    def _free_api_port():
        # BrlAPI's host :N is TCP port 4101 + N on the loopback address.
        for number in range(40, 400):
            probe = socket.socket()
            try:
                probe.bind(("127.0.0.1", 4101 + number))
            except OSError:
                continue
            finally:
                probe.close()
            return 4101 + number, f"127.0.0.1:{number}"
        raise xplay.Failure("no free loopback port for BrlAPI")

    def _running(self):
        return still_running(self.process, "brltty", self.log_path)

    def _api_open(self):
        self._running()
        try:
            socket.create_connection(("127.0.0.1", self.api_port), 0.5).close()
            return True
        except OSError:
            return False

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = self.connection.recv(4096)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                words = line.decode(errors="replace").strip()
                if words.lower().startswith("braille "):
                    cells = dots_to_cells(words.split(" ", 1)[1].strip().strip('"'))
                    with self.lock:
                        self.lines.append((time.monotonic() - self.started,
                                           cells.rstrip("\u2800")))

    def seen(self):
        with self.lock:
            return list(self.lines)

    def stop(self):
        if self.connection is not None:
            self.connection.close()
        xplay.end_process(self.process)


# --- Orca ----------------------------------------------------------------------------------

LAUNCHER = os.path.join(HERE, "orca_launcher.py")


class Orca:
    """Orca on the test's display and bus, speaking through `speech` and showing on `braille`,
    with its settings in the scratch data folder and its debug log in `debug_path`."""

    def __init__(self, scratch, environment, speech, braille):
        need("orca")
        self.folder = os.path.join(scratch, "orca")
        os.makedirs(self.folder)
        self.debug_path = os.path.join(self.folder, "debug.txt")
        self.log_path = os.path.join(self.folder, "orca.log")
        environment = dict(environment, SPEECHD_ADDRESS=speech.address,
                           BRLAPI_HOST=braille.api_host, BRLAPI_AUTH="none")
        self.process = start(["/usr/bin/python3", LAUNCHER, f"--debug-file={self.debug_path}"],
                             self.log_path, environment)
        xplay.poll(self._ready, "Orca to start speaking and showing Braille", 30,
                   seen=lambda: tail(self.log_path) + tail(self.debug_path))

    def _ready(self):
        if self.process.poll() is not None:
            raise xplay.Failure(f"Orca ended with status {self.process.returncode}: "
                                f"{tail(self.log_path)}")
        text = self.debug()
        return "ORCA: Starting registry" in text

    def debug(self):
        try:
            with open(self.debug_path, errors="replace") as file:
                return file.read()
        except OSError:
            return ""

    def stop(self):
        xplay.end_process(self.process)


def start_stack(scratch, environment):
    """Speech, the Braille display and Orca, in that order; returns them, or stops what had
    started and raises."""
    started = []
    try:
        speech = Speech(scratch, environment)
        started.append(speech)
        braille = BrailleDisplay(scratch, environment)
        started.append(braille)
        orca = Orca(scratch, environment, speech, braille)
        started.append(orca)
        return speech, braille, orca
    except BaseException:
        for part in reversed(started):
            part.stop()
        raise
