"""A controller that sends every command of the deck's 9-pin and AMP command
set, and every VDCP command, to the whole program: 9-pin on the first
channel's serial line, AMP and VDCP over loopback TCP, on its record page and
on its play page; written from the protocols' tables alone. It checks each
answer's form and, where the command does something a controller can see
(the status bits, the timecode, the clip list, the frame the card airs, a
take named by its ID, the channel's project), that it did it.

    python3 every_command.py --probe <tsy_application_probe> --folder <empty folder>

Prints a line per check; exits 0 when every check held, 1 otherwise (each
failed check is also printed to stderr).
"""

import os
import sys
import time
from typing import Callable, Dict, List, Optional, Set, Tuple

# The script runs from the source tree, which it leaves as it found it.
sys.dont_write_bytecode = True

import amp_text
import clip_commands
import deck_timecode
import edit_controller
import probe_run
import vdcp
from clip_commands import name_field
from nine_pin import ACK, NAK
from deck_timecode import Timecode
from edit_controller import POLL_INTERVAL, STATE_STALL_SECONDS, CheckFailed, Checks, Deck
from transports import AmpConnection, SerialLine, TcpConnection

AMP_TAKE = "AMPREC1"
VDCP_TAKE = "VDCPREC1"
UNKNOWN_CLIP = "NO-SUCH-CLIP"
# The project a copy of the channel's settings is sent as, and the size of the pieces it
# travels in.
OTHER_PROJECT = "PEER-OTHER"
PROJECT_PIECE = 4000
# Deck frames a take runs before it is stopped, and how far into it the cues go.
TAKE_FRAMES = 40
CUE_OFFSET = 10
# Frames the card airs after a cue has completed, at most, until it airs the cued frame: the
# frames on their way to the card when the cue completed.
SETTLE_FRAMES = 25
# The frames a second of the deck's timecode by the clip data's video format code; at 50 and
# 60 frames a second the deck counts half the frames.
DECK_RATES = {0: 30, 1: 25, 2: 30, 3: 30, 9: 25, 10: 30, 11: 30, 14: 25, 100: 24, 101: 24, 102: 25, 103: 30, 104: 25, 105: 30}
# The remote-control modes the probe's role requests name.
OFF, SLAVE_VDCP = 0, 3

# Status bits (byte, mask) a controller watches.
DATA1_PLAY, DATA1_RECORD, DATA1_FAST_FORWARD, DATA1_REWIND, DATA1_STOP, DATA1_STANDBY = (
    (1, 0x01), (1, 0x02), (1, 0x04), (1, 0x08), (1, 0x20), (1, 0x80))
DATA2_CUE_UP, DATA2_STILL, DATA2_VAR, DATA2_JOG, DATA2_SHUTTLE = (2, 0x01), (2, 0x02), (2, 0x08), (2, 0x10), (2, 0x20)
DATA3_IN, DATA3_OUT, DATA3_AUTO_MODE = (3, 0x01), (3, 0x02), (3, 0x80)
DATA4_LOOP, DATA4_RECORD_PAUSED = (4, 0x20), (4, 0x80)


def bit(status: bytes, which: Tuple[int, int]) -> bool:
    return bool(status[which[0]] & which[1])


class SerialDeck:
    """9-pin on the serial line: the extended byte count where the key has
    one, and the checksum both ways."""

    where = "serial"

    def __init__(self, line: SerialLine):
        self.line = line

    def send(self, key: int, data: bytes = b"") -> bytes:
        body = clip_commands.message(key, data)
        self.line.send(body + bytes([sum(body) & 0xFF]))
        digits: List[str] = []

        def next_char() -> str:
            if not digits:
                digits.extend(f"{self.line.next_byte():02X}")
            return digits.pop(0)

        reply = bytes.fromhex(clip_commands.read_reply_text(next_char))
        checksum = self.line.next_byte()
        if checksum != sum(reply) & 0xFF:
            raise CheckFailed(f"serial: the reply {reply.hex(' ')} to {body.hex(' ')} has checksum {checksum:02x}")
        return reply


class AmpDeck:
    """9-pin over an AMP connection bound to channel 1."""

    where = "AMP"

    def __init__(self, port: int):
        self.connection = AmpConnection(port)
        if self.connection.line_reply(amp_text.crat("1")) != amp_text.BOUND:
            raise CheckFailed("AMP: CRAT 1 is not answered 1001")

    def send(self, key: int, data: bytes = b"") -> bytes:
        self.connection.send(clip_commands.cmds(key, data))
        text = clip_commands.read_reply_text(self.connection.next_char)
        if text == amp_text.REFUSED:
            raise CheckFailed(f"AMP: {key:04X} refused with 2222, the connection ends")
        return bytes.fromhex(text)

    def close(self):
        self.connection.close()


# The commands a deck's serial line takes: every row of the command-name table but the two
# replies (ACK 10 01, NAK 11 12).
SERIAL_COMMAND_KEYS = frozenset([
    0x0011, 0x000C, 0x001D, 0x0106, 0x021D, 0x2054, 0x2055, 0x2060, 0x2061, 0x2063, 0xA820, 0xA021, 0xA02C, 0x2000,
    0x2400, 0x2001, 0x2401, 0x2002, 0x2402, 0x2004, 0x2005, 0x200F, 0x2010, 0x2111, 0x2211, 0x2411, 0x2112, 0x2212,
    0x2113, 0x2213, 0x2020, 0x2121, 0x2221, 0x2421, 0x2122, 0x2222, 0x2123, 0x2223, 0x2030, 0x2031, 0x2431, 0x2831,
    0x2C31, 0x2040, 0x2041, 0x2042, 0x2052, 0x2064, 0x2065, 0x4405, 0x4010, 0x4011, 0x4012, 0x4013, 0x4404, 0x4014,
    0x4214, 0x4414, 0x4814, 0x4A14, 0x4C14, 0x4E14, 0x4015, 0x4215, 0x4415, 0x4E15, 0x4416, 0x4417, 0x4020, 0x4021,
    0x4022, 0x4023, 0x4024, 0x4025, 0x4026, 0x4027, 0x4130, 0x4230, 0x4330, 0x4431, 0x4132, 0x4133, 0x4134, 0x4135,
    0x4136, 0x413A, 0x413D, 0x4040, 0x4041, 0x4044, 0x4045, 0x4142, 0x4160, 0x6010, 0x6011, 0x6012, 0x6013, 0x600B,
    0x610A, 0x610C, 0x6120, 0x6121, 0x6124, 0x6030, 0x6130, 0x6031, 0x6036, 0x602B, 0x602E, 0x603E, 0x6060, 0xA004,
    0xA204, 0xA404, 0xA804, 0xAA04, 0xAC04, 0xAE04, 0xA005, 0xA205, 0xA405, 0xAE05, 0xA002, 0xA402, 0xA802, 0xAA02,
    0xAC02, 0xAE02, 0xAA06, 0xA016, 0xA026, 0xA014, 0xA214, 0xA015, 0xA115, 0xA215, 0xA818, 0xAA18, 0xA012, 0xA810,
    0xAA10, 0xA01C, 0xA11C, 0xA225, 0xA217, 0xA42D, 0xAA2D, 0xAA08, 0xAA13, 0xA209, 0xA210, 0xA230, 0xA231, 0xAA32,
    0xAA33, 0xA234, 0xA235, 0xAA36, 0xAA37, 0xAA38, 0xA03A, 0xA03B, 0xA23E, 0xA23F,
])


def is_ack(reply: bytes) -> bool:
    return reply == ACK


def is_nak(reply: bytes) -> bool:
    return reply == NAK


def exactly(expected: bytes) -> Callable[[bytes], bool]:
    return lambda reply: reply == expected


def headed(head: bytes, data_bytes: Optional[int] = None) -> Callable[[bytes], bool]:
    return lambda reply: reply[:len(head)] == head and (data_bytes is None or len(reply) == len(head) + data_bytes)


def either(*tests: Callable[[bytes], bool]) -> Callable[[bytes], bool]:
    return lambda reply: any(test(reply) for test in tests)


def describe(expect) -> str:
    return {is_ack: "ACK 10 01", is_nak: "NAK 11 12 01"}.get(expect, "its reply")


TC = bytes.fromhex("00 00 00 10")  # 10:00:00:00
NO_DATA = b""

# Commands a deck answers whatever its page, with no effect a controller
# sees: (key, data, expected answer). Every key the tables list that is not
# exercised with its effect below is here.
ANSWERS = [
    (0x000C, NO_DATA, is_ack), (0x001D, NO_DATA, is_ack), (0x021D, NO_DATA, is_ack), (0x0106, b"\x00", is_ack),
    (0x0011, NO_DATA, headed(bytes([0x12, 0x11]), 2)),
    (0x2052, NO_DATA, is_ack), (0x2054, NO_DATA, is_ack), (0x2055, NO_DATA, is_ack),
    (0x2060, NO_DATA, is_ack), (0x2061, NO_DATA, is_ack), (0x2063, NO_DATA, is_ack),
    (0x2040, NO_DATA, is_ack), (0x2041, NO_DATA, is_ack),
    (0x4012, NO_DATA, is_ack), (0x4013, NO_DATA, is_ack), (0x4022, NO_DATA, is_ack), (0x4023, NO_DATA, is_ack),
    (0x4044, NO_DATA, is_ack), (0x4045, NO_DATA, is_ack),
    (0x4014, NO_DATA, is_ack), (0x4015, NO_DATA, is_ack), (0x4214, b"\x00\x00", is_ack), (0x4215, b"\x00\x00", is_ack),
    (0x4404, TC, is_ack), (0x4405, TC, is_ack), (0x4416, TC, is_ack), (0x4417, TC, is_ack),
    (0x4814, bytes(8), is_ack), (0x4C14, bytes(12), is_ack), (0x4E15, NO_DATA, is_ack),
    (0x4132, b"\x00", is_ack), (0x4133, b"\x00", is_ack), (0x4134, b"\x00", is_ack), (0x4135, b"\x00", is_ack),
    (0x4136, b"\x00", is_ack), (0x413A, b"\x00", is_ack), (0x413D, b"\x00", is_ack), (0x4160, b"\x00", is_ack),
    (0x600B, NO_DATA, is_ack),
    (0xA002, NO_DATA, is_ack), (0xA402, bytes(4), is_ack), (0xA802, bytes(8), is_ack), (0xAC02, bytes(12), is_ack),
    (0xA004, NO_DATA, is_ack), (0xA204, bytes(2), is_ack), (0xA404, bytes(4), is_ack), (0xA804, bytes(8), is_ack),
    (0xAC04, bytes(12), is_ack),
    (0xA005, NO_DATA, is_ack), (0xA205, bytes(2), is_ack), (0xA405, bytes(4), is_ack), (0xAE05, NO_DATA, is_ack),
    (0xA014, NO_DATA, is_ack), (0xA015, NO_DATA, is_ack),
    # What the deck keeps no record of is neither reported nor changed: not acknowledged.
    (0xA021, NO_DATA, is_nak), (0xA820, bytes(8), is_nak), (0xA012, NO_DATA, is_nak), (0xA01C, NO_DATA, is_nak),
    (0xA11C, b"\x00", is_nak), (0xA42D, TC, is_nak), (0xAA2D, NO_DATA, is_nak), (0xA810, bytes(8), is_nak),
    (0xAA10, NO_DATA, is_nak), (0xA818, bytes(8), is_nak), (0xAA18, NO_DATA, is_nak),
    # The senses whose replies the tables fix whatever the deck does.
    (0x602B, NO_DATA, exactly(bytes.fromhex("76 2B 00 00 00 00 00 00"))),
    (0x6036, NO_DATA, exactly(bytes.fromhex("71 36 00"))),
    (0x603E, NO_DATA, exactly(bytes.fromhex("72 3E FF FF"))),
    (0x6060, NO_DATA, is_nak), (0x6121, b"\x00", is_nak), (0x6124, b"\x00", is_nak), (0x6030, NO_DATA, is_nak),
    (0x602E, NO_DATA, headed(bytes([0x71, 0x2E]), 1)),
    (0x6010, NO_DATA, headed(bytes([0x74, 0x10]), 4)), (0x6011, NO_DATA, headed(bytes([0x74, 0x11]), 4)),
    (0x6012, NO_DATA, headed(bytes([0x74, 0x12]), 4)), (0x6013, NO_DATA, headed(bytes([0x74, 0x13]), 4)),
    (0x6031, NO_DATA, headed(bytes([0x74, 0x31]), 4)),
    (0x6130, b"\x03", headed(bytes([0x73, 0x30]), 3)),
    (0x610A, b"\x00", headed(bytes([0x74, 0x08]), 4)), (0x610A, b"\x10", headed(bytes([0x78, 0x08]), 8)),
    (0x610C, b"\x00", exactly(bytes.fromhex("74 00 00 00 00 00"))), (0x610C, b"\x01", headed(bytes([0x74, 0x04]), 4)),
    (0x610C, b"\x11", headed(bytes([0x78, 0x04]), 8)), (0x610C, b"\x02", headed(bytes([0x74, 0x06]), 4)),
    (0x610C, b"\x04", headed(bytes([0x74, 0x00]), 4)),
    (0x6120, b"\x0F", headed(bytes([0x7F, 0x20]), 15)), (0x6120, b"\xF2", exactly(bytes.fromhex("72 20 00 00"))),
    # Lists and clip requests: their form here, what they hold below.
    (0xA026, NO_DATA, headed(bytes.fromhex("82 26 00 02"), 2)),
    (0xA214, NO_DATA, either(headed(bytes([0x8A, 0x14])), exactly(bytes([0x80, 0x14])))),
    (0xA215, NO_DATA, either(headed(bytes([0x8A, 0x14])), exactly(bytes([0x80, 0x14])))),
    (0xA115, b"\x02", either(headed(bytes([0x8A, 0x14])), exactly(bytes([0x80, 0x14])))),
    (0xA02C, NO_DATA, headed(bytes([0x82, 0x2C]))),
    (0xA23E, bytes(2), exactly(bytes([0x81, 0x3E, 0x01]))),
    (0xA23F, bytes(2), either(headed(bytes([0x83, 0x3F]), 3), exactly(bytes([0x80, 0x3F])))),
    (0xA231, bytes(2), either(headed(bytes([0x8A, 0x31])), exactly(bytes([0x80, 0x31])))),
    (0xA03A, NO_DATA, headed(bytes([0x8A, 0x3A]))),
    (0xA234, bytes(2), headed(bytes([0x8A, 0x34]))),
    (0xA235, bytes(2), either(headed(bytes([0x8A, 0x35])), exactly(bytes([0x80, 0x35])))),
    (0xA225, name_field(UNKNOWN_CLIP), exactly(bytes([0x80, 0x25]))),
    (0xA217, name_field(UNKNOWN_CLIP), exactly(bytes([0x80, 0x17]))),
    (0xA209, NO_DATA, either(headed(bytes([0x82, 0x09])), exactly(bytes([0x80, 0x09])))),
    (0xAA13, b"\x00" + name_field(UNKNOWN_CLIP), exactly(bytes([0x80, 0x13]))),
    (0xAA13, b"E" + name_field(UNKNOWN_CLIP), exactly(bytes([0x80, 0x13]))),
    (0xAA08, name_field(UNKNOWN_CLIP) + b"\x01u" + b"\x00\x02\x41\x00", exactly(bytes([0x80, 0x08]))),
    (0xAA38, name_field("no such project"), exactly(bytes([0x80, 0x38]))),
    # A record name that cannot name a file, and settings that are no JSON.
    (0xAE02, name_field("a/b"), is_nak), (0xAA02, name_field(".."), is_nak),
    (0xAA37, b"\x03" + name_field("default") + name_field("no json"), is_nak),
    # Named actions the deck does not carry out are not acknowledged.
    (0xAA33, name_field("no such action"), is_nak),
]

# Commands only an AMP connection carries (no row of the serial line's
# command names): the remote-deck ones need an outside deck, which this
# channel does not drive; the volume list.
AMP_ONLY = [
    (0x8010, TC, is_nak), (0x8011, TC, is_nak), (0x8012, NO_DATA, is_nak), (0x8013, NO_DATA, is_nak),
    (0x8014, NO_DATA, is_nak), (0x8015, NO_DATA, is_nak), (0x8016, NO_DATA, is_nak), (0x8017, NO_DATA, is_nak),
    (0xA22E, bytes(2), either(headed(bytes([0x8A, 0x2E])), exactly(bytes([0x80, 0x2E])))),
    (0xA22F, bytes(2), either(headed(bytes([0x8A, 0x2F])), exactly(bytes([0x80, 0x2F])))),
]

# Transport commands a record page without run control cannot carry out.
TRANSPORT = [
    (0x2001, NO_DATA), (0x2010, NO_DATA), (0x2020, NO_DATA), (0x2030, NO_DATA), (0x2014, NO_DATA), (0x2024, NO_DATA),
    (0x2111, b"\x20"), (0x2211, b"\x20\x00"), (0x2112, b"\x20"), (0x2212, b"\x20\x00"), (0x2113, b"\x20"),
    (0x2213, b"\x20\x00"), (0x2121, b"\x20"), (0x2221, b"\x20\x00"), (0x2122, b"\x20"), (0x2222, b"\x20\x00"),
    (0x2123, b"\x20"), (0x2223, b"\x20\x00"), (0x2411, (1).to_bytes(4, "big")), (0x2421, (1).to_bytes(4, "big")),
    (0x2401, TC), (0x2431, TC), (0x2031, NO_DATA), (0x2831, bytes(8)), (0x2C31, bytes(12)),
]


class Run:
    """What every section shares: the checks, the lines and the keys sent."""

    def __init__(self, checks: Checks, probe: probe_run.Probe, line: SerialLine, amp_port: int, vdcp_port: int):
        self.checks = checks
        self.probe = probe
        self.serial = SerialDeck(line)
        self.deck = Deck(line)
        self.amp_port = amp_port
        self.vdcp_port = vdcp_port
        # The take's name as the clip list gives it, and the deck's frames a second, once the
        # take is recorded.
        self.stored_name = AMP_TAKE
        self.rate = 25
        self.sent: Dict[str, Set[int]] = {"serial": set(), "AMP": set(), "VDCP": set()}

    def answer(self, check, deck, key: int, data: bytes, expect, page: str) -> bytes:
        self.sent[deck.where].add(key)
        reply = deck.send(key, data)
        check(f"{page}, {deck.where}: {key:04X} {data[:12].hex()} gets {describe(expect)}", expect(reply), f"got {reply[:24].hex(' ')}")
        return reply

    def status(self) -> bytes:
        return self.deck.status()

    def time(self) -> Timecode:
        return self.deck.ltc_time()

    def watch_status(self, done: Callable[[bytes, Timecode], bool], what: str) -> Tuple[bytes, Timecode]:
        return self.deck.watch(done, what)

    def watch_value(self, done: Callable[[], bool], what: str):
        """Polls done() while the deck's status keeps changing."""
        self.deck.watch(lambda *_: done(), what)

    def aired(self) -> List[str]:
        with open(self.probe.path("aired.txt"), "r", encoding="ascii") as lines:
            return [line.strip() for line in lines if line.endswith("\n")]

    def aired_after_settling(self, target: Optional[Timecode] = None) -> str:
        """The frame the card airs once it has aired the target, or SETTLE_FRAMES
        more without it; fails when the card airs nothing for STATE_STALL_SECONDS."""
        start = len(self.aired())
        last, since = start, time.monotonic()
        while True:
            aired = self.aired()
            if len(aired) >= start + SETTLE_FRAMES or (target is not None and aired[start:] and same_frame(aired[-1], target)):
                return aired[-1]
            if len(aired) != last:
                last, since = len(aired), time.monotonic()
            elif time.monotonic() - since > STATE_STALL_SECONDS:
                raise CheckFailed(f"the card aired nothing for {STATE_STALL_SECONDS:.0f} s")
            time.sleep(POLL_INTERVAL)


def same_frame(aired: str, target: Timecode) -> bool:
    """The aired timecode is the deck's: at 50 and 60 frames a second the
    deck counts half the frames."""
    fields = aired.replace(";", ":").split(":")
    if len(fields) != 4:
        return False
    hours, minutes, seconds, frames = (int(field) for field in fields)
    return (hours, minutes, seconds) == target[:3] and frames in (target.frames, 2 * target.frames, 2 * target.frames + 1)


def sweep(run: Run, page: str):
    with run.checks.group(f"answers on the {page}") as check:
        amp = AmpDeck(run.amp_port)
        try:
            for deck in (run.serial, amp):
                for key, data, expect in ANSWERS:
                    run.answer(check, deck, key, data, expect, page)
            for key, data, expect in AMP_ONLY:
                run.answer(check, amp, key, data, expect, page)
            check_project_commands(run, check, page, (run.serial, amp))
        finally:
            amp.close()


def check_project_commands(run: Run, check, page: str, decks):
    """The channel's project by name: assigned again (no change), its settings fetched in
    pieces; a configuration XML the deck does not keep is not taken."""
    for deck in decks:
        project = assigned_project(run, check, page, deck)
        run.answer(check, deck, 0xA03B, name_field(project), is_ack, page)
        project_settings(run, check, page, deck, project)
        run.answer(check, deck, 0xAA32, name_field("<config/>"), is_nak, page)


def assigned_project(run: Run, check, page: str, deck) -> str:
    reply = run.answer(check, deck, 0xA03A, NO_DATA, headed(bytes([0x8A, 0x3A])), page)
    project = reply[4:4 + int.from_bytes(reply[2:4], "big")].decode("latin-1")
    check(f"{page}, {deck.where}: the channel has a project", bool(project), f"got {reply.hex(' ')}")
    return project


def project_settings(run: Run, check, page: str, deck, project: str) -> bytes:
    reply = run.answer(check, deck, 0xAA36, name_field(project), headed(bytes([0x8A, 0x36])), page)
    settings = clip_commands.reply_strings(reply[3:])[0]
    while reply[:3] in (bytes([0x8A, 0x36, 0x01]), bytes([0x8A, 0x38, 0x00]), bytes([0x8A, 0x38, 0x01])):
        reply = run.answer(check, deck, 0xAA38, name_field(project), headed(bytes([0x8A, 0x38])), page)
        settings += clip_commands.reply_strings(reply[3:])[0]
    check(f"{page}, {deck.where}: the project's settings end with the last piece", reply[2:3] == b"\x02", f"ends {reply[:3].hex(' ')}")
    return settings


def assign_project(run: Run, check, page: str, deck, project: str):
    run.answer(check, deck, 0xA03B, name_field(project), is_ack, page)
    run.watch_value(lambda: deck.send(0xA03A)[4:] == project.encode(), f"the channel to take project {project}")
    check(f"{page}, {deck.where}: SET ASSIGNED PROJECT switches the channel to {project}", True)


def check_project_switch(run: Run, check, page: str, in_the_other: Callable[[], None]):
    """Switches the channel over AMP to a copy of its project under another name, sent in
    pieces, and back. The serial role is a project's setting: the copy keeps it, so that
    in_the_other() finds the serial line carrying out its commands in the other project;
    and the card keeps airing."""
    amp = AmpDeck(run.amp_port)
    try:
        project = assigned_project(run, check, page, amp)
        settings = project_settings(run, check, page, amp, project)
        pieces = [settings[at:at + PROJECT_PIECE] for at in range(0, len(settings), PROJECT_PIECE)]
        for index, piece in enumerate(pieces):
            flags = (0x01 if index == 0 else 0) | (0x02 if index == len(pieces) - 1 else 0)
            data = bytes([flags]) + name_field(OTHER_PROJECT) + clip_commands.u16(len(piece)) + piece
            run.answer(check, amp, 0xAA37, data, is_ack, page)
        assign_project(run, check, page, amp, OTHER_PROJECT)
        in_the_other()
        run.aired_after_settling()
        check(f"{page}: the card keeps airing in the other project", True)
        assign_project(run, check, page, amp, project)
    finally:
        amp.close()


def check_points(run: Run, page: str):
    """IN, OUT and preroll presets, their senses and flags; auto mode and the
    edit preset; the flag recalls."""
    with run.checks.group(f"points on the {page}") as check:
        deck = run.serial
        in_point, out_point, preroll = Timecode(10, 0, 0, 5), Timecode(10, 0, 1, 0), Timecode(0, 0, 0, 3)
        for key, point, sense, flag in ((0x4414, in_point, 0x6010, DATA3_IN), (0x4415, out_point, 0x6011, DATA3_OUT)):
            run.answer(check, deck, key, deck_timecode.encode(point), is_ack, page)
            run.watch_status(lambda status, _: bit(status, flag), f"DATA-3 to show the point of {key:04X}")
            reply = run.answer(check, deck, sense, NO_DATA, headed(bytes([0x74, sense & 0xFF]), 4), page)
            check(f"{page}: {sense:04X} reads back {point}", deck_timecode.decode(reply[2:]) == point, f"got {reply.hex(' ')}")
        run.answer(check, deck, 0x4431, deck_timecode.encode(preroll), is_ack, page)
        expected = preroll if page == "record page" else Timecode(0, 0, 0, 0)
        run.watch_value(lambda: deck.send(0x6031)[2:] == deck_timecode.encode(expected), f"PREROLL TIME SENSE to read {expected}")
        check(f"{page}: PREROLL TIME SENSE reads {expected}", True)
        for key, flag in ((0x4020, DATA3_IN), (0x4021, DATA3_OUT), (0x4010, DATA3_IN), (0x4011, DATA3_OUT),
                          (0x4024, DATA3_IN), (0x4025, DATA3_OUT), (0x4010, DATA3_IN), (0x4011, DATA3_OUT),
                          (0x4026, DATA3_IN), (0x4027, DATA3_OUT)):
            run.answer(check, deck, key, NO_DATA, is_ack, page)
            setting = key in (0x4010, 0x4011)
            run.watch_status(lambda status, _: bit(status, flag) == setting, f"{key:04X} to {'set' if setting else 'clear'} its DATA-3 flag")
            check(f"{page}: {key:04X} {'sets' if setting else 'clears'} its DATA-3 flag", True)
        for key, data in ((0x4130, b"\x10"), (0x4230, b"\x10\x00"), (0x4330, b"\x10\x00\x00")):
            run.answer(check, deck, key, data, is_ack, page)
            status, _ = run.watch_status(lambda status, _: status[5] == 0x10, f"DATA-5 10 after EDIT PRESET {key:04X}")
            check(f"{page}: EDIT PRESET {key:04X} shows in DATA-5", True)
        if page == "record page":
            for key, on in ((0x4041, True), (0x4040, False)):
                run.answer(check, deck, key, NO_DATA, is_ack, page)
                run.watch_status(lambda status, _: bit(status, DATA3_AUTO_MODE) == on, f"AUTO MODE {'on' if on else 'off'}")
                check(f"{page}: AUTO MODE {'ON' if on else 'OFF'} shows in DATA-3 bit 7", True)
        else:
            for key in (0x4041, 0x4040):
                run.answer(check, deck, key, NO_DATA, is_ack, page)
        for key, on in ((0x2004, False), (0x2005, True)):
            run.answer(check, deck, key, NO_DATA, is_ack, page)
            run.watch_status(lambda status, _: bit(status, DATA1_STANDBY) == on, f"STANDBY {'on' if on else 'off'}")
            check(f"{page}: STANDBY {'ON' if on else 'OFF'} shows in DATA-1 bit 7", True)


def check_record_page(run: Run):
    """Transport the record page cannot carry out is refused; a take named by
    an ID is recorded, paused and stopped, and found by its ID."""
    with run.checks.group("record page") as check:
        deck = run.serial
        amp = AmpDeck(run.amp_port)
        try:
            for key, data in TRANSPORT:
                run.answer(check, deck, key, data, is_nak, "record page")
                if key not in (0x2001, 0x2401):
                    run.answer(check, amp, key, data, is_nak, "record page")
        finally:
            amp.close()
        run.answer(check, deck, 0x2042, NO_DATA, is_nak, "record page, no IN and OUT")
        run.answer(check, deck, 0x2064, NO_DATA, is_ack, "record page, not recording")
        run.answer(check, deck, 0x2000, NO_DATA, is_ack, "record page, not recording")
        run.answer(check, deck, 0x2400, TC, is_ack, "record page, not recording")
        amp = AmpDeck(run.amp_port)
        try:
            run.answer(check, amp, 0x2006, NO_DATA, is_nak, "record page, not recording")
            # The names are the AMP connection's deck's: the take they name is that deck's RECORD.
            run.answer(check, amp, 0xAA06, name_field("TAPE01"), is_ack, "record page")
            run.answer(check, amp, 0xAA02, name_field(AMP_TAKE), is_ack, "record page")
            run.answer(check, amp, 0x2002, NO_DATA, is_ack, "record page")
            run.watch_status(lambda status, _: bit(status, DATA1_RECORD), "RECORD in DATA-1")
            check("RECORD shows in DATA-1", True)
            run.answer(check, deck, 0x2402, TC, is_ack, "record page, recording")
            run.watch_value(lambda: amp.send(0xA230)[:2] == bytes([0x8A, 0x30]), "the record file list while recording")
            reply = run.answer(check, amp, 0xA230, NO_DATA, headed(bytes([0x8A, 0x30])), "record page, recording")
            check("the record file list names the take", AMP_TAKE.encode() in reply, f"got {reply[:80]!r}")
            reply = run.answer(check, amp, 0xA016, NO_DATA, headed(bytes([0x82, 0x16])), "record page, recording")
            check("ID LOADED names the take being recorded", AMP_TAKE.encode() in reply, f"got {reply!r}")
            run.answer(check, amp, 0x2006, NO_DATA, is_ack, "record page, recording")
            run.watch_status(lambda status, _: bit(status, DATA4_RECORD_PAUSED), "the record pause in DATA-4 bit 7")
            check("PAUSE RECORD shows in DATA-4 bit 7", True)
            run.answer(check, deck, 0x2002, NO_DATA, is_ack, "record page, paused")
            _, resumed = run.watch_status(lambda status, _: not bit(status, DATA4_RECORD_PAUSED), "RECORD to resume")
            # The deck's frames a second are known once the take is: a few more frames make up
            # for a count at another rate.
            run.watch_status(lambda _, tc: deck_timecode.to_frames(tc, run.rate) - deck_timecode.to_frames(resumed, run.rate) >= TAKE_FRAMES + 5,
                             f"{TAKE_FRAMES} frames to pass after the resume")
            run.answer(check, deck, 0x2000, NO_DATA, is_ack, "record page, recording")
            run.watch_status(lambda status, _: not bit(status, DATA1_RECORD), "RECORD to clear after STOP")
            check("STOP ends the take", True)
            run.answer(check, amp, 0xA230, NO_DATA, exactly(bytes([0x80, 0x30])), "record page, stopped")
            reply = run.answer(check, amp, 0xAA13, b"\x00" + name_field(AMP_TAKE), headed(bytes([0x8A, 0x13, 0x00, 0x20])), "record page")
            format_code = reply[25] if len(reply) > 25 else -1
            check(f"the clip data of {AMP_TAKE} gives a known video format", format_code in DECK_RATES, f"format code {format_code}")
            run.rate = DECK_RATES.get(format_code, run.rate)
            print(f"INFO the deck counts {run.rate} frames a second", flush=True)
            reply = run.answer(check, amp, 0xA225, name_field(AMP_TAKE), headed(bytes([0x84, 0x25]), 4), "record page")
            start = deck_timecode.decode(reply[2:])
            reply = run.answer(check, amp, 0xA217, name_field(AMP_TAKE), headed(bytes([0x84, 0x17]), 4), "record page")
            duration = deck_timecode.decode(reply[2:])
            check(f"the take {AMP_TAKE} lasts at least {TAKE_FRAMES} frames", duration is not None and deck_timecode.to_frames(duration, run.rate) >= TAKE_FRAMES, f"duration {duration}")
            ids = list_ids(run, check, amp)
            named = [clip for clip in ids if os.path.splitext(os.path.basename(clip.replace("\\", "/")))[0] == AMP_TAKE]
            check(f"the clip list holds the take {AMP_TAKE}", bool(named), f"ids {ids}")
            run.stored_name = named[0] if named else AMP_TAKE
            run.answer(check, amp, 0xAA08, name_field(AMP_TAKE) + b"\x02ud" + b"\x00\x03\x0A\xFF\x00", exactly(bytes.fromhex("8A 08 00 00")), "record page")
            reply = run.answer(check, amp, 0xAA13, b"E" + name_field(AMP_TAKE), headed(bytes([0x8A, 0x13])), "record page")
            check("the take's user data reads back", b"\x02ud" in reply and b"\x00\x02\x0a\xff" in reply, f"got {reply.hex(' ')}")
            run.answer(check, deck, 0xAA06, name_field("TAPE02"), is_ack, "record page")
            run.answer(check, deck, 0x2065, NO_DATA, is_ack, "record page")
            run.watch_status(lambda status, _: bit(status, DATA1_RECORD), "RECORD in DATA-1 after EDIT ON")
            run.answer(check, deck, 0x2064, NO_DATA, is_ack, "record page, recording")
            run.watch_status(lambda status, _: not bit(status, DATA1_RECORD), "RECORD to clear after EDIT OFF")
            check("EDIT ON records and EDIT OFF stops", True)
            for either in (amp, deck):
                run.answer(check, either, 0xA210, bytes(2), is_ack, "record page")
                run.answer(check, either, 0xA230, NO_DATA, exactly(bytes([0x80, 0x30])), "record page, stopped")
            return start
        finally:
            amp.close()


def list_ids(run: Run, check, amp: AmpDeck) -> List[str]:
    count_reply = run.answer(check, amp, 0xA026, NO_DATA, headed(bytes.fromhex("82 26 00 02"), 2), "list")
    count = int.from_bytes(count_reply[4:6], "big")
    ids: List[str] = []
    reply = run.answer(check, amp, 0xA214, NO_DATA, headed(bytes([0x8A, 0x14])), "list")
    while reply[:2] == bytes([0x8A, 0x14]) and len(ids) <= count:
        ids += [text.decode("latin-1") for text in clip_commands.reply_strings(clip_commands.block(reply[2:]))]
        reply = amp.send(0xA215)
    check(f"LIST FIRST and NEXT ID walk the {count} clips ID COUNT gives", len(ids) == count and reply == bytes([0x80, 0x14]), f"{len(ids)} ids, last {reply.hex(' ')}")
    return ids


def cue_and_see(run: Run, check, target: Timecode, how: str):
    """The cue completes on the target: CUE UP, the timecode and the frame the card airs."""
    run.watch_status(lambda status, tc: bit(status, DATA2_CUE_UP), f"CUE UP after {how}")
    now = run.time()
    check(f"after {how} the timecode sense reads {target}", now == target, f"reads {now}")
    aired = run.aired_after_settling(target)
    check(f"after {how} the card airs {target}", same_frame(aired, target), f"the card airs {aired}")


def check_play_page(run: Run, start: Timecode):
    with run.checks.group("play page") as check:
        deck = run.serial
        amp = AmpDeck(run.amp_port)
        try:
            run.answer(check, amp, 0x4A14, name_field(AMP_TAKE), is_ack, "record page")
            run.watch_status(lambda status, _: status[8] & 0x01 and bit(status, DATA1_STOP), "the take loaded on the play page")
            for deck in (amp, run.serial):
                reply = run.answer(check, deck, 0xA016, NO_DATA, headed(bytes([0x82, 0x16])), "play page")
                check(f"{deck.where}: ID LOADED names {AMP_TAKE}", AMP_TAKE.encode() in reply, f"got {reply!r}")
            run.watch_status(lambda _, tc: tc == start, f"the loaded take to stand on its first frame {start}")
            check(f"the loaded take stands on its first frame {start}", True)
            aired = run.aired_after_settling(start)
            check(f"the card airs the take's first frame {start}", same_frame(aired, start), f"the card airs {aired}")
            # The typed and preview forms load the same take by its stored name.
            stored = run.stored_name
            typed = b"\x0E" + len(stored).to_bytes(2, "big") + deck_timecode.encode(start) + stored.encode("latin-1")
            for deck, key, data in ((run.serial, 0x4E14, b"\x0A" + name_field(stored)), (amp, 0xAE04, typed),
                                    (run.serial, 0xAE04, typed), (run.serial, 0xAA04, name_field(stored)),
                                    (run.serial, 0x4A14, name_field(AMP_TAKE))):
                run.answer(check, deck, key, data, is_ack, "play page")
                run.watch_status(lambda status, tc: status[8] & 0x01 and tc == start, f"{key:04X} to load the take at {start}")
                check(f"{key:04X} loads {AMP_TAKE} at its first frame", True)
        finally:
            amp.close()
        page = "play page"
        # PLAY plays and STOP stops on the serial line.
        def play_and_stop(where: str):
            run.answer(check, deck, 0x2001, NO_DATA, is_ack, where)
            _, before = run.watch_status(lambda status, _: bit(status, DATA1_PLAY), f"PLAY in DATA-1 ({where})")
            run.watch_status(lambda status, tc: tc != before, f"the timecode to move while playing ({where})")
            check(f"{where}: PLAY plays: DATA-1 PLAY and a moving timecode", True)
            run.answer(check, deck, 0x2000, NO_DATA, is_ack, where)
            run.watch_status(lambda status, _: bit(status, DATA1_STOP) and not bit(status, DATA1_PLAY), f"STOP in DATA-1 ({where})")
            check(f"{where}: STOP stops", True)

        play_and_stop(page)
        check_project_switch(run, check, page, lambda: play_and_stop(f"{page}, other project"))
        target = deck_timecode.later(start, CUE_OFFSET, run.rate)
        run.answer(check, deck, 0x2431, deck_timecode.encode(target), is_ack, page)
        cue_and_see(run, check, target, f"CUE UP WITH DATA {target}")
        for key, flag in ((0x2010, DATA1_FAST_FORWARD), (0x2020, DATA1_REWIND)):
            run.answer(check, deck, key, NO_DATA, is_ack, page)
            run.watch_status(lambda status, _: bit(status, flag), f"{key:04X}'s bit in DATA-1")
            check(f"{key:04X} shows in DATA-1", True)
            run.answer(check, deck, 0x2000, NO_DATA, is_ack, page)
            run.watch_status(lambda status, _: bit(status, DATA1_STOP), "STOP in DATA-1")
        for keys, flag in (((0x2111, 0x2211, 0x2121, 0x2221), DATA2_JOG), ((0x2113, 0x2213, 0x2123, 0x2223), DATA2_SHUTTLE),
                           ((0x2112, 0x2212, 0x2122, 0x2222), DATA2_VAR)):
            for key in keys:
                run.answer(check, deck, key, b"\x20" if key & 0x0100 else b"\x20\x00", is_ack, page)
                run.watch_status(lambda status, _: bit(status, flag), f"{key:04X}'s mode bit in DATA-2")
                check(f"{key:04X} shows its mode in DATA-2", True)
            run.answer(check, deck, 0x2000, NO_DATA, is_ack, page)
            run.watch_status(lambda status, _: bit(status, DATA1_STOP) and not status[2] & 0x38, "STOP and no speed mode")
        run.answer(check, deck, 0x2431, deck_timecode.encode(target), is_ack, page)
        cue_and_see(run, check, target, f"a second CUE UP WITH DATA {target}")
        for key, step in ((0x2014, 1), (0x2024, -1)):
            expected = deck_timecode.later(target, step, run.rate)
            run.answer(check, deck, key, NO_DATA, is_ack, page)
            run.watch_status(lambda status, tc: bit(status, DATA2_STILL) and tc == expected, f"FRAME STEP {key:04X} to {expected}")
            check(f"FRAME STEP {key:04X} stands on {expected}", True)
            target = expected
        for key, step in ((0x2411, 2), (0x2421, -2)):
            expected = deck_timecode.later(target, step, run.rate)
            run.answer(check, deck, key, abs(step).to_bytes(4, "big"), is_ack, page)
            run.watch_status(lambda status, tc: tc == expected, f"JOG {key:04X} by {abs(step)} to {expected}")
            check(f"JOG {key:04X} by {abs(step)} frames reaches {expected}", True)
            run.answer(check, deck, 0x2000, NO_DATA, is_ack, page)
            run.watch_status(lambda status, _: bit(status, DATA1_STOP), "STOP in DATA-1")
            target = run.time()
        preroll_in = deck_timecode.later(start, 2 * CUE_OFFSET, run.rate)
        run.answer(check, deck, 0x4414, deck_timecode.encode(preroll_in), is_ack, page)
        run.answer(check, deck, 0x4431, deck_timecode.encode(Timecode(0, 0, 0, 5)), is_ack, page)
        run.answer(check, deck, 0x2030, NO_DATA, is_ack, page)
        cue_and_see(run, check, deck_timecode.later(preroll_in, -5, run.rate), f"PREROLL from {preroll_in} by 5 frames")
        run.answer(check, deck, 0x2401, deck_timecode.encode(start), is_ack, page)
        run.watch_status(lambda status, tc: bit(status, DATA1_PLAY) and deck_timecode.to_frames(tc, run.rate) >= deck_timecode.to_frames(start, run.rate), "PLAY at the take's first frame")
        check(f"PLAY {start} plays", True)
        run.answer(check, deck, 0x2400, TC, is_ack, page)
        run.watch_status(lambda status, _: bit(status, DATA1_STOP), "STOP in DATA-1")
        for data, on in ((b"\x01", True), (b"\x00", False)):
            run.answer(check, deck, 0x4142, data, is_ack, page)
            run.watch_status(lambda status, _: bit(status, DATA4_LOOP) == on, f"loop play {'on' if on else 'off'} in DATA-4 bit 5")
            check(f"SET LOOP PLAY MODE {data.hex()} shows in DATA-4 bit 5", True)
        # The cue forms without a four-byte timecode name no frame to cue to.
        for key, data in ((0x2031, NO_DATA), (0x2831, bytes(8)), (0x2C31, bytes(12))):
            run.answer(check, deck, key, data, is_nak, page)
        amp = AmpDeck(run.amp_port)
        try:
            run.answer(check, amp, 0x2006, NO_DATA, is_nak, page)
        finally:
            amp.close()
        run.answer(check, deck, 0x2042, NO_DATA, is_nak, page)
        run.answer(check, deck, 0x2064, NO_DATA, is_ack, page)
        run.answer(check, deck, 0x200F, NO_DATA, is_ack, page)
        run.watch_status(lambda status, _: not status[8] & 0x01, "the record page after EJECT")
        check("EJECT unloads the take and goes back to the record page", True)


class VdcpPort:
    """One VDCP connection over TCP."""

    def __init__(self, run: Run, port: int):
        self.run = run
        self.connection = TcpConnection(port, "VDCP")

    def send(self, command: Tuple[int, int], data: bytes = b"", extended: bool = False) -> vdcp.Answer:
        self.run.sent["VDCP"].add(command[0] << 8 | command[1])
        self.connection.send(vdcp.frame(command, data, extended))
        return vdcp.Answer.read(self.connection.next_byte)

    def request(self, check, name: str, command: Tuple[int, int], data: bytes = b"", extended: bool = False) -> bytes:
        answer = self.send(command, data, extended)
        check(f"VDCP {name} gets its reply frame", answer.is_reply_to(command, extended), f"got {answer}")
        return answer.data

    def ack(self, check, name: str, command: Tuple[int, int], data: bytes = b"", extended: bool = False):
        answer = self.send(command, data, extended)
        check(f"VDCP {name} gets 04", answer.kind == "ack", f"got {answer}")

    def state(self) -> Tuple[int, bytes]:
        answer = self.send(vdcp.PORT_STATUS_REQUEST, bytes([vdcp.GROUP_STATE | vdcp.GROUP_ERRORS]))
        groups = vdcp.status_groups(vdcp.GROUP_STATE | vdcp.GROUP_ERRORS, answer.data)
        return groups[0][0], groups[2]

    def watch(self, done: Callable[[int], bool], what: str) -> int:
        last, since = None, time.monotonic()
        while True:
            state, _ = self.state()
            if done(state):
                return state
            if state != last:
                last, since = state, time.monotonic()
            elif time.monotonic() - since > STATE_STALL_SECONDS:
                raise CheckFailed(f"VDCP: the state stayed {state:02x} for {STATE_STALL_SECONDS:.0f} s while waiting for {what}")
            time.sleep(POLL_INTERVAL)

    def current_time(self, check) -> Timecode:
        data = self.request(check, "POSITION REQUEST current", vdcp.POSITION_REQUEST, bytes([vdcp.TIME_CURRENT]))
        return Timecode(*vdcp.decode_timecode(data[1:]))

    def watch_time(self, check, done: Callable[[Timecode], bool], what: str):
        """Polls the current time until done(time); fails when it stands still
        for STATE_STALL_SECONDS."""
        last, since = None, time.monotonic()
        while True:
            now = self.current_time(check)
            if done(now):
                return
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since > STATE_STALL_SECONDS:
                raise CheckFailed(f"VDCP: the current time stayed {now} for {STATE_STALL_SECONDS:.0f} s while waiting for {what}")
            time.sleep(POLL_INTERVAL)

    def close(self):
        self.connection.close()


# VDCP commands without a handler of the device: the unsupported ones get
# 04 and the not-supported error bit; requests without a reply get NAK.
VDCP_UNSUPPORTED = [(0x00, 0x0C), (0x00, 0x0D), (0x00, 0x14), (0x00, 0x15), (0x00, 0x16), (0x10, 0x03), (0x10, 0x09), (0x10, 0x0A)] + [
    (0x20, code) for code in (0x1D, 0x1E, 0x1F, 0x20, 0x26, 0x27, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x30, 0x31, 0x32, 0x33, 0x34,
                              0x35, 0x37, 0x38, 0x39, 0x3A, 0x41, 0x42, 0x50, 0x51, 0x52)] + [
    (0x50, code) for code in range(0x60, 0x68)]
VDCP_UNANSWERED_REQUESTS = [(0x30, code) for code in (0x03, 0x08, 0x10, 0x15, 0x17, 0x25)]


def check_vdcp(run: Run, start: Timecode):
    with run.checks.group("VDCP") as check:
        applied = run.probe.request_role(OFF, SLAVE_VDCP)
        check("the channel takes TCP/IP slave-vdcp", applied.get("tcpip") == [str(SLAVE_VDCP)], f"applied {applied}")
        port = VdcpPort(run, run.vdcp_port)
        try:
            port.state()
            for command in VDCP_UNSUPPORTED:
                port.ack(check, f"{command[0]:02X} {command[1]:02X} (not supported)", command)
                _, errors = port.state()
                check(f"VDCP {command[0]:02X} {command[1]:02X} sets the not-supported bit", bool(errors[0] & 0x80), f"errors {errors.hex(' ')}")
            for command in VDCP_UNANSWERED_REQUESTS:
                answer = port.send(command)
                check(f"VDCP request {command[0]:02X} {command[1]:02X} without a reply gets NAK", answer.kind == "nak", f"got {answer}")
            for command in (vdcp.STOP, vdcp.PLAY, vdcp.RECORD, (0x10, 0x04), (0x10, 0x05), (0x10, 0x06)):
                port.ack(check, f"{command[1]:02X} before a port is selected", command)
                _, errors = port.state()
                check(f"VDCP {command[1]:02X} without a selected port sets the no-port bit", bool(errors[0] & 0x04), f"errors {errors.hex(' ')}")
            for command, data in ((vdcp.ID_LIST, b""), (vdcp.ID_NEXT, b""), ((0x30, 0x18), b""), ((0x30, 0x19), b"")):
                port.request(check, f"{command[1]:02X} with standard IDs", command, data)
            data = port.request(check, "OPEN PORT record", vdcp.OPEN_PORT, bytes([vdcp.port_byte(-1), 0x00]))
            check("OPEN PORT -1 replies 01", data == b"\x01", data.hex())
            port.ack(check, "SELECT PORT record", vdcp.SELECT_PORT, bytes([vdcp.port_byte(-1)]))
            port.ack(check, f"RECORD INIT {VDCP_TAKE}", vdcp.RECORD_INIT, vdcp.extended_id(VDCP_TAKE), extended=True)
            port.watch(lambda state: bool(state & vdcp.STATE_CUE_COMPLETE), "RECORD INIT to complete")
            port.ack(check, "RECORD", vdcp.RECORD)
            port.watch(lambda state: bool(state & vdcp.STATE_RUNNING), "the record port to run")
            began_at = port.current_time(check)
            port.watch_time(check, lambda now: deck_timecode.to_frames(now, run.rate) - deck_timecode.to_frames(began_at, run.rate) >= TAKE_FRAMES,
                            f"{TAKE_FRAMES} frames recorded")
            port.ack(check, "STOP", vdcp.STOP)
            port.watch(lambda state: not state & vdcp.STATE_RUNNING, "the record port to stop")
            found = port.request(check, f"ID REQUEST {VDCP_TAKE}", vdcp.ID_REQUEST, vdcp.extended_id(VDCP_TAKE), extended=True)
            check(f"ID REQUEST finds the take {VDCP_TAKE}", found == b"\x01", found.hex())
            size = port.request(check, f"ID SIZE REQUEST {VDCP_TAKE}", vdcp.ID_SIZE_REQUEST, vdcp.extended_id(VDCP_TAKE), extended=True)
            length = Timecode(*vdcp.decode_timecode(size))
            check(f"the take {VDCP_TAKE} lasts at least {TAKE_FRAMES} frames", deck_timecode.to_frames(length, run.rate) >= TAKE_FRAMES, f"size {length}")
            left, ids = vdcp.id_batch(port.request(check, "ID LIST", vdcp.ID_LIST, extended=True))
            while left:
                left, more = vdcp.id_batch(port.request(check, "ID NEXT", vdcp.ID_NEXT, extended=True))
                ids += more
                if not more:
                    break
            check(f"ID LIST holds {VDCP_TAKE} and {AMP_TAKE}", any(VDCP_TAKE in clip for clip in ids) and any(AMP_TAKE in clip for clip in ids), f"ids {ids}")
            unknown = port.request(check, f"ID REQUEST {UNKNOWN_CLIP}", vdcp.ID_REQUEST, vdcp.extended_id(UNKNOWN_CLIP), extended=True)
            check(f"ID REQUEST {UNKNOWN_CLIP} answers 00", unknown == b"\x00", unknown.hex())
            port.ack(check, "CLOSE PORT record", vdcp.CLOSE_PORT, bytes([vdcp.port_byte(-1)]))

            data = port.request(check, "OPEN PORT play", vdcp.OPEN_PORT, bytes([vdcp.port_byte(1), 0x00]))
            check("OPEN PORT 1 replies 01", data == b"\x01", data.hex())
            port.ack(check, "SELECT PORT play", vdcp.SELECT_PORT, bytes([vdcp.port_byte(1)]))
            port.ack(check, f"PLAY CUE {AMP_TAKE}", vdcp.PLAY_CUE, vdcp.extended_id(AMP_TAKE), extended=True)
            port.watch(lambda state: bool(state & vdcp.STATE_CUE_COMPLETE), "PLAY CUE to complete")
            port.ack(check, "PLAY", vdcp.PLAY)
            port.watch(lambda state: bool(state & vdcp.STATE_RUNNING), "the play port to run")
            check("PLAY CUE and PLAY play the take", True)
            active = port.request(check, "ACTIVE ID REQUEST", (0x30, 0x07), extended=True)
            check(f"ACTIVE ID names {AMP_TAKE}", AMP_TAKE.encode() in active, f"got {active!r}")
            port.ack(check, "STILL", (0x10, 0x04))
            port.watch(lambda state: bool(state & 0x08), "the play port to pause")
            cued = deck_timecode.later(start, CUE_OFFSET, run.rate)
            data = vdcp.extended_id(AMP_TAKE) + vdcp.timecode(cued.hours, cued.minutes, cued.seconds, cued.frames) + vdcp.timecode(0, 0, 1, 0)
            port.ack(check, f"CUE WITH DATA {AMP_TAKE} from {cued}", vdcp.CUE_WITH_DATA, data, extended=True)
            port.watch(lambda state: bool(state & vdcp.STATE_CUE_COMPLETE), "CUE WITH DATA to complete")
            port.ack(check, "STILL (switches to the cued clip)", (0x10, 0x04))
            port.watch(lambda state: not state & vdcp.STATE_CUE_COMPLETE and state & 0x08, "the cued clip to stand")
            aired = run.aired_after_settling(cued)
            check(f"after CUE WITH DATA from {cued} the card airs {cued}", same_frame(aired, cued), f"the card airs {aired}")
            port.ack(check, "CONTINUE", (0x10, 0x06))
            port.watch(lambda state: bool(state & vdcp.STATE_RUNNING), "CONTINUE to play")
            port.ack(check, "VARI PLAY 2.0", (0x10, 0x08), b"\x02")
            port.ack(check, "JOG 1", (0x10, 0x07), b"\x01")
            port.ack(check, "STEP", (0x10, 0x05))
            port.ack(check, "DISK PREROLL", (0x20, 0x43), vdcp.timecode(0, 0, 0, 5))
            port.ack(check, "STOP", vdcp.STOP)
            port.watch(lambda state: not state & vdcp.STATE_RUNNING, "the play port to stop")
            port.ack(check, "CLOSE PORT play", vdcp.CLOSE_PORT, bytes([vdcp.port_byte(1)]))
        finally:
            port.close()


def check_coverage(run: Run):
    with run.checks.group("coverage") as check:
        for where, keys in run.sent.items():
            print(f"INFO {where}: {len(keys)} command keys sent", flush=True)
        missing = sorted(f"{key:04X}" for key in SERIAL_COMMAND_KEYS - run.sent["serial"])
        check(f"every one of the {len(SERIAL_COMMAND_KEYS)} serial commands was sent", not missing, f"not sent: {missing}")
        check("every VDCP command name was sent", len(run.sent["VDCP"]) == 73, f"{len(run.sent['VDCP'])} sent")


def run_peer(probe_path: str, folder: str) -> int:
    vdcp_port = probe_run.free_loopback_port()

    def drive(checks: Checks, line: SerialLine, amp_port: int, probe: probe_run.Probe):
        run = Run(checks, probe, line, amp_port, vdcp_port)
        sweep(run, "record page")
        check_points(run, "record page")
        start = check_record_page(run)
        if start is None:
            return
        check_play_page(run, start)
        check_vdcp(run, start)
        check_coverage(run)
        with checks.group("report") as check:
            code = probe.finish()
            check("the probe exits with 0", code == 0, f"exit code {code}; probe output ends:\n{probe.output_tail()}")

    return edit_controller.run_peer(probe_path, folder, drive, mode="deck-on-air", more_prefs={"vdcp_tcp_port_base": str(vdcp_port)})


if __name__ == "__main__":
    sys.exit(probe_run.peer_main(__doc__.splitlines()[0], run_peer))
