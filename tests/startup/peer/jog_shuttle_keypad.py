"""A jog/shuttle keypad played into the program through its replay file: the
program (the probe's "play-jog" mode) cues a clip, and this peer appends the
keypad's input reports to the file "jog.bin" in the folder, which prefs.ini
names as "jog_shuttle_replay", as the probe's marks say how far it got:

- the shuttle ring turned one position forward: the clip plays forward;
- the ring turned one position back past the centre: the clip plays back;
- the jog wheel turned right, step after step: the clip moves forward;
- the wheel turned left: the clip moves back.

An input report is the report ID 0x00 and one event byte. Each report goes
into the file as one record: its byte count, then its bytes.

    python3 jog_shuttle_keypad.py --probe <tsy_application_probe> --folder <prepared folder>

Exits 0 once the probe has seen every stage and ended well, 1 otherwise (the
reason on stderr).
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "deckctrl", "peer"))

import probe_run  # noqa: E402

REPORT_ID = 0x00
# Event bytes of the keypad.
SHUTTLE_FORWARD_FIRST = 0x02
SHUTTLE_REVERSE_FIRST = 0xFE
JOG_LEFT = 0x80
JOG_RIGHT = 0x81
# Shuttle positions outward from the centre: the third plays at normal speed.
SHUTTLE_FORWARD_NORMAL = SHUTTLE_FORWARD_FIRST + 2
SHUTTLE_REVERSE_NORMAL = SHUTTLE_REVERSE_FIRST - 2
# A wheel step this often: two or three in each of the program's quarter-second windows.
JOG_STEP_SECONDS = 0.1


def report(event: int) -> bytes:
    return bytes([REPORT_ID, event])


def record(data: bytes) -> bytes:
    return bytes([len(data)]) + data


class Keypad:
    def __init__(self, path: str):
        self.path = path

    def send(self, event: int):
        with open(self.path, "ab") as replay:
            replay.write(record(report(event)))


def marked(probe: probe_run.Probe, name: str) -> bool:
    try:
        with open(probe.path("marks.txt"), "r", encoding="ascii") as marks:
            return any(line.split(" ")[0] == name for line in marks)
    except FileNotFoundError:
        return False


def run(probe_path: str, folder: str) -> int:
    keypad = Keypad(os.path.join(folder, "jog.bin"))
    probe = probe_run.Probe(probe_path, folder, mode="play-jog", offscreen=True)
    try:
        probe.wait_until(lambda: marked(probe, "cued"), "the clip to be cued")
        for event, stage in ((SHUTTLE_FORWARD_NORMAL, "forward"), (SHUTTLE_REVERSE_NORMAL, "reverse")):
            keypad.send(event)
            probe.wait_until(lambda: marked(probe, stage), f"the clip to play {stage}")
        for event, stage in ((JOG_RIGHT, "jog-forward"), (JOG_LEFT, "jog-reverse")):
            last_step = [0.0]

            def turned() -> bool:
                if marked(probe, stage):
                    return True
                if time.monotonic() - last_step[0] >= JOG_STEP_SECONDS:
                    keypad.send(event)
                    last_step[0] = time.monotonic()
                return False

            probe.wait_until(turned, f"the wheel to move the clip ({stage})")
        probe.wait_until(lambda: os.path.exists(probe.path("recorded.txt")) or
                         os.path.exists(probe.path("failed.txt")), "the probe's end")
        code = probe.finish()
    except probe_run.ProbeFailed as failure:
        print(f"FAILED: {failure}\n{probe.output_tail()}", file=sys.stderr)
        probe.stop()
        return 1
    if code != 0 or not os.path.exists(probe.path("recorded.txt")):
        failed = probe.path("failed.txt")
        why = open(failed, encoding="utf-8").read() if os.path.exists(failed) else ""
        print(f"FAILED: the probe ended with {code}: {why}\n{probe.output_tail()}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(probe_run.peer_main(__doc__.splitlines()[0], run))
