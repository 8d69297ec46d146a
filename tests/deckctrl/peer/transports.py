"""The lines a controller drives: a serial line (here a pseudo-terminal
pair), an AMP TCP connection and a plain TCP connection. Every read waits at most
REPLY_WAIT seconds for the next byte: a deck that says nothing for that long
has stopped answering."""

import array
import fcntl
import os
import select
import socket
import termios
import tty

import amp_text
import nine_pin

REPLY_WAIT = 10.0


class NoReply(Exception):
    pass


class ClosedByServer(NoReply):
    pass


class _Buffered:
    """Byte-at-a-time reading over a file descriptor-like source, bounded by REPLY_WAIT."""

    def __init__(self):
        self._pending = b""

    def _fill(self) -> bytes:
        raise NotImplementedError

    def next_byte(self) -> int:
        if not self._pending:
            self._pending = self._fill()
        byte, self._pending = self._pending[0], self._pending[1:]
        return byte


class SerialLine(_Buffered):
    """The controller's end of a pseudo-terminal pair, raw, at the deck line's
    settings (38400 baud, 8 data bits, odd parity, 1 stop bit) unless told
    otherwise. The other end stays open so that the program's opening and
    closing it never hangs up the line; its path is the program's serial port."""

    def __init__(self, baud: int = termios.B38400, odd_parity: bool = True):
        super().__init__()
        self.fd, self._device_fd = os.openpty()
        self.device_path = os.ttyname(self._device_fd)
        tty.setraw(self.fd)
        attributes = termios.tcgetattr(self.fd)
        parity = termios.PARENB | termios.PARODD if odd_parity else 0
        attributes[2] = (attributes[2] & ~(termios.CSIZE | termios.CSTOPB | termios.PARENB | termios.PARODD)) | termios.CS8 | parity | termios.CREAD | termios.CLOCAL
        attributes[4] = attributes[5] = baud
        termios.tcsetattr(self.fd, termios.TCSANOW, attributes)

    def _fill(self) -> bytes:
        if not select.select([self.fd], [], [], REPLY_WAIT)[0]:
            raise NoReply(f"no reply byte on the serial line within {REPLY_WAIT:.0f} s")
        return os.read(self.fd, 256)

    def unread(self) -> bytes:
        """Bytes that arrived while nothing was asked."""
        stray = self._pending
        self._pending = b""
        while select.select([self.fd], [], [], 0)[0]:
            stray += os.read(self.fd, 256)
        return stray

    def send(self, framed: bytes):
        """Writes a command; bytes that came unasked before it are an error."""
        stray = self.unread()
        if stray:
            raise NoReply(f"unasked bytes on the serial line before {framed[:16].hex(' ')}: {stray.hex(' ')}")
        while framed:
            framed = framed[os.write(self.fd, framed):]

    def exchange(self, framed: bytes) -> nine_pin.Reply:
        self.send(framed)
        return nine_pin.Reply.read(self.next_byte)

    def unconsumed(self) -> int:
        """Bytes written to the line that the program's end has not read."""
        waiting = array.array("i", [0])
        fcntl.ioctl(self._device_fd, termios.FIONREAD, waiting)
        return waiting[0]

    def discard_unconsumed(self):
        """Drops what the program's end has not read, so that the next reader
        of the line starts clean."""
        termios.tcflush(self._device_fd, termios.TCIFLUSH)

    def command(self, key: int, data: bytes = b"") -> nine_pin.Reply:
        return self.exchange(nine_pin.message(key, data))

    def close(self):
        os.close(self.fd)
        os.close(self._device_fd)


class TcpConnection(_Buffered):
    """A loopback TCP connection to the program; `what` names it in errors."""

    def __init__(self, port: int, what: str = "TCP"):
        super().__init__()
        self._what = what
        self._socket = socket.create_connection(("127.0.0.1", port), timeout=REPLY_WAIT)

    def _fill(self) -> bytes:
        try:
            data = self._socket.recv(1024)
        except socket.timeout:
            raise NoReply(f"no reply byte on the {self._what} connection within {REPLY_WAIT:.0f} s") from None
        if not data:
            raise ClosedByServer(f"the {self._what} connection was closed by the server")
        return data

    def send(self, data: bytes):
        self._socket.sendall(data)

    def closed_by_server(self) -> bool:
        """True when the server ends the connection with nothing more to say."""
        if self._pending:
            return False
        try:
            self._fill()
        except (ClosedByServer, ConnectionResetError):
            return True
        except NoReply:
            return False
        return False

    def close(self):
        self._socket.close()


class AmpConnection(TcpConnection):
    def __init__(self, port: int):
        super().__init__(port, "AMP")

    def next_char(self) -> str:
        return chr(self.next_byte())

    def line_reply(self, sent: bytes) -> str:
        """Sends a wrapper command and reads its line reply ("1001\\n" or "2222\\n")."""
        self.send(sent)
        return "".join(self.next_char() for _ in range(len(amp_text.BOUND)))

    def cmds_reply(self, sent: bytes) -> str:
        self.send(sent)
        return amp_text.read_cmds_reply(self.next_char)
