"""AMP over TCP: the text wrapper around 9-pin messages.

A command is a four-letter word, a four-digit decimal count of the data
characters, the data and a line feed. CRAT binds the connection to a channel,
CMDS carries a 9-pin message (no checksum) as hexadecimal digits. The server
answers CRAT with "1001\\n", refuses a command with "2222\\n" and closes, and
answers a CMDS with the 9-pin reply (no checksum) as upper-case hexadecimal
text without a line end.

>>> crat('1')
b'CRAT00011\\n'
>>> cmds(bytes([0x61, 0x20, 0x0F]))
b'CMDS000661200F\\n'
>>> wrapper('CMDS', '200')
b'CMDS0003200\\n'
>>> read_cmds_reply(iter('7F20' + '00' * 15 + 'tail').__next__) == '7F20' + '00' * 15
True
>>> read_cmds_reply(iter('2222\\n').__next__)
'2222\\n'
>>> read_cmds_reply(iter('1001').__next__)
'1001'
"""

from typing import Callable

import nine_pin

BOUND = "1001\n"
REFUSED = "2222\n"


def wrapper(word: str, data: str) -> bytes:
    return f"{word}{len(data):04d}{data}\n".encode("ascii")


def crat(channel_field: str) -> bytes:
    return wrapper("CRAT", channel_field)


def cmds(message: bytes) -> bytes:
    return wrapper("CMDS", message.hex().upper())


def read_cmds_reply(next_char: Callable[[], str]) -> str:
    """The text of one reply to a CMDS: the refusal, or the hexadecimal 9-pin
    reply, sized by the count nibble of its first byte. No 9-pin reply starts
    with 22, so the refusal cannot be taken for one."""
    head = next_char() + next_char()
    if head == REFUSED[:2]:
        return head + "".join(next_char() for _ in range(len(REFUSED) - 2))
    length = nine_pin.body_length(int(head, 16))
    return head + "".join(next_char() for _ in range(2 * (length - 1)))
