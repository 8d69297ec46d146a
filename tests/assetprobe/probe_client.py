#!/usr/bin/env python3
"""A client of the media-scanning helper written apart from the program: it starts assetprobe
with its four pipe descriptors, sends request lines and reads the answers, and checks them
against what ffprobe says of files that ffmpeg made. Exit code 0 when every check held; the
failed checks go to standard error."""

import argparse
import json
import math
import os
import struct
import subprocess
import sys

RECORD = struct.Struct("<B3xiiiiiBBBxIIIIiiiii")
FIELDS = ("found codec quality resolution fps pixelFormat interlaced hasTimecode dropframe "
          "startTimecodeFrames durationFrames audioChannels videoChannels wrapper "
          "thumbnailWidth thumbnailHeight thumbnailByteCount thumbnailFormat").split()
INITIAL = dict(found=0, codec=-1, quality=-1, resolution=-1, fps=-1, pixelFormat=0, interlaced=0,
               hasTimecode=0, dropframe=0, startTimecodeFrames=0, durationFrames=0, audioChannels=0,
               videoChannels=0, wrapper=-1, thumbnailWidth=0, thumbnailHeight=0,
               thumbnailByteCount=0, thumbnailFormat=0)
THUMBNAIL_BYTES = 512 * 256 * 4
# The system's rate codes of progressive pictures, by ffprobe's frame rate.
RATE_CODES = {(24000, 1001): 0, (24, 1): 1, (25, 1): 2, (30000, 1001): 3, (30, 1): 4, (50, 1): 5,
              (60000, 1001): 6, (60, 1): 7}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


class Helper:
    """One assetprobe process; its argv[0] is the first descriptor number, as the protocol wants."""

    def __init__(self, program, arguments=None):
        self.request_read, self.request_write = os.pipe()
        self.result_read, self.result_write = os.pipe()
        fds = [self.request_read, self.request_write, self.result_read, self.result_write]
        args = arguments if arguments is not None else [str(fd) for fd in fds]
        self.process = subprocess.Popen(args, executable=program, pass_fds=fds)
        os.close(self.request_read)
        os.close(self.result_write)
        self.requests = os.fdopen(self.request_write, "wb", buffering=0)
        self.results = os.fdopen(self.result_read, "rb", buffering=0)

    def send(self, line):
        self.requests.write(line)

    def read_exactly(self, count):
        data = bytearray()
        while len(data) < count:
            chunk = self.results.read(count - len(data))
            if not chunk:
                break
            data += chunk
        return bytes(data)

    def answer(self):
        """The record as a dict and the thumbnail bytes; None when the answer was short."""
        raw = self.read_exactly(RECORD.size)
        if len(raw) != RECORD.size:
            return None, b""
        record = dict(zip(FIELDS, RECORD.unpack(raw)))
        pixels = self.read_exactly(record["thumbnailByteCount"]) if record["thumbnailByteCount"] > 0 else b""
        return record, pixels

    def scan(self, path, thumbnail):
        self.send(os.fsencode(path) + (b"+" if thumbnail else b"-") + b"\n")
        return self.answer()

    def end(self):
        self.requests.close()
        code = self.process.wait()
        self.results.close()
        return code


def run(command):
    return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=True).stdout


def ffmpeg(*args):
    run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *args])


def probe(path, count=False):
    extra = ["-count_frames"] if count else []
    return json.loads(run(["ffprobe", "-v", "error", *extra, "-show_streams", "-show_format",
                           "-of", "json", path]))


def timecode_frames(text, rate):
    """Frame count of a timecode text at the base of `rate` frames per second."""
    drop = ";" in text
    hours, minutes, seconds, frames = (int(part) for part in text.replace(";", ":").split(":"))
    base = int(round(rate))
    total_minutes = hours * 60 + minutes
    count = (total_minutes * 60 + seconds) * base + frames
    if drop:
        count -= (2 if base == 30 else 4) * (total_minutes - total_minutes // 10)
    return count


def pattern_or(path, pattern):
    return pattern or path


def facts(path, folder_pattern=None):
    """What ffprobe says of a file: frames, start timecode, interlace, sound channels."""
    info = probe(folder_pattern or path, count=True)
    video = next(s for s in info["streams"] if s["codec_type"] == "video")
    rate_num, rate_den = (int(x) for x in video["r_frame_rate"].split("/"))
    rate = rate_num / rate_den
    frames = int(video.get("nb_read_frames") or video.get("nb_frames"))
    timecode = None
    for source in [video.get("tags", {}), info["format"].get("tags", {})] + \
            [s.get("tags", {}) for s in info["streams"]]:
        if "timecode" in source:
            timecode = source["timecode"]
            break
    order = video.get("field_order", "unknown")
    if order == "unknown":
        # The container does not say (AVI): the first decoded picture does (DV: bottom field first).
        first = json.loads(run(["ffprobe", "-v", "error", "-select_streams", "v", "-read_intervals", "%+#1",
                                "-show_entries", "frame=interlaced_frame,top_field_first", "-of", "json",
                                pattern_or(path, folder_pattern)]))
        picture = first["frames"][0] if first["frames"] else {}
        order = ("tt" if picture.get("top_field_first") else "bb") if picture.get("interlaced_frame") else "progressive"
    channels = sum(int(s.get("channels", 0)) for s in info["streams"] if s["codec_type"] == "audio")
    return dict(frames=frames, timecode=timecode, rate=rate, rate_code=RATE_CODES.get((rate_num, rate_den)),
                interlaced=order not in ("progressive", "unknown"), channels=channels)


def block_means(picture, width, height, step, weights):
    """Mean of the weighted B, G and R of each step-by-step block of a BGRx picture."""
    means = []
    for top in range(0, height, step):
        for left in range(0, width, step):
            total = 0
            for y in range(top, top + step):
                at = (y * width + left) * 4
                row = picture[at:at + step * 4]
                total += sum(weights[0] * row[i] + weights[1] * row[i + 1] + weights[2] * row[i + 2]
                             for i in range(0, len(row), 4))
            means.append(total / (sum(weights) * step * step))
    return means


def correlation(first, second):
    mean_first = sum(first) / len(first)
    mean_second = sum(second) / len(second)
    covariance = sum((a - mean_first) * (b - mean_second) for a, b in zip(first, second))
    spread = math.sqrt(sum((a - mean_first) ** 2 for a in first) * sum((b - mean_second) ** 2 for b in second))
    return covariance / spread if spread else 0.0


def thumbnail_likeness(pixels, source):
    """How closely the thumbnail follows ffmpeg's first frame: the least correlation, over luma and
    each of blue, green and red, of the means of 8 by 8 blocks against ffmpeg's own 64 by 32 area
    scaling. Colour matrices and the clipping of noise differ between the two converters; a wrong
    frame, a shift, exchanged colours or garbage do not correlate."""
    theirs = run(["ffmpeg", "-v", "error", "-i", source, "-frames:v", "1", "-vf", "scale=64:32:flags=area",
                  "-pix_fmt", "bgr0", "-f", "rawvideo", "-"])
    return min(correlation(block_means(pixels, 512, 256, 8, weights), block_means(theirs, 64, 32, 1, weights))
               for weights in ((1, 5, 2), (1, 0, 0), (0, 1, 0), (0, 0, 1)))


def make_fixtures(folder):
    noisy = "testsrc2=s=1920x1080:r=25,noise=alls=12:allf=t"
    sound = "sine=frequency=1000:sample_rate=48000"
    files = {}
    path = os.path.join(folder, "A001.mov")
    ffmpeg("-f", "lavfi", "-i", noisy, "-f", "lavfi", "-i", sound, "-frames:v", "5", "-c:v", "prores_ks",
           "-profile:v", "2", "-pix_fmt", "yuv422p10le", "-c:a", "pcm_s24le", "-ac", "2",
           "-timecode", "10:00:00:00", "-shortest", path)
    files["prores"] = (path, None)
    path = os.path.join(folder, "A002.mov")
    ffmpeg("-f", "lavfi", "-i", noisy, "-frames:v", "3", "-c:v", "prores_ks", "-profile:v", "4",
           "-pix_fmt", "yuv444p10le", path)
    files["prores4444"] = (path, None)
    # A width of no raster: the picture sits at the left of the 2K raster, and the thumbnail is
    # the picture's alone.
    path = os.path.join(folder, "A003.mov")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=s=1998x1080:r=25,noise=alls=12:allf=t", "-frames:v", "3",
           "-c:v", "prores_ks", "-profile:v", "3", path)
    files["prores1998"] = (path, None)
    path = os.path.join(folder, "B001.mxf")
    ffmpeg("-f", "lavfi", "-i", noisy, "-f", "lavfi", "-i", sound, "-frames:v", "5", "-vf", "setfield=tff",
           "-flags", "+ildct+ilme", "-c:v", "dnxhd", "-b:v", "120M", "-pix_fmt", "yuv422p",
           "-c:a", "pcm_s16le", "-ac", "1", "-timecode", "01:00:00:00", "-shortest", path)
    files["dnxhd"] = (path, None)
    path = os.path.join(folder, "C001.mxf")
    ffmpeg("-f", "lavfi", "-i", noisy, "-frames:v", "5", "-c:v", "dnxhd", "-profile:v", "dnxhr_hqx",
           "-pix_fmt", "yuv422p10le", path)
    files["dnxhr"] = (path, None)
    path = os.path.join(folder, "D001.avi")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=s=720x576:r=25,noise=alls=12:allf=t", "-f", "lavfi", "-i", sound,
           "-frames:v", "5", "-vf", "setfield=bff", "-c:v", "dvvideo", "-pix_fmt", "yuv420p",
           "-c:a", "pcm_s16le", "-ac", "2", "-shortest", path)
    files["dv"] = (path, None)
    dpx = os.path.join(folder, "DPX001")
    os.mkdir(dpx)
    ffmpeg("-f", "lavfi", "-i", noisy, "-frames:v", "4", "-c:v", "dpx", "-pix_fmt", "gbrp10be",
           os.path.join(dpx, "%06d.dpx"))
    files["dpx"] = (dpx, os.path.join(dpx, "%06d.dpx"))
    path = os.path.join(folder, "E001.mp4")
    ffmpeg("-f", "lavfi", "-i", noisy, "-f", "lavfi", "-i", sound, "-frames:v", "5", "-c:v", "libx264",
           "-pix_fmt", "yuv422p", "-preset", "ultrafast", "-c:a", "aac", "-ac", "2", "-shortest", path)
    files["h264"] = (path, None)
    # An OP-Atom clip folder of one picture file and no AAF, as the player opens it.
    opatom = os.path.join(folder, "F001")
    os.mkdir(opatom)
    path = os.path.join(opatom, "F001_V01.mxf")
    ffmpeg("-f", "lavfi", "-i", noisy, "-frames:v", "5", "-c:v", "dnxhd", "-b:v", "120M", "-pix_fmt", "yuv422p",
           "-timecode", "10:00:00:00", "-f", "mxf_opatom", path)
    files["opatom-folder"] = (opatom, path)
    named = os.path.join(folder, "Tête à tête 東京.mov")
    with open(files["prores"][0], "rb") as source, open(named, "wb") as copy:
        copy.write(source.read())
    files["non-ascii"] = (named, None)
    return files


def check_media(program, folder):
    files = make_fixtures(folder)
    helper = Helper(program)
    for name, (path, pattern) in files.items():
        record, pixels = helper.scan(path, thumbnail=True)
        if not check(record is not None, f"{name}: no answer"):
            break
        fact = facts(path, pattern)
        if not check(record["found"] == 1, f"{name}: not found ({record})"):
            continue
        check(record["durationFrames"] == fact["frames"],
              f"{name}: {record['durationFrames']} frames, ffprobe {fact['frames']}")
        check(record["interlaced"] == int(fact["interlaced"]),
              f"{name}: interlaced {record['interlaced']}, ffprobe {fact['interlaced']}")
        if not fact["interlaced"]:
            check(record["fps"] == fact["rate_code"], f"{name}: rate code {record['fps']}, ffprobe {fact['rate']:.3f}")
        check(record["audioChannels"] == fact["channels"],
              f"{name}: {record['audioChannels']} sound channels, ffprobe {fact['channels']}")
        if fact["timecode"]:
            expected = timecode_frames(fact["timecode"], fact["rate"])
            check(record["hasTimecode"] == 1 and record["startTimecodeFrames"] == expected,
                  f"{name}: start {record['hasTimecode']}/{record['startTimecodeFrames']}, "
                  f"ffprobe {fact['timecode']} = {expected}")
        else:
            check(record["startTimecodeFrames"] == 0, f"{name}: start {record['startTimecodeFrames']} without timecode")
            # A DPX header always holds a timecode field; the other files have none to report.
            check(record["hasTimecode"] == 0 or name == "dpx", f"{name}: a timecode reported where there is none")
        check(record["videoChannels"] == 1, f"{name}: {record['videoChannels']} video channels")
        if record["thumbnailByteCount"]:
            check((record["thumbnailWidth"], record["thumbnailHeight"], record["thumbnailByteCount"],
                   record["thumbnailFormat"]) == (512, 256, THUMBNAIL_BYTES, 4), f"{name}: thumbnail fields {record}")
            check(len(pixels) == THUMBNAIL_BYTES, f"{name}: {len(pixels)} thumbnail bytes")
            check(all(pixels[i] == 0xFF for i in range(3, len(pixels), 4)), f"{name}: thumbnail alpha not 0xff")
            source = pattern.replace("%06d", "000001") if pattern else path
            likeness = thumbnail_likeness(pixels, source)
            check(likeness >= 0.95, f"{name}: thumbnail correlates {likeness:.3f} with ffmpeg's first frame")
        if name in ("prores", "prores4444", "prores1998", "dnxhd", "dnxhr", "dv", "non-ascii", "opatom-folder"):
            check(record["thumbnailByteCount"] == THUMBNAIL_BYTES, f"{name}: no thumbnail")
        # Without a thumbnail asked for, none comes, whatever the file holds.
        record, pixels = helper.scan(path, thumbnail=False)
        check(record is not None and record["found"] == 1 and record["thumbnailByteCount"] == 0 and not pixels
              and record["thumbnailWidth"] == 0, f"{name}: '-' answered with a thumbnail {record}")
    # A frame that does not decode costs the thumbnail only: the first ProRes frame's id spoilt.
    with open(files["prores"][0], "rb") as source:
        movie = source.read()
    spoilt = os.path.join(folder, "spoilt.mov")
    with open(spoilt, "wb") as copy:
        copy.write(movie.replace(b"icpf", b"xxxx", 1))
    record, pixels = helper.scan(spoilt, thumbnail=True)
    check(record is not None and record["found"] == 1 and record["durationFrames"] == 5
          and record["thumbnailByteCount"] == 0 and not pixels, f"frame that does not decode: {record}")
    code = helper.end()
    check(code == 0, f"helper ended with {code}, not 0, at the end of its input")


def check_protocol(program, folder):
    helper = Helper(program)
    missing = os.path.join(folder, "missing.mov")
    nothing = os.path.join(folder, "nothing")
    os.mkdir(nothing)
    with open(os.path.join(nothing, "notes.txt"), "w") as notes:
        notes.write("no media here\n")
    # Back to back, answered in order; a missing file and an unknown extension are found 0.
    helper.send(os.fsencode(missing) + b"+\n" + os.fsencode(nothing) + b"-\n" + b"x\n")
    for what in ("missing file", "folder no reader takes", "empty path"):
        record, pixels = helper.answer()
        check(record == INITIAL and not pixels, f"{what}: {record}")
    m4v = os.path.join(folder, "clip.m4v")
    with open(os.path.join(folder, "A001.mov"), "rb") as source, open(m4v, "wb") as copy:
        copy.write(source.read())
    record, _ = helper.scan(m4v, thumbnail=False)
    check(record is not None and record["found"] == 0, f"m4v file: {record}")
    # Many requests in one go: the watchdog times each scan on its own, whatever the order in
    # which the two threads of the helper run, so the helper ends with 0 after them.
    helper.send((os.fsencode(missing) + b"-\n") * 200)
    answers = [helper.answer()[0] for _ in range(200)]
    check(all(record == INITIAL for record in answers), "200 requests in one go were not all answered")
    # A line cut short by the end of input is a last request, answered before the helper ends.
    helper.send(os.fsencode(missing) + b"-")
    helper.requests.close()
    record, _ = helper.answer()
    check(record == INITIAL, f"partial last line: {record}")
    code = helper.process.wait()
    check(code == 0, f"helper ended with {code}, not 0, after a partial last line")
    helper.results.close()

    # Protocol errors end the helper with 1.
    helper = Helper(program)
    helper.send(b"\n")
    check(helper.answer()[0] is None and helper.end() == 1, "empty line did not end the helper with 1")
    helper = Helper(program, arguments=["assetprobe"] + ["3", "4", "5", "6"])
    check(helper.end() == 1, "five arguments did not end the helper with 1")
    helper = Helper(program, arguments=["7", "0", "8", "9"])
    check(helper.end() == 1, "descriptor 0 did not end the helper with 1")

    # Two helpers at once: each ends on its own end of input while the other lives.
    first = Helper(program)
    second = Helper(program)
    check(first.end() == 0, "first of two helpers did not end on its own end of input")
    record, _ = second.scan(missing, thumbnail=False)
    check(record == INITIAL, f"second helper after the first ended: {record}")
    check(second.end() == 0, "second of two helpers did not end on its own end of input")

    # A scan that hangs (the open of a FIFO nobody writes) ends the helper through its watchdog.
    fifo = os.path.join(folder, "stalled.mov")
    os.mkfifo(fifo)
    helper = Helper(program)
    helper.send(os.fsencode(fifo) + b"-\n")
    check(helper.answer()[0] is None, "stalled scan was answered")
    check(helper.process.wait() == 1, "stalled scan did not end the helper with 1")
    helper.requests.close()
    helper.results.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--folder", required=True)
    args = parser.parse_args()
    check_media(args.probe, args.folder)
    check_protocol(args.probe, args.folder)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
