#!/usr/bin/env python3
"""Writes the script of a keypad for the stand-in keypad library: input reports as a person
presses keys, turns the jog wheel and the shuttle ring, pulls the keypad out and plugs it back
in, and presses one more key.

An input report: byte 0 the report ID (0), bytes 3 to 6 the keys of columns 0 to 3 (bits 0 to 2
the rows 0 to 2, set while pressed), byte 7 the jog value, byte 8 the shuttle position. A key's
number is row * 4 + column.

Usage: keypad_reports.py SCRIPT
"""

import sys

REPORT_BYTES = 9
COLUMNS = 4


def report(pressed=(), jog=0, shuttle=0):
    data = bytearray(REPORT_BYTES)
    for key in pressed:
        row, column = divmod(key, COLUMNS)
        data[3 + column] |= 1 << row
    data[7] = jog
    data[8] = shuttle
    return " ".join("%02x" % b for b in data)


def main():
    lines = [
        "# a person at the keypad",
        report(),
        report(pressed=[2]),
        report(pressed=[10]),
        report(pressed=[10], jog=1),
        report(pressed=[10], shuttle=3),
        report(),
        "unplug",
        report(pressed=[4]),
    ]
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
