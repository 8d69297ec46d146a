"""The four-port RS-422 switch box on the program's COM 8, played on a
pseudo-terminal at the box's line settings (9600 baud, 8 data bits, no
parity, 1 stop bit). Every command ends with ";"; every answer starts with
the prompt CR LF ">": "VER?;" gets the prompt, "VER:", the version and ";";
"SW<n>,<p>;" (p 1: slave pinout, 2: master pinout) gets the prompt and the
command echoed.

>>> answer(b"VER?;")
b'\\r\\n>VER:1.2;'
>>> answer(b"SW1,2;")
b'\\r\\n>SW1,2;'
>>> pinout_command(1, slave=True)
'SW1,1;'
"""

import os
import select
import threading
import termios
from typing import List

from transports import SerialLine

VERSION = "1.2"
PROMPT = b"\r\n>"
# How often the box's thread looks whether it is to stop.
STOP_LOOK_SECONDS = 0.1


def answer(command: bytes) -> bytes:
    if command == b"VER?;":
        return PROMPT + f"VER:{VERSION};".encode("ascii")
    return PROMPT + command


def pinout_command(port: int, slave: bool) -> str:
    return f"SW{port},{1 if slave else 2};"


class SwitchBox:
    """Answers every command the program sends as it comes, on a thread of its
    own, and keeps the commands in the order they came."""

    def __init__(self):
        self.line = SerialLine(termios.B9600, odd_parity=False)
        self.device_path = self.line.device_path
        self._commands: List[str] = []
        self._lock = threading.Lock()
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._answer_commands, name="switch box", daemon=True)
        self._thread.start()

    def commands(self) -> List[str]:
        """Every command received so far."""
        with self._lock:
            return list(self._commands)

    def _answer_commands(self):
        pending = b""
        while not self._stopping.is_set():
            if not select.select([self.line.fd], [], [], STOP_LOOK_SECONDS)[0]:
                continue
            try:
                pending += os.read(self.line.fd, 256)
            except OSError:
                return
            while b";" in pending:
                command, _, pending = pending.partition(b";")
                command += b";"
                os.write(self.line.fd, answer(command))
                with self._lock:
                    self._commands.append(command.decode("ascii", errors="replace"))

    def close(self):
        self._stopping.set()
        self._thread.join()
        self.line.close()
