"""VDCP frames: layout, checksum, the fields commands carry and the answers a
disk device gives.

A frame is STX (02), the byte count BC (CMD1 to the last data byte), CMD1
(bit 7: the IDs are length-prefixed; bits 6..4: the command type), CMD2, the
data, and a checksum: the two's complement of the 8-bit sum of CMD1, CMD2 and
the data. A request (type 3) is answered with a frame whose CMD2 has bit 7
set; every other command with ACK (04); a command the device does not know
with NAK (05 and an error byte).

>>> frame(OPEN_PORT, bytes([port_byte(1), 0x00])).hex(' ')
'02 04 30 01 01 00 ce'
>>> frame(SELECT_PORT, bytes([port_byte(1)])).hex(' ')
'02 03 20 22 01 bd'
>>> frame(PLAY).hex(' ')
'02 02 10 01 ef'
>>> port_byte(-1), port_byte(1)
(129, 1)
>>> Answer.read(iter(bytes.fromhex('02 03 30 81 01 4e')).__next__)
Answer(kind='frame', cmd1=48, cmd2=129, data=b'\\x01', received_checksum=78)
>>> str(Answer.read(iter(bytes.fromhex('04')).__next__))
'04'
>>> Answer.read(iter(bytes.fromhex('05 01')).__next__).kind
'nak'
>>> standard_id('XYZ')
b'     XYZ'
>>> extended_id('take1')
b'\\x05take1'
>>> timecode(23, 59, 59, 24).hex(' ')
'24 59 59 23'
>>> decode_timecode(bytes.fromhex('24 59 59 23'))
(23, 59, 59, 24)
"""

from typing import Callable, NamedTuple, Tuple

STX = 0x02
ACK = 0x04
NAK = 0x05

# Commands as (CMD1, CMD2), CMD1 with the extended-ID flag clear.
STOP = (0x10, 0x00)
PLAY = (0x10, 0x01)
RECORD = (0x10, 0x02)
CLOSE_PORT = (0x20, 0x21)
SELECT_PORT = (0x20, 0x22)
RECORD_INIT = (0x20, 0x23)
PLAY_CUE = (0x20, 0x24)
CUE_WITH_DATA = (0x20, 0x25)
OPEN_PORT = (0x30, 0x01)
ID_NEXT = (0x30, 0x02)
PORT_STATUS_REQUEST = (0x30, 0x05)
POSITION_REQUEST = (0x30, 0x06)
ID_LIST = (0x30, 0x11)
ID_SIZE_REQUEST = (0x30, 0x14)
ID_REQUEST = (0x30, 0x16)

# The extended-ID flag of CMD1.
EXTENDED_IDS = 0x80

# PORT STATUS REQUEST: a bitmap of the status groups wanted; group 0 holds the
# state byte and the selected port, group 2 the three error bytes (cleared by
# reading them).
STATUS_GROUP_SIZES = (2, 1, 3, 1, 1)
GROUP_STATE = 0x01
GROUP_ERRORS = 0x04

# State byte bits.
STATE_IDLE = 0x01
STATE_CUE_IN_PROGRESS = 0x02
STATE_RUNNING = 0x04
STATE_CUE_COMPLETE = 0x80

# Error bits, as (error byte, bit).
ERROR_NO_PORT = (0, 0x04)
ERROR_PORT_FAILED = (0, 0x08)
ERROR_ID_NOT_FOUND = (1, 0x01)
ERROR_ID_EXISTS = (1, 0x04)

# POSITION REQUEST time types.
TIME_REMAINING = 0
TIME_ELAPSED = 1
TIME_CURRENT = 2

# Longest ID an extended ID field carries.
EXTENDED_ID_MAX = 96


def checksum(body: bytes) -> int:
    return -sum(body) & 0xFF


def frame(command: Tuple[int, int], data: bytes = b"", extended: bool = False) -> bytes:
    cmd1, cmd2 = command
    body = bytes([cmd1 | (EXTENDED_IDS if extended else 0), cmd2]) + data
    if len(body) > 255:
        raise ValueError(f"a frame holds at most 253 data bytes, not {len(data)}")
    return bytes([STX, len(body)]) + body + bytes([checksum(body)])


def port_byte(port: int) -> int:
    """A signal port number in sign-and-magnitude form: -1 is 81, 1 is 01."""
    return (-port | 0x80) if port < 0 else port


def standard_id(text: str) -> bytes:
    """Eight bytes, right-aligned behind spaces."""
    if len(text) > 8:
        raise ValueError(f"a standard ID holds 8 characters, not {text!r}")
    return text.rjust(8).encode("ascii")


def extended_id(text: str) -> bytes:
    raw = text.encode("ascii")
    if len(raw) > EXTENDED_ID_MAX:
        raise ValueError(f"an extended ID holds {EXTENDED_ID_MAX} characters, not {len(raw)}")
    return bytes([len(raw)]) + raw


def timecode(hours: int, minutes: int, seconds: int, frames: int) -> bytes:
    """Frames, seconds, minutes, hours, each as two BCD digits."""
    return bytes((value // 10) << 4 | value % 10 for value in (frames, seconds, minutes, hours))


def decode_timecode(data: bytes) -> Tuple[int, int, int, int]:
    """(hours, minutes, seconds, frames) of a 4-byte timecode field."""
    frames, seconds, minutes, hours = ((byte >> 4) * 10 + (byte & 0x0F) for byte in data[:4])
    return hours, minutes, seconds, frames


class Answer(NamedTuple):
    kind: str  # "ack", "nak" or "frame"
    cmd1: int = 0
    cmd2: int = 0
    data: bytes = b""
    received_checksum: int = 0

    @property
    def checksum_ok(self) -> bool:
        return self.kind != "frame" or self.received_checksum == checksum(bytes([self.cmd1, self.cmd2]) + self.data)

    def is_reply_to(self, command: Tuple[int, int], extended: bool = False) -> bool:
        """A checksum-valid reply frame to the request."""
        cmd1 = command[0] | (EXTENDED_IDS if extended else 0)
        return self.kind == "frame" and self.checksum_ok and (self.cmd1, self.cmd2) == (cmd1, command[1] | 0x80)

    def __str__(self) -> str:
        if self.kind == "ack":
            return "04"
        if self.kind == "nak":
            return bytes([NAK, self.cmd1]).hex(" ")
        body = bytes([self.cmd1, self.cmd2]) + self.data
        return (bytes([STX, len(body)]) + body + bytes([self.received_checksum])).hex(" ")

    @staticmethod
    def read(next_byte: Callable[[], int]) -> "Answer":
        """Reads one answer byte by byte; a NAK keeps its error byte in cmd1."""
        first = next_byte()
        if first == ACK:
            return Answer("ack")
        if first == NAK:
            return Answer("nak", next_byte())
        if first != STX:
            raise ValueError(f"an answer starts with 02, 04 or 05, not {first:02x}")
        count = next_byte()
        if count < 2:
            raise ValueError(f"a reply frame counts at least CMD1 and CMD2, not {count}")
        body = bytes(next_byte() for _ in range(count))
        return Answer("frame", body[0], body[1], body[2:], next_byte())


def status_groups(bitmap: int, data: bytes) -> dict:
    """The groups a PORT STATUS reply carries, by group number, after its request byte."""
    groups, at = {}, 1
    for group, size in enumerate(STATUS_GROUP_SIZES):
        if bitmap & (1 << group):
            groups[group] = data[at:at + size]
            at += size
    return groups


def id_batch(data: bytes) -> Tuple[int, list]:
    """The IDs left and the IDs of an extended ID LIST or ID NEXT reply."""
    left, ids, at = int.from_bytes(data[:2], "big"), [], 2
    while at < len(data):
        length = data[at]
        ids.append(data[at + 1:at + 1 + length].decode("ascii", errors="replace"))
        at += 1 + length
    return left, ids
