"""Timecodes and date user bits as a deck carries them in its 9-pin data.

A timecode travels as four bytes, frames, seconds, minutes, hours, each in
packed decimal; bit 6 of the frames byte is the drop-frame flag.

>>> decode(bytes([0x57, 0x56, 0x34, 0x12]))
Timecode(hours=12, minutes=34, seconds=56, frames=17, drop=True)
>>> encode(Timecode(12, 34, 56, 17, True)).hex()
'57563412'
>>> later(Timecode(0, 0, 59, 20), 49, 25)
Timecode(hours=0, minutes=1, seconds=1, frames=19, drop=False)
>>> later(Timecode(23, 59, 59, 24), 1, 25)
Timecode(hours=0, minutes=0, seconds=0, frames=0, drop=False)
>>> user_bits_date(bytes([0x20, 0x60, 0x62, 0x50]))  # the 25th of December 2026
(26, 12, 25)
>>> user_bits_date(bytes([0x21, 0x60, 0x62, 0x50])) is None
True
"""

from typing import NamedTuple, Optional, Tuple


class Timecode(NamedTuple):
    hours: int
    minutes: int
    seconds: int
    frames: int
    drop: bool = False

    def __str__(self) -> str:
        separator = ";" if self.drop else ":"
        return f"{self.hours:02d}:{self.minutes:02d}:{self.seconds:02d}{separator}{self.frames:02d}"


DAY_SECONDS = 24 * 60 * 60


def _bcd(value: int) -> int:
    return (value // 10) << 4 | value % 10


def _from_bcd(byte: int) -> Optional[int]:
    if (byte >> 4) > 9 or (byte & 0x0F) > 9:
        return None
    return (byte >> 4) * 10 + (byte & 0x0F)


def encode(tc: Timecode) -> bytes:
    return bytes([_bcd(tc.frames) | (0x40 if tc.drop else 0), _bcd(tc.seconds), _bcd(tc.minutes), _bcd(tc.hours)])


def decode(data: bytes) -> Optional[Timecode]:
    """The timecode of four wire bytes, or None when a digit is not decimal
    or a field is out of its range."""
    if len(data) != 4:
        return None
    fields = [_from_bcd(data[0] & 0x3F), _from_bcd(data[1]), _from_bcd(data[2]), _from_bcd(data[3])]
    if None in fields:
        return None
    frames, seconds, minutes, hours = fields
    if seconds > 59 or minutes > 59 or hours > 23:
        return None
    return Timecode(hours, minutes, seconds, frames, bool(data[0] & 0x40))


def to_frames(tc: Timecode, rate: int) -> int:
    """Frames since midnight of a non-drop timecode at `rate` frames a second."""
    return ((tc.hours * 60 + tc.minutes) * 60 + tc.seconds) * rate + tc.frames


def later(tc: Timecode, frames: int, rate: int) -> Timecode:
    """The non-drop timecode `frames` frames after `tc`, wrapping at midnight."""
    total = (to_frames(tc, rate) + frames) % (DAY_SECONDS * rate)
    seconds, frame = divmod(total, rate)
    minutes, second = divmod(seconds, 60)
    hour, minute = divmod(minutes, 60)
    return Timecode(hour, minute, second, frame)


def user_bits_date(data: bytes) -> Optional[Tuple[int, int, int]]:
    """(year modulo 100, month, day) of four date user-bit bytes, or None when
    the bytes are not of that form: tens of the year and units of the year in
    the high nibbles of the first two bytes, then tens of the month in bits
    6-7, tens of the day in bits 4-5 and units of the month in bits 0-3, then
    units of the day in the high nibble."""
    if len(data) != 4 or data[0] & 0x0F or data[1] & 0x0F or data[3] & 0x0F:
        return None
    year = (data[0] >> 4) * 10 + (data[1] >> 4)
    month = (data[2] >> 6) * 10 + (data[2] & 0x0F)
    day = ((data[2] >> 4) & 0x03) * 10 + (data[3] >> 4)
    if year > 99 or not 1 <= month <= 12 or not 1 <= day <= 31:
        return None
    return year, month, day
