"""A tape deck on a Sony 9-pin serial line, for the recorder's deck-control
master to drive: it answers the senses the master polls with (current time,
status, IN and OUT data, device type, audio channels, preroll, edit preset),
acts on transport, cue, jog, shuttle, point and edit-preset commands, moves
its timecode while its transport runs, and logs every command it receives.

    python3 deck_simulator.py --log <file> [--start 00:59:50:00] [--rate 25]
                              [--mode stop|play] [--clock tick|wall]

Prints "device <path>" once its line is open: the recorder opens that path as
its serial port. It then reads control lines on standard input:

    status <byte> <value>       sets a status byte (0-14), as the deck reports it
    bits <byte> <set> <clear>   sets and clears bits of a status byte
    time <HH:MM:SS:FF>          moves the timecode
    mode <stop|play|record|still>
    cue_frames <n>              frames a cue takes from then on
    in|out|ain|aout <HH:MM:SS:FF>   sets a point and its status bit
    silent on|off               stops (and resumes) answering; commands are still logged
    mark <text>                 writes "mark <text>" into the log, once every line before it
                                has taken effect
    quit

Each log line is tab-separated: seconds since the start, the command's bytes
(checksum included) in hexadecimal, its name, and the reply's bytes ("-" for
none). With the tick clock the deck moves one frame (at play speed) per
CURRENT TIME SENSE, which the master sends once per output frame; with the
wall clock it moves at its rate in real time.

A Python peer can also run the deck inside its own process (Deck and
serve_in_thread).

>>> deck = Deck(Timecode(0, 59, 50, 0), 25)
>>> deck.answer(bytes.fromhex('610c33')).hex(' ')
'74 04 00 50 59 00'
>>> deck.answer(bytes.fromhex('2001')).hex(' '), deck.status[1] & nine_pin.DATA1_PLAY
('10 01', 1)
>>> _ = deck.answer(bytes.fromhex('610c33')); deck.answer(bytes.fromhex('610c33')).hex(' ')
'74 04 01 50 59 00'
>>> deck.answer(bytes.fromhex('4431 00050000')).hex(' '), deck.preroll_seconds
('10 01', 5)
>>> deck.answer(bytes.fromhex('6120 0e'))[:3].hex(' ')
'7e 20 00'
>>> deck.answer(bytes.fromhex('2431 00555900')).hex(' '), deck.status[4] & STATUS4_CUE
('10 01', 1)
>>> for _ in range(CUE_TRAVEL_FRAMES): _ = deck.answer(bytes.fromhex('610c33'))
>>> deck.status[2] & STATUS2_CUE_COMPLETE, str(deck.timecode)
(1, '00:59:55:00')
>>> deck.answer(bytes.fromhex('2111 40')).hex(' '), deck.status[2] & (STATUS2_JOG | STATUS2_REVERSE)
('10 01', 16)
>>> deck.answer(bytes.fromhex('4130 34')).hex(' '), hex(deck.status[5])
('10 01', '0x34')
>>> deck.answer(bytes.fromhex('20ee')).hex(' ')
'11 12 01'
"""

import argparse
import os
import select
import sys
import threading
import time
from typing import Callable, List, Optional, TextIO

sys.dont_write_bytecode = True

import deck_timecode
import nine_pin
from deck_timecode import Timecode
from transports import SerialLine

# Status bits the deck reports (byte, mask), as the master reads them.
STATUS1_PLAY, STATUS1_RECORD, STATUS1_FAST_FORWARD, STATUS1_REWIND = 0x01, 0x02, 0x04, 0x08
STATUS1_STOP, STATUS1_STANDBY = 0x20, 0x80
STATUS2_CUE_COMPLETE, STATUS2_STILL, STATUS2_REVERSE, STATUS2_VAR = 0x01, 0x02, 0x04, 0x08
STATUS2_JOG, STATUS2_SHUTTLE, STATUS2_SERVO_LOCK = 0x10, 0x20, 0x80
STATUS3_POINT_SET = {0x6010: 0x01, 0x6011: 0x02, 0x6012: 0x04, 0x6013: 0x08}
STATUS4_CUE, STATUS4_AUTO_EDIT = 0x01, 0x04
STATUS_EDIT_PRESET, STATUS_CHANNELS_1_8, STATUS_CHANNELS_9_12 = 5, 12, 14

# Frames a cue takes to travel to its point unless told otherwise: the master
# sees the deck busy (CUE) on a poll or two before CUE COMPLETE.
CUE_TRAVEL_FRAMES = 3
# What the deck says it is: a type the master gives four audio channels, which
# the supported-signal answer confirms.
DEVICE_TYPE = 0x2025
AUDIO_CHANNEL_BITS = 0x0F

NAMES = {
    0x0011: "DEVICE_TYPE_REQUEST", 0x2000: "STOP", 0x2001: "PLAY", 0x2002: "RECORD",
    0x2004: "STANDBY_OFF", 0x2005: "STANDBY_ON", 0x200F: "EJECT", 0x2010: "FAST_FORWARD",
    0x2020: "REWIND", 0x2030: "PREROLL", 0x2040: "PREVIEW", 0x2041: "REVIEW", 0x2042: "AUTO_EDIT",
    0x2060: "EE_OFF", 0x2061: "EE_ON", 0x2111: "JOG_FORWARD", 0x2112: "VARIABLE_FORWARD",
    0x2113: "SHUTTLE_FORWARD", 0x2121: "JOG_REVERSE", 0x2122: "VARIABLE_REVERSE",
    0x2123: "SHUTTLE_REVERSE", 0x2431: "CUE_UP_WITH_DATA", 0x4010: "IN_ENTRY", 0x4011: "OUT_ENTRY",
    0x4012: "A_IN_ENTRY", 0x4013: "A_OUT_ENTRY", 0x4020: "IN_FLAG_RESET", 0x4021: "OUT_FLAG_RESET",
    0x4022: "AUDIO_IN_FLAG_RESET", 0x4023: "AUDIO_OUT_FLAG_RESET", 0x4040: "AUTO_MODE_OFF",
    0x4041: "AUTO_MODE_ON", 0x4130: "EDIT_PRESET", 0x4230: "EDIT_PRESET", 0x4330: "EDIT_PRESET",
    0x4160: "VITC_BYPASS", 0x4414: "IN_PRESET", 0x4415: "OUT_PRESET", 0x4416: "AUDIO_IN_PRESET",
    0x4417: "AUDIO_OUT_PRESET", 0x4431: "PREROLL_TIME_PRESET", 0x6010: "IN_DATA_SENSE",
    0x6011: "OUT_DATA_SENSE", 0x6012: "A_IN_DATA_SENSE", 0x6013: "A_OUT_DATA_SENSE",
    0x602B: "REMAIN_TIME_SENSE", 0x6031: "PREROLL_TIME_SENSE", 0x6060: "VITC_BYPASS_SENSE",
    0x610C: "CURRENT_TIME_SENSE", 0x6120: "STATUS_SENSE", 0x6121: "EXTENDED_VTR_STATUS_SENSE",
    0x6124: "SUPPORTED_SIGNAL_SENSE", 0x6130: "EDIT_PRESET_SENSE",
}

# Keys whose data length travels in two bytes after CMD2 rather than in CMD1.
EXTENDED_COUNT_KEYS = {
    0x021D, 0x4A14, 0x4E14, 0x4E15, 0xAA04, 0xAE04, 0xAE05, 0xAA02, 0xAE02, 0xAA06, 0xA214, 0xA215,
    0xAA18, 0xAA10, 0xA225, 0xA217, 0xAA2D, 0xAA08, 0xAA13, 0xA209, 0xA230, 0xAA32, 0xAA33, 0xAA36,
    0xAA37, 0xAA38, 0xA03B, 0x8010, 0x8011,
}

# Speeds of the jog, var and shuttle data byte, in times play speed.
SPEEDS = [0.0] + [round(10 ** (i / 32 - 2), 3) for i in range(1, 129)]


def speed_of(byte: int) -> float:
    return SPEEDS[min(byte, 128)]


def name_of(key: int) -> str:
    return NAMES.get(key, "UNKNOWN")


class Deck:
    """The deck's state and its answer to each command body (CMD1, CMD2,
    data; no checksum). Not thread-safe by itself: Line and the control
    reader hold `lock` around it."""

    def __init__(self, start: Timecode, rate: int, mode: str = "stop"):
        self.lock = threading.Lock()
        self.rate = rate
        self.frame = deck_timecode.to_frames(start, rate)
        self.status = bytearray(nine_pin.STATUS_BYTE_COUNT)
        self.status[2] = STATUS2_SERVO_LOCK
        self.points = {key: Timecode(0, 0, 0, 0) for key in STATUS3_POINT_SET}
        self.preroll_seconds = 0
        self.vitc_bypass = 0
        self.silent = False
        self._speed = 0.0  # frames per frame of play, negative in reverse
        self._fraction = 0.0
        self._cue_target: Optional[int] = None
        self._cue_frames_left = 0
        self.cue_travel_frames = CUE_TRAVEL_FRAMES
        self._wall_clock: Optional[float] = None
        self.set_mode(mode)

    @property
    def timecode(self) -> Timecode:
        return deck_timecode.later(Timecode(0, 0, 0, 0), self.frame, self.rate)

    def move_to(self, tc: Timecode):
        self.frame = deck_timecode.to_frames(tc, self.rate)

    # --- transport

    def _motion(self, status1: int, status2: int, speed: float):
        self.status[1] = status1
        self.status[2] = (self.status[2] & STATUS2_SERVO_LOCK) | status2
        self.status[4] &= ~STATUS4_CUE & 0xFF
        self._speed = speed
        self._fraction = 0.0
        self._cue_target = None

    def set_mode(self, mode: str):
        modes = {
            "stop": (STATUS1_STOP, 0, 0.0),
            "still": (STATUS1_STOP, STATUS2_STILL, 0.0),
            "play": (STATUS1_PLAY, 0, 1.0),
            "record": (STATUS1_PLAY | STATUS1_RECORD, 0, 1.0),
            "fast_forward": (STATUS1_FAST_FORWARD, 0, 10.0),
            "rewind": (STATUS1_REWIND, STATUS2_REVERSE, -10.0),
        }
        if mode not in modes:
            raise ValueError(f"no transport mode {mode}")
        self._motion(*modes[mode])

    def _cue(self, target: int):
        self._motion(STATUS1_STOP, 0, 0.0)
        self.status[4] |= STATUS4_CUE
        self._cue_target = target
        self._cue_frames_left = self.cue_travel_frames

    def advance(self, frames: int = 1):
        """`frames` frames of the deck's time pass: a cue travels, a running
        transport moves the timecode."""
        for _ in range(frames):
            if self._cue_target is not None:
                self._cue_frames_left -= 1
                if self._cue_frames_left <= 0:
                    self.frame, self._cue_target = self._cue_target, None
                    self.status[4] &= ~STATUS4_CUE & 0xFF
                    self.status[2] |= STATUS2_CUE_COMPLETE | STATUS2_STILL
                continue
            self._fraction += self._speed
            whole = int(self._fraction)
            self._fraction -= whole
            self.frame = max(0, self.frame + whole)

    def use_wall_clock(self):
        self._wall_clock = time.monotonic()

    def _follow_wall_clock(self):
        if self._wall_clock is None:
            return
        now = time.monotonic()
        frames = int((now - self._wall_clock) * self.rate)
        self._wall_clock += frames / self.rate
        self.advance(frames)

    # --- answers

    def _time_reply(self, cmd2: int, tc: Timecode) -> bytes:
        return bytes([0x74, cmd2]) + deck_timecode.encode(tc)

    def answer(self, body: bytes) -> Optional[bytes]:
        """The reply to one command (without checksum); None when silent."""
        if self.silent:
            return None
        key = body[0] << 8 | body[1]
        data = body[2:]
        group, cmd2 = key & 0xF0FF, body[1]
        if key == 0x610C:
            if self._wall_clock is None:
                reply = self._time_reply(0x04, self.timecode)
                self.advance()
                return reply
            self._follow_wall_clock()
            return self._time_reply(0x04, self.timecode)
        if key == 0x6120:
            selector = data[0] if data else 0x0F
            first, count = selector >> 4, selector & 0x0F
            chosen = bytes(self.status[first:first + count])
            return bytes([0x70 | len(chosen), 0x20]) + chosen
        if key in STATUS3_POINT_SET:
            return self._time_reply(0x10 | (cmd2 & 0x0F), self.points[key])
        if key == 0x0011:
            return bytes([0x12, 0x11, DEVICE_TYPE >> 8, DEVICE_TYPE & 0xFF])
        if key == 0x6124:
            return bytes([0x72, 0x24, 0x00, AUDIO_CHANNEL_BITS])
        if key == 0x6031:
            return self._time_reply(0x31, Timecode(0, 0, self.preroll_seconds, 0))
        if key == 0x602B:
            return bytes([0x76, 0x2B]) + deck_timecode.encode(Timecode(0, 30, 0, 0)) + bytes(2)
        if key == 0x6130 or key == 0x6030:
            count = min(data[0] if data else 1, 3)
            preset = [self.status[STATUS_EDIT_PRESET], self.status[STATUS_CHANNELS_1_8],
                      self.status[STATUS_CHANNELS_9_12]][:count]
            return bytes([0x70 | count, 0x30]) + bytes(preset)
        if key == 0x6060:
            return bytes([0x71, 0x60, self.vitc_bypass])
        if key == 0x6121:
            return bytes([0x75, 0x21]) + bytes(5)
        if self._act(key, group, data):
            return nine_pin.ACK
        return nine_pin.NAK

    def _act(self, key: int, group: int, data: bytes) -> bool:
        """Carries out a command; False when the deck does not know it."""
        transports = {0x2000: "stop", 0x2001: "play", 0x2002: "record", 0x2010: "fast_forward",
                      0x2020: "rewind"}
        if key in transports:
            self.set_mode(transports[key])
        elif key in (0x2111, 0x2112, 0x2113, 0x2121, 0x2122, 0x2123):
            speed = speed_of(data[0]) if data else 0.0
            bit = {1: STATUS2_JOG, 2: STATUS2_VAR, 3: STATUS2_SHUTTLE}[key & 0x0F]
            reverse = key & 0x0020
            self._motion(0 if speed else STATUS1_STOP,
                         bit | (STATUS2_REVERSE if reverse else 0) | (0 if speed else STATUS2_STILL),
                         -speed if reverse else speed)
        elif key == 0x2431 and len(data) == 4:
            target = deck_timecode.decode(data)
            if target is None:
                return False
            self._cue(deck_timecode.to_frames(target, self.rate))
        elif key == 0x2030:
            preroll = Timecode(0, 0, self.preroll_seconds, 0)
            self._cue(max(0, deck_timecode.to_frames(self.points[0x6010], self.rate) - deck_timecode.to_frames(preroll, self.rate)))
        elif key in (0x2004, 0x2005):
            self.status[1] = (self.status[1] & ~STATUS1_STANDBY & 0xFF) | (STATUS1_STANDBY if key == 0x2005 else 0)
        elif key == 0x2042:
            self.status[4] |= STATUS4_AUTO_EDIT
        elif key in (0x4414, 0x4415, 0x4416, 0x4417):
            point = deck_timecode.decode(data)
            if point is None:
                return False
            self.set_point(0x6010 + (key & 0x03), point)
        elif 0x4010 <= key <= 0x4013:
            self.set_point(0x6010 + (key & 0x03), self.timecode)
        elif 0x4020 <= key <= 0x4023:
            self.status[3] &= ~STATUS3_POINT_SET[0x6010 + (key & 0x03)] & 0xFF
        elif key == 0x4431 and len(data) == 4:
            preroll = deck_timecode.decode(data)
            if preroll is None:
                return False
            self.preroll_seconds = preroll.minutes * 60 + preroll.seconds
        elif group == 0x4030 and key in (0x4130, 0x4230, 0x4330):
            self.status[STATUS_EDIT_PRESET] = data[0]
            self.status[STATUS_CHANNELS_1_8] = data[1] if len(data) > 1 else 0
            self.status[STATUS_CHANNELS_9_12] = data[2] & 0x0F if len(data) > 2 else 0
        elif key == 0x4160:
            self.vitc_bypass = data[0] if data else 0
        elif key not in (0x200F, 0x2040, 0x2041, 0x2060, 0x2061, 0x4040, 0x4041):
            return False
        return True

    def set_point(self, sense_key: int, tc: Timecode):
        self.points[sense_key] = tc
        self.status[3] |= STATUS3_POINT_SET[sense_key]

    def control(self, line: str) -> Optional[str]:
        """Carries out one control line; the text to log for a mark, "quit", or None."""
        words = line.split()
        if not words:
            return None
        verb, args = words[0], words[1:]
        points = {"in": 0x6010, "out": 0x6011, "ain": 0x6012, "aout": 0x6013}
        if verb == "status":
            self.status[int(args[0], 0)] = int(args[1], 0)
        elif verb == "bits":
            index = int(args[0], 0)
            self.status[index] = (self.status[index] | int(args[1], 0)) & ~int(args[2], 0) & 0xFF
        elif verb == "time":
            self.move_to(parse_timecode(args[0]))
        elif verb == "mode":
            self.set_mode(args[0])
        elif verb in points:
            self.set_point(points[verb], parse_timecode(args[0]))
        elif verb == "cue_frames":
            self.cue_travel_frames = int(args[0])
        elif verb == "silent":
            self.silent = args[0] == "on"
        elif verb == "mark":
            return "mark " + " ".join(args)
        elif verb == "quit":
            return "quit"
        else:
            raise ValueError(f"unknown control line: {line!r}")
        return None


def parse_timecode(text: str) -> Timecode:
    hours, minutes, seconds, frames = (int(part) for part in text.replace(";", ":").split(":"))
    return Timecode(hours, minutes, seconds, frames, ";" in text)


class CommandLog:
    """Every command received, one line each, flushed as it is written."""

    def __init__(self, path: str):
        self._file: TextIO = open(path, "w", encoding="ascii", buffering=1)
        self._start = time.monotonic()
        self._lock = threading.Lock()

    def write(self, text: str):
        with self._lock:
            self._file.write(f"{time.monotonic() - self._start:.6f}\t{text}\n")

    def command(self, framed: bytes, reply: Optional[bytes]):
        key = framed[0] << 8 | framed[1]
        answered = nine_pin.with_checksum(reply).hex(" ") if reply is not None else "-"
        self.write(f"{framed.hex(' ')}\t{name_of(key)}\t{answered}")

    def close(self):
        self._file.close()


class Line:
    """The deck's end of a pseudo-terminal serial line: reads one command
    frame at a time, answers it from the deck and logs it."""

    # A frame whose bytes stop coming for this long was cut off; the deck
    # drops it and waits for the next command.
    FRAME_GAP_SECONDS = 1.0

    def __init__(self, deck: Deck, log: CommandLog):
        self.deck = deck
        self.log = log
        self.serial = SerialLine()
        self._pending = b""

    @property
    def device_path(self) -> str:
        return self.serial.device_path

    def _take(self, count: int, wait: Optional[float]) -> Optional[bytes]:
        while len(self._pending) < count:
            if not select.select([self.serial.fd], [], [], wait)[0]:
                return None
            self._pending += os.read(self.serial.fd, 1024)
        taken, self._pending = self._pending[:count], self._pending[count:]
        return taken

    def serve_one(self, wait: Optional[float]) -> bool:
        """Answers one command when one starts within `wait` seconds (None:
        however long it takes); False when none came."""
        head = self._take(2, wait)
        if head is None:
            return False
        key = head[0] << 8 | head[1]
        counted = b""
        length = head[0] & 0x0F
        if key in EXTENDED_COUNT_KEYS:
            counted = self._take(2, self.FRAME_GAP_SECONDS) or b""
            length = counted[0] << 8 | counted[1] if len(counted) == 2 else 0
        rest = self._take(length + 1, self.FRAME_GAP_SECONDS)
        if rest is None:
            self.log.write(f"{(head + counted + self._pending).hex(' ')}\tCUT_OFF\t-")
            self._pending = b""
            return True
        framed = head + counted + rest
        with self.deck.lock:
            if framed[-1] != nine_pin.checksum(framed[:-1]):
                reply = None if self.deck.silent else bytes([0x11, 0x12, 0x04])
            else:
                reply = self.deck.answer(head + rest[:-1])
        # Logged before the answer goes out: once the master has an answer, the log shows it.
        self.log.command(framed, reply)
        if reply is not None:
            os.write(self.serial.fd, nine_pin.with_checksum(reply))
        return True

    def close(self):
        self.serial.close()


def serve_in_thread(line: Line) -> Callable[[], None]:
    """Answers the line's commands on a thread of its own; returns the
    function that stops it."""
    stopping = threading.Event()

    def run():
        while not stopping.is_set():
            line.serve_one(0.05)

    thread = threading.Thread(target=run, name="deck line", daemon=True)
    thread.start()

    def stop():
        stopping.set()
        thread.join()

    return stop


def main(argv: List[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--log", required=True)
    parser.add_argument("--start", default="00:59:50:00")
    parser.add_argument("--rate", type=int, default=25)
    parser.add_argument("--mode", default="stop")
    parser.add_argument("--clock", choices=["tick", "wall"], default="tick")
    options = parser.parse_args(argv)
    deck = Deck(parse_timecode(options.start), options.rate, options.mode)
    if options.clock == "wall":
        deck.use_wall_clock()
    log = CommandLog(options.log)
    line = Line(deck, log)
    stop_serving = serve_in_thread(line)
    print(f"device {line.device_path}", flush=True)
    try:
        for text in sys.stdin:
            with deck.lock:
                said = deck.control(text)
            if said == "quit":
                break
            if said is not None:
                log.write(said)
    finally:
        stop_serving()
        line.close()
        log.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
