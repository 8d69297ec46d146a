"""An automation client that browses the whole program's first channel as a
clip server over AMP: it walks the clip list, asks each clip's duration and
thumbnail, writes and reads a clip's user data, fetches the project's
configuration in pieces and sends it back changed, with a value the program
cannot take, and judges every answer by what lies on disk (the
clip database by sqlite3, the movies by ffprobe, the pictures by ImageMagick,
the project files by jq); then it makes short connections one after another,
which must leave the program's open files as they were. Written from the
protocol alone.

    python3 clip_server_client.py --probe <tsy_application_probe> --folder <folder>

The folder holds the program's rig file, a prefs.ini that binds its drives and
a clip database whose takes lie on them. Prints a line per check; exits 0
when every check held, 1 otherwise.
"""

import glob
import json
import os
import subprocess
import sys
import time
from typing import List

# The script runs from the source tree, which it leaves as it found it.
sys.dont_write_bytecode = True

import amp_text
import clip_commands as clip
import nine_pin
import probe_run
from edit_controller import CheckFailed, Checks, peer_main, probe_video
from transports import AmpConnection, SerialLine

# The folder of the takes, drive E: (prefs.ini's "drive_e"), as the server names it.
CLIP_FOLDER = "e:\\Play\\"
# No clip of the folder is named so.
UNKNOWN_CLIP = CLIP_FOLDER + "no such clip.mov"
# A project name that climbs out of the project store to a file the program must not read.
OUTSIDE_PROJECT = "../../outside"
USER_DATA_NAME = "reel"
# Each value is written over the one before; the zero byte and the top bit travel too.
USER_DATA_VALUES = [bytes([0x0A, 0xFF, 0x00, 0x41]), bytes([0x01])]


def sqlite_lines(folder: str, sql: str) -> List[str]:
    database = os.path.join(folder, "tessaray.db")
    return subprocess.run(["sqlite3", database, sql], capture_output=True, text=True, check=True).stdout.splitlines()


def compact_json(text: bytes, program: str = ".") -> str:
    return subprocess.run(["jq", "-c", program], input=text, capture_output=True, check=True).stdout.decode().strip()


def prefs_value(folder: str, key: str) -> str:
    with open(os.path.join(folder, "prefs.ini"), "r", encoding="utf-8") as prefs:
        for line in prefs:
            name, _, value = line.strip().partition("=")
            if name == key:
                return value
    return ""


def clip_file(folder: str, name: str) -> str:
    """The file of a clip the server names by drive letter and folder, through
    the drive binding in prefs.ini."""
    letter, _, rest = name.partition(":")
    return prefs_value(folder, f"drive_{letter.lower()}") + rest.replace("\\", "/")


class ClipServer:
    """One AMP connection bound to the first channel; the last exchange is
    kept for the failure it may explain."""

    def __init__(self, port: int):
        self.amp = AmpConnection(port)
        self.last = ""
        bound = self.amp.line_reply(amp_text.crat("1"))
        if bound != amp_text.BOUND:
            raise CheckFailed(f"CRAT00011 got {bound!r}")

    def ask(self, key: int, data: bytes = b"") -> bytes:
        sent = clip.cmds(key, data)
        self.amp.send(sent)
        text = clip.read_reply_text(self.amp.next_char)
        self.last = f"sent {sent!r}, got {text[:200]!r}{'...' if len(text) > 200 else ''}"
        if text == amp_text.REFUSED:
            raise CheckFailed(f"the connection was refused: {self.last}")
        return bytes.fromhex(text)

    def close(self):
        self.amp.close()


def check_clip_list(checks: Checks, server: ClipServer, folder: str) -> List[str]:
    names: List[str] = []
    with checks.group("clip list") as check:
        takes = sqlite_lines(folder, "select name from takes")
        reply = server.ask(clip.ID_COUNT_REQUEST)
        check("ID COUNT REQUEST counts the takes", reply == bytes([0x82, 0x26, 0, 2]) + clip.u16(len(takes)), f"{len(takes)} takes; {server.last}")
        reply = server.ask(clip.LIST_FIRST_ID)
        while reply[:2] == bytes([0x8A, 0x14]) and len(names) <= len(takes):
            strings = clip.reply_strings(clip.block(reply[2:]))
            if len(strings) != 1:
                raise CheckFailed(f"a listed name does not come alone in its block: {server.last}")
            names.append(strings[0].decode("utf-8"))
            reply = server.ask(clip.LIST_NEXT_ID)
        check("the walk ends with 80 14", reply == bytes([0x80, 0x14]), server.last)
        listed = sorted(name.rpartition("\\")[2] for name in names)
        check("LIST FIRST ID and LIST NEXT ID walk the takes of the clip database", listed == sorted(takes), f"listed {names}, takes {takes}")
        check("each clip is named by its live path: drive letter in lower case, colon, folder", all(name.startswith(CLIP_FOLDER) for name in names), f"listed {names}")
        check("LIST NEXT ID past the end answers 80 14 again", server.ask(clip.LIST_NEXT_ID) == bytes([0x80, 0x14]), server.last)
    return names


def check_durations(checks: Checks, server: ClipServer, folder: str, names: List[str]):
    with checks.group("durations") as check:
        for name in names:
            path = clip_file(folder, name)
            frames = int(probe_video(path, "nb_read_frames"))
            numerator, _, denominator = probe_video(path, "r_frame_rate").partition("/")
            rate = round(int(numerator) / int(denominator or 1))
            expected = bytes([0x84, 0x17]) + clip.duration_bcd(frames, rate)
            reply = server.ask(clip.ID_DURATION_REQUEST, clip.name_field(name))
            check(f"ID DURATION REQUEST of {name} gives ffprobe's {frames} frames at {rate}", reply == expected, f"{server.last}, expected {expected.hex().upper()}")
        reply = server.ask(clip.ID_DURATION_REQUEST, clip.name_field(UNKNOWN_CLIP))
        check("ID DURATION REQUEST of an unknown clip answers 80 17", reply == bytes([0x80, 0x17]), server.last)


def check_thumbnails(checks: Checks, server: ClipServer, folder: str, names: List[str]):
    with checks.group("thumbnails") as check:
        for index, name in enumerate(names):
            reply = server.ask(clip.GET_THUMBNAIL, clip.name_field(name))
            image = reply[7:]
            framed = reply[:2] == bytes([0x82, 0x09]) and reply[2:7] == clip.u16(len(image) + 3) + b"\x02" + clip.u16(len(image))
            if not check(f"GET THUMBNAIL of {name} answers 82 09 and the image's two sizes", framed and len(image) > 0, server.last):
                continue
            path = os.path.join(folder, f"thumbnail-{index + 1}.png")
            with open(path, "wb") as saved:
                saved.write(image)
            identified = subprocess.run(["identify", "-format", "%m %h", path], capture_output=True, text=True)
            check(f"identify reads the thumbnail of {name} as a PNG 128 pixels high", identified.returncode == 0 and identified.stdout == "PNG 128", f"{path}: {identified.stdout}{identified.stderr}")
        reply = server.ask(clip.GET_THUMBNAIL, clip.name_field(UNKNOWN_CLIP))
        check("GET THUMBNAIL of an unknown clip answers 80 09", reply == bytes([0x80, 0x09]), server.last)


def short_string(data: bytes, at: int):
    """The text of the one-byte-length string at `at`, and the offset after it."""
    end = at + 1 + data[at]
    if end > len(data):
        raise ValueError(f"a short string at {at} overruns the {len(data)} bytes")
    return data[at + 1 : end], end


def user_data_items(data: bytes):
    """The (name, value) pairs of a user-data reply's block, each checked for
    its fixed fields."""
    items, at = [], 0
    while at < len(data):
        name, at = short_string(data, at)
        fixed = []
        for _ in range(3):
            field, at = short_string(data, at)
            fixed.append(field)
        if fixed != [b"", b"user data", b"BINARY"]:
            raise ValueError(f"the item {name!r} carries {fixed} where an empty string, 'user data' and 'BINARY' belong")
        length = int.from_bytes(data[at : at + 2], "big")
        items.append((name, data[at + 2 : at + 2 + length]))
        at += 2 + length
    return items


def check_clip_data(checks: Checks, server: ClipServer, folder: str, names: List[str]):
    with checks.group("clip data") as check:
        # The server finds the clip whose user data it sets by its name in lower case.
        name = next((listed for listed in names if listed.rpartition("\\")[2] != listed.rpartition("\\")[2].lower()), names[0])
        take = name.rpartition("\\")[2].replace("'", "''")
        item = USER_DATA_NAME.encode("ascii")
        for value in USER_DATA_VALUES:
            # The value field's last byte is not taken.
            data = clip.name_field(name) + bytes([len(item)]) + item + clip.u16(len(value) + 1) + value + b"\x00"
            shown = value.hex(" ")
            reply = server.ask(clip.SET_CLIP_DATA, data)
            check(f"SET CLIP DATA {USER_DATA_NAME} = {shown} answers 8A 08 00 00", reply == bytes([0x8A, 0x08, 0, 0]), server.last)
            reply = server.ask(clip.CLIP_DATA_REQUEST, b"E" + clip.name_field(name))
            items = user_data_items(clip.block(reply[2:])) if reply[:2] == bytes([0x8A, 0x13]) else []
            check(f"CLIP DATA REQUEST gives {USER_DATA_NAME} = {shown} back", items == [(item, value)], f"items {items}; {server.last}")
            rows = sqlite_lines(folder, f"select meta.value from meta join takes on takes.id = meta.take_id where takes.name = '{take}' and meta.name = '{USER_DATA_NAME}'")
            check(f"the clip database holds {USER_DATA_NAME} = {shown} in one meta row of the take", rows == [value.hex().upper()], f"meta values {rows}")
        data = clip.name_field(UNKNOWN_CLIP) + bytes([len(item)]) + item + clip.u16(2) + b"\x01\x00"
        reply = server.ask(clip.SET_CLIP_DATA, data)
        check("SET CLIP DATA of an unknown clip answers 80 08", reply == bytes([0x80, 0x08]), server.last)


def project_config(check, server: ClipServer, name: str) -> bytes:
    """The project's configuration, gathered piece by piece."""
    reply = server.ask(clip.GET_PROJECT_CONFIG, clip.name_field(name))
    if not check(f"GET PROJECT CONFIG of {name} answers 8A 36", reply[:2] == bytes([0x8A, 0x36]), server.last):
        return b""
    pieces, flags = [clip.reply_strings(reply[3:])[0]], [reply[2]]
    while flags[-1] != clip.LAST_PIECE and len(pieces) < 10000:
        reply = server.ask(clip.GET_PROJECT_CONFIG_NEXT, clip.name_field(name))
        if reply[:2] != bytes([0x8A, 0x38]):
            check(f"GET PROJECT CONFIG NEXT of {name} answers 8A 38 while pieces are due", False, f"after {len(pieces)} piece(s), {server.last}")
            return b""
        pieces.append(clip.reply_strings(reply[3:])[0])
        flags.append(reply[2])
    print(f"INFO {name}'s configuration came in {len(pieces)} piece(s)", flush=True)
    expected_flags = [clip.LAST_PIECE] if len(pieces) == 1 else [clip.FIRST_PIECE] + [0] * (len(pieces) - 2) + [clip.LAST_PIECE]
    check(f"the pieces of {name} are flagged first, middle and last", flags == expected_flags, f"flags {flags}")
    sizes = [len(piece) for piece in pieces]
    check(f"every piece of {name} but the last holds 4096 bytes, the last no more", all(size == clip.PIECE_BYTES for size in sizes[:-1]) and 0 < sizes[-1] <= clip.PIECE_BYTES, f"sizes {sizes}")
    reply = server.ask(clip.GET_PROJECT_CONFIG_NEXT, clip.name_field(name))
    check(f"GET PROJECT CONFIG NEXT after the last piece of {name} answers 80 38", reply == bytes([0x80, 0x38]), server.last)
    return b"".join(pieces)


# An audio delay no channel can take: the program refuses it with its key, its value and the
# range (in its log, read once it has ended), and applies the rest of the text.
REFUSED_DELAY = 1000000000
REFUSAL_LINE = f"Refused audioDelays[0] {REFUSED_DELAY}: allowed 0 to 10000"


def log_text(folder: str) -> str:
    text = ""
    for path in sorted(glob.glob(os.path.join(folder, "logs", "*"))):
        with open(path, "r", encoding="utf-8", errors="replace") as log:
            text += log.read()
    return text


def check_project_update(check, server: ClipServer, name: str, path: str, joined: bytes):
    """The fetched configuration sent back with allowSpaces turned over and
    the first audio delay out of range: acknowledged once applied, the project
    file then holding the one and not the other; a text that is no JSON gets a
    NAK and changes nothing."""
    settings = json.loads(joined)
    delays = settings.get("input", {}).get("audioDelays")
    if not check("the configuration holds allowSpaces and the input's audio delays", isinstance(settings.get("allowSpaces"), bool) and bool(delays), joined[:300]):
        return
    settings["allowSpaces"] = not settings["allowSpaces"]
    settings["input"]["audioDelays"] = [REFUSED_DELAY] + delays[1:]
    replies = [server.ask(clip.SET_PROJECT_CONFIG, data) for data in clip.project_config_pieces(name, json.dumps(settings).encode())]
    check(f"SET PROJECT CONFIG of {name} acknowledges each of its {len(replies)} piece(s)", replies == [nine_pin.ACK] * len(replies), f"replies {replies}; {server.last}")
    with open(path, "rb") as project_file:
        stored = json.loads(project_file.read())
    check(f"{path} holds the allowSpaces sent", stored.get("allowSpaces") == settings["allowSpaces"], f"allowSpaces {stored.get('allowSpaces')}")
    check(f"{path} keeps its audio delays, the first sent being out of range", stored.get("input", {}).get("audioDelays") == delays, f"audioDelays {stored.get('input', {}).get('audioDelays')}")

    with open(path, "rb") as project_file:
        before = project_file.read()
    replies = [server.ask(clip.SET_PROJECT_CONFIG, data) for data in clip.project_config_pieces(name, b"not json")]
    check("SET PROJECT CONFIG of a text that is no JSON answers NAK", replies == [nine_pin.NAK], f"replies {replies}; {server.last}")
    with open(path, "rb") as project_file:
        check(f"{path} is as it was after the refused text", project_file.read() == before)


def check_project(checks: Checks, server: ClipServer, folder: str):
    with checks.group("project configuration") as check:
        # The key's count nibble asks for two data bytes, which the command does not read.
        reply = server.ask(clip.LIST_FIRST_PROJECT, bytes(2))
        if not check("LIST FIRST PROJECT names a project", reply[:2] == bytes([0x8A, 0x34]), server.last):
            return
        name = clip.reply_strings(reply[2:])[0].decode("utf-8")
        files = glob.glob(os.path.join(folder, "projects", "*", glob.escape(name) + ".json"))
        if not check(f"the project {name} has one settings file in the project store", len(files) == 1, f"files {files}"):
            return
        with open(files[0], "rb") as project_file:
            project = project_file.read()
        with open(os.path.join(folder, "projects", "global_settings.json"), "rb") as global_file:
            global_settings = global_file.read()
        joined = project_config(check, server, name)
        if not joined:
            return
        check("the joined configuration is the project file's text up to its last brace", joined.startswith(project[: project.rindex(b"}")]), f"{len(joined)} bytes fetched, {len(project)} in {files[0]}")
        check(f"the joined configuration is jq -c . of {files[0]} and its global settings", compact_json(joined, "del(.global_settings)") == compact_json(project), joined[:300])
        check("its global_settings member is jq -c . of the global settings file", compact_json(joined, ".global_settings") == compact_json(global_settings), joined[-300:])
        check_project_update(check, server, name, files[0], joined)

        with open(os.path.join(folder, OUTSIDE_PROJECT.rpartition("/")[2] + ".json"), "w", encoding="ascii") as outside:
            outside.write('{"outside": true}\n')
        text = project_config(check, server, OUTSIDE_PROJECT)
        expected = b' ,"global_settings": ' + global_settings + b"}"
        check(f"the project {OUTSIDE_PROJECT} reads nothing outside the project store", text == expected, f"got {text[:300]!r}")


def check_report(checks: Checks, probe: probe_run.Probe):
    with checks.group("report") as check:
        code = probe.finish()
        check("the probe exits with 0", code == 0, f"exit code {code}; probe output ends:\n{probe.output_tail()}")
        report = probe_run.read_report(probe.path("deck-report.txt"))
        check("the AMP server holds no connection once all are closed", report.get("amp_connections") == ["0"], f"amp_connections {report.get('amp_connections')}")
        check("the log names the audio delay sent over AMP that was refused, with its value and range", REFUSAL_LINE in log_text(probe.folder), REFUSAL_LINE)


def browse(checks: Checks, amp_port: int, folder: str):
    server = None
    with checks.group("connection") as check:
        server = ClipServer(amp_port)
        check("CRAT binds the AMP connection to the first channel", True)
    if server is None:
        return
    try:
        names = check_clip_list(checks, server, folder)
        if names:
            check_durations(checks, server, folder, names)
            check_thumbnails(checks, server, folder, names)
            check_clip_data(checks, server, folder, names)
        check_project(checks, server, folder)
    finally:
        server.close()


# Short connections one after another, as automation systems make them.
SHORT_CONNECTIONS = 1000


def check_short_connections_leave_no_open_files(checks: Checks, amp_port: int, probe: probe_run.Probe):
    """Each connection asks the clip database, on a thread of its own whose
    database connection must close with it: the program's open files stay as
    many as before (give or take the last connections still closing)."""
    def one_connection():
        server = ClipServer(amp_port)
        try:
            server.ask(clip.ID_COUNT_REQUEST)
        finally:
            server.close()

    with checks.group("open files") as check:
        one_connection()
        before = probe.open_files()
        for _ in range(SHORT_CONNECTIONS):
            one_connection()
        # The last threads end while their counts drop; a count that no longer drops is final.
        after, steady = probe.open_files(), 0
        while after > before + 5 and steady < 20:
            time.sleep(0.1)
            now = probe.open_files()
            steady = steady + 1 if now >= after else 0
            after = min(after, now)
        check(f"{SHORT_CONNECTIONS} AMP connections leave the open files as they were", after <= before + 5,
              f"{before} open files before, {after} after")


def drive_the_clip_server(checks: Checks, _line: SerialLine, amp_port: int, probe: probe_run.Probe):
    browse(checks, amp_port, probe.folder)
    check_short_connections_leave_no_open_files(checks, amp_port, probe)
    check_report(checks, probe)


if __name__ == "__main__":
    # The probe gives the first channel a serial port, which the client leaves alone; the
    # folder's prefs.ini binds the drives.
    sys.exit(peer_main(__doc__, drive_the_clip_server, "the prepared folder for the program's run", keep_existing_prefs=True))
