"""Sony 9-pin messages: layout, checksum, the replies a deck gives and the
status bits an edit controller watches.

A message is CMD1 (command group in the high nibble, data byte count in the
low nibble), CMD2, the data, and a checksum: the low 8 bits of the sum of
every byte before it.

>>> message(PLAY).hex(' ')
'20 01 21'
>>> message(STATUS_SENSE, bytes([0x0F])).hex(' ')
'61 20 0f 90'
>>> message(CURRENT_TIME_SENSE, bytes([0x01])).hex(' ')
'61 0c 01 6e'
>>> with_checksum(NAK).hex(' ')
'11 12 01 24'
>>> Reply.read(iter(bytes.fromhex('7420 0102 0304 9e')).__next__)
Reply(cmd1=116, cmd2=32, data=b'\\x01\\x02\\x03\\x04', received_checksum=158)
>>> Reply.read(iter(bytes.fromhex('1001 12')).__next__).checksum_ok
False
"""

from typing import Callable, NamedTuple

# Command keys, CMD1 << 8 | CMD2, as the command-name table gives them.
STOP = 0x2000
PLAY = 0x2001
CUE_UP_WITH_DATA = 0x2431
AUTO_EDIT = 0x2042
IN_PRESET = 0x4414
OUT_PRESET = 0x4415
COMMAND_SPEED_SENSE = 0x602E
CURRENT_TIME_SENSE = 0x610C
STATUS_SENSE = 0x6120

ACK = bytes([0x10, 0x01])
NAK = bytes([0x11, 0x12, 0x01])
# The NAK of a message whose checksum fails: error bit 2, CHECKSUM ERROR.
CHECKSUM_NAK = bytes([0x11, 0x12, 0x04])
# The NAK of a message the line left unfinished: error bit 7, TIME OUT.
TIME_OUT_NAK = bytes([0x11, 0x12, 0x80])

# CURRENT TIME SENSE selectors: LTC time, and LTC time with user bits.
LTC_TIME = 0x01
LTC_TIME_AND_USER_BITS = 0x11

# Status bytes (DATA-0 to DATA-14) and the bits of them this controller reads.
STATUS_BYTE_COUNT = 15
DATA0_ERRORS = 0x3C
DATA1_PLAY = 0x01
DATA1_RECORD = 0x02
DATA1_STOP = 0x20
DATA1_STANDBY = 0x80
DATA2_CUE_UP = 0x01
DATA2_STILL = 0x02
DATA1_FAST_FORWARD = 0x04
DATA1_REWIND = 0x08
DATA2_VAR = 0x08
DATA2_JOG = 0x10
DATA2_SHUTTLE = 0x20


def checksum(data: bytes) -> int:
    return sum(data) & 0xFF


def with_checksum(data: bytes) -> bytes:
    return data + bytes([checksum(data)])


def message(key: int, data: bytes = b"") -> bytes:
    """The framed message of a command whose CMD1 carries its data byte count."""
    if (key >> 8) & 0x0F != len(data):
        raise ValueError(f"key {key:04X} does not count {len(data)} data bytes")
    return with_checksum(bytes([key >> 8, key & 0xFF]) + data)


def status_selector(first: int, count: int) -> bytes:
    """The data byte of a STATUS SENSE for `count` status bytes from `first`."""
    return bytes([first << 4 | count])


class Reply(NamedTuple):
    cmd1: int
    cmd2: int
    data: bytes
    received_checksum: int

    @property
    def body(self) -> bytes:
        """CMD1, CMD2 and the data: the reply as an AMP connection sends it."""
        return bytes([self.cmd1, self.cmd2]) + self.data

    @property
    def checksum_ok(self) -> bool:
        return self.received_checksum == checksum(self.body)

    def __str__(self) -> str:
        return (self.body + bytes([self.received_checksum])).hex(" ")

    @staticmethod
    def read(next_byte: Callable[[], int]) -> "Reply":
        """Reads one reply and its checksum, byte by byte."""
        cmd1 = next_byte()
        body = bytes([cmd1]) + bytes(next_byte() for _ in range(body_length(cmd1) - 1))
        return Reply(cmd1, body[1], body[2:], next_byte())


def body_length(cmd1: int) -> int:
    """The bytes of a reply without its checksum, from the count nibble of its CMD1."""
    return 2 + (cmd1 & 0x0F)
