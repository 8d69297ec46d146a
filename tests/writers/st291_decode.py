#!/usr/bin/env python3
"""Reads SMPTE ST 291 ancillary packets out of the luma samples of v210 rows.

Usage: st291_decode.py AREA PITCH ROWS FIRST_LINE SHIFT SPLIT_LINE
Prints one line per packet: line number, DID, SDID and the user data in hex, then "ok" when
every word has its parity bits right and the checksum matches, else "bad".
"""
import struct
import sys


def luma_of_row(row):
    samples = []
    for g in range(0, len(row) - 15, 16):
        w = struct.unpack('<4I', row[g:g + 16])
        # Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5
        for word, slot in ((0, 1), (1, 0), (1, 2), (2, 1), (3, 0), (3, 2)):
            samples.append((w[word] >> (10 * slot)) & 0x3FF)
    return samples


def parity_ok(word):
    low9 = word & 0x1FF
    even = bin(low9).count('1') % 2 == 0
    return even and ((word >> 9) & 1) != ((word >> 8) & 1)


def line_of_row(row, first_line, shift, split_line):
    if not shift:
        return first_line + row
    return first_line + row // 2 + (split_line if row % 2 else 0)


def main():
    path, pitch, rows, first_line, shift, split_line = sys.argv[1], *map(int, sys.argv[2:])
    area = open(path, 'rb').read()
    for r in range(rows):
        y = luma_of_row(area[r * pitch:(r + 1) * pitch])
        i = 0
        while i + 6 < len(y) and y[i:i + 3] == [0x000, 0x3FF, 0x3FF]:
            did, sdid, dc = y[i + 3], y[i + 4], y[i + 5]
            n = dc & 0xFF
            words = y[i + 3:i + 6 + n]
            checksum = y[i + 6 + n]
            total = sum(words) & 0x1FF
            good = all(parity_ok(w) for w in words) and checksum == total | ((~total >> 8) & 1) << 9
            data = ''.join('%02x' % (w & 0xFF) for w in y[i + 6:i + 6 + n])
            print('%d %02x %02x %s %s' % (line_of_row(r, first_line, shift, split_line), did & 0xFF, sdid & 0xFF,
                                          data, 'ok' if good else 'bad'))
            i += 7 + n


main()
