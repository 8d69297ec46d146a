"""An edit controller and an automation client that drive the whole program:
Sony 9-pin on its serial line, AMP on its TCP port, written from the
protocol alone.

    python3 edit_controller.py --probe <tsy_application_probe> --folder <empty folder>

Prints a line per check; exits 0 when every check held, 1 otherwise (each
failed check is also printed to stderr).
"""

import argparse
import contextlib
import datetime
import os
import re
import subprocess
import sys
import time
from typing import Callable, List, Optional, Tuple

# The script runs from the source tree, which it leaves as it found it.
sys.dont_write_bytecode = True

import amp_text
import deck_timecode
import nine_pin
import probe_run
from deck_timecode import Timecode
from transports import AmpConnection, NoReply, SerialLine

# A deck whose status bytes do not change for this long while the controller
# waits for a change has stopped moving.
STATE_STALL_SECONDS = 60.0
# A controller asks for the deck's state once a frame; it samples the timecode
# faster only to see every frame number.
POLL_INTERVAL = 0.04
POLL_INTERVAL_FAST = 0.005
# OUT - IN of the auto edit, in deck frames.
EDIT_SPAN = 49
CONNECTION_CYCLES = 100
# The status reply as AMP text: 7F 20 and 15 status bytes.
STATUS_TEXT = re.compile("7F20[0-9A-F]{30}")


class CheckFailed(Exception):
    pass


class Checks:
    def __init__(self):
        self.failures: List[str] = []

    def check(self, group: str, name: str, ok: bool, detail: str = "") -> bool:
        line = f"{'PASS' if ok else 'FAIL'} [{group}] {name}"
        if not ok and detail:
            line += f": {detail}"
        print(line, flush=True)
        if not ok:
            self.failures.append(line)
            print(line, file=sys.stderr, flush=True)
        return ok

    def skip(self, group: str, name: str, why: str):
        print(f"SKIP [{group}] {name}: {why}", flush=True)

    @contextlib.contextmanager
    def group(self, group: str):
        """Runs one group of checks; a line that stops answering fails the group
        and lets the next group run."""
        try:
            yield lambda name, ok, detail="": self.check(group, name, ok, detail)
        except (NoReply, CheckFailed, OSError, ValueError, subprocess.CalledProcessError) as error:
            self.check(group, "runs to its end", False, str(error))


def expect_reply(check, name: str, sent: bytes, got: nine_pin.Reply, expected_body: bytes) -> bool:
    expected = nine_pin.with_checksum(expected_body).hex(" ")
    return check(name, got.checksum_ok and got.body == expected_body, f"sent {sent.hex(' ')}, got {got}, expected {expected}")


def expect_command_speed(check, line: SerialLine, moving: bool, when: str) -> bool:
    """COMMAND SPEED SENSE: 64, play speed, while the deck records or plays; 0 otherwise."""
    sent = nine_pin.message(nine_pin.COMMAND_SPEED_SENSE)
    return expect_reply(check, f"COMMAND SPEED SENSE {when}", sent, line.exchange(sent), bytes([0x71, 0x2E, 64 if moving else 0]))


def is_status_reply(reply: nine_pin.Reply) -> bool:
    return reply.checksum_ok and reply.cmd1 == 0x7F and reply.cmd2 == 0x20 and len(reply.data) == nine_pin.STATUS_BYTE_COUNT


class Deck:
    """What the controller asks of the deck on the serial line, again and again."""

    def __init__(self, line: SerialLine):
        self.line = line

    def status(self) -> bytes:
        reply = self.line.command(nine_pin.STATUS_SENSE, nine_pin.status_selector(0, nine_pin.STATUS_BYTE_COUNT))
        if not is_status_reply(reply):
            raise CheckFailed(f"STATUS SENSE 61 20 0f got {reply}")
        return reply.data

    def ltc_time(self) -> Timecode:
        reply = self.line.command(nine_pin.CURRENT_TIME_SENSE, bytes([nine_pin.LTC_TIME]))
        timecode = deck_timecode.decode(reply.data)
        if not reply.checksum_ok or reply.body[:2] != bytes([0x74, 0x04]) or timecode is None:
            raise CheckFailed(f"CURRENT TIME SENSE 61 0c 01 got {reply}, expected 74 04, a timecode and its checksum")
        return timecode

    def state(self) -> Tuple[bytes, Timecode]:
        return self.status(), self.ltc_time()

    def watch(self, done: Callable[[bytes, Timecode], bool], what: str) -> Tuple[bytes, Timecode]:
        """Polls the status and the timecode until done() holds; fails when the
        status bytes do not change for STATE_STALL_SECONDS. A running timecode
        alone is no progress: the record page's timecode never stops."""
        last, since = None, time.monotonic()
        while True:
            state = self.state()
            if done(*state):
                return state
            if state[0] != last:
                last, since = state[0], time.monotonic()
            elif time.monotonic() - since > STATE_STALL_SECONDS:
                raise CheckFailed(f"the status did not change for {STATE_STALL_SECONDS:.0f} s while waiting for {what}; status {state[0].hex(' ')}, timecode {state[1]}")
            time.sleep(POLL_INTERVAL)


# Longer than a deck waits between the bytes of one message.
LINE_QUIET_SECONDS = 0.3
# Bytes that are no command in any position: FF FF is no key, so each FF starts a message anew.
NOISE = b"\xFF" * 65536


def check_framing(checks: Checks, line: SerialLine):
    with checks.group("9-pin framing") as check:
        status_sense = nine_pin.message(nine_pin.STATUS_SENSE, bytes([0x0F]))
        bad = bytes([0x20, 0x01, 0x22])
        expect_reply(check, "a bad checksum gets the NAK with the checksum-error bit", bad, line.exchange(bad), nine_pin.CHECKSUM_NAK)
        reply = line.exchange(status_sense)
        check("STATUS SENSE gets 7F 20, 15 status bytes and its checksum (after the NAK)", is_status_reply(reply), f"sent {status_sense.hex(' ')}, got {reply}")

        # A message cut short, then a quiet line: the deck drops it, answers the NAK with the
        # time-out bit once (a second answer would be an unasked byte before the next message)
        # and then answers the next one.
        cut = status_sense[:2]
        line.send(cut)
        expect_reply(check, "a message cut short gets the NAK with the time-out bit once the line goes quiet", cut, nine_pin.Reply.read(line.next_byte), nine_pin.TIME_OUT_NAK)
        time.sleep(LINE_QUIET_SECONDS)
        reply = line.exchange(status_sense)
        check("after the cut message the next STATUS SENSE is answered", is_status_reply(reply), f"sent {cut.hex(' ')}, then {status_sense.hex(' ')}, got {reply}")

        # The noise ends in a message begun (its last FF), which the quiet line cuts. A pause
        # of the pseudo-terminal within the noise cuts one more there.
        line.send(NOISE)
        first = nine_pin.Reply.read(line.next_byte)
        time.sleep(LINE_QUIET_SECONDS)
        time_out = nine_pin.with_checksum(nine_pin.TIME_OUT_NAK)
        later = line.unread()
        check(f"{len(NOISE)} bytes that are no command get only the NAK with the time-out bit", first.checksum_ok and first.body == nine_pin.TIME_OUT_NAK and later == time_out * (len(later) // len(time_out)), f"got {first}, then {later.hex(' ')}")
        reply = line.exchange(status_sense)
        check(f"after {len(NOISE)} bytes that are no command, STATUS SENSE is answered", is_status_reply(reply), f"got {reply}")


def check_record_page_status(checks: Checks, deck: Deck):
    """The status of a recorder at rest, once the deck has updated it."""
    with checks.group("record page status") as check:
        _, first = deck.state()
        status, _ = deck.watch(lambda _, timecode: timecode != first, "the timecode to move (the deck's status update)")
        cases = [
            ("DATA-1 shows STANDBY and STOP, not PLAY or RECORD", status[1] & 0xA3 == 0xA0),
            ("DATA-2 shows SERVO LOCK", bool(status[2] & 0x80)),
            ("DATA-8 bit 0 (set only in playback) is clear", not status[8] & 0x01),
        ]
        for name, ok in cases:
            check(name, ok, f"status {status.hex(' ')}")


def check_standby(checks: Checks, deck: Deck):
    with checks.group("standby") as check:
        for name, key, on in (("STANDBY OFF", 0x2004, False), ("STANDBY ON", 0x2005, True)):
            sent = nine_pin.message(key)
            expect_reply(check, f"{name} is acknowledged", sent, deck.line.exchange(sent), nine_pin.ACK)
            deck.watch(lambda status, _: bool(status[1] & nine_pin.DATA1_STANDBY) == on, f"DATA-1 STANDBY {'set' if on else 'clear'} after {name}")
            check(f"DATA-1 STANDBY follows {name}", True)


def check_senses(checks: Checks, line: SerialLine):
    with checks.group("sense replies") as check:
        status = Deck(line).status()
        # Sense commands whose replies the protocol fixes, byte for byte.
        cases = [
            ("CURRENT TIME SENSE with a zero selector gives no time", nine_pin.CURRENT_TIME_SENSE, b"\x00", bytes.fromhex("7400 00000000")),
            ("STATUS SENSE beyond the 15 status bytes gives zeros", nine_pin.STATUS_SENSE, b"\xF2", bytes.fromhex("7220 0000")),
            ("STATUS SENSE from DATA-1 gives four bytes", nine_pin.STATUS_SENSE, b"\x14", bytes([0x74, 0x20]) + status[1:5]),
            ("EDIT PRESET SENSE gives DATA-5, DATA-12 and DATA-14", 0x6130, b"\x03", bytes([0x73, 0x30, status[5], status[12], status[14]])),
            ("EDIT PRESET SENSE without its selector byte is refused", 0x6030, b"", nine_pin.NAK),
            ("RECORD INHIBIT SENSE", 0x603E, b"", bytes.fromhex("723E FFFF")),
            ("REMAIN TIME SENSE", 0x602B, b"", bytes.fromhex("762B 000000000000")),
            ("TIMER MODE SENSE", 0x6036, b"", bytes.fromhex("7136 00")),
            ("VITC BYPASS SENSE is refused", 0x6060, b"", nine_pin.NAK),
            ("EXTENDED VTR STATUS SENSE is refused", 0x6121, b"\x00", nine_pin.NAK),
        ]
        for name, key, data, expected in cases:
            sent = nine_pin.message(key, data)
            expect_reply(check, name, sent, line.exchange(sent), expected)

        sent = nine_pin.message(nine_pin.STATUS_SENSE, nine_pin.status_selector(0, 1))
        first = line.exchange(sent)
        check("STATUS SENSE of DATA-0 gets 71 20 and one byte", first.checksum_ok and first.body[:2] == bytes([0x71, 0x20]), f"sent {sent.hex(' ')}, got {first}")
        second = line.exchange(sent)
        check(
            "a second STATUS SENSE of DATA-0 reports the errors cleared (bits 2 to 5)",
            second.checksum_ok and second.body[:2] == bytes([0x71, 0x20]) and second.data[0] & nine_pin.DATA0_ERRORS == 0,
            f"sent {sent.hex(' ')} twice, got {first} then {second}",
        )

        sent = nine_pin.message(nine_pin.CURRENT_TIME_SENSE, bytes([nine_pin.LTC_TIME_AND_USER_BITS]))
        reply = line.exchange(sent)
        form_ok = reply.checksum_ok and reply.body[:2] == bytes([0x78, 0x04]) and deck_timecode.decode(reply.data[:4]) is not None
        check("CURRENT TIME SENSE with user bits gets 78 04, a timecode and four user-bit bytes", form_ok, f"sent {sent.hex(' ')}, got {reply}")
        user_bits = reply.data[4:]
        today = datetime.datetime.now(datetime.timezone.utc).date()
        dates = {(day.year % 100, day.month, day.day) for day in (today - datetime.timedelta(days=1), today, today + datetime.timedelta(days=1))}
        check(
            "the user bits are zero, or today's date for a date-and-milliseconds timecode",
            user_bits == bytes(4) or deck_timecode.user_bits_date(user_bits) in dates,
            f"sent {sent.hex(' ')}, got {reply}",
        )


def measure_deck_rate(checks: Checks, deck: Deck) -> Optional[int]:
    """The frames a second the timecode sense counts: one more than the
    highest frame number of a whole second."""
    with checks.group("timecode sense frames") as check:
        seconds: List[Tuple[int, set]] = []  # each second seen, with the frame numbers seen in it

        def whole(previous, second, following) -> bool:
            return (previous[0] + 1) % 60 == second[0] and (second[0] + 1) % 60 == following[0]

        last_change, last_timecode = time.monotonic(), None
        while len(seconds) < 3 or not whole(*seconds[-3:]):
            timecode = deck.ltc_time()
            if timecode != last_timecode:
                last_change, last_timecode = time.monotonic(), timecode
            elif time.monotonic() - last_change > STATE_STALL_SECONDS:
                raise CheckFailed(f"the timecode stood at {timecode} for {STATE_STALL_SECONDS:.0f} s")
            if not seconds or timecode.seconds != seconds[-1][0]:
                seconds.append((timecode.seconds, set()))
            seconds[-1][1].add(timecode.frames)
            time.sleep(POLL_INTERVAL_FAST)
        frames = seconds[-2][1]
        rate = max(frames) + 1
        if check("a whole second of the timecode sense counts 24, 25 or 30 frames", rate in (24, 25, 30), f"frames seen in one second: {sorted(frames)}"):
            print(f"INFO the deck counts {rate} frames a second", flush=True)
            return rate
    return None


def check_auto_edit(checks: Checks, deck: Deck, rate: int) -> bool:
    """Records IN to OUT = IN + EDIT_SPAN deck frames with AUTO EDIT on the
    record page; true when the edit ran to its end."""
    with checks.group("AUTO EDIT") as check:
        now = deck.ltc_time()
        if now.drop:
            raise CheckFailed(f"the timecode {now} is drop-frame; this controller adds frames to non-drop timecodes only")
        in_point = deck_timecode.later(now, 3 * rate, rate)
        out_point = deck_timecode.later(in_point, EDIT_SPAN, rate)
        for name, key, point in (("IN PRESET", nine_pin.IN_PRESET, in_point), ("OUT PRESET", nine_pin.OUT_PRESET, out_point)):
            sent = nine_pin.message(key, deck_timecode.encode(point))
            expect_reply(check, f"{name} {point} is acknowledged", sent, deck.line.exchange(sent), nine_pin.ACK)
        deck.watch(lambda status, _: status[3] & 0x03 == 0x03, "the IN and OUT set bits (DATA-3 bits 0 and 1)")
        for name, key, reply_cmd2, point in (("IN DATA SENSE", 0x6010, 0x10, in_point), ("OUT DATA SENSE", 0x6011, 0x11, out_point)):
            sent = nine_pin.message(key)
            expect_reply(check, f"{name} gives the point set", sent, deck.line.exchange(sent), bytes([0x74, reply_cmd2]) + deck_timecode.encode(point))

        sent = nine_pin.message(nine_pin.AUTO_EDIT)
        if not expect_reply(check, "AUTO EDIT is acknowledged", sent, deck.line.exchange(sent), nine_pin.ACK):
            return False
        out_frames = deck_timecode.to_frames(out_point, rate)

        def recording(status: bytes, timecode: Timecode) -> bool:
            if deck_timecode.to_frames(timecode, rate) > out_frames + 5 * rate:
                raise CheckFailed(f"the timecode passed OUT {out_point} and reached {timecode} without a recording; status {status.hex(' ')}")
            return bool(status[1] & nine_pin.DATA1_RECORD)

        status, _ = deck.watch(recording, f"the recording from IN {in_point}")
        check("while it records, DATA-4 shows AUTO EDIT", bool(status[4] & 0x04), f"status {status.hex(' ')}")
        expect_command_speed(check, deck.line, True, "while it records")

        def ended(status: bytes, timecode: Timecode) -> bool:
            if deck_timecode.to_frames(timecode, rate) > out_frames + 10 * rate:
                raise CheckFailed(f"still recording at {timecode}, well past OUT {out_point}; status {status.hex(' ')}")
            return not status[1] & nine_pin.DATA1_RECORD

        _, stopped = deck.watch(ended, f"the end of the recording at OUT {out_point}")
        check("the recording ends at OUT, not before", deck_timecode.to_frames(stopped, rate) >= out_frames, f"the record bit cleared at {stopped}, OUT {out_point}")
        deck.watch(lambda status, _: not status[4] & 0x04, "the AUTO EDIT bit to clear once the recording ended")
        check("the AUTO EDIT bit clears after the recording", True)
        return True
    return False


def check_transport_after_take(checks: Checks, deck: Deck, rate: int):
    """On the record page after a take, with no insert and no playback to
    move, transport commands cannot be carried out: each gets the NAK, and the
    deck stays in STOP with its timecode running."""
    moved = nine_pin.DATA1_PLAY | nine_pin.DATA1_FAST_FORWARD | nine_pin.DATA1_REWIND
    speed_modes = nine_pin.DATA2_JOG | nine_pin.DATA2_SHUTTLE | nine_pin.DATA2_VAR
    with checks.group("transport on the record page") as check:
        _, before = deck.state()
        cue_to = deck_timecode.later(before, 10 * rate, rate)
        commands = [
            ("PLAY", nine_pin.message(nine_pin.PLAY)),
            (f"CUE UP WITH DATA {cue_to}", nine_pin.message(nine_pin.CUE_UP_WITH_DATA, deck_timecode.encode(cue_to))),
            ("FAST FWD", nine_pin.message(0x2010)),
            ("REWIND", nine_pin.message(0x2020)),
            ("JOG FWD at 1x", nine_pin.message(0x2111, bytes([64]))),
            ("SHUTTLE FWD at 1x", nine_pin.message(0x2113, bytes([64]))),
            ("VAR FWD at 1x", nine_pin.message(0x2112, bytes([64]))),
        ]
        for name, sent in commands:
            expect_reply(check, f"{name} gets the NAK", sent, deck.line.exchange(sent), nine_pin.NAK)
        status, after = deck.watch(lambda _, timecode: timecode != before, "the timecode to run on")
        check("the deck stays in STOP: neither PLAY, FAST FWD nor REWIND", status[1] & (moved | nine_pin.DATA1_STOP) == nine_pin.DATA1_STOP, f"status {status.hex(' ')}")
        check("neither JOG, SHUTTLE nor VAR is shown", not status[2] & speed_modes, f"status {status.hex(' ')}")
        check("the timecode is the input's, not the cue target", after != cue_to, f"{before} then {after}")
        expect_command_speed(check, deck.line, False, "after the refused commands")


def check_play(checks: Checks, deck: Deck, amp_port: int):
    """PLAY over AMP puts the record page's channel on its play page; on the
    serial line the player is then stopped, cued back and played."""
    with checks.group("PLAY") as check:
        amp = AmpConnection(amp_port)
        try:
            check("CRAT binds the AMP connection", amp.line_reply(amp_text.crat("1")) == amp_text.BOUND)
            sent = amp_text.cmds(bytes([0x20, 0x01]))
            got = amp.cmds_reply(sent)
            check("PLAY over AMP is acknowledged", got == nine_pin.ACK.hex().upper(), f"sent {sent!r}, got {got!r}, expected '1001'")
        finally:
            amp.close()
        _, first_played = deck.watch(lambda status, _: bool(status[1] & nine_pin.DATA1_PLAY), "the channel to play after PLAY over AMP")
        check("the channel plays on its play page", True)

        stop = nine_pin.message(nine_pin.STOP)
        expect_reply(check, "STOP on the serial line is acknowledged", stop, deck.line.exchange(stop), nine_pin.ACK)
        deck.watch(lambda status, _: status[1] & (nine_pin.DATA1_PLAY | nine_pin.DATA1_STOP) == nine_pin.DATA1_STOP, "the STOP bit after STOP")
        check("the player stops", True)

        # The clip is short: back to where it was first seen playing, so that PLAY has frames left.
        cue = nine_pin.message(nine_pin.CUE_UP_WITH_DATA, deck_timecode.encode(first_played))
        expect_reply(check, f"CUE UP WITH DATA {first_played} is acknowledged", cue, deck.line.exchange(cue), nine_pin.ACK)
        deck.watch(lambda status, _: bool(status[2] & nine_pin.DATA2_CUE_UP), f"CUE UP (DATA-2 bit 0) at {first_played}")
        check(f"the player is cued up at {first_played}", deck.ltc_time() == first_played)
        expect_command_speed(check, deck.line, False, "while it is cued up")

        play = bytes([0x20, 0x01, 0x21])
        expect_reply(check, "PLAY 20 01 21 gets 10 01 11", play, deck.line.exchange(play), nine_pin.ACK)
        _, before = deck.watch(lambda status, _: bool(status[1] & nine_pin.DATA1_PLAY), "the PLAY bit after PLAY")
        check("STATUS SENSE shows PLAY", True)
        expect_command_speed(check, deck.line, True, "while it plays")
        _, after = deck.watch(lambda _, timecode: timecode != before, "the timecode to move while playing")
        check("the timecode sense advances while playing", after[:4] > before[:4], f"{before} then {after}")
        check_frame_step(check, deck)


def check_frame_step(check, deck: Deck):
    """FRAME STEP, either way, is answered and leaves the player standing on a frame."""
    for name, key in (("FRAME STEP FORWARD", 0x2014), ("FRAME STEP REVERSE", 0x2024)):
        sent = nine_pin.message(key)
        expect_reply(check, f"{name} {sent[:2].hex(' ')} is acknowledged", sent, deck.line.exchange(sent), nine_pin.ACK)
        deck.watch(lambda status, _: bool(status[2] & nine_pin.DATA2_STILL), f"STILL (DATA-2 bit 1) after {name}")
        check(f"after {name} the player stands on a frame (DATA-2 STILL)", True)


def matches(expected, reply: str) -> bool:
    """A reply against its exact text or its pattern."""
    return expected.fullmatch(reply) is not None if isinstance(expected, re.Pattern) else reply == expected


def check_amp(checks: Checks, amp_port: int):
    status_sense = amp_text.cmds(bytes([0x61, 0x20, 0x0F]))
    bind = (amp_text.crat("1"), amp_text.BOUND)
    refused = amp_text.REFUSED
    # (name, exchanges of (sent, reply text or pattern), whether the server then
    # ends the connection); an exchange that sends nothing reads one more reply.
    cases = [
        ("a CMDS before CRAT is refused", [(status_sense, refused)], True),
        ("CRAT0001 1 binds channel 1", [bind], False),
        ("CRAT with an empty channel field binds channel 1", [(amp_text.crat(""), amp_text.BOUND)], False),
        ("CRAT naming port Ch 1 binds channel 1", [(amp_text.crat("2xxCh 1"), amp_text.BOUND)], False),
        ("CRAT naming port Ch 9 of a program without a ninth channel is refused", [(amp_text.crat("2xxCh 9"), refused)], True),
        ("a second CRAT is refused", [bind, (amp_text.crat("1"), refused)], True),
        ("a key the command table lacks is acknowledged over TCP", [bind, (amp_text.cmds(bytes([0x20, 0x99])), nine_pin.ACK.hex().upper())], False),
        ("a CMDS carrying STATUS SENSE gets the status reply as hexadecimal text", [bind, (status_sense, STATUS_TEXT)], False),
        ("carriage returns before the line feed are skipped", [bind, (status_sense[:-1] + b"\r\r\n", STATUS_TEXT)], False),
        ("a CMDS with an odd hexadecimal digit count is refused", [bind, (amp_text.wrapper("CMDS", "200"), refused)], True),
        (
            "a CMDS whose byte count exceeds its bytes gets the NAK, and the connection goes on",
            [bind, (amp_text.cmds(bytes([0x44, 0x14])), nine_pin.NAK.hex().upper()), (status_sense, STATUS_TEXT)],
            False,
        ),
        ("STOP is accepted", [bind, (amp_text.wrapper("STOP", ""), amp_text.BOUND)], False),
        ("a CMDS that follows STOP in the same chunk is refused", [bind, (amp_text.wrapper("STOP", "") + status_sense, amp_text.BOUND), (b"", refused)], True),
    ]
    with checks.group("AMP") as check:
        for name, exchanges, ends in cases:
            amp = AmpConnection(amp_port)
            try:
                got = []
                for sent, expected in exchanges:
                    reply = amp.cmds_reply(sent) if sent.startswith(b"CMDS") else amp.line_reply(sent)
                    got.append(reply)
                    if not matches(expected, reply):
                        break
                matched = len(got) == len(exchanges) and matches(exchanges[-1][1], got[-1])
                shown = [getattr(expected, "pattern", expected) for _, expected in exchanges]
                detail = f"sent {[sent for sent, _ in exchanges]}, got {got}, expected {shown}"
                if check(name, matched, detail) and ends:
                    check(f"{name}: the server then ends the connection", amp.closed_by_server())
            finally:
                amp.close()


def check_connection_cycles(checks: Checks, amp_port: int):
    with checks.group("AMP connections") as check:
        bound = 0
        for _ in range(CONNECTION_CYCLES):
            amp = AmpConnection(amp_port)
            try:
                bound += amp.line_reply(amp_text.crat("1")) == amp_text.BOUND
            finally:
                amp.close()
        check(f"{CONNECTION_CYCLES} connect, CRAT, disconnect cycles are all bound", bound == CONNECTION_CYCLES, f"{bound} bound")
        amp = AmpConnection(amp_port)
        try:
            fresh = amp.line_reply(amp_text.crat("1")) == amp_text.BOUND and matches(STATUS_TEXT, amp.cmds_reply(amp_text.cmds(bytes([0x61, 0x20, 0x0F]))))
            check("a fresh connection then still answers", fresh)
        finally:
            amp.close()


def probe_video(take: str, entry: str) -> str:
    return subprocess.run(
        ["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries", f"stream={entry}", "-of", "csv=p=0", take],
        capture_output=True,
        text=True,
        check=True,
    ).stdout.strip()


def check_report(checks: Checks, probe: probe_run.Probe, deck_rate: Optional[int], edited: bool):
    with checks.group("report") as check:
        code = probe.finish()
        check("the probe exits with 0", code == 0, f"exit code {code}; probe output ends:\n{probe.output_tail()}")
        report = probe_run.read_report(probe.path("deck-report.txt"))
        check("the channel's player was seen playing", report.get("played") == ["yes"], f"played {report.get('played')}")
        check("the AMP server holds no connection once all are closed", report.get("amp_connections") == ["0"], f"amp_connections {report.get('amp_connections')}")
        takes = report.get("take", [])
        if not check("exactly one take was recorded", len(takes) == 1, f"takes {takes}") or not edited or deck_rate is None:
            return
        numerator, _, denominator = probe_video(takes[0], "r_frame_rate").partition("/")
        channel_rate = round(int(numerator) / int(denominator or 1))
        print(f"INFO the take runs at {channel_rate} frames a second", flush=True)
        if channel_rate in (50, 60):
            check(f"at {channel_rate} frames a second the timecode sense counts half the frames (frame 49 replies 24)", deck_rate == channel_rate // 2, f"the deck counts {deck_rate}")
        else:
            checks.skip("report", "frame 49 at base 50 replies 24", f"the channel runs at {channel_rate} frames a second, where the deck counts every frame")
        # The recording stops on the frame that carries the OUT timecode, without it.
        expected = EDIT_SPAN * (channel_rate // deck_rate)
        frames = int(probe_video(takes[0], "nb_read_frames"))
        check(f"the take holds OUT - IN = {expected} frames, IN to the frame before OUT", frames == expected, f"ffprobe counts {frames}")


def run_peer(probe_path: str, folder: str, drive: Callable[[Checks, SerialLine, int, probe_run.Probe], None], keep_existing_prefs: bool = False,
             mode: str = "deck", more_prefs: Optional[dict] = None) -> int:
    """Starts the probe (in `mode`) on a serial line and an AMP port of the
    peer's, with `more_prefs` in its settings, lets drive() check the program
    once the deck is ready, and ends the probe; 0 when every check held, 1
    otherwise."""
    checks = Checks()
    line = SerialLine()
    amp_port = probe_run.free_loopback_port()
    probe_run.write_prefs(folder, line.device_path, amp_port, more_prefs, keep_existing=keep_existing_prefs)
    probe = probe_run.Probe(probe_path, folder, mode)
    try:
        try:
            probe.wait_for_file("deck-ready.txt")
        except probe_run.ProbeFailed as error:
            checks.check("start", "the probe gets the deck ready", False, f"{error}; probe output ends:\n{probe.output_tail()}")
            return 1
        try:
            drive(checks, line, amp_port, probe)
        except probe_run.ProbeFailed as error:
            checks.check("report", "the probe finishes", False, f"{error}; probe output ends:\n{probe.output_tail()}")
    finally:
        probe.stop()
        line.close()
    print(f"{len(checks.failures)} check(s) failed" if checks.failures else "every check held", flush=True)
    return 1 if checks.failures else 0


def peer_main(doc: str, drive: Callable[[Checks, SerialLine, int, probe_run.Probe], None], folder_help: str, keep_existing_prefs: bool = False) -> int:
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--probe", required=True, help="path of tsy_application_probe")
    parser.add_argument("--folder", required=True, help=folder_help)
    arguments = parser.parse_args()
    return run_peer(os.path.abspath(arguments.probe), os.path.abspath(arguments.folder), drive, keep_existing_prefs)


def drive_the_deck(checks: Checks, line: SerialLine, amp_port: int, probe: probe_run.Probe):
    deck = Deck(line)
    check_framing(checks, line)
    check_record_page_status(checks, deck)
    check_senses(checks, line)
    rate = measure_deck_rate(checks, deck)
    edited = rate is not None and check_auto_edit(checks, deck, rate)
    if edited:
        check_transport_after_take(checks, deck, rate)
    check_play(checks, deck, amp_port)
    # Last on the deck: STANDBY ON also turns the record side's preview to playback.
    check_standby(checks, deck)
    check_amp(checks, amp_port)
    check_connection_cycles(checks, amp_port)
    check_report(checks, probe, rate, edited)


if __name__ == "__main__":
    sys.exit(peer_main(__doc__, drive_the_deck, "an empty folder for the program's run"))
