"""The whole program drives a tape deck: the deck (deck_simulator.py) runs
in this process on the first channel's serial line, the program (the probe's
"remote-deck" mode) is its RS-422 master, and this peer checks what the
window's remote-deck controller makes of the deck and what the deck is sent:

- the deck-status model's lamps follow the status bits the deck reports;
- IN reached is signalled 15 frames before the IN point while an insert runs;
- a two-range edit list cues the deck a preroll before each IN point, the
  second once the first range is recorded;
- an insert started from the strip over the deck's IN to OUT replaces
  OUT - IN + 1 frames of the newest take and leaves the others as they were
  (ffmpeg's frame MD5s), and a stop during its preroll does not roll the deck
  again.

    python3 remote_deck_check.py --probe <tsy_application_probe> --folder <empty folder>
                                 [--screenshot <png>]

With --screenshot (on an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb)
it instead sets IN and OUT, rolls the deck, opens the window's remote-deck
page and grabs the screen with ImageMagick's import.

Prints a line per check; exits 0 when every check held, 1 otherwise (each
failed check is also printed to stderr).
"""

import argparse
import os
import subprocess
import sys
import time
from typing import Callable, Dict, List, Optional, Tuple

sys.dont_write_bytecode = True

import deck_simulator
import deck_timecode
import probe_run
from deck_timecode import Timecode
from edit_controller import CheckFailed, Checks

# A deck and a window that show no change for this long while the peer waits
# for one have stopped.
STATE_STALL_SECONDS = 60.0
# The deck's frame rate until the window says the channel's timecode base.
RATE = 25
# The lead of IN reached, in frames.
IN_LEAD_FRAMES = 15
PREROLL_SECONDS = 5

# (status byte, bit, lamp): a bit the deck reports and the lamp that shows it.
LAMPS = [
    (1, 0x01, "Play"), (2, 0x04, "Rev"), (1, 0x02, "Rec"), (1, 0x08, "Rew"), (1, 0x04, "FFwd"),
    (2, 0x10, "Jog"), (2, 0x20, "Shuttle"), (2, 0x08, "Var"), (2, 0x80, "Servo"), (2, 0x40, "TSO"),
    (3, 0x80, "Auto"), (0, 0x01, "Local"), (8, 0x01, "Rec Inh"), (13, 0x80, "Tape Top"),
    (13, 0x40, "Tape End"), (8, 0x20, "Near End"), (4, 0x04, "Auto Edit"), (4, 0x01, "Cueing"),
    (2, 0x01, "Cued up"), (4, 0x40, "EE"), (2, 0x02, "Still"), (7, 0x10, "Sync"),
]
# Lamps that read more than one bit.
DERIVED_LAMPS = {"Stop", "Cassette"}
# Bits whose clearing the master does not report: a view reads their lamp
# again only at the next reported change.
REPORTED_WHEN_SET_ONLY = {"Cued up"}
# Frames the deck takes to cue for a range: long enough for the master to
# read back the range's IN and OUT before the cue completes, as a tape does.
RANGE_CUE_SECONDS = 2


class Window:
    """What the probe writes of the remote-deck controller, and the actions it
    carries out for the peer."""

    def __init__(self, probe: probe_run.Probe, deck: deck_simulator.Deck):
        self.probe = probe
        self.deck = deck
        self._actions = 0

    def _text(self, name: str) -> str:
        try:
            with open(self.probe.path(name), "r", encoding="utf-8") as text:
                return text.read()
        except FileNotFoundError:
            return ""

    def state(self) -> Dict[str, str]:
        """The state's lines by their first word; lamps as "lamp <name>" -> on|off."""
        state: Dict[str, str] = {}
        for line in self._text("remote-state.txt").splitlines():
            word, _, rest = line.partition(" ")
            if word == "lamp":
                name, _, lit = rest.rpartition(" ")
                state["lamp " + name] = lit
            else:
                state[word] = rest
        return state

    def lamps(self) -> Dict[str, bool]:
        return {key[5:]: lit == "on" for key, lit in self.state().items() if key.startswith("lamp ")}

    def events(self) -> List[str]:
        return self._text("remote-events.txt").splitlines()

    def _progress(self) -> Tuple:
        with self.deck.lock:
            deck = (self.deck.frame, bytes(self.deck.status))
        return deck, self._text("remote-state.txt"), self._text("remote-events.txt")

    def wait(self, done: Callable[[], bool], what: str, give_up: Optional[Callable[[], Optional[str]]] = None):
        """Waits until done() while the deck or the window changes; give_up()
        says why waiting longer is pointless, when it is."""
        seen, changed_at = None, time.monotonic()

        def ready() -> bool:
            nonlocal seen, changed_at
            if done():
                return True
            reason = give_up() if give_up else None
            if reason:
                raise CheckFailed(f"{what}: {reason}")
            progress = self._progress()
            if progress != seen:
                seen, changed_at = progress, time.monotonic()
            elif time.monotonic() - changed_at > STATE_STALL_SECONDS:
                raise CheckFailed(f"{what}: neither the deck nor the window changed for {STATE_STALL_SECONDS:.0f} s")
            return False

        self.probe.wait_until(ready, what)

    def act(self, *lines: str):
        """Has the probe carry out the lines and waits until it has."""
        self._actions += 1
        name = f"remote-do-{self._actions}.txt"
        with open(self.probe.path(name + ".tmp"), "w", encoding="ascii") as actions:
            actions.write("".join(line + "\n" for line in lines))
        os.rename(self.probe.path(name + ".tmp"), self.probe.path(name))
        done = f"remote-done-{self._actions}.txt"
        self.probe.wait_for_file(done)
        said = self._text(done).strip()
        if said != "done":
            raise CheckFailed(f"the probe did not carry out {lines}: {said}")


def set_status(deck: deck_simulator.Deck, byte: int, value: int):
    with deck.lock:
        deck.status[byte] = value


def differing(shown: Dict[str, bool], expected: Dict[str, bool], left_out: set) -> Dict[str, bool]:
    """The lamps that do not show what is expected, with what they show."""
    return {name: shown.get(name) for name, on in expected.items() if name not in left_out and shown.get(name) != on}


def follow_the_channel(window: Window, deck: deck_simulator.Deck) -> int:
    """Runs the deck at the channel's timecode base; returns it."""
    window.wait(lambda: window.state().get("connected") == "yes", "the deck to be connected")
    base = int(window.state().get("timebase", "0"))
    if base > 0:
        with deck.lock:
            at = deck.timecode
            deck.rate = base
            deck.move_to(at)
    return deck.rate


def check_lamps(checks: Checks, window: Window, deck: deck_simulator.Deck):
    with deck.lock:
        baseline = bytes(deck.status)
    window.wait(lambda: bool(window.lamps()), "the lamps")
    rest = window.lamps()
    for byte, bit, lamp in LAMPS:
        lit = not baseline[byte] & bit
        set_status(deck, byte, baseline[byte] ^ bit)
        expected = dict(rest, **{lamp: lit})

        detail = ""
        try:
            window.wait(lambda: not differing(window.lamps(), expected, DERIVED_LAMPS),
                        f"the {lamp} lamp to follow S[{byte}] 0x{bit:02x}")
        except CheckFailed as failure:
            detail = f"{failure}; lamps not as expected: {differing(window.lamps(), expected, DERIVED_LAMPS)}"
        checks.check("lamps", f"{lamp} {'lights' if lit else 'goes dark'} with S[{byte}] 0x{bit:02x}", not detail, detail)
        set_status(deck, byte, baseline[byte])
        # The next case's change shows a lamp whose clearing is not reported.
        left_out = DERIVED_LAMPS | (REPORTED_WHEN_SET_ONLY & {lamp})
        window.wait(lambda: not differing(window.lamps(), rest, left_out),
                    f"the lamps to show the deck's status again after {lamp}")


def check_in_point_reached(checks: Checks, window: Window, deck: deck_simulator.Deck):
    in_point = Timecode(1, 0, 0, 0)
    with deck.lock:
        deck.set_mode("stop")
        deck.move_to(Timecode(0, 59, 58, 0))
    window.act(f"in {in_point}", "insert_running on")
    window.wait(lambda: window.state().get("in") == f"{in_point} set", "the deck's IN point in the window")
    with deck.lock:
        deck.set_mode("play")

    def passed_in() -> Optional[str]:
        with deck.lock:
            past = deck.frame > deck_timecode.to_frames(in_point, deck.rate) + deck.rate
        return "the deck played a second past IN" if past else None

    window.wait(lambda: any(e.startswith("in_point_reached") for e in window.events()), "IN reached", passed_in)
    with deck.lock:
        deck.set_mode("stop")
    reached = [e.split(" ", 1)[1] for e in window.events() if e.startswith("in_point_reached")]
    lead = str(deck_timecode.later(in_point, -IN_LEAD_FRAMES, deck.rate))
    checks.check("in point", f"IN reached fires once, at {lead} ({deck.rate} frames a second)", reached == [lead],
                 f"fired at {reached}")
    window.act("insert_running off", "clear_latches")


def cues(window: Window) -> List[str]:
    sent = []
    with open(window.probe.path("deck-log.txt"), "r", encoding="ascii") as log:
        for line in log:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 4 and fields[2] == "CUE_UP_WITH_DATA":
                sent.append(fields[1])
    return sent


def check_edit_list(checks: Checks, window: Window, deck: deck_simulator.Deck):
    ranges = [(Timecode(1, 0, 0, 0), Timecode(1, 0, 2, 0)), (Timecode(1, 5, 0, 0), Timecode(1, 5, 2, 0))]
    with open(window.probe.path("edits.csv"), "w", encoding="ascii", newline="") as edits:
        edits.write("".join(f"{start},{end}\r\n" for start, end in ranges))
    with deck.lock:
        deck.move_to(Timecode(0, 50, 0, 0))
        deck.cue_travel_frames = RANGE_CUE_SECONDS * deck.rate
    window.act(f"preroll {PREROLL_SECONDS}", "edit_list edits.csv")

    def ran_past() -> Optional[str]:
        done = len(cues(window))
        if done == 0 or done >= len(ranges):
            return None
        with deck.lock:
            frame = deck.frame
        if frame > deck_timecode.to_frames(ranges[0][1], deck.rate) + 10 * deck.rate:
            return "the deck played ten seconds past the first range's OUT and was not cued again"
        return None

    def completed() -> List[str]:
        return [e.split(" ", 1)[1] for e in window.events() if e.startswith("cue_complete")]

    def past_the_last() -> Optional[str]:
        with deck.lock:
            frame = deck.frame
        if frame > deck_timecode.to_frames(ranges[-1][1], deck.rate) + 10 * deck.rate:
            return "the deck played ten seconds past the last range's OUT"
        return None

    try:
        window.wait(lambda: len(cues(window)) >= len(ranges), "the cue of each range", ran_past)
        window.wait(lambda: len(completed()) >= len(ranges), "the completion of each cue")
        # The last range's take, once it is over, is the newest take.
        window.wait(lambda: window.state().get("recording") == "yes", "the last range to record", past_the_last)
        window.wait(lambda: window.state().get("recording") == "no", "the last range's take to end", past_the_last)
    except CheckFailed as failure:
        print(f"note: {failure}", flush=True)
    expected = [deck_simulator.nine_pin.message(0x2431, deck_timecode.encode(deck_timecode.later(start, -PREROLL_SECONDS * deck.rate, deck.rate))).hex(" ")
                for start, _ in ranges]
    checks.check("edit list", "the ranges cue 00:59:55:00, then 01:04:55:00", cues(window)[:2] == expected,
                 f"sent {cues(window)}, expected {expected}")
    checks.check("edit list", "each cue completes with its range's IN and OUT",
                 completed() == [f"{start} {end}" for start, end in ranges], f"completed {completed()}")


def movies(window: Window) -> List[str]:
    """The QuickTime takes in the folder, oldest first."""
    found = [os.path.join(top, name) for top, _, names in os.walk(window.probe.folder) for name in names
             if name.lower().endswith(".mov")]
    return sorted(found, key=os.path.getmtime)


def frame_hashes(path: str) -> List[str]:
    """The MD5 of each decoded video frame, in order."""
    run = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-f", "framemd5", "-"],
                         capture_output=True, text=True, check=True)
    return [line.rsplit(",", 1)[1].strip() for line in run.stdout.splitlines() if line and not line.startswith("#")]


def deck_log(window: Window) -> List[List[str]]:
    with open(window.probe.path("deck-log.txt"), "r", encoding="ascii") as log:
        return [fields for fields in (line.rstrip("\n").split("\t") for line in log) if len(fields) == 4]


def check_insert(checks: Checks, window: Window, deck: deck_simulator.Deck):
    takes = movies(window)
    if not takes:
        raise CheckFailed("no take of the edit list to insert into")
    take = takes[-1]
    before = frame_hashes(take)
    in_frames, out_frames = 10, 20
    deck_in = Timecode(1, 10, 0, 0)
    deck_out = deck_timecode.later(deck_in, out_frames - in_frames, deck.rate)
    with deck.lock:
        deck.set_mode("stop")
        deck.move_to(Timecode(1, 9, 50, 0))
    # The newest take is the clip manager's selection.
    window.act("insert_mode on", "play_selected")
    # The deck's IN and at once the clip's points, before the deck has given its IN back: the edit
    # points synchronizer gives the deck the OUT of the clip's length from the new IN.
    window.act(f"in {deck_in}", f"insert_points {in_frames} {out_frames}")
    window.wait(lambda: window.state().get("in") == f"{deck_in} set" and window.state().get("out") == f"{deck_out} set",
                "the insert's deck points in the window")
    window.wait(lambda: window.state().get("record_button") == "enabled", "the strip's REC button")
    window.act("record_button")
    window.wait(lambda: window.state().get("insert") == "started", "the insert to start")

    def ran_past() -> Optional[str]:
        with deck.lock:
            past = deck.frame > deck_timecode.to_frames(deck_out, deck.rate) + 10 * deck.rate
        return "the deck played ten seconds past OUT" if past else None

    window.wait(lambda: window.state().get("insert") == "idle" and window.state().get("recording") == "no",
                "the insert to end", ran_past)
    after = frame_hashes(take)
    changed = [i for i, (old, new) in enumerate(zip(before, after)) if old != new]
    checks.check("insert", "the take keeps its frames", len(after) == len(before), f"{len(before)} before, {len(after)} after")
    checks.check("insert", f"frames {in_frames} to {out_frames} (OUT - IN + 1 = {out_frames - in_frames + 1}) are inserted, "
                 "the others unchanged", changed == list(range(in_frames, out_frames + 1)), f"changed {changed}")

    # A stop while the deck prerolls: the deck is stopped and cued back, and not rolled again.
    sent = len(deck_log(window))
    window.wait(lambda: window.state().get("record_button") == "enabled", "the strip's REC button")
    window.act("record_button")
    window.wait(lambda: any(f[2] == "PREROLL" for f in deck_log(window)[sent:]), "the insert's preroll")
    window.act("stop_button")
    stopped = len(deck_log(window))

    def settled() -> bool:
        later = deck_log(window)[stopped:]
        polls = sum(1 for f in later if f[2] == "CURRENT_TIME_SENSE")
        with deck.lock:
            cued = deck.status[2] & deck_simulator.STATUS2_CUE_COMPLETE
        return bool(cued) and polls > 4 * 6

    window.wait(settled, "the deck to settle after a stop in preroll")
    rolled = [f[1] for f in deck_log(window)[stopped:] if f[2] == "PLAY"]
    checks.check("insert", "a stop during preroll does not roll the deck again", not rolled, f"sent {rolled}")
    checks.check("insert", "a stop during preroll ends the insert", window.state().get("insert") == "idle",
                 f"insert {window.state().get('insert')}")


def take_screenshot(window: Window, deck: deck_simulator.Deck, path: str):
    window.act("in 01:00:00:00", "out 01:00:10:00")
    window.wait(lambda: window.state().get("out") == "01:00:10:00 set", "the deck's points in the window")
    with deck.lock:
        deck.move_to(Timecode(0, 59, 58, 0))
        deck.set_mode("play")
        deck.status[8] |= 0x20  # near the tape's end
    window.act("deck_page")
    # The page draws on the next frames of the window; a second is many of them.
    time.sleep(2.0)
    subprocess.run(["import", "-window", "root", path], check=True)


def main(argv: List[str]) -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--screenshot")
    args = parser.parse_args(argv)
    checks = Checks()
    deck = deck_simulator.Deck(Timecode(0, 59, 50, 0), RATE, "stop")
    log = deck_simulator.CommandLog(os.path.join(args.folder, "deck-log.txt"))
    line = deck_simulator.Line(deck, log)
    stop_serving = deck_simulator.serve_in_thread(line)
    probe_run.write_prefs(args.folder, line.device_path, probe_run.free_loopback_port())
    probe = probe_run.Probe(args.probe, args.folder, "remote-deck")
    window = Window(probe, deck)
    try:
        probe.wait_for_file("remote-ready.txt")
        follow_the_channel(window, deck)
        def screenshot(_: Checks, on: Window, of: deck_simulator.Deck):
            take_screenshot(on, of, args.screenshot)

        if not args.screenshot:
            window.act("dnxhd_mov")
        steps = [screenshot] if args.screenshot else [check_lamps, check_in_point_reached, check_edit_list,
                                                      check_insert]
        for step in steps:
            try:
                step(checks, window, deck)
            except CheckFailed as failure:
                checks.check(step.__name__, "ran to its end", False, str(failure))
        code = probe.finish()
        checks.check("program", "the probe ended well", code == 0, f"exit {code}\n{probe.output_tail()}")
    except (probe_run.ProbeFailed, CheckFailed) as failure:
        checks.check("program", "the run went on", False, f"{failure}\n{probe.output_tail()}")
    finally:
        probe.stop()
        stop_serving()
        line.close()
        log.close()
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
