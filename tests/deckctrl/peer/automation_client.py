"""An automation system that drives the whole program as a VDCP disk device,
on the first channel's serial line and on its TCP port, and plays the RS-422
switch box the program sets the line's pinout with; written from the
protocol alone.

    python3 automation_client.py --probe <tsy_application_probe> --folder <empty folder>

Prints a line per check; exits 0 when every check held, 1 otherwise (each
failed check is also printed to stderr).
"""

import sys
import time
from typing import Callable, List, Optional, Tuple

# The script runs from the source tree, which it leaves as it found it.
sys.dont_write_bytecode = True

import nine_pin
import probe_run
import switch_box
import vdcp
# A port's status that does not change for STATE_STALL_SECONDS while the
# automation system waits for a change has stopped moving; it is asked for
# once a frame.
from edit_controller import POLL_INTERVAL, STATE_STALL_SECONDS, CheckFailed, Checks, probe_video
from switch_box import SwitchBox
from transports import SerialLine, TcpConnection

# How long a line that must not answer is listened to.
QUIET_SECONDS = 1.0
# The take: a plain file name as its RECORD INIT ID (the recorder names its
# files as the channel's settings say), a cap on its length that STOP comes
# well before, and the seconds it runs.
TAKE_ID = "VDCPTAKE"
TAKE_CAP = vdcp.timecode(0, 1, 0, 0)
TAKE_SECONDS = 4
UNKNOWN_ID = "NO-SUCH-CLIP"

# The remote-control modes, as the probe's role requests name them.
OFF, MASTER, SLAVE, SLAVE_VDCP = 0, 1, 2, 3

RECORD_PORT = -1
PLAY_PORT = 1
OPEN_PLAY_PORT = bytes.fromhex("02 04 30 01 01 00 CE")
PLAY_PORT_OPENED = bytes.fromhex("02 03 30 81 01 4E")
SELECT_PLAY_PORT = bytes.fromhex("02 03 20 22 01 BD")
DEVICE_TYPE_REQUEST = 0x0011


class Vdcp:
    """What the automation system asks of one VDCP line, serial or TCP: each
    command's answer is read before the next goes out."""

    def __init__(self, line, where: str):
        self.line = line
        self.where = where
        self.errors_seen = bytearray(3)

    def exchange(self, framed: bytes) -> vdcp.Answer:
        self.line.send(framed)
        return vdcp.Answer.read(self.line.next_byte)

    def command(self, command: Tuple[int, int], data: bytes = b"", extended: bool = False) -> Tuple[bytes, vdcp.Answer]:
        framed = vdcp.frame(command, data, extended)
        return framed, self.exchange(framed)

    def request(self, command: Tuple[int, int], data: bytes = b"", extended: bool = False) -> bytes:
        """A request's reply data; anything but its reply frame fails."""
        framed, answer = self.command(command, data, extended)
        if not answer.is_reply_to(command, extended):
            raise CheckFailed(f"{self.where}: sent {framed.hex(' ')}, got {answer}, expected its reply frame")
        return answer.data

    def acknowledged(self, check, name: str, command: Tuple[int, int], data: bytes = b"", extended: bool = False) -> bool:
        framed, answer = self.command(command, data, extended)
        return check(f"{name} gets 04", answer.kind == "ack", f"{self.where}: sent {framed.hex(' ')}, got {answer}")

    def status(self) -> Tuple[int, int, bytes]:
        """The state byte, the selected port's byte and the error bytes (which
        reading clears)."""
        bitmap = vdcp.GROUP_STATE | vdcp.GROUP_ERRORS
        data = self.request(vdcp.PORT_STATUS_REQUEST, bytes([bitmap]))
        groups = vdcp.status_groups(bitmap, data)
        if data[:1] != bytes([bitmap]) or len(groups.get(0, b"")) != 2 or len(groups.get(2, b"")) != 3:
            raise CheckFailed(f"{self.where}: PORT STATUS {bitmap:02x} got {data.hex(' ')}, expected {bitmap:02x}, 2 state and 3 error bytes")
        return groups[0][0], groups[0][1], groups[2]

    def position(self, time_type: int) -> Tuple[int, int, int, int]:
        data = self.request(vdcp.POSITION_REQUEST, bytes([time_type]))
        if len(data) != 5 or data[0] != time_type:
            raise CheckFailed(f"{self.where}: POSITION REQUEST {time_type} got {data.hex(' ')}, expected the type and a timecode")
        return vdcp.decode_timecode(data[1:])

    def watch(self, done: Callable[[int, Optional[tuple]], bool], what: str, time_type: Optional[int] = None) -> Tuple[int, bytearray]:
        """Polls the status (and a position) until done(state, position);
        returns the state and every error bit seen meanwhile, which done may
        read as self.errors_seen. Fails when neither changes for
        STATE_STALL_SECONDS."""
        errors = bytearray(3)
        last, since = None, time.monotonic()
        while True:
            state, _, error_bytes = self.status()
            errors = bytearray(a | b for a, b in zip(errors, error_bytes))
            self.errors_seen = errors
            position = self.position(time_type) if time_type is not None else None
            if done(state, position):
                return state, errors
            if (state, position) != last:
                last, since = (state, position), time.monotonic()
            elif time.monotonic() - since > STATE_STALL_SECONDS:
                raise CheckFailed(f"{self.where}: the status did not change for {STATE_STALL_SECONDS:.0f} s while waiting for {what}; state {state:02x}, position {position}")
            time.sleep(POLL_INTERVAL)

    def open_port(self, check, port: int) -> bool:
        data = self.request(vdcp.OPEN_PORT, bytes([vdcp.port_byte(port), 0x00]))
        return check(f"OPEN PORT {port} (unlocked) replies 01", data == b"\x01", f"{self.where}: reply data {data.hex(' ')}")

    def select_port(self, check, port: int) -> bool:
        if not self.acknowledged(check, f"SELECT PORT {port}", vdcp.SELECT_PORT, bytes([vdcp.port_byte(port)])):
            return False
        _, selected, _ = self.status()
        return check(f"after SELECT PORT {port} the status shows port byte {vdcp.port_byte(port):02x}", selected == vdcp.port_byte(port), f"{self.where}: port byte {selected:02x}")

    def ids(self) -> List[str]:
        """Every ID of an extended ID LIST and the ID NEXTs after it."""
        left, ids = vdcp.id_batch(self.request(vdcp.ID_LIST, extended=True))
        while left:
            before = left
            left, more = vdcp.id_batch(self.request(vdcp.ID_NEXT, extended=True))
            if left >= before or not more:
                raise CheckFailed(f"{self.where}: ID NEXT said {left} IDs left after {before}, with {len(more)} IDs")
            ids += more
        return ids


def error_set(errors: bytes, bit: Tuple[int, int]) -> bool:
    return bool(errors[bit[0]] & bit[1])


def check_exact_open_and_select(checks: Checks, line: Vdcp, group: str):
    """The play port's OPEN PORT and SELECT PORT, byte for byte."""
    with checks.group(group) as check:
        got = line.exchange(OPEN_PLAY_PORT)
        check(f"OPEN PORT {OPEN_PLAY_PORT.hex(' ')} gets {PLAY_PORT_OPENED.hex(' ')}", str(got) == PLAY_PORT_OPENED.hex(" "), f"{line.where}: got {got}")
        got = line.exchange(SELECT_PLAY_PORT)
        check(f"SELECT PORT {SELECT_PLAY_PORT.hex(' ')} gets 04", got.kind == "ack", f"{line.where}: got {got}")
        line.acknowledged(check, f"CLOSE PORT {PLAY_PORT}", vdcp.CLOSE_PORT, bytes([vdcp.port_byte(PLAY_PORT)]))


# Longer than a port waits between the bytes of one frame.
LINE_QUIET_SECONDS = 0.3
# The checksum-error bit of a NAK's error byte.
NAK_CHECKSUM_ERROR = 0x04


def check_framing(checks: Checks, line: Vdcp, group: str):
    """A bad checksum is refused, and a frame cut short (announcing 255 bytes)
    does not swallow the requests sent after a pause."""
    with checks.group(group) as check:
        bad = bytes.fromhex("02 02 10 01 EE")
        got = line.exchange(bad)
        check(f"a bad checksum {bad.hex(' ')} gets NAK 05 {NAK_CHECKSUM_ERROR:02x}", got.kind == "nak" and got.cmd1 == NAK_CHECKSUM_ERROR, f"{line.where}: got {got}")
        line.line.send(bytes.fromhex("02 FF 30 05"))
        time.sleep(LINE_QUIET_SECONDS)
        line.status()
        check("after a pause, a frame that announced 255 bytes and stopped no longer swallows PORT STATUS", True)


def check_record(checks: Checks, line: Vdcp) -> Optional[str]:
    """A take on the record port, from RECORD INIT to STOP; its ID as the ID
    list gives it (the first of the IDs the take adds to it)."""
    with checks.group("record port") as check:
        if not line.open_port(check, RECORD_PORT) or not line.select_port(check, RECORD_PORT):
            return None
        ids_before = set(line.ids())
        line.acknowledged(check, f"RECORD INIT {TAKE_ID} for at most 00:01:00:00", vdcp.RECORD_INIT, vdcp.standard_id(TAKE_ID) + TAKE_CAP)
        state, errors = line.watch(lambda state, _: bool(state & vdcp.STATE_CUE_COMPLETE), "RECORD INIT to be taken (state bit 80)")
        check("RECORD INIT of a new plain ID raises no error bit", errors == bytes(3), f"errors {errors.hex(' ')}")
        line.acknowledged(check, "RECORD", vdcp.RECORD)
        line.watch(lambda state, _: bool(state & vdcp.STATE_RUNNING), "the recording (state bit 04)")
        check("the status shows the port running once it records", True)
        _, errors = line.watch(lambda _, elapsed: elapsed >= (0, 0, TAKE_SECONDS, 0), f"{TAKE_SECONDS} s of frames (elapsed time)", vdcp.TIME_ELAPSED)
        check(f"the elapsed time reaches {TAKE_SECONDS} s", True)
        line.acknowledged(check, "STOP", vdcp.STOP)
        _, stop_errors = line.watch(lambda state, _: not state & vdcp.STATE_RUNNING, "the recording to stop (state bit 04 clear)")
        errors = bytearray(a | b for a, b in zip(errors, stop_errors))
        check("recording and stopping raise no error bit", errors == bytes(3), f"errors {errors.hex(' ')}")

        # The take reaches the clip database once it has stopped.
        since = time.monotonic()
        while True:
            ids = line.ids()
            added = [clip_id for clip_id in ids if clip_id not in ids_before]
            if added:
                break
            if time.monotonic() - since > STATE_STALL_SECONDS:
                raise CheckFailed(f"the extended ID LIST gained no ID in {STATE_STALL_SECONDS:.0f} s after the take; IDs {ids}")
            time.sleep(POLL_INTERVAL)
        check("the extended ID LIST gains the take's IDs", True)
        take = added[0]
        print(f"INFO the take added the IDs {added}", flush=True)

        exists = line.request(vdcp.ID_REQUEST, vdcp.extended_id(take), extended=True)
        check("ID REQUEST of the take's ID replies 01", exists == b"\x01", f"reply data {exists.hex(' ')}")
        missing = line.request(vdcp.ID_REQUEST, vdcp.extended_id(UNKNOWN_ID), extended=True)
        check("ID REQUEST of an unknown ID replies 00", missing == b"\x00", f"reply data {missing.hex(' ')}")
        size = line.request(vdcp.ID_SIZE_REQUEST, vdcp.extended_id(take), extended=True)
        check("ID SIZE REQUEST of the take gives a duration that is not zero", len(size) == 4 and size != bytes(4), f"reply data {size.hex(' ')}")

        line.status()  # clears the error bytes
        line.acknowledged(check, "RECORD INIT of the take's own ID", vdcp.RECORD_INIT, vdcp.extended_id(take), extended=True)
        _, _, errors = line.status()
        check("RECORD INIT of an ID that exists sets error byte 1 bit 04", error_set(errors, vdcp.ERROR_ID_EXISTS), f"errors {errors.hex(' ')}")

        # A path for an ID is refused as it arrives, and the RECORD after it records nothing.
        line.status()  # clears the error bytes
        line.acknowledged(check, "RECORD INIT of a path", vdcp.RECORD_INIT, vdcp.standard_id("x/../y"))
        state, errors = line.watch(lambda *_: any(line.errors_seen), "RECORD INIT of a path to be carried out (an error bit)")
        check("RECORD INIT of a path sets error byte 0 bit 08 and cues nothing", error_set(errors, vdcp.ERROR_PORT_FAILED) and not state & vdcp.STATE_CUE_COMPLETE, f"state {state:02x}, errors {errors.hex(' ')}")
        line.acknowledged(check, "RECORD after it", vdcp.RECORD)
        state, errors = line.watch(lambda *_: any(line.errors_seen), "RECORD without a cued record to be carried out (an error bit)")
        check("RECORD after a refused RECORD INIT does not record", not state & vdcp.STATE_RUNNING, f"state {state:02x}, errors {errors.hex(' ')}")
        return take
    return None


def check_play(checks: Checks, line: Vdcp, take: Optional[str]):
    """Cues on the play port: an unknown ID, then the take, which PLAY plays."""
    with checks.group("play port") as check:
        if not line.open_port(check, PLAY_PORT) or not line.select_port(check, PLAY_PORT):
            return
        line.acknowledged(check, f"PLAY CUE {UNKNOWN_ID}", vdcp.PLAY_CUE, vdcp.extended_id(UNKNOWN_ID), extended=True)
        state, errors = line.watch(lambda state, _: not state & vdcp.STATE_CUE_IN_PROGRESS, "the cue to be carried out (state bit 02 clear)")
        check("PLAY CUE of an unknown ID sets error byte 1 bit 01 (ID not found) and cues nothing", error_set(errors, vdcp.ERROR_ID_NOT_FOUND) and not state & vdcp.STATE_CUE_COMPLETE, f"state {state:02x}, errors {errors.hex(' ')}")
        if take is None:
            checks.skip("play port", "the take plays", "there is no take")
            return
        line.acknowledged(check, "PLAY CUE of the take", vdcp.PLAY_CUE, vdcp.extended_id(take), extended=True)
        state, errors = line.watch(lambda state, _: not state & vdcp.STATE_CUE_IN_PROGRESS, "the cue to be carried out (state bit 02 clear)")
        check("PLAY CUE of the take completes the cue (state bit 80) without an error bit", bool(state & vdcp.STATE_CUE_COMPLETE) and errors == bytes(3), f"state {state:02x}, errors {errors.hex(' ')}")
        check_positions_within_take(check, line, "on the cued take")
        line.acknowledged(check, "PLAY", vdcp.PLAY)
        check_positions_within_take(check, line, "as it starts to play")
        try:
            line.watch(lambda state, _: bool(state & vdcp.STATE_RUNNING), "the take to play after PLAY (state bit 04)")
            check("PLAY after the cue plays the take: PORT STATUS shows the play port running", True)
        except CheckFailed as error:
            check("PLAY after the cue plays the take: PORT STATUS shows the play port running", False, str(error))
            # The cued take is on the player by now: a second PLAY tells whether it plays at all.
            line.acknowledged(check, "a second PLAY", vdcp.PLAY)
            line.watch(lambda state, _: bool(state & vdcp.STATE_RUNNING), "the take to play after a second PLAY (state bit 04)")
            check("a second PLAY plays the take", True)
        first = line.position(vdcp.TIME_CURRENT)
        line.watch(lambda _, current: current != first, f"the current position to move on from {first} while playing", vdcp.TIME_CURRENT)
        check("the current position (POSITION REQUEST 2) moves on while it plays", True)
        check_positions_within_take(check, line, "while it plays")
        line.acknowledged(check, "STOP", vdcp.STOP)
        line.watch(lambda state, _: not state & vdcp.STATE_RUNNING, "the player to stop (state bit 04 clear)")
        check("PORT STATUS shows the play port stopped after STOP", True)


def check_positions_within_take(check, line: Vdcp, when: str):
    """The take lasts seconds: an elapsed or remaining time of an hour or
    more is a negative one wrapped."""
    for time_type, name in ((vdcp.TIME_ELAPSED, "elapsed"), (vdcp.TIME_REMAINING, "remaining")):
        position = line.position(time_type)
        check(f"the {name} time (POSITION REQUEST {time_type}) {when} lies within the take", position[0] == 0, f"position {position}")


def close_ports(checks: Checks, line: Vdcp):
    """Both ports closed, so that the line opens them afresh after the role
    switches."""
    with checks.group("closing the ports") as check:
        for port in (PLAY_PORT, RECORD_PORT):
            line.acknowledged(check, f"CLOSE PORT {port}", vdcp.CLOSE_PORT, bytes([vdcp.port_byte(port)]))
        _, selected, _ = line.status()
        check("with its port closed, the status shows no port selected", selected == 0, f"port byte {selected:02x}")


class Roles:
    """Switches the first channel's roles through the probe and checks what
    each role leaves running: the VDCP reader threads and the switch box's
    pinout."""

    def __init__(self, checks: Checks, probe: probe_run.Probe, box: SwitchBox):
        self.checks = checks
        self.probe = probe
        self.box = box

    def switch(self, check, name: str, rs422: int, tcpip: int, serial_threads: int, tcp_threads: int):
        sent_before = len(self.box.commands())
        applied = self.probe.request_role(rs422, tcpip)
        check(f"{name}: the settings hold RS-422 {rs422} and TCP/IP {tcpip}", applied.get("rs422") == [str(rs422)] and applied.get("tcpip") == [str(tcpip)], f"applied {applied}")
        threads = (applied.get("vdcp_serial_threads"), applied.get("vdcp_tcp_threads"))
        expected = ([str(serial_threads)], [str(tcp_threads)])
        check(f"{name}: {serial_threads} VDCP serial and {tcp_threads} VDCP TCP reader threads run", threads == expected, f"serial, TCP threads {threads}")
        pinout = switch_box.pinout_command(1, rs422 != MASTER)
        sent = self.box.commands()[sent_before:]
        check(f"{name}: the switch box's port 1 gets {pinout}", bool(sent) and sent[-1] == pinout, f"the box received {sent}")


def check_line_silent(check, line: SerialLine, name: str):
    """Nothing reads the line: a VDCP command stays unread and unanswered."""
    line.send(OPEN_PLAY_PORT)
    time.sleep(QUIET_SECONDS)
    answered = line.unread()
    unread = line.unconsumed()
    check(name, not answered and unread == len(OPEN_PLAY_PORT), f"answered {answered.hex(' ')}, {unread} of {len(OPEN_PLAY_PORT)} bytes left unread")
    line.discard_unconsumed()


def tcp_refused(port: int) -> bool:
    try:
        TcpConnection(port, "VDCP").close()
    except ConnectionRefusedError:
        return True
    return False


def check_dropped_controller(check, vdcp_port: int):
    """A controller that drops its connection without CLOSE PORT leaves its
    port to the next one."""
    for which in ("a controller that then drops without CLOSE PORT", "the controller after it"):
        connection = TcpConnection(vdcp_port, "VDCP")
        try:
            data = Vdcp(connection, f"TCP port {vdcp_port}").request(vdcp.OPEN_PORT, bytes([vdcp.port_byte(PLAY_PORT), 0x00]))
            check(f"OPEN PORT {PLAY_PORT} from {which} replies 01", data == b"\x01", f"reply data {data.hex(' ')}")
        finally:
            connection.close()


def check_roles(checks: Checks, probe: probe_run.Probe, box: SwitchBox, line: SerialLine, vdcp_port: int):
    roles = Roles(checks, probe, box)
    with checks.group("TCP/IP slave-vdcp") as check:
        roles.switch(check, "RS-422 off, TCP/IP slave-vdcp", OFF, SLAVE_VDCP, 0, 1)
        connection = TcpConnection(vdcp_port, "VDCP")
        try:
            check_exact_open_and_select(checks, Vdcp(connection, f"TCP port {vdcp_port}"), "TCP/IP slave-vdcp")
            check_framing(checks, Vdcp(connection, f"TCP port {vdcp_port}"), "VDCP framing on TCP")
        finally:
            connection.close()
        check_dropped_controller(check, vdcp_port)
        check_line_silent(check, line, "the serial line no longer answers VDCP")
    with checks.group("RS-422 slave") as check:
        roles.switch(check, "RS-422 slave", SLAVE, OFF, 0, 0)
        check(f"the VDCP TCP port {vdcp_port} refuses connections", tcp_refused(vdcp_port))
        sent = nine_pin.message(DEVICE_TYPE_REQUEST)
        reply = line.exchange(sent)
        check("the line answers 9-pin: DEVICE TYPE REQUEST gets 12 11 and the device type", reply.checksum_ok and reply.body[:2] == bytes([0x12, 0x11]), f"sent {sent.hex(' ')}, got {reply}")
    with checks.group("RS-422 master") as check:
        roles.switch(check, "RS-422 master", MASTER, OFF, 0, 0)
    with checks.group("RS-422 slave-vdcp again") as check:
        roles.switch(check, "RS-422 slave-vdcp", SLAVE_VDCP, OFF, 1, 0)
        # What the master sent the deck it drove is no answer.
        line.unread()
    check_exact_open_and_select(checks, Vdcp(line, "serial line"), "RS-422 slave-vdcp again")


def check_report(checks: Checks, probe: probe_run.Probe):
    with checks.group("report") as check:
        code = probe.finish()
        check("the probe exits with 0", code == 0, f"exit code {code}; probe output ends:\n{probe.output_tail()}")
        report = probe_run.read_report(probe.path("deck-report.txt"))
        check("the channel's player was seen playing", report.get("played") == ["yes"], f"played {report.get('played')}")
        threads = (report.get("vdcp_serial_threads"), report.get("vdcp_tcp_threads"))
        check("at the end, in RS-422 slave-vdcp, one VDCP serial reader thread runs and no TCP one", threads == (["1"], ["0"]), f"serial, TCP threads {threads}")
        takes = report.get("take", [])
        if not check("exactly one take was recorded", len(takes) == 1, f"takes {takes}"):
            return
        frames = int(probe_video(takes[0], "nb_read_frames") or 0)
        check("ffprobe reads frames of the take", frames > 0, f"ffprobe counts {frames} in {takes[0]}")


def run(probe_path: str, folder: str) -> int:
    checks = Checks()
    line = SerialLine()
    box = SwitchBox()
    amp_port = probe_run.free_loopback_port()
    vdcp_port = probe_run.free_loopback_port()
    probe_run.write_prefs(folder, line.device_path, amp_port, {"com_device_8": box.device_path, "vdcp_tcp_port_base": str(vdcp_port)})
    probe = probe_run.Probe(probe_path, folder, "vdcp", offscreen=True)
    try:
        try:
            probe.wait_for_file("deck-ready.txt")
        except probe_run.ProbeFailed as error:
            checks.check("start", "the probe gets the channel ready", False, f"{error}; probe output ends:\n{probe.output_tail()}")
            return 1
        with checks.group("start") as check:
            ready = probe_run.read_report(probe.path("deck-ready.txt"))
            check("the channel starts in RS-422 slave-vdcp", ready.get("rs422") == [str(SLAVE_VDCP)], f"ready {ready}")
            threads = (ready.get("vdcp_serial_threads"), ready.get("vdcp_tcp_threads"))
            check("one VDCP serial reader thread runs, no TCP one", threads == (["1"], ["0"]), f"serial, TCP threads {threads}")
            sent = box.commands()
            check("the switch box is asked VER?; first", sent[:1] == ["VER?;"], f"the box received {sent}")
            check("then its port 1 gets the slave pinout SW1,1;", "SW1,1;" in sent[1:] and sent[-1] == "SW1,1;", f"the box received {sent}")
        serial = Vdcp(line, "serial line")
        check_exact_open_and_select(checks, serial, "VDCP on the serial line")
        check_framing(checks, serial, "VDCP framing on the serial line")
        take = check_record(checks, serial)
        check_play(checks, serial, take)
        close_ports(checks, serial)
        try:
            check_roles(checks, probe, box, line, vdcp_port)
            check_report(checks, probe)
        except probe_run.ProbeFailed as error:
            checks.check("roles", "the probe answers", False, f"{error}; probe output ends:\n{probe.output_tail()}")
    finally:
        probe.stop()
        box.close()
        line.close()
    print(f"{len(checks.failures)} check(s) failed" if checks.failures else "every check held", flush=True)
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(probe_run.peer_main(__doc__.splitlines()[0], run))
