"""The 9-pin messages of the deck's whole command set and the replies it
gives, as an edit controller and an automation system frame them: on the
serial line with the extended byte count and the checksum, over AMP as the
same bytes in hexadecimal without a checksum.

The extended commands answer with a header 80 to 8A and their CMD2: 80 says
there is nothing to return, 81, 83 and 84 carry that many bytes, 82 and 8A a
block (a 16-bit length and the bytes), except the project pieces (8A 36,
8A 38), which carry a flag byte before their 16-bit length.

>>> command_body(0x2001).hex(' ')
'20 01'
>>> command_body(0xA225, name_field('ab')).hex(' ')
'a2 25 00 04 00 02 61 62'
>>> read_body(iter(bytes.fromhex('8a 14 00 03 00 01 41')).__next__).hex(' ')
'8a 14 00 03 00 01 41'
>>> read_body(iter(bytes.fromhex('8a 36 02 00 01 7b')).__next__).hex(' ')
'8a 36 02 00 01 7b'
>>> read_body(iter(bytes.fromhex('84 25 00 00 00 10')).__next__).hex(' ')
'84 25 00 00 00 10'
>>> read_body(iter(bytes.fromhex('80 14')).__next__).hex(' ')
'80 14'
>>> block_strings(bytes.fromhex('00 07 00 02 61 62 00 01 63'))
['ab', 'c']
"""

from typing import Callable, List

# The keys whose data byte count travels in two bytes after CMD2.
EXTENDED_COUNT_KEYS = frozenset([
    0x021D, 0x4A14, 0x4E14, 0x4E15, 0xAA04, 0xAE04, 0xAE05, 0xAA02, 0xAE02, 0xAA06, 0xA214, 0xA215,
    0xAA18, 0xAA10, 0xA225, 0xA217, 0xAA2D, 0xAA08, 0xAA13, 0xA209, 0xA230, 0xAA32, 0xAA33, 0xAA36,
    0xAA37, 0xAA38, 0xA03B, 0x8010, 0x8011])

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

ACK = bytes([0x10, 0x01])
NAK = bytes([0x11, 0x12, 0x01])


def name_field(text: str) -> bytes:
    raw = text.encode("latin-1")
    return len(raw).to_bytes(2, "big") + raw


def command_body(key: int, data: bytes = b"") -> bytes:
    """CMD1, CMD2, the extended byte count where the key has one, and the data."""
    head = bytes([key >> 8, key & 0xFF])
    if key in EXTENDED_COUNT_KEYS:
        return head + len(data).to_bytes(2, "big") + data
    if (key >> 8) & 0x0F != len(data):
        raise ValueError(f"key {key:04X} does not count {len(data)} data bytes")
    return head + data


def read_body(next_byte: Callable[[], int]) -> bytes:
    """One reply without its checksum, read byte by byte."""
    cmd1, cmd2 = next_byte(), next_byte()
    group, count = cmd1 >> 4, cmd1 & 0x0F
    head = bytes([cmd1, cmd2])
    if group == 8 and count in (0x2, 0xA):
        flag = bytes([next_byte()]) if count == 0xA and cmd2 in (0x36, 0x38) else b""
        length = bytes([next_byte(), next_byte()])
        size = int.from_bytes(length, "big")
        return head + flag + length + bytes(next_byte() for _ in range(size))
    return head + bytes(next_byte() for _ in range(count))


def block_strings(data: bytes) -> List[str]:
    """The reply strings of a block: its 16-bit length, then strings, each a
    16-bit length and its bytes."""
    end = 2 + int.from_bytes(data[:2], "big")
    texts, at = [], 2
    while at + 2 <= end:
        size = int.from_bytes(data[at:at + 2], "big")
        texts.append(data[at + 2:at + 2 + size].decode("latin-1"))
        at += 2 + size
    return texts
