"""The clip server's extended 9-pin commands as AMP carries them: names and
byte blocks in the data, the two-byte byte count of the keys that name
something, and replies whose length their header alone does not give.

A key whose data names a clip or a project carries its data byte count in two
bytes after CMD2; CMD1's count nibble is then part of the key only. AMP sends
no checksum either way.

>>> message(ID_DURATION_REQUEST, name_field("E:\\\\a.mov")).hex(' ')
'a2 17 00 0a 00 08 45 3a 5c 61 2e 6d 6f 76'
>>> message(ID_COUNT_REQUEST).hex(' ')
'a0 26'

A reply with data starts with 8A (or 81 to 84) and the command's CMD2; 80 and
CMD2 says there is nothing to return. An 8A or 82 reply holds a 16-bit count
and that many bytes; the project configuration's pieces put a flag byte
before theirs.

>>> read_reply_text(iter('8A14000700056E616D6531tail').__next__)
'8A14000700056E616D6531'
>>> read_reply_text(iter('8A3601000141tail').__next__)
'8A3601000141'
>>> read_reply_text(iter('8017tail').__next__)
'8017'
>>> read_reply_text(iter('841710020000tail').__next__)
'841710020000'
>>> read_reply_text(iter('2222\\n').__next__)
'2222\\n'
>>> reply_strings(bytes.fromhex('0002 41 42 0001 43'))
[b'AB', b'C']
>>> duration_bcd(60, 25).hex(' ')
'10 02 00 00'
"""

from typing import Callable, List

import amp_text
import deck_timecode
import nine_pin
from deck_timecode import Timecode

ID_COUNT_REQUEST = 0xA026
LIST_FIRST_ID = 0xA214
LIST_NEXT_ID = 0xA215
ID_DURATION_REQUEST = 0xA217
GET_THUMBNAIL = 0xA209
SET_CLIP_DATA = 0xAA08
CLIP_DATA_REQUEST = 0xAA13
LIST_FIRST_PROJECT = 0xA234
GET_PROJECT_CONFIG = 0xAA36
SET_PROJECT_CONFIG = 0xAA37
GET_PROJECT_CONFIG_NEXT = 0xAA38

# The keys whose byte count travels in two bytes after CMD2.
EXTENDED_COUNT_KEYS = frozenset(
    [0x021D, 0x4A14, 0x4E14, 0x4E15, 0xAA04, 0xAE04, 0xAE05, 0xAA02, 0xAE02, 0xAA06, 0xA214, 0xA215, 0xAA18, 0xAA10, 0xA225]
    + [0xA217, 0xAA2D, 0xAA08, 0xAA13, 0xA209, 0xA230, 0xAA32, 0xAA33, 0xAA36, 0xAA37, 0xAA38, 0xA03B, 0x8010, 0x8011]
)

# Reply headers whose data is a flag byte and then a 16-bit count and its bytes.
FLAGGED_REPLIES = frozenset([0x36, 0x38])
# The flag of the last (or only) piece of a project configuration, and of the first of several.
LAST_PIECE = 0x02
FIRST_PIECE = 0x01
PIECE_BYTES = 4096


def u16(value: int) -> bytes:
    return value.to_bytes(2, "big")


def name_field(text: str) -> bytes:
    data = text.encode("utf-8")
    return u16(len(data)) + data


def message(key: int, data: bytes = b"") -> bytes:
    """A command as CMDS carries it: the key, the two-byte count for the keys
    that have one, the data."""
    if key in EXTENDED_COUNT_KEYS:
        return u16(key) + u16(len(data)) + data
    return nine_pin.message(key, data)[:-1]


def cmds(key: int, data: bytes = b"") -> bytes:
    return amp_text.cmds(message(key, data))


def read_reply_text(next_char: Callable[[], str]) -> str:
    """The text of one reply to a CMDS: the refusal, or the reply as
    hexadecimal text, sized by its header and, for 8A and 82 replies, by the
    16-bit count in it."""
    head = next_char() + next_char()
    if head == amp_text.REFUSED[:2]:
        return head + "".join(next_char() for _ in range(len(amp_text.REFUSED) - 2))
    text = head + next_char() + next_char()

    def more(count: int) -> str:
        return "".join(next_char() for _ in range(2 * count))

    cmd1, cmd2 = int(head, 16), int(text[2:], 16)
    if cmd1 not in (0x8A, 0x82):
        return text + more(nine_pin.body_length(cmd1) - 2)
    if cmd1 == 0x8A and cmd2 in FLAGGED_REPLIES:
        text += more(1)
    count_text = more(2)
    return text + count_text + more(int(count_text, 16))


def project_config_pieces(name: str, text: bytes) -> List[bytes]:
    """The data of the SET PROJECT CONFIG commands that send text: pieces of
    at most 4096 bytes, each after its flags (bit 0 first, bit 1 last) and the
    project's name.

    >>> [piece.hex(' ') for piece in project_config_pieces("P", b"{}")]
    ['03 00 01 50 00 02 7b 7d']
    >>> [piece[0] for piece in project_config_pieces("P", bytes(2 * PIECE_BYTES + 1))]
    [1, 0, 2]
    """
    pieces = [text[at : at + PIECE_BYTES] for at in range(0, len(text), PIECE_BYTES)]
    return [
        bytes([(1 if index == 0 else 0) | (2 if index == len(pieces) - 1 else 0)]) + name_field(name) + u16(len(piece)) + piece
        for index, piece in enumerate(pieces)
    ]


def reply_strings(data: bytes) -> List[bytes]:
    """The reply strings (a 16-bit length and its bytes) one after another in data."""
    strings = []
    while data:
        length = int.from_bytes(data[:2], "big")
        if len(data) < 2 + length:
            raise ValueError(f"a reply string of {length} bytes overruns the {len(data) - 2} left")
        strings.append(data[2 : 2 + length])
        data = data[2 + length :]
    return strings


def block(data: bytes) -> bytes:
    """The bytes of a block (a 16-bit count and the bytes), checking the count."""
    count = int.from_bytes(data[:2], "big")
    if count != len(data) - 2:
        raise ValueError(f"a block counts {count} bytes and holds {len(data) - 2}")
    return data[2:]


def duration_bcd(frames: int, rate: int) -> bytes:
    """A duration of whole frames as the timecode reply from 00:00:00:00 at an
    integer rate of 24, 25 or 30 (no drop frame)."""
    seconds = frames // rate
    return deck_timecode.encode(Timecode(seconds // 3600, seconds // 60 % 60, seconds % 60, frames % rate))
