"""The program under test: its settings file, its start, the files it writes
to say how far it got, and its report."""

import argparse
import glob
import os
import socket
import subprocess
import time
from typing import Callable, Dict, List, Optional

# A program that writes nothing into its folder (output, logs, media) for this
# long while the peer waits on it has stopped making progress.
STALL_SECONDS = 120.0
POLL_SECONDS = 0.1


class ProbeFailed(Exception):
    pass


def free_loopback_port() -> int:
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe_socket:
        probe_socket.bind(("127.0.0.1", 0))
        return probe_socket.getsockname()[1]


def write_prefs(folder: str, serial_path: str, amp_port: int, more: Optional[Dict[str, str]] = None,
                keep_existing: bool = False):
    """Writes the serial port and the AMP server's address; `more` adds keys of
    its own (another line's device, a port base); with keep_existing the
    settings the folder's prefs.ini already holds follow them."""
    path = os.path.join(folder, "prefs.ini")
    kept = ""
    if keep_existing and os.path.exists(path):
        with open(path, "r", encoding="utf-8") as existing:
            kept = "".join(line for line in existing if line.strip() != "[prefs]")
    with open(path, "w", encoding="utf-8") as prefs:
        prefs.write(f"[prefs]\ncom_device_1={serial_path}\namp_listen_address=127.0.0.1\namp_listen_port={amp_port}\n")
        for key, value in (more or {}).items():
            prefs.write(f"{key}={value}\n")
        prefs.write(kept)


def write_atomically(path: str, text: str):
    """A file the probe never reads half-written."""
    with open(path + ".tmp", "w", encoding="ascii") as out:
        out.write(text)
    os.replace(path + ".tmp", path)


class Probe:
    def __init__(self, probe_path: str, folder: str, mode: str = "deck", offscreen: bool = False):
        """`offscreen` runs the program on Qt's offscreen platform, whatever display
        the peer has: a controller needs no picture."""
        self.folder = folder
        self._output_path = os.path.join(folder, "probe-output.txt")
        environment = None
        if offscreen:
            environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
            environment["QT_QPA_PLATFORM"] = "offscreen"
        with open(self._output_path, "wb") as output:
            self._process = subprocess.Popen([probe_path, folder, mode], stdout=output, stderr=subprocess.STDOUT, env=environment)

    def path(self, name: str) -> str:
        return os.path.join(self.folder, name)

    def open_files(self) -> int:
        """The file descriptors the program holds open now."""
        return len(os.listdir(f"/proc/{self._process.pid}/fd"))

    def output_tail(self, lines: int = 40) -> str:
        """The end of the probe's output and of the program's newest log."""
        logs = glob.glob(os.path.join(self.folder, "logs", "*"))
        tails = []
        for path in [self._output_path] + sorted(logs, key=os.path.getmtime)[-1:]:
            with open(path, "r", encoding="utf-8", errors="replace") as text:
                tails.append(f"--- {path}\n" + "".join(text.readlines()[-lines:]))
        return "\n".join(tails)

    def _written(self) -> int:
        total = 0
        for top, _, names in os.walk(self.folder):
            for name in names:
                try:
                    total += os.path.getsize(os.path.join(top, name))
                except FileNotFoundError:
                    pass  # renamed or removed since the folder was listed
        return total

    def _wait(self, done, what: str):
        """Waits until done() while the probe runs and keeps writing into its folder."""
        last_size, last_change = -1, time.monotonic()
        while not done():
            size = self._written()
            if size != last_size:
                last_size, last_change = size, time.monotonic()
            elif time.monotonic() - last_change > STALL_SECONDS:
                raise ProbeFailed(f"the probe wrote nothing for {STALL_SECONDS:.0f} s while the peer waited for {what}")
            time.sleep(POLL_SECONDS)

    def wait_until(self, done: Callable[[], bool], what: str):
        """Waits until done() while the probe runs and keeps writing."""

        def ready() -> bool:
            if done():
                return True
            if self._process.poll() is not None:
                raise ProbeFailed(f"the probe exited with {self._process.returncode} while the peer waited for {what}")
            return False

        self._wait(ready, what)

    def wait_for_file(self, name: str):
        def ready() -> bool:
            if os.path.exists(self.path(name)):
                return True
            if self._process.poll() is not None:
                raise ProbeFailed(f"the probe exited with {self._process.returncode} before writing {name}")
            return False

        self._wait(ready, name)

    def request_role(self, rs422: int, tcpip: int) -> Dict[str, List[str]]:
        """Asks the probe to give the first channel these RS-422 and TCP/IP modes;
        returns what it wrote once it applied them ("role-applied.txt")."""
        applied = self.path("role-applied.txt")
        if os.path.exists(applied):
            os.remove(applied)
        write_atomically(self.path("role-request.txt"), f"rs422 {rs422}\ntcpip {tcpip}\n")
        self.wait_for_file("role-applied.txt")
        return read_report(applied)

    def finish(self) -> int:
        """Tells the probe the peer is done and waits for it to end."""
        with open(self.path("peer-done.txt"), "w", encoding="ascii") as done:
            done.write("done\n")
        self._wait(lambda: self._process.poll() is not None, "the probe to exit")
        return self._process.returncode

    def stop(self):
        """Ends the probe this peer started, when it still runs after a failure."""
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=STALL_SECONDS)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()


def read_report(path: str) -> Dict[str, List[str]]:
    """The report's lines by their first word; a word may come on several lines."""
    report: Dict[str, List[str]] = {}
    with open(path, "r", encoding="utf-8") as lines:
        for line in lines:
            word, _, rest = line.rstrip("\n").partition(" ")
            if word:
                report.setdefault(word, []).append(rest)
    return report


def peer_main(description: str, run) -> int:
    """The command line of a peer: run(probe path, folder) with both absolute."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--probe", required=True, help="path of tsy_application_probe")
    parser.add_argument("--folder", required=True, help="an empty folder for the program's run")
    arguments = parser.parse_args()
    return run(os.path.abspath(arguments.probe), os.path.abspath(arguments.folder))
